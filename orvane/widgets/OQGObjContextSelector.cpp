#include "OQGObjContextSelector.h"

#include <QLabel>

#include "DarezerLib.h"
#include "SGrid.h"
#include "Value.h"

namespace Orvane {

OQGObjContextSelector::OQGObjContextSelector(QWidget* parent, bool multiple, const char* name)
    : OQMultiComboBox(parent, multiple, name) {
    connect(this, &OQMultiComboBox::selectionChanged, this, [this] { write_value(); });
}

OQGObjContextSelector::~OQGObjContextSelector() {
    for (StringValue* v : {context_, value_})
        if (v) {
            v->remove_observer(this);
            v->unref();
        }
}

void OQGObjContextSelector::build(const QString& label, StringValue* context,
                                  const std::string& kind, StringValue* value, bool editable) {
    kind_ = kind;
    if (!label.isEmpty() && !label_) label_ = new QLabel(label, parentWidget());
    if (label_) label_->setText(label);
    for (auto [slot, v] : {std::pair{&context_, context}, std::pair{&value_, value}}) {
        if (*slot == v) continue;
        if (*slot) {
            (*slot)->remove_observer(this);
            (*slot)->unref();
        }
        *slot = v;
        if (v) {
            v->ref();
            v->add_observer(this);
        }
    }
    if (!isMultipleSelection()) setEditable(editable);
    refresh();
}

void OQGObjContextSelector::refresh() {
    const QStringList before = selectedTexts();
    clear_items();
    SGrid* grid = context_ ? DarezerLib::instance()->find_sgrid(context_->get()) : nullptr;
    if (grid)
        for (const std::string& n : grid->names(kind_)) insert_item(QString::fromStdString(n));
    // Only earlier choices are kept: what to choose in a new list is the owner's business
    // (a wizard picks the property of the chosen class, a panel the first property).
    setSelectedTexts(before);
    if (!isMultipleSelection() && (before.isEmpty() || findText(before.first()) < 0)) {
        const QSignalBlocker block(this);
        setCurrentIndex(-1);  // a combo box picks its first item by itself
    }
    write_value();
}

void OQGObjContextSelector::write_value() {
    if (value_) value_->set(currentText().toStdString());
}

void OQGObjContextSelector::value_changed(Value* value) {
    if (value == context_) {
        refresh();
        emit selectionChanged();
    } else if (value == value_ && QString::fromStdString(value_->get()) != currentText()) {
        setSelectedTexts(QString::fromStdString(value_->get()).split(' ', Qt::SkipEmptyParts));
    }
}

}  // namespace Orvane
