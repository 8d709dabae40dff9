#pragma once
#include <set>
#include <string>
#include <vector>

#include "DataDeckScanner.h"
#include "DeckCellMap.h"
#include "GrdeclDeck.h"

namespace Orvane {

// Rewrites a fine simulation deck for a coarse grid whose cells each hold whole fine cells:
// DIMENS gets the coarse size; the GRID section includes the coarse grid file; EDIT holds the
// coarse grid's EDIT arrays; REGIONS arrays take in each coarse cell the code most of its active
// fine cells hold (the smallest among equals); summary vectors of cells and connections, well
// heads and completions move to the coarse cells (see CompletionMerger). PROPS, SOLUTION and the
// rest pass through as written. A keyword that indexes cells in a way the coarse deck cannot
// follow is refused, naming the keyword and its line.
class CoarseDeckWriter {
  public:
    struct Input {
        const std::vector<DeckKeyword>* keywords = nullptr;
        const GrdeclDeck* fine = nullptr;  // the fine deck's grid and cell arrays
        const DeckCellMap* map = nullptr;
        std::vector<int> coarse_actnum;       // empty: all active
        std::string grid_include;             // the file holding the coarse grid
        std::set<std::string> grid_keywords;  // the cell keywords it holds
        std::string edit_text;                // EDIT cell keywords as GRDECL text, or empty
    };

    // False, with error(), when a keyword cannot be carried over.
    bool write(const Input& in, std::string& text);
    const std::string& error() const { return error_; }
    // What the user should know about the rewriting (cells shared, vectors merged, keywords
    // left behind), one sentence each.
    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::vector<std::string>& notes() const { return notes_; }

  private:
    bool grid_keyword(const DeckKeyword& k, std::string& out);
    bool checked_keyword(const DeckKeyword& k, std::string& out);
    bool summary_keyword(const DeckKeyword& k, std::string& out);
    bool well_heads(const DeckKeyword& k, std::string& out, class CompletionMerger& merger);
    bool refuse(const DeckKeyword& k, const std::string& why);
    std::string regions_text(const std::vector<DeckKeyword>& keywords) const;

    const Input* in_ = nullptr;
    std::string error_;
    std::vector<std::string> warnings_;
    std::vector<std::string> notes_;
    std::set<std::string> dropped_arrays_;
    size_t merged_vectors_ = 0;
};

}  // namespace Orvane
