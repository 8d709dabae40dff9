#pragma once
#include <QString>

class QWidget;
class QLayout;

namespace Durvex {

// Appends a row to `layout`: the title in colour (default "#004fa3") when there is one, then,
// with `with_line`, a sunken line filling the rest of the row.
void add_separator(QWidget* parent, QLayout* layout, bool with_line, const QString& title,
                   const QString& color);

}  // namespace Durvex
