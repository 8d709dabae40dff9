#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DeckCellMap.h"
#include "DeckRecords.h"
#include "GrdeclDeck.h"

namespace Orvane {

// Moves well completions (COMPDAT records) of a fine deck onto the coarse cells that hold them.
// The completions of one well that fall in one coarse cell become one, whose connection is the
// sum of theirs: the given connection factors when every one gives its factor, else the sum of
// their permeability-thickness products (given, or sqrt(k1 k2) h NTG across the well's
// direction in the fine cell), from which the simulator computes the factor on the coarse cell.
// Completions in inactive fine cells carry nothing, as the simulator drops them.
class CompletionMerger {
  public:
    CompletionMerger(const GrdeclDeck& fine, const DeckCellMap& map,
                     std::vector<int> coarse_actnum);

    // A well's head (fine, 0-based), for completions that default their I and J to it.
    void set_head(const std::string& well, int i, int j) { heads_[well] = {i, j}; }

    // The coarse records of one COMPDAT keyword, one line each; false with `problem` (naming
    // the line) for a completion outside the grid or one the merge cannot carry.
    bool merge(const std::vector<DeckRecords::Record>& records, const std::string& file,
               std::vector<std::string>& lines, std::string& problem);

    // Per coarse cell with a completion, the wells completed in it.
    const std::map<size_t, std::set<std::string>>& wells_by_cell() const { return wells_by_cell_; }
    size_t fine_completions() const { return fine_completions_; }
    size_t inactive_fine() const { return inactive_fine_; }
    // Coarse completions in inactive coarse cells, which the simulator drops.
    size_t inactive_coarse() const { return inactive_coarse_; }

  private:
    double fine_kh(int i, int j, int k, char direction) const;

    const GrdeclDeck& fine_;
    const DeckCellMap& map_;
    std::vector<int> coarse_actnum_;
    std::map<std::string, std::pair<int, int>> heads_;
    std::map<size_t, std::set<std::string>> wells_by_cell_;
    size_t fine_completions_ = 0;
    size_t inactive_fine_ = 0;
    size_t inactive_coarse_ = 0;
};

}  // namespace Orvane
