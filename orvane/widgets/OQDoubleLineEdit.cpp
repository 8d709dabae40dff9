#include "OQDoubleLineEdit.h"

#include <QDoubleValidator>

namespace Orvane {

OQDoubleLineEdit::OQDoubleLineEdit(QWidget* parent, double value) : QLineEdit(parent) {
    auto* validator = new QDoubleValidator(this);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    setValidator(validator);
    setValue(value);
}

double OQDoubleLineEdit::value(bool* ok) const {
    return QLocale::c().toDouble(text(), ok);
}

void OQDoubleLineEdit::setValue(double value) {
    setText(QString::number(value, 'g', 6));
}

}  // namespace Orvane
