/*
 * Lists a grid's properties and then its regions in a table, and turns the user's choices into the
 * keyword text of an export. The table is the whole state: the constructor fills it, choose edits
 * a row found by name, and keywords reads the checked rows back. The grid is read during
 * construction only, so later changes to it do not appear.
 */
#include "ExportGridDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "GrdeclExportKeywords.h"
#include "SGrid.h"

namespace OrvaneApp {

namespace {

// Keywords offered in each row's list; any other cell keyword may be typed.
const QStringList offered = {"PORO",   "PERMX",  "PERMY",   "PERMZ",  "NTG", "SATNUM",  "FIPNUM",
                             "EQLNUM", "PVTNUM", "MULTNUM", "FACIES", "SWL", "SWATINIT"};

}  // namespace

ExportGridDialog::ExportGridDialog(const Orvane::SGrid& grid, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Export %1 as GRDECL").arg(QString::fromStdString(grid.name())));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        tr("Choose the properties and regions to write, and the keyword of each.\n"
           "COORD, ZCORN and ACTNUM are always written; a region becomes 1 inside, 0 outside."),
        this));
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels({tr("Write"), tr("Name"), tr("Class"), tr("Keyword")});
    table_->verticalHeader()->hide();
    // Properties and regions share this helper, so both kinds of row have the same four columns.
    auto add_row = [this](const QString& name, const QString& kind, const QString& keyword) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        auto* write = new QTableWidgetItem;
        // The flags leave out editing: the box can be ticked, but no text can be typed beside it.
        write->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // A property without a proposed keyword starts unchecked, and so does a region although it
        // comes with FIPNUM. The test compares translated text, so the call for regions must pass
        // the same tr("region").
        write->setCheckState(keyword.isEmpty() || kind == tr("region") ? Qt::Unchecked
                                                                       : Qt::Checked);
        table_->setItem(row, WriteColumn, write);
        for (auto [column, text] : {std::pair{int(NameColumn), name}, {int(KindColumn), kind}}) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled);
            table_->setItem(row, column, item);
        }
        auto* box = new QComboBox(table_);
        // Must come before setCurrentText: a list that cannot be edited would not take a keyword
        // missing from the offered ones.
        box->setEditable(true);
        box->addItems(offered);
        box->setCurrentText(keyword);
        // This column holds a widget instead of an item, so choose and keywords reach it through
        // cellWidget and cast it to QComboBox.
        table_->setCellWidget(row, KeywordColumn, box);
    };
    for (int p = 0; p < grid.property_count(); ++p) {
        const Orvane::GridProperty* property = grid.property(p);
        add_row(QString::fromStdString(property->name()),
                QString::fromStdString(property->class_name()),
                QString::fromStdString(Orvane::GrdeclExportKeywords::propose(*property)));
    }
    for (int r = 0; r < grid.region_count(); ++r)
        add_row(QString::fromStdString(grid.region(r)->name()), tr("region"), "FIPNUM");
    // Done after the rows are in, since the widths come from their contents.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 380);
}

int ExportGridDialog::row_of(const QString& name) const {
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, NameColumn)->text() == name) return row;
    // No such row; choose turns this into false.
    return -1;
}

bool ExportGridDialog::choose(const QString& name, bool write, const QString& keyword) {
    const int row = row_of(name);
    if (row < 0) return false;
    table_->item(row, WriteColumn)->setCheckState(write ? Qt::Checked : Qt::Unchecked);
    // An empty keyword keeps the one in the row, so a row can be ticked without changing it.
    if (!keyword.isEmpty())
        static_cast<QComboBox*>(table_->cellWidget(row, KeywordColumn))->setCurrentText(keyword);
    return true;
}

QString ExportGridDialog::keywords() const {
    QStringList parts;
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (table_->item(row, WriteColumn)->checkState() != Qt::Checked) continue;
        const QString keyword = static_cast<QComboBox*>(table_->cellWidget(row, KeywordColumn))
                                    ->currentText()
                                    .trimmed();
        parts << table_->item(row, NameColumn)->text() + "=" + keyword;
    }
    // PHI checked under PORO and a region ZONE under FIPNUM give "PHI=PORO+ZONE=FIPNUM"; with no
    // row checked the text is empty.
    return parts.join('+');
}

}  // namespace OrvaneApp
