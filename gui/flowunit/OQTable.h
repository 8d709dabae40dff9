#pragma once
#include <QTableWidget>

namespace Durvex {

class OQFlowUnitWidget;

// The read-only flow-unit table: one row per K-layer. Its cells take the colours the window
// computes, and its keys go to the window.
class OQTable : public QTableWidget {
    Q_OBJECT
  public:
    OQTable(OQFlowUnitWidget* widget, QWidget* parent = nullptr, const char* name = nullptr);

    OQFlowUnitWidget* flowUnitWidget() const { return widget_; }
    // Empty for a cell without item.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    OQFlowUnitWidget* widget_;
};

}  // namespace Durvex
