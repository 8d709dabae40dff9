#pragma once
#include <QFrame>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "Colormap.h"
#include "FlowUnitStatsManager.h"
#include "PropertyColorScale.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Orvane {
class OQGObjContextSelector;
class SGrid;
class StringValue;
}  // namespace Orvane

namespace Durvex {

class OQColormapPropertyObserver;
class OQFlowUnitWidget;
class SGridObserver;

// One statistics panel above the flow-unit table: which property (or ratio), region and
// averaging method its four table columns show, and the automatic grouping of layers into flow
// units by one of six criteria. Owns the statistics manager that computes its columns.
class OQFlowUnitPanel : public QFrame {
    Q_OBJECT
  public:
    ~OQFlowUnitPanel() override;

    // A copy of the property's colour map (null without grid or property); also keeps the
    // property's colour scale and its clip values.
    virtual Orvane::Colormap* getColormap(const QString& property);
    // Takes the map.
    virtual void setColormap(Orvane::Colormap* map);
    virtual void updatePropertySelector(const QStringList& names) = 0;
    // The grid's property names in database order.
    virtual QStringList getPropertyList() const;
    virtual void colormapChanged(const QString& property);
    virtual void colormapUpdate();
    virtual void init(OQFlowUnitWidget* widget);

    int getNum() const { return num_; }
    bool isRatio() const { return ratio_; }
    Orvane::SGrid* getSGrid() const { return grid_; }
    FlowUnitStatsManager* get_manager() const { return manager_.get(); }
    QString getPropertyName() const;
    QString getRegionName() const;
    QString averagingMethod() const;
    // 0 when the text does not parse and `ok` is given.
    float getPowerValue(bool* ok = nullptr) const;
    // The power text as the exponent the statistics use: a double, as typed (a float would turn
    // 0.3 into 0.30000001); 0 when it does not parse.
    double powerExponent() const;
    bool isVolWeightedChecked() const;
    // Why the power value cannot be used, as the user reads it; empty when it can, or when the
    // method takes none.
    QString powerProblem() const;
    // Reports why a power value cannot be used.
    bool isPowervalueValid() const;
    FlowUnitStatsManager::GuessMethod getThresholdMethod() const;
    // The criterion value: an integer for the number of flow units, else a real; 0 when the
    // text does not parse.
    float getThresholdValue(FlowUnitStatsManager::GuessMethod method, bool* ok = nullptr) const;
    const Orvane::Colormap* getColormap() const { return colormap_.get(); }
    float getLowclipValue() const { return low_clip_; }
    float getHighclipValue() const { return high_clip_; }
    // The scale kept with the colour map; null before the first map.
    const Orvane::PropertyColorScale* getColorScale() const {
        return color_scale_ ? &*color_scale_ : nullptr;
    }
    // Colour range of column 0..3 of the panel's block; other columns are ignored.
    void setMinMax(float min, float max, int column);
    void getMinMax(float& min, float& max, int column) const;
    bool mustBeUpdated() const { return must_be_updated_; }
    void mustBeUpdated(bool on);
    void setGuess(bool on);

    Orvane::OQGObjContextSelector* propertySelector() const { return property_selector_; }
    Orvane::OQGObjContextSelector* regionSelector() const { return region_selector_; }
    QComboBox* averagingComboBox() const { return averaging_combo_; }
    QCheckBox* volumeCheckBox() const { return vol_check_; }
    QLineEdit* powerLineEdit() const { return power_edit_; }
    QComboBox* criterionComboBox() const { return criterion_combo_; }
    QLineEdit* criterionLineEdit() const { return criterion_edit_; }
    QPushButton* guessButton() const { return guess_button_; }

  signals:
    void colormapUpdateSignal();
    void mustBeUpdatedSignal();
    void guessFlowUnitSignal(int num, bool ratio);

  public slots:
    void changeSGrid(Orvane::SGrid* grid);
    virtual void averagingClicked(const QString& method);
    virtual void changeProperty(const QString& property);
    virtual void changeRegion(const QString& region);
    virtual void volWeightedChecked();
    virtual void powerValueHasChanged(const QString& text);
    virtual void guessFlowUnit();
    virtual void guessChanged(const QString& text);

  protected:
    OQFlowUnitPanel(OQFlowUnitWidget* widget, int num, bool ratio, Orvane::SGrid* grid,
                    QWidget* parent, const char* name, Qt::WindowFlags flags);

    // A labelled selector of the grid's properties, appended to the panel's layout.
    Orvane::OQGObjContextSelector* addPropertySelector(const QString& label, const QString& tip,
                                                       Orvane::StringValue* value);
    // The region, method and grouping rows under the property selectors.
    void addCommonRows();
    // Every change of the panel's settings: grouping possible again, statistics out of date.
    void settingsChanged();
    static void fillSelector(Orvane::OQGObjContextSelector* selector, const QStringList& names);
    static bool isSelectorItem(const Orvane::OQGObjContextSelector* selector, const QString& text);

    OQFlowUnitWidget* widget_;
    Orvane::StringValue* grid_name_value_;
    Orvane::StringValue* property_value_;
    Orvane::StringValue* region_value_;
    Orvane::OQGObjContextSelector* property_selector_ = nullptr;
    QVBoxLayout* layout_;

  private:
    int num_;
    bool ratio_;
    Orvane::SGrid* grid_;
    Orvane::OQGObjContextSelector* region_selector_ = nullptr;
    std::unique_ptr<SGridObserver> region_observer_;
    QComboBox* averaging_combo_ = nullptr;
    QCheckBox* vol_check_ = nullptr;
    QLabel* power_label_ = nullptr;
    QLineEdit* power_edit_ = nullptr;
    QComboBox* criterion_combo_ = nullptr;
    QLineEdit* criterion_edit_ = nullptr;
    QPushButton* guess_button_ = nullptr;
    std::unique_ptr<Orvane::Colormap> colormap_;
    // Read once per style change: percentile clips sort the property's values.
    std::optional<Orvane::PropertyColorScale> color_scale_;
    float low_clip_ = 0;
    float high_clip_ = 0;
    std::unique_ptr<OQColormapPropertyObserver> style_observer_;
    bool must_be_updated_ = false;
    float min_[4] = {0, 0, 0, 0};
    float max_[4] = {0, 0, 0, 0};
    std::unique_ptr<FlowUnitStatsManager> manager_;
};

}  // namespace Durvex
