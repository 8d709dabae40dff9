/*
 * Classifies deck keywords by name alone: a name must first pass the spelling test, then a fixed
 * table picks the real arrays and name patterns pick the integer ones. Whatever is left is
 * Unknown.
 */
#include "GrdeclKeywords.h"

#include <algorithm>
#include <array>

namespace Orvane {

namespace {

constexpr std::array<std::string_view, 32> real_names = {
    "PORO",  "PERMX",  "PERMY",  "PERMZ",  "NTG",    "PORV",     "MULTX",    "MULTY",
    "MULTZ", "MULTX-", "MULTY-", "MULTZ-", "MULTPV", "SWL",      "SWCR",     "SWU",
    "SGL",   "SGCR",   "SGU",    "SOWCR",  "SOGCR",  "SWATINIT", "PRESSURE", "SWAT",
    "SGAS",  "SOIL",   "RS",     "RV",     "TEMPI",  "THCONR",   "DEPTH",    "PCW"};

bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

GrdeclKeywordType grdecl_keyword_type(std::string_view name) {
    // A name such as "permx" stops here, so the patterns below see only well-formed names:
    // "FIPXYZ" is Integer, a bare "NUM" is Unknown.
    if (!is_grdecl_keyword_name(name)) return GrdeclKeywordType::Unknown;
    if (std::find(real_names.begin(), real_names.end(), name) != real_names.end())
        return GrdeclKeywordType::Real;
    // Region arrays: SATNUM, FIPNUM, EQLNUM, PVTNUM, MULTNUM, ... and named FIP regions.
    if (name == "FACIES" || (name.size() > 3 && name.ends_with("NUM")) ||
        (name.size() > 3 && name.starts_with("FIP")))
        return GrdeclKeywordType::Integer;
    return GrdeclKeywordType::Unknown;
}

bool is_edit_keyword(std::string_view name) {
    // PORV is also in the table of real names; the TRAN names are not, so grdecl_keyword_type()
    // gives Unknown for them.
    return name == "PORV" || name == "TRANX" || name == "TRANY" || name == "TRANZ";
}

bool is_grdecl_keyword_name(std::string_view name) {
    if (name.empty() || name.size() > 8 || !is_upper(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return is_upper(c) || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
    });
}

}  // namespace Orvane
