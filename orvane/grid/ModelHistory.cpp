/*
 * Keeps a row of model snapshots, with current_ marking the one the model stands at. record drops
 * the states after it and appends a new one, undo and redo restore a neighbour through go_to, and
 * trim keeps the total within the budget. The row is empty after a snapshot could not be taken, so
 * states_ has to be tested before current_ is used as an index.
 */
#include "ModelHistory.h"

#include <set>

#include "Logger.h"
#include "MemoryBudget.h"

namespace Orvane {

void ModelHistory::reset() {
    states_.clear();
    current_ = 0;
    // Numbers go on across resets, so an id remembered from before cannot match a later state.
    State now{next_id_++, {}, {}};
    std::string error;
    if (!now.snapshot.take(error)) {
        Logger::warning("Undo: the model cannot be kept (%1); changes cannot be undone\n", error);
        return;
    }
    states_.push_back(std::move(now));
    trim();
}

bool ModelHistory::record(const std::string& label) {
    State next{0, label, {}};
    std::string error;
    if (!next.snapshot.take(error)) {
        // The kept states no longer lead up to the present model; an undo to them would silently
        // take back this unrecorded change too.
        states_.clear();
        current_ = 0;
        Logger::warning("%1 cannot be undone: %2\n", label, error);
        return false;
    }
    if (!states_.empty()) {
        const ProjectSnapshot& now = states_[current_].snapshot;
        next.snapshot.share_with(now);
        // Sharing comes first, so that unchanged grids are the same objects and the lists compare
        // equal. Returning before the resize keeps the redo states when nothing changed.
        if (next.snapshot.grids() == now.grids()) return true;
        states_.resize(current_ + 1);
    }
    next.id = next_id_++;
    const bool undoable = !states_.empty();
    states_.push_back(std::move(next));
    current_ = states_.size() - 1;
    trim();
    if (!undoable || can_undo()) return true;
    Logger::warning(
        "%1 cannot be undone: the model takes %2 GiB, more than the %3 GiB kept for "
        "undo\n",
        label, MemoryBudget::gib(bytes()), MemoryBudget::gib(budget_));
    return false;
}

void ModelHistory::trim() {
    // The current state stays, whatever it takes: the next change is undone to it.
    while (current_ > 0 && bytes() > budget_) {
        // The remaining states move down by one, so current_ follows: from index 2 of three states
        // to index 1 of two.
        states_.erase(states_.begin());
        --current_;
    }
    while (can_redo() && bytes() > budget_) states_.pop_back();
}

std::string ModelHistory::undo_label() const {
    return can_undo() ? states_[current_].label : std::string();
}

std::string ModelHistory::redo_label() const {
    return can_redo() ? states_[current_ + 1].label : std::string();
}

bool ModelHistory::go_to(size_t index) {
    std::string error;
    if (!states_[index].snapshot.restore(error)) {
        Logger::error("Undo: the model could not be restored: %1\n", error);
        return false;
    }
    // Moved only after a successful restore, so a failure leaves the position as it was.
    current_ = index;
    return true;
}

bool ModelHistory::undo() {
    if (!can_undo()) {
        Logger::warning("Nothing to undo\n");
        return false;
    }
    // Taken before go_to, since afterwards the current state carries the label of an earlier
    // change.
    const std::string label = undo_label();
    if (!go_to(current_ - 1)) return false;
    Logger::info("Undone: %1\n", label);
    return true;
}

bool ModelHistory::redo() {
    if (!can_redo()) {
        Logger::warning("Nothing to redo\n");
        return false;
    }
    if (!go_to(current_ + 1)) return false;
    Logger::info("Redone: %1\n", states_[current_].label);
    return true;
}

std::uint64_t ModelHistory::bytes() const {
    std::set<const ProjectSnapshot::Grid*> counted;
    std::uint64_t total = 0;
    for (const State& state : states_)
        for (const auto& grid : state.snapshot.grids())
            if (counted.insert(grid.get()).second) total += grid->bytes();
    return total;
}

void ModelHistory::set_budget(std::uint64_t bytes) {
    budget_ = bytes;
    trim();
}

}  // namespace Orvane
