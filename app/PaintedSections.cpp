/*
 * Parses the marked sections once, in the constructor, into two forms per axis: a list of indices
 * for along() and a flag per cell index, so marks() needs one lookup per axis instead of a search.
 */
#include "PaintedSections.h"

#include <sstream>
#include <string>

#include "SGrid.h"
#include "Style.h"

namespace OrvaneApp {

PaintedSections::PaintedSections(const Orvane::SGrid* g) {
    // "N a on index a on index ...": an entry with on = 1 marks a cell index along axis a (1..3).
    std::string text;
    // Without a grid or the attribute, flags_ stays empty and marks() answers false.
    if (!g || !g->style()->find_attribute("*sections", text)) return;
    for (int a = 0; a < 3; ++a) flags_[a].assign(size_t(g->cells(a)), false);
    std::istringstream in(text);
    int n = 0;
    in >> n;
    // "2 1 1 4 3 0 7" marks index 4 along axis 1 and leaves index 7 along axis 3 unmarked. Text
    // that ends early keeps the entries read so far.
    for (int e = 0; e < n; ++e) {
        int axis = 0, on = 0, index = 0;
        if (!(in >> axis >> on >> index)) break;
        if (on == 1 && axis >= 1 && axis <= 3 && index >= 0 && index < g->cells(axis - 1)) {
            marked_[axis - 1].push_back(index);
            flags_[axis - 1][size_t(index)] = true;
        }
    }
}

bool PaintedSections::marks(int i, int j, int k) const {
    const int cell[3] = {i, j, k};
    for (int a = 0; a < 3; ++a)
        if (!flags_[a].empty() && flags_[a][size_t(cell[a])]) return true;
    return false;
}

QColor PaintedSections::tint(const QColor& own) {
    const QColor sections(255, 0, 255);
    return QColor::fromRgbF(float((own.redF() + sections.redF()) / 2),
                            float((own.greenF() + sections.greenF()) / 2),
                            float((own.blueF() + sections.blueF()) / 2));
}

}  // namespace OrvaneApp
