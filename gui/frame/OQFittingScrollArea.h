#pragma once
#include <QScrollArea>

namespace Durvex {

// A scroll area around the body of a dialog: it asks for the room its contents want, up to
// what the screen gives the window (`reserved`: the height the rest of the window takes), and
// needs no more than that, so that the window fits the screen with its buttons in sight and
// scrolls its contents instead.
class OQFittingScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    OQFittingScrollArea(QWidget* contents, QWidget* parent);
    void setReservedHeight(int reserved) { reserved_ = reserved; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int reserved_ = 0;
};

}  // namespace Durvex
