#pragma once
#include <QLineEdit>

namespace Orvane {

// A line edit that accepts real numbers only (C locale: a dot for decimals).
class OQDoubleLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit OQDoubleLineEdit(QWidget* parent = nullptr, double value = 0.0);
    double value(bool* ok = nullptr) const;
    void setValue(double value);
};

}  // namespace Orvane
