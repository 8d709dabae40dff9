/*
 * Sizes the columns of a section table to the widgets in them, lines the labels above the table up
 * with those columns, and sets the table's minimum width. The order matters: widgets are polished,
 * columns take their own widths, align_words treats those widths as lower bounds and only widens,
 * and the total is added up last. Hidden columns and columns without widgets are left out
 * throughout.
 */
#include "fit_section_columns.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Durvex_gui_init.h"

namespace Durvex {

namespace {

struct Run {
    int start;
    QString text;
};

// Single spaces join words and anything wider splits them, so "I  From  To cell" gives "I" at 0,
// "From" at 3 and "To cell" at 9. The start is kept because the text before a run decides where it
// is drawn.
std::vector<Run> runs_of(const QString& text) {
    static const QRegularExpression words("\\S+(?: \\S+)*");
    std::vector<Run> runs;
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        runs.push_back({int(m.capturedStart()), m.captured()});
    }
    return runs;
}

double advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

bool holds_widget(const QTableWidget* table, int column) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->cellWidget(r, column)) return true;
    return false;
}

// The size hint is taken rather than the current width, which may not be settled before the table
// is laid out.
int row_numbers_width(const QTableWidget* table) {
    const QHeaderView* numbers = table->verticalHeader();
    return numbers->isHidden() ? 0 : numbers->sizeHint().width();
}

// Widens the header's word spacing until every word's column can hold its widgets, then lets
// the columns span from word to word; the caption's last run moves over the last column.
void align_words(QTableWidget* table, QLabel* caption, QLabel* header) {
    const QString text = header->text();
    const std::vector<Run> runs = runs_of(text);
    const int m = int(runs.size());
    // A single word has no gap to widen, and word k needs a column k to stand above.
    if (m < 2 || m > table->columnCount()) return;
    for (int c = 0; c < m; ++c)
        if (table->isColumnHidden(c) || !holds_widget(table, c)) return;

    QFont font = header->font();
    // Measuring starts without word spacing, so fitting the same label again does not build on the
    // spacing of the last time.
    font.setWordSpacing(0);
    const double first = table->frameWidth() + row_numbers_width(table);
    std::vector<double> x0(static_cast<size_t>(m));
    std::vector<int> blanks(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        const QString before = text.left(runs[size_t(k)].start);
        x0[size_t(k)] = advance(font, before);
        blanks[size_t(k)] = int(before.count(' '));
    }
    // A first guess from the unspaced advances, then wider until the rounded bounds fit.
    double spacing = 0;
    for (int k = 0; k + 1 < m; ++k) {
        const double start = k == 0 ? first : x0[size_t(k)];
        // The blanks between this column's start and the next word share the missing width. Column
        // 0 starts at the table's edge and not at its word, so there every blank before word 1
        // counts. A column 80 wide with 50 available and 3 blanks lacks 30 and asks for a spacing
        // of 10.
        const int added = blanks[size_t(k + 1)] - (k == 0 ? 0 : blanks[size_t(k)]);
        const double missing = table->columnWidth(k) - (x0[size_t(k + 1)] - start);
        if (missing > 0 && added > 0) spacing = std::max(spacing, std::ceil(missing / added));
    }
    std::vector<int> bound(static_cast<size_t>(m));
    // Fills every bound before testing any, and leaves both font and bound as measured for this
    // spacing. The last column is not tested, as no word follows it.
    const auto fits = [&] {
        font.setWordSpacing(spacing);
        for (int k = 1; k < m; ++k)
            bound[size_t(k)] = int(std::floor(advance(font, text.left(runs[size_t(k)].start))));
        bound[0] = int(first);
        for (int k = 0; k + 1 < m; ++k)
            if (bound[size_t(k + 1)] - bound[size_t(k)] < table->columnWidth(k)) return false;
        return true;
    };
    // At most 64 pixels are added, one at a time. The lines below use the font and bounds of the
    // last fits() call, so nothing may change them in between.
    for (int tries = 0; tries < 64 && !fits(); ++tries) spacing += 1;
    header->setFont(font);
    for (int k = 0; k + 1 < m; ++k)
        table->setColumnWidth(k, bound[size_t(k + 1)] - bound[size_t(k)]);
    const Run& last_word = runs[size_t(m - 1)];
    int last_end = int(std::ceil(advance(font, text.left(last_word.start) + last_word.text)));

    if (caption) {
        const QString title = caption->text();
        const std::vector<Run> caption_runs = runs_of(title);
        if (caption_runs.size() >= 2) {
            QFont caption_font = caption->font();
            caption_font.setWordSpacing(0);
            const Run& last = caption_runs.back();
            const QString before = title.left(last.start);
            const int count = int(before.count(' '));
            // The distance between the two starts is shared among the blanks before the caption's
            // last run: a header word at 300 and a caption run at 240 with 4 blanks before it give
            // 15. It is negative when the caption has to move left.
            const double move =
                (advance(font, text.left(last_word.start)) - advance(caption_font, before)) / count;
            // Spaces may narrow, but never vanish.
            if (move > -0.5 * advance(caption_font, " ")) {
                caption_font.setWordSpacing(move);
                caption->setFont(caption_font);
                last_end =
                    std::max(last_end, int(std::ceil(advance(caption_font, before + last.text))));
            }
        }
    }
    // Two pixels are left after the longer of the two texts; a text ending at 300 over a column
    // starting at 240 needs 62. The widgets' own width still wins when it is larger.
    const int last_width = last_end + 2 - bound[size_t(m - 1)];
    table->setColumnWidth(m - 1, std::max(table->columnWidth(m - 1), last_width));
}

}  // namespace

void fit_section_columns(QTableWidget* table, QLabel* caption, QLabel* header) {
    if (!table) return;
    // Polishing may change a widget's size hint: measure what the shown window will hold.
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (QWidget* w = table->cellWidget(r, c)) w->ensurePolished();
    // A cell's widget leaves the grid line free.
    const int line = table->showGrid() ? 1 : 0;
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->isColumnHidden(c) && holds_widget(table, c)) {
            table->resizeColumnToContents(c);
            table->setColumnWidth(c, table->columnWidth(c) + line);
        }
    if (header) align_words(table, caption, header);

    // Added up after align_words, which may have widened columns. The scroll bar is counted even
    // while hidden, so that it takes no room from the columns when it appears.
    int width = 2 * table->frameWidth() + row_numbers_width(table) +
                table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->isColumnHidden(c) && holds_widget(table, c)) width += table->columnWidth(c);
    table->setMinimumWidth(width);
}

}  // namespace Durvex
