#pragma once

#include <string_view>

namespace Orvane {

// The cell keywords the GRDECL reader keeps, and the type of their values. Names are upper
// case, as the reader makes them.
enum class GrdeclKeywordType { Unknown, Real, Integer };

GrdeclKeywordType grdecl_keyword_type(std::string_view name);

// Real cell keywords a simulation deck takes in its EDIT section, in place of what the
// simulator computes from the grid: PORV and TRANX / TRANY / TRANZ. Grid files do not carry the
// transmissibilities, so the reader leaves them alone.
bool is_edit_keyword(std::string_view name);

// True when `name` can stand as a keyword in a deck: an upper-case letter, then upper-case
// letters, digits, '_', '+' or '-', at most 8 characters.
bool is_grdecl_keyword_name(std::string_view name);

}  // namespace Orvane
