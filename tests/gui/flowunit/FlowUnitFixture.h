#pragma once
#include <QString>
#include <string>
#include <vector>

namespace Orvane {
class SGrid;
class XMShell;
}  // namespace Orvane

namespace Durvex {
class OQFlowUnitDialog;
class OQFlowUnitWidget;
}  // namespace Durvex

namespace Durvex::Test {

// A 2 x 2 grid whose stratigraphic units "U1", "U2", ... hold `units` layers each (none: no
// stratigraphic units), with "poro" = 0.1 + 0.01 k + 0.001 i and "perm" = 10 + 5 k + j.
Orvane::SGrid* make_units_grid(const std::string& name, const std::vector<int>& units);

// An analysis widget built as the dialog builds it, showing the grid `grid`.
OQFlowUnitWidget* make_widget(const QString& grid);

// Replaces the flow-unit numbers as the automatic grouping does.
void set_units(OQFlowUnitWidget* widget, const std::vector<int>& units);
std::vector<int> units_of(const OQFlowUnitWidget* widget);

// A dialog opened as the host opens it: constructor, build_shell, init with the arguments.
struct OpenDialog {
    OQFlowUnitDialog* dialog = nullptr;
    Orvane::XMShell* shell = nullptr;
    OQFlowUnitWidget* widget = nullptr;
};
OpenDialog open_dialog(const std::vector<std::pair<std::string, std::string>>& args);
// Deletes what the dialog left: its window if still open, then pending deletions.
void close_dialog(OpenDialog& open);
void flush_deletions();

}  // namespace Durvex::Test
