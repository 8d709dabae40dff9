/*
 * Declares a flow unit panel that adds a second property, the denominator, to what the base panel
 * offers, with its own selector and change slot beside the overridden ones.
 */
#pragma once
#include "OQFlowUnitPanel.h"

namespace Durvex {

// A panel analysing the ratio of two properties (numerator over denominator).
class OQFlowUnitRatioPanel : public OQFlowUnitPanel {
    Q_OBJECT
  public:
    OQFlowUnitRatioPanel(OQFlowUnitWidget* widget, int num, Orvane::SGrid* grid,
                         QWidget* parent = nullptr, const char* name = nullptr,
                         Qt::WindowFlags flags = {});
    ~OQFlowUnitRatioPanel() override;

    void updatePropertySelector(const QStringList& names) override;
    QString getOverPropertyName() const;
    Orvane::OQGObjContextSelector* overPropertySelector() const { return over_selector_; }

  public slots:
    void changeProperty(const QString& property) override;
    virtual void changeOverProperty(const QString& property);

  private:
    Orvane::StringValue* over_value_;
    // Null until a selector is assigned; overPropertySelector returns it as it stands.
    Orvane::OQGObjContextSelector* over_selector_ = nullptr;
};

}  // namespace Durvex
