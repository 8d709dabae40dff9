#pragma once
#include <QString>
#include <QStringList>

class QCheckBox;
class QFrame;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace Durvex {

// The frame of an axis tab of the upscaling and downscaling dialogs, built into the tab page:
// the axis switch, then a frame (enabled with the switch by the caller) holding the caption
// and the section table with its column headers. The caller fills the table with its rows.
struct AxisTablePanel {
    AxisTablePanel(QWidget* page, QVBoxLayout* page_layout, const QString& switch_text,
                   const QString& switch_tip, const QString& caption, const QStringList& headers);

    QCheckBox* enable_check;
    QFrame* frame;
    QVBoxLayout* frame_layout;
    QTableWidget* table;
};

}  // namespace Durvex
