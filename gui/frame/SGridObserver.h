#pragma once
#include <QString>

#include "GObjObserver.h"
#include "Strings.h"

namespace Orvane {
class OQMultiComboBox;
class Component;
}  // namespace Orvane

namespace Durvex {

// Keeps a multiple-selection list of a grid's regions or properties in step with the grid,
// optionally with an extra entry such as "all_regions".
class SGridObserver : public Orvane::GObjObserver {
  public:
    SGridObserver(Orvane::OQMultiComboBox* list, const Orvane::CString& kind,
                  const Orvane::CString& extra, bool add_extra, bool extra_first, bool extra_only);

    // Observes the grid of that name (none when no grid has it), then refreshes the list.
    void update_gobj(const Orvane::CString& name);

    void update(Orvane::Component* component) override;
    void disconnect(Orvane::Component* component) override;

    void insert_item(const Orvane::CString& text, bool at_top);
    void insert_item(const char* text, bool at_top);
    void clear();

  private:
    Orvane::OQMultiComboBox* list_;
    Orvane::CString kind_;
    bool add_extra_;
    bool extra_first_;
    Orvane::CString extra_;
    bool extra_only_;
};

}  // namespace Durvex
