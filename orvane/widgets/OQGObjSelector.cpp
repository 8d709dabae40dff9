#include "OQGObjSelector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "DarezerLib.h"
#include "GraphicLib.h"
#include "OQMultiComboBox.h"
#include "OQPixmapLib.h"
#include "SGrid.h"
#include "SGridPickInfo.h"
#include "SelectTool.h"
#include "ToolAction.h"
#include "ToolSetupAction.h"
#include "Value.h"

namespace Orvane {

namespace {

// Selects the picked grid in the selector, then ends the pick mode.
class SelectorPickAction : public ToolAction {
  public:
    explicit SelectorPickAction(OQGObjSelector* selector) : selector_(selector) {}
    void pick() override {
        const auto& items = GraphicLib::instance()->selection();
        if (!items.empty() && items.front().object_pick_target() && selector_) {
            auto* info =
                dynamic_cast<SGridPickInfo*>(items.front().object_pick_target()->info.get());
            if (info && info->grid())
                selector_->setCurrentText(QString::fromStdString(info->grid()->name()));
        }
        GraphicLib::instance()->reset_tool();
    }

  private:
    QPointer<OQGObjSelector> selector_;
};

}  // namespace

OQGObjSelector::OQGObjSelector(QWidget* parent, const QString& type, const char* name)
    : QWidget(parent), type_(type) {
    if (name) setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    label_ = new QLabel(this);
    label_->hide();
    layout->addWidget(label_);
    combo_ = new OQMultiComboBox(this, false);
    combo_->setMinimumWidth(120);
    layout->addWidget(combo_, 1);
    connect(combo_, &OQMultiComboBox::selectionChanged, this, [this] { selection_made(); });
    DarezerLib::instance()->add_observer(this);
    refill();
}

OQGObjSelector::~OQGObjSelector() {
    DarezerLib::instance()->remove_observer(this);
    if (GraphicLib::instance()->current_tool() == pick_tool_.get())
        GraphicLib::instance()->reset_tool();
    if (value_) {
        value_->remove_observer(this);
        value_->unref();
    }
}

void OQGObjSelector::build(const QString& title, StringValue* value, bool with_label,
                           bool with_pick) {
    label_->setText(title);
    label_->setVisible(with_label && !title.isEmpty());
    if (value != value_) {
        if (value_) {
            value_->remove_observer(this);
            value_->unref();
        }
        value_ = value;
        if (value_) {
            value_->ref();
            value_->add_observer(this);
            if (!value_->get().empty()) setCurrentText(QString::fromStdString(value_->get()));
        }
    }
    if (with_pick && !pick_button_) {
        pick_button_ = new QToolButton(this);
        pick_button_->setIcon(OQPixmapLib::load("ptr_right"));
        pick_button_->setToolTip(tr("Pick the object in a view"));
        layout()->addWidget(pick_button_);
        connect(pick_button_, &QToolButton::clicked, this, [this] { start_pick(); });
    }
}

QString OQGObjSelector::currentText() const {
    return combo_->currentText();
}

QComboBox* OQGObjSelector::combo() const {
    return combo_;
}

void OQGObjSelector::setEditable(bool editable) {
    combo_->setEditable(editable);
}

bool OQGObjSelector::setCurrentText(const QString& name) {
    const int index = name.isEmpty() ? -1 : combo_->findText(name);
    if (!name.isEmpty() && index < 0) return false;
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(index);
    }
    selection_made();
    return true;
}

void OQGObjSelector::refill() {
    const QString current = combo_->currentText();
    const QSignalBlocker block(combo_);
    combo_->clear_items();
    for (const std::string& n : DarezerLib::instance()->names(type_.toStdString()))
        combo_->insert_item(QString::fromStdString(n));
    combo_->setCurrentIndex(current.isEmpty() ? -1 : combo_->findText(current));
}

void OQGObjSelector::selection_made() {
    const QString now = combo_->currentText();
    if (value_) value_->set(now.toStdString());
    if (now == last_) return;
    last_ = now;
    emit selectionChanged();
}

void OQGObjSelector::object_added(GObj* object) {
    if (object && QString::fromStdString(object->type_name()) == type_) refill();
}

void OQGObjSelector::object_removed(const std::string& name) {
    const bool was_current = combo_->currentText() == QString::fromStdString(name);
    refill();
    if (was_current) selection_made();
}

void OQGObjSelector::value_changed(Value* value) {
    auto* text = dynamic_cast<StringValue*>(value);
    if (text && QString::fromStdString(text->get()) != combo_->currentText())
        setCurrentText(QString::fromStdString(text->get()));
}

void OQGObjSelector::start_pick() {
    if (!pick_tool_) {
        auto* action = new SelectorPickAction(this);
        pick_tool_ = std::make_unique<SelectTool>(action);
        pick_setup_ = std::make_unique<ToolSetupAction>(pick_tool_.get());
    }
    pick_setup_->execute();
}

}  // namespace Orvane
