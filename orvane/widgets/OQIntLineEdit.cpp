#include "OQIntLineEdit.h"

#include <QIntValidator>

namespace Orvane {

OQIntLineEdit::OQIntLineEdit(QWidget* parent, int value) : QLineEdit(parent) {
    setValidator(new QIntValidator(this));
    setValue(value);
}

int OQIntLineEdit::value(bool* ok) const {
    return text().toInt(ok);
}

void OQIntLineEdit::setValue(int value) {
    setText(QString::number(value));
}

}  // namespace Orvane
