/*
 * Rebuilds a deck as one text from its scanned keywords, adding the summary vectors it lacks and
 * turning relative file names into absolute ones. The keywords are read twice: first to learn
 * which vectors the deck asks for, then to write them out in order.
 */
#include "SimulationDeckCopy.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "DataDeckScanner.h"
#include "DeckRecords.h"

namespace Durvex {

namespace fs = std::filesystem;

// write() stops at the nullptr. SimulationComparison::compare() refuses a run without these
// vectors, so the two lists must agree.
const char* const SimulationDeckCopy::field_vectors[] = {"FOPR", "FWPR", "FGPR", "FPR", nullptr};

namespace {

// Keywords whose first item names a file read relative to the deck: made absolute, as the copy
// runs elsewhere.
bool names_file(const std::string& keyword) {
    return keyword == "GDFILE" || keyword == "IMPORT";
}

std::string with_absolute_file(const Orvane::DeckKeyword& k) {
    Orvane::DeckRecords records;
    std::string problem;
    // Data that does not parse to a single record with items is passed on unchanged.
    if (!records.parse(k.data(), k.line + 1, 1, problem) || records.size() != 1 ||
        records.record(0).items.empty())
        return k.data();
    fs::path file(records.record(0).items[0].text);
    if (file.is_absolute()) return k.data();
    file = fs::absolute(fs::path(k.file).parent_path() / file);
    // Quoted because a bare slash would end the record.
    std::string text = " '" + file.string() + "'";
    for (size_t i = 1; i < records.record(0).items.size(); ++i)
        text += " " + records.record(0).items[i].text;
    return text + " /\n";
}

}  // namespace

bool SimulationDeckCopy::write(const std::string& deck, const std::string& copy,
                               std::string& error) {
    Orvane::DataDeckScanner scanner;
    std::vector<Orvane::DeckKeyword> keywords;
    if (!scanner.scan(deck, keywords)) {
        error = scanner.error();
        return false;
    }
    std::set<std::string> summary;
    bool has_summary = false;
    for (const Orvane::DeckKeyword& k : keywords) {
        if (k.section == "SUMMARY") summary.insert(k.name);
        has_summary = has_summary || k.name == "SUMMARY";
    }
    std::string added;
    for (const char* const* v = field_vectors; *v; ++v)
        if (!summary.count(*v)) added += std::string(*v) + "\n";
    if (!summary.count("WBHP")) added += "WBHP\n/\n";

    std::string text;
    for (const Orvane::DeckKeyword& k : keywords) {
        // Without a SUMMARY section one is made just before SCHEDULE, which it has to precede in a
        // deck.
        if (k.name == "SCHEDULE" && !has_summary) text += "SUMMARY\n" + added;
        text += k.name + "\n" + (names_file(k.name) ? with_absolute_file(k) : k.data());
        if (k.name == "SUMMARY") text += added;
    }
    std::ofstream out(copy, std::ios::binary);
    out << text;
    // Closed before the test so that a failure to flush the last bytes is noticed too.
    out.close();
    if (!out) {
        error = "cannot write " + copy;
        return false;
    }
    return true;
}

}  // namespace Durvex
