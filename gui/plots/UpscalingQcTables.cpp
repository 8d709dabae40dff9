/*
 * Turns an upscaling report into text tables for files and for the screen. Each table function
 * picks one comparison by index, or the flow figures, and writes its numbers through a Number
 * function. The default writes file text, while shown_statistics and shown_flow first gather a
 * table's values and have fixed choose one number of decimals for them. The report is only read,
 * and an index must lie within its comparisons.
 */
#include "UpscalingQcTables.h"

#include <algorithm>
#include <cmath>

#include "Durvex_gui_init.h"
#include "UpscalingQcText.h"

namespace Durvex {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// On a log axis the bins are equally wide in log10, so both limits must be above 0 there. With
// limits 1 and 1000 and 30 bins, edge 10 is 10 to the power 0 + 3 * 10 / 30, which is 10. The
// linear case with limits 0 and 0.4 and 20 bins puts edge 5 at 0.1.
double UpscalingQcTables::bin_edge(const UpscalingQcReport::Comparison& c, int b) {
    const double bins = double(c.fine_histogram.size());
    if (!c.histogram_log) return c.histogram_lo + (c.histogram_hi - c.histogram_lo) * b / bins;
    const double lo = std::log10(c.histogram_lo), hi = std::log10(c.histogram_hi);
    return std::pow(10.0, lo + (hi - lo) * b / bins);
}

ChartTable UpscalingQcTables::histogram(const UpscalingQcReport& r, int i) {
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    ChartTable t;
    if (r.indicator) {
        // An indicator has codes instead of a value range, so each code takes a row and bin_edge
        // is not used.
        t.header = {"code", "fine volume fraction", "coarse volume fraction"};
        for (const UpscalingQcReport::CodeShare& s : c.codes)
            t.rows.append({UpscalingQcTables::shown(s.code), OQChartExport::number(s.fine),
                           OQChartExport::number(s.coarse)});
        return t;
    }
    t.header = {"from " + text(c.fine_property), "to", "fine volume fraction",
                "coarse volume fraction"};
    // The fine histogram sets the row count, so the coarse one needs at least as many bins.
    for (size_t b = 0; b < c.fine_histogram.size(); ++b)
        t.rows.append({OQChartExport::number(bin_edge(c, int(b))),
                       OQChartExport::number(bin_edge(c, int(b) + 1)),
                       OQChartExport::number(c.fine_histogram[b]),
                       OQChartExport::number(c.coarse_histogram[b])});
    return t;
}

ChartTable UpscalingQcTables::profile(const UpscalingQcReport& r, int i) {
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    ChartTable t;
    t.header = {"coarse layer"};
    for (const UpscalingQcReport::ProfileSeries& s : c.profile)
        t.header << "fine " + text(s.name) << "coarse " + text(s.name);
    // The first series sets the number of layers, so every series needs at least that many fine
    // and coarse values. Layers are numbered from 1 in the text.
    const size_t layers = c.profile.empty() ? 0 : c.profile.front().fine.size();
    for (size_t l = 0; l < layers; ++l) {
        QStringList row{QString::number(l + 1)};
        for (const UpscalingQcReport::ProfileSeries& s : c.profile)
            row << OQChartExport::number(s.fine[l]) << OQChartExport::number(s.coarse[l]);
        t.rows.append(row);
    }
    return t;
}

QString UpscalingQcTables::shown(double value) {
    return QString::fromStdString(UpscalingQcText::number(value));
}

UpscalingQcTables::Number UpscalingQcTables::fixed(const std::vector<double>& values) {
    double largest = 0;
    for (double v : values)
        if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    // A largest value of 25.3 has a log10 floor of 1, giving 2 decimals and "25.30"; 0.2345 has
    // -1, giving 4 decimals. From 1000 upwards the clamp leaves no decimals, and tiny values stop
    // at 8. All zero or no finite value gives 0 decimals, which avoids the logarithm of 0.
    const int decimals =
        largest > 0 ? std::clamp(3 - int(std::floor(std::log10(largest))), 0, 8) : 0;
    return [decimals](double v) {
        if (!std::isfinite(v)) return QString("-");
        const QString text = QString::number(v, 'f', decimals);
        // No "-0.000" for a small negative difference.
        return QString::number(0.0, 'f', decimals) == text.mid(1) && text.startsWith('-')
                   ? text.mid(1)
                   : text;
    };
}

UpscalingQcTables::Number UpscalingQcTables::shown_statistics(const UpscalingQcReport& r, int i) {
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    // Only the fine and coarse figures set the format. The differences that statistics adds later
    // are written with the same decimals.
    std::vector<double> values;
    for (const UpscalingQcReport::CodeShare& s : c.codes)
        values.insert(values.end(), {s.fine, s.coarse});
    if (!r.indicator)
        for (int s = 0; s < UpscalingQcText::statistic_count; ++s)
            values.insert(values.end(), {UpscalingQcText::statistic(c.fine, s),
                                         UpscalingQcText::statistic(c.coarse, s)});
    return fixed(values);
}

UpscalingQcTables::Number UpscalingQcTables::shown_flow(const UpscalingQcReport& r) {
    std::vector<double> values;
    if (r.flow)
        for (size_t a = 0; a < 3; ++a)
            values.insert(values.end(), {r.flow->fine[a], r.flow->coarse[a]});
    return fixed(values);
}

ChartTable UpscalingQcTables::statistics(const UpscalingQcReport& r, int i, Number number) {
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    ChartTable t;
    t.header = {"figure", "fine " + text(c.fine_property), "coarse " + text(c.coarse_property),
                "difference"};
    if (r.indicator) {
        for (const UpscalingQcReport::CodeShare& s : c.codes)
            t.rows.append({"code " + UpscalingQcTables::shown(s.code) + " volume fraction",
                           number(s.fine), number(s.coarse), number(s.coarse - s.fine)});
    } else {
        for (int s = 0; s < UpscalingQcText::statistic_count; ++s) {
            const double f = UpscalingQcText::statistic(c.fine, s);
            const double k = UpscalingQcText::statistic(c.coarse, s);
            t.rows.append(
                {UpscalingQcText::statistic_name(s), number(f), number(k), number(k - f)});
        }
    }
    // Counts are written as whole numbers, outside the chosen format, and have no difference.
    t.rows.append({"cells", QString::number(c.fine.count), QString::number(c.coarse.count), ""});
    return t;
}

ChartTable UpscalingQcTables::flow(const UpscalingQcReport& r, Number number) {
    ChartTable t;
    t.header = {"effective permeability", "fine", "coarse", "relative difference"};
    // The header stays, so an empty flow table still has its columns.
    if (!r.flow) return t;
    const UpscalingQcReport::Flow& f = *r.flow;
    for (size_t a = 0; a < 3; ++a) {
        // A difference only where the fine model flows; "no flow" and the like otherwise.
        const QString difference = f.outcome(a) == UpscalingQcReport::Flow::Outcome::Compared
                                       ? number(f.difference(a))
                                       : text(UpscalingQcText::flow_difference(f, int(a)));
        t.rows.append(
            {QString("along ") + "IJK"[a], number(f.fine[a]), number(f.coarse[a]), difference});
    }
    return t;
}

ChartTable UpscalingQcTables::figures(const UpscalingQcReport& r, int i) {
    ChartTable t = statistics(r, i);
    // The row is copied because its first text changes: "along I" becomes "effective permeability
    // along I", which stays clear below the statistics. Both tables have four columns, so the rows
    // fit under one header.
    for (QStringList row : flow(r).rows) {
        row[0] = "effective permeability " + row[0];
        t.rows.append(row);
    }
    return t;
}

}  // namespace Durvex
