#pragma once
#include <QObject>

#include "ValueObserver.h"

class QSpinBox;

namespace Orvane {

class IntValue;

// Binds a spin box to an integer value both ways: typing changes the value, and a value set
// elsewhere (by a pick) shows in the box and runs its valueChanged reactions.
class OQSpinBoxObserver : public QObject, public ValueObserver {
    Q_OBJECT
  public:
    OQSpinBoxObserver(QSpinBox* box, IntValue* value);
    ~OQSpinBoxObserver() override;
    void value_changed(Value* value) override;

  private:
    QSpinBox* box_;
    IntValue* value_;
    bool writing_ = false;
};

}  // namespace Orvane
