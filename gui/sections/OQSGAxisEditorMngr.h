#pragma once
#include <QCoreApplication>
#include <QString>

#include "Strings.h"

class QVBoxLayout;
class QWidget;

namespace Orvane {
class StringValue;
}

namespace Durvex {

class OQSGSectionDialog;

// The sections of one grid axis: maps the axis label shown to the user ("Axis I", "Axis J",
// "Axis K") to the direction written into host commands.
class OQSGAxisEditorMngr {
    Q_DECLARE_TR_FUNCTIONS(OQSGAxisEditorMngr)
  public:
    OQSGAxisEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog);
    virtual ~OQSGAxisEditorMngr();
    OQSGAxisEditorMngr(const OQSGAxisEditorMngr&) = delete;
    OQSGAxisEditorMngr& operator=(const OQSGAxisEditorMngr&) = delete;

    virtual bool build_editor_axis(QWidget* parent, QVBoxLayout* layout) = 0;

    void set_axis();
    void set_axis(const QString& axis_name);
    // 1, 2, 3 for I, J, K; 0 (with an error) when the label is none of them.
    int axis() const;
    const QString& axis_name() const { return axis_name_; }
    Orvane::CopyCString get_axis_direction() const;
    OQSGSectionDialog* dialog() const { return dialog_; }

    void updatePaintedSections();
    void updateCells();

  protected:
    Orvane::StringValue* axis_direction_ = nullptr;
    QString axis_name_;
    OQSGSectionDialog* dialog_;
};

}  // namespace Durvex
