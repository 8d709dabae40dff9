#pragma once
#include <QLineEdit>

namespace Orvane {

// A line edit that accepts integers only.
class OQIntLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit OQIntLineEdit(QWidget* parent = nullptr, int value = 0);
    int value(bool* ok = nullptr) const;
    void setValue(int value);
};

}  // namespace Orvane
