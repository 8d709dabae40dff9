#include "OQMultiComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace Orvane {

OQMultiComboBox::OQMultiComboBox(QWidget* parent, bool multiple, const char* name)
    : QComboBox(parent) {
    if (name) setObjectName(name);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(8);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (!multiple_) emit selectionChanged();
    });
    // Qt puts the current item's text into the line edit; the list's text is the selection.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { refresh_text(); });
    setMultipleSelection(multiple);
}

void OQMultiComboBox::setMultipleSelection(bool multiple) {
    multiple_ = multiple;
    if (multiple_) {
        setEditable(true);
        lineEdit()->setReadOnly(true);
        view()->viewport()->installEventFilter(this);
        for (int i = 0; i < count(); ++i) setItemData(i, Qt::Unchecked, Qt::CheckStateRole);
    } else {
        view()->viewport()->removeEventFilter(this);
        setEditable(false);
        for (int i = 0; i < count(); ++i) setItemData(i, QVariant(), Qt::CheckStateRole);
    }
    refresh_text();
}

void OQMultiComboBox::insert_item(const QString& text, int index) {
    const QSignalBlocker block(this);
    const int at = index < 0 || index > count() ? count() : index;
    QComboBox::insertItem(at, text);
    if (multiple_) setItemData(at, Qt::Unchecked, Qt::CheckStateRole);
    refresh_text();
}

void OQMultiComboBox::clear_items() {
    const QSignalBlocker block(this);
    QComboBox::clear();
    refresh_text();
}

void OQMultiComboBox::setSelected(int index, bool on) {
    if (index < 0 || index >= count()) return;
    if (multiple_) {
        setItemData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    } else if (on) {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    refresh_text();
}

bool OQMultiComboBox::isSelected(int index) const {
    if (index < 0 || index >= count()) return false;
    if (multiple_) return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    return index == currentIndex();
}

QStringList OQMultiComboBox::selectedTexts() const {
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (isSelected(i)) names << itemText(i);
    return names;
}

void OQMultiComboBox::setSelectedTexts(const QStringList& names) {
    if (multiple_) {
        for (int i = 0; i < count(); ++i)
            setItemData(i, names.contains(itemText(i)) ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
    } else {
        for (const QString& n : names)
            if (findText(n) >= 0) {
                const QSignalBlocker block(this);
                setCurrentIndex(findText(n));
                break;
            }
    }
    refresh_text();
}

QString OQMultiComboBox::currentText() const {
    if (!multiple_) return QComboBox::currentText();
    return selectedTexts().join(' ');
}

void OQMultiComboBox::refresh_text() {
    if (multiple_ && lineEdit()) lineEdit()->setText(selectedTexts().join(' '));
}

bool OQMultiComboBox::eventFilter(QObject* watched, QEvent* event) {
    // A click on an item of the open list toggles it and keeps the list open.
    if (multiple_ && watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            setSelected(index.row(), !isSelected(index.row()));
            emit selectionChanged();
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace Orvane
