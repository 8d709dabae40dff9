#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProjectSnapshot.h"

namespace Orvane {

// The states the model went through, for undo and redo: after each change the whole model is
// taken (grids that did not change are shared with the state before), and the oldest states
// go once they take more than the budget. A change that leaves a state too large for the budget
// on its own cannot be undone, and says so.
class ModelHistory {
  public:
    explicit ModelHistory(std::uint64_t budget) : budget_(budget) {}

    // The model as it is now is the only state: nothing to undo (a project opened, a new start).
    void reset();
    // The model after a change described by `label`; nothing happens when it did not change.
    // False, with a warning, when the change cannot be undone.
    bool record(const std::string& label);

    bool can_undo() const { return current_ > 0; }
    bool can_redo() const { return current_ + 1 < states_.size(); }
    // The change undo or redo would take back or make again; empty when none.
    std::string undo_label() const;
    std::string redo_label() const;
    // Puts the model back to the state before (after) the last undone change; false, with an
    // error, when it cannot be restored.
    bool undo();
    bool redo();

    // Tells states apart, for "modified since saved".
    std::uint64_t current_id() const { return states_.empty() ? 0 : states_[current_].id; }
    std::uint64_t bytes() const;
    std::uint64_t budget() const { return budget_; }
    void set_budget(std::uint64_t bytes);

  private:
    struct State {
        std::uint64_t id = 0;
        std::string label;  // the change that led here
        ProjectSnapshot snapshot;
    };
    bool go_to(size_t index);
    void trim();

    std::uint64_t budget_;
    std::vector<State> states_;
    size_t current_ = 0;
    std::uint64_t next_id_ = 1;
};

}  // namespace Orvane
