#pragma once
#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <vector>

#include "Colormap.h"
#include "Strings.h"

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace Orvane {
class LayerInfo;
class OQGObjSelector;
class SGrid;
class StringValue;
}  // namespace Orvane

namespace Durvex {

class OQFlowUnitPanel;
class OQFlowUnitPropertyPanel;
class OQFlowUnitRatioPanel;
class OQTable;

// The flow-unit analysis: one table row per K-layer of a grid, grouped into flow units (column
// 0) inside stratigraphic units (last column); between them a block of four statistics columns
// per property or ratio panel. The grouping lives in the table itself.
class OQFlowUnitWidget : public QScrollArea {
    Q_OBJECT
  public:
    explicit OQFlowUnitWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~OQFlowUnitWidget() override;

    // Builds the controls; the grid-choice area shows in dialog mode only.
    void init(bool is_dialog);
    void set_is_dialog(bool is_dialog);
    Orvane::OQGObjSelector* getSGridSelector() const { return grid_selector_; }
    QLineEdit* getNewSGridLineEdit() const { return new_grid_edit_; }
    Orvane::SGrid* getSGrid() const { return grid_; }
    const QString& newGridName() const { return new_grid_name_; }

    // Layers and flow units. Rows are 0-based, flow-unit numbers 1-based.
    int numKLayers() const;
    int getUnit(int row) const;
    int getFlowUnitPos(int unit) const;
    int numFlowUnits() const;
    int sizeFlowUnit(int unit) const;
    Orvane::List<int> getFlowUnitsList() const;
    void setFlowUnit(const Orvane::List<int>& units);
    void initTableLayers(bool rebuild);
    // The grid's stratigraphic units with their names and layer counts; offers to add units
    // when the grid has none.
    std::vector<const Orvane::LayerInfo*> getStratigraphicUnits(QStringList& names,
                                                                QList<long>& sizes);
    // Per row, the 1-based index of its stratigraphic unit.
    const QList<int>& unitOfLayer() const { return unit_of_layer_; }
    bool checkUpgridding();
    bool statsMustBeUpdated() const { return stats_must_be_updated_; }
    void statsMustBeUpdated(bool on);
    void updateNumFlowUnit();
    void updateNumLayers();

    // Panels and their column blocks.
    int numPropertyPanels() const { return int(property_panels_.size()); }
    int numRatioPanels() const { return int(ratio_panels_.size()); }
    OQFlowUnitPropertyPanel* getPropertyPanel(int index) const;
    OQFlowUnitRatioPanel* getRatioPanel(int index) const;
    OQFlowUnitPanel* getPanelFromLocalIndexNumber(int number, bool ratio) const;
    OQFlowUnitPanel* getPanelFromIndexNumber(int number) const;
    OQFlowUnitPanel* getPanelFromColNumber(int column) const;
    void resizeTable(int properties, int ratios);
    void insertTableColumnBlocks(int column);
    void removeTableColumnBlocks(int column);
    void resizeOQFlowUnitPanel(int column);

    // Cell colours.
    QColor getCellColor(int row, int column) const;
    QColor getDeltaColor(float value, int column, bool use_range) const;
    void getMinMax(float& min, float& max, int column, bool from_table) const;

    void keyPressed(QKeyEvent* event);

    // The coarser grid: the merge command with the given options, and its activity record.
    bool launchUpgriddingProcess(const Orvane::CString& tail);
    bool saveUpgridding(bool is_dialog);
    // Appends the analysis, tab-separated, to a file the user chooses.
    void saveUpgridding2Txt();

    OQTable* table() const { return table_; }
    QPushButton* updateButton() const { return update_button_; }
    QPushButton* resetButton() const { return reset_button_; }
    QPushButton* insertButton() const { return insert_button_; }
    QPushButton* mergeButton() const { return merge_button_; }
    QLabel* layerCountLabel() const { return layer_count_label_; }
    QLabel* flowUnitCountLabel() const { return flow_unit_count_label_; }
    QSpinBox* propertySpinBox() const { return property_spin_; }
    QSpinBox* ratioSpinBox() const { return ratio_spin_; }
    QWidget* gridChoiceArea() const { return grid_area_; }

  public slots:
    void sgridSelectionChanged();
    void sgridSelectionChanged(const QString& name);
    void sgridSelectionChanged(Orvane::SGrid* grid);
    void setNewGridName(const QString& name);
    void addFlowUnit();
    void mergeFlowUnit();
    void resetFlowUnit();
    void tableSelectionChanged(int row, int column);
    void numPropertyPanelChanged(int count);
    void numRatioPanelChanged(int count);
    void updateStatistics();
    void tableUpdate();
    void panelsUpdate();
    void guessFlowUnit(int number, bool ratio);
    void update_guess();
    void resizeAllOQFlowUnitPanel(int column);
    void tableVHeaderReleased(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildTable();
    void connectSelector(bool on);
    void writeGridValue(const std::string& name);
    // With an empty name field, or one still holding the last proposal, proposes a free name
    // made of the grid's.
    void proposeNewGridName();
    // Adds `delta` flow-unit numbers from the current row down (insert +1, merge -1).
    void shiftFlowUnits(int delta);
    // Fills the four columns from `column` with the manager's results of `panel`.
    void fillBlock(OQFlowUnitPanel* panel, int column);
    // The panel is to be computed: out of date, a usable power value, a property, a manager.
    bool panelWanted(OQFlowUnitPanel* panel) const;
    void computePanel(OQFlowUnitPanel* panel, int over_property, int column);
    // Widens a new block where the panel needs more room than the column headings.
    void widenBlockForPanel(OQFlowUnitPanel* panel, int column);
    int lastColumn() const;

    Orvane::SGrid* grid_ = nullptr;
    Orvane::StringValue* grid_value_;
    QString new_grid_name_;
    QString proposed_name_;
    bool proposes_names_ = true;
    QList<int> unit_of_layer_;
    bool has_strati_units_ = false;
    bool stats_must_be_updated_ = false;
    std::vector<OQFlowUnitPropertyPanel*> property_panels_;
    std::vector<OQFlowUnitRatioPanel*> ratio_panels_;
    Orvane::Colormap flag_map_;

    QMetaObject::Connection selector_connection_;
    QFrame* inner_;
    QWidget* grid_area_ = nullptr;
    Orvane::OQGObjSelector* grid_selector_ = nullptr;
    QLineEdit* new_grid_edit_ = nullptr;
    QLabel* layer_count_label_ = nullptr;
    QLabel* flow_unit_count_label_ = nullptr;
    QSpinBox* property_spin_ = nullptr;
    QSpinBox* ratio_spin_ = nullptr;
    QFrame* button_column_ = nullptr;
    QPushButton* update_button_ = nullptr;
    QPushButton* reset_button_ = nullptr;
    QPushButton* insert_button_ = nullptr;
    QPushButton* merge_button_ = nullptr;
    QHBoxLayout* panel_layout_ = nullptr;
    OQTable* table_ = nullptr;
};

}  // namespace Durvex
