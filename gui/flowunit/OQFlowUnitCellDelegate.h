#pragma once
#include <QColor>
#include <QStyledItemDelegate>

namespace Durvex {

class OQFlowUnitWidget;

// Paints a flow-unit table cell that holds text on the colour the window gives it, with black
// or white text, whichever reads better on that colour.
class OQFlowUnitCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    OQFlowUnitCellDelegate(OQFlowUnitWidget* widget, QObject* parent = nullptr);

    // Black on colours of brightness 128 and above, white below.
    static QColor textColor(const QColor& background);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    OQFlowUnitWidget* widget_;
};

}  // namespace Durvex
