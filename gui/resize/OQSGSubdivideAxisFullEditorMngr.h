#pragma once
#include <QObject>

#include "OQSGSubdivideAxisEditorMngr.h"

class QCheckBox;
class QFrame;

namespace Durvex {

// One axis tab of Create SGrid for Downscaling: a switch that takes the axis into the
// refinement or leaves it out, the axis's subdivide sections in a table with column headers,
// and how the typed widths or thicknesses are meant (along Z on K, as percentages).
class OQSGSubdivideAxisFullEditorMngr : public QObject, public OQSGSubdivideAxisEditorMngr {
    Q_OBJECT
  public:
    OQSGSubdivideAxisFullEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog);
    ~OQSGSubdivideAxisFullEditorMngr() override;

    bool build_editor_axis(QWidget* parent, QVBoxLayout* layout) override;
    bool is_enabled() const;
    // Thicknesses measured along Z rather than along the cell fibre; only the K tab asks.
    bool is_vertical() const;
    // Widths or thicknesses typed as percentages of the source cell's.
    bool is_percent() const;
    QCheckBox* enable_check() const { return enable_check_; }
    QCheckBox* isochore_check() const { return isochore_check_; }
    QCheckBox* percent_check() const { return percent_check_; }

  protected slots:
    void paintSections(bool);
    void updateCells(bool);

  private:
    QCheckBox* enable_check_ = nullptr;
    QFrame* sections_frame_ = nullptr;
    QCheckBox* isochore_check_ = nullptr;
    QCheckBox* percent_check_ = nullptr;
};

}  // namespace Durvex
