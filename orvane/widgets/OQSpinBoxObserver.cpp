#include "OQSpinBoxObserver.h"

#include <QSpinBox>

#include "Value.h"

namespace Orvane {

OQSpinBoxObserver::OQSpinBoxObserver(QSpinBox* box, IntValue* value)
    : QObject(box), box_(box), value_(value) {
    value_->ref();
    value_->add_observer(this);
    box_->setValue(value_->get());
    connect(box_, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int v) {
        writing_ = true;
        value_->set(v);
        writing_ = false;
    });
}

OQSpinBoxObserver::~OQSpinBoxObserver() {
    value_->remove_observer(this);
    value_->unref();
}

void OQSpinBoxObserver::value_changed(Value*) {
    if (writing_) return;
    if (box_->value() != value_->get()) box_->setValue(value_->get());
    // The box clamps to its range; the value follows what is shown.
    if (box_->value() != value_->get()) value_->set_quietly(box_->value());
}

}  // namespace Orvane
