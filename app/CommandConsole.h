#pragma once
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace OrvaneApp {

// A line where the user types host command lines ("orvane ..."); Up and Down walk the history.
class CommandConsole : public QWidget {
    Q_OBJECT
  public:
    explicit CommandConsole(QWidget* parent = nullptr);
    QLineEdit* line() const { return line_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void run();
    QLineEdit* line_;
    QStringList history_;
    int position_ = 0;
};

}  // namespace OrvaneApp
