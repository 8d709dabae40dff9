#pragma once
#include <QWidget>
#include <memory>

namespace OrvaneApp {

class CellColouring;

// The legend of a colouring: its colour bar and clip values, or its units.
class ColourLegend : public QWidget {
    Q_OBJECT
  public:
    explicit ColourLegend(QWidget* parent = nullptr);
    void set_colouring(std::shared_ptr<const CellColouring> colouring);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<const CellColouring> colouring_;
};

}  // namespace OrvaneApp
