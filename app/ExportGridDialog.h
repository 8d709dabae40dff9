#pragma once
#include <QDialog>
#include <QString>

class QTableWidget;

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

// Chooses what an export writes: one row per property and region of the grid, with a check
// box and the GRDECL keyword to write it under, proposed from the property's class and name.
// Properties with a proposed keyword start checked; regions start unchecked.
class ExportGridDialog : public QDialog {
    Q_OBJECT
  public:
    ExportGridDialog(const Orvane::SGrid& grid, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    // "NAME=KEYWORD+..." of the checked rows, as export_grdecl's keywords option takes it.
    QString keywords() const;
    // Checks or unchecks the row of `name` and sets its keyword; false when there is no row.
    bool choose(const QString& name, bool write, const QString& keyword = {});

    enum Column { WriteColumn, NameColumn, KindColumn, KeywordColumn };

  private:
    int row_of(const QString& name) const;
    QTableWidget* table_;
};

}  // namespace OrvaneApp
