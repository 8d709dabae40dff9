#pragma once
#include <QColor>

#include "OQFlowUnitPanel.h"

namespace Durvex {

// A panel analysing one property; its mean columns take the property's own colours.
class OQFlowUnitPropertyPanel : public OQFlowUnitPanel {
    Q_OBJECT
  public:
    OQFlowUnitPropertyPanel(OQFlowUnitWidget* widget, int num, Orvane::SGrid* grid,
                            QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags flags = {});

    void updatePropertySelector(const QStringList& names) override;
    // The property's colour of a value, as the grid's views would show it; white when the
    // panel has no colour map or the property is gone.
    QColor getPropertyColorValue(float value) const;

  public slots:
    void changeProperty(const QString& property) override;
};

}  // namespace Durvex
