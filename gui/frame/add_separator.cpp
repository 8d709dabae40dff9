/*
 * Builds one heading row from an optional label and an optional rule and hands it to the caller's
 * layout.
 */
#include "add_separator.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include "Durvex_gui_init.h"

namespace Durvex {

void add_separator(QWidget* parent, QLayout* layout, bool with_line, const QString& title,
                   const QString& color) {
    if (!parent || !layout) return;
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    if (!title.isEmpty()) {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::RichText);
        // The two-argument arg() fills both markers in one pass, so a "%1" inside the title stays
        // as it is.
        label->setText(QStringLiteral("<nobr><font color=\"%1\">%2</font></nobr>")
                           .arg(color.isEmpty() ? QStringLiteral("#004fa3") : color, title));
        row->addWidget(label);
    }
    if (with_line) {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setLineWidth(1);
        row->addWidget(line, 1);
    }
    // A box layout adopts the row through addLayout; other layout kinds only share the generic
    // addItem.
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->addLayout(row);
    else
        layout->addItem(row);
}

}  // namespace Durvex
