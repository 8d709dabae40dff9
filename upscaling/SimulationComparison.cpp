/*
 * Measures how far a coarse run's summary series stray from the fine run's by treating them as
 * step functions and integrating over the union of both runs' step times, so the runs may use
 * different time steps. compare() checks the needed series first, then fills the caller's report
 * in a fixed order: phase totals, rates, ratios, field pressure, wells and the breakthrough day.
 * Totals, means and RMS errors rest on the one integral() helper. Nothing is kept between calls.
 */
#include "SimulationComparison.h"

#include <algorithm>
#include <cmath>

namespace Durvex {

namespace {

using Doubles = SimulationComparison::Doubles;

// The value of a step series over the step that holds `t` (its end included).
double at(const Doubles& time, const Doubles& values, double t) {
    // lower_bound finds the first time not before `t`: with times 10 and 20, t = 10 reads the
    // first value and t = 15 the second. Past the last time the last value holds. The vectors must
    // be non-empty and equally long.
    const auto it = std::lower_bound(time.begin(), time.end(), t);
    return it == time.end() ? values.back() : values[size_t(it - time.begin())];
}

// The integral from day 0 to `end` of f(fine, coarse), both series as steps.
template <class F>
double integral(const Doubles& ft, const Doubles& fv, const Doubles& ct, const Doubles& cv,
                double end, F f) {
    // Written as !(end > 0) so that a NaN `end` gives 0 too.
    if (ft.empty() || ct.empty() || !(end > 0)) return 0;
    Doubles cuts;
    for (const Doubles* t : {&ft, &ct})
        for (double x : *t)
            if (x > 0 && x < end) cuts.push_back(x);
    cuts.push_back(end);
    std::sort(cuts.begin(), cuts.end());
    double sum = 0, from = 0;
    // Between neighbouring cuts both series are constant, so one sample at the right end `to` is
    // exact. Fine times 10, 30 and coarse times 20, 30 up to day 30 give three pieces of 10 days.
    // A time both runs share is in the list twice; its zero-length piece is skipped.
    for (double to : cuts) {
        if (to > from) sum += (to - from) * f(at(ft, fv, to), at(ct, cv, to));
        from = to;
    }
    return sum;
}

// Fine 200 against coarse 210 gives 0.05. Two zeros agree, but a non-zero coarse value has no
// relative error to a fine zero.
double relative(double fine, double coarse) {
    return fine != 0 ? coarse / fine - 1 : coarse == 0 ? 0 : NAN;
}

// "STB" from "STB/DAY".
std::string total_unit(const std::string& rate_unit) {
    const size_t slash = rate_unit.find('/');
    return slash == std::string::npos ? rate_unit : rate_unit.substr(0, slash);
}

}  // namespace

double SimulationComparison::total(const Doubles& time, const Doubles& values, double end) {
    return integral(time, values, time, values, end, [](double f, double) { return f; });
}

double SimulationComparison::mean(const Doubles& time, const Doubles& values, double end) {
    return end > 0 ? total(time, values, end) / end : NAN;
}

double SimulationComparison::rms_error(const Doubles& fine_time, const Doubles& fine,
                                       const Doubles& coarse_time, const Doubles& coarse,
                                       double end) {
    const double diff = integral(fine_time, fine, coarse_time, coarse, end,
                                 [](double f, double c) { return (c - f) * (c - f); });
    const double size =
        integral(fine_time, fine, fine_time, fine, end, [](double f, double) { return f * f; });
    // The length of time cancels in the quotient, so neither integral is divided by `end`. A
    // steady 100 against a steady 110 gives sqrt(100 / 10000) = 0.1.
    return size > 0 ? std::sqrt(diff / size) : diff == 0 ? 0 : NAN;
}

double SimulationComparison::breakthrough_day(const Doubles& time, const Doubles& cut) {
    for (size_t n = 0; n < time.size(); ++n) {
        if (cut[n] < breakthrough_cut) continue;
        if (n == 0 || cut[n - 1] == cut[n]) return time[n];
        // Cuts of 0.01 on day 100 and 0.09 on day 200 give s = 0.5, hence day 150.
        const double s = (breakthrough_cut - cut[n - 1]) / (cut[n] - cut[n - 1]);
        return time[n - 1] + s * (time[n] - time[n - 1]);
    }
    return NAN;
}

Doubles SimulationComparison::ratio(const Doubles& top, const Doubles& bottom,
                                    const Doubles& extra) {
    Doubles out(top.size());
    for (size_t n = 0; n < top.size(); ++n) {
        // For the water cut, water is both `top` and `extra`: 30 of water with 70 of oil gives 30
        // / 100 = 0.3.
        const double b = bottom[n] + (extra.empty() ? 0.0 : extra[n]);
        out[n] = b != 0 ? top[n] / b : 0.0;
    }
    return out;
}

bool SimulationComparison::compare(const Orvane::SummaryData& fine,
                                   const Orvane::SummaryData& coarse, SimulationQcReport& report,
                                   std::string& error) {
    static const char* const needed[] = {"TIME", "FOPR", "FWPR", "FGPR", "FPR"};
    // Must come before the rest: the code below dereferences these series and takes the last time
    // without testing again. A refused pair leaves the report untouched.
    for (const Orvane::SummaryData* run : {&fine, &coarse})
        for (const char* key : needed)
            if (!run->series(key) || run->series(key)->empty()) {
                error = std::string("the ") + (run == &fine ? "fine" : "coarse") +
                        " run has no values of " + key;
                return false;
            }
    const Doubles &ft = *fine.series("TIME"), &ct = *coarse.series("TIME");
    report.fine_time = ft;
    report.coarse_time = ct;
    report.fine_end = ft.back();
    report.coarse_end = ct.back();
    const double end = std::min(ft.back(), ct.back());
    auto unit = [&](const std::string& key) { return fine.units[size_t(fine.index(key))]; };
    using Kind = SimulationQcReport::Kind;

    static const std::pair<const char*, const char*> phases[] = {
        {"FOPR", "oil"}, {"FWPR", "water"}, {"FGPR", "gas"}};
    for (const auto& [key, phase] : phases) {
        SimulationQcReport::Row r{std::string(phase) + " produced", total_unit(unit(key)),
                                  Kind::Cumulative};
        r.fine = total(ft, *fine.series(key), end);
        r.coarse = total(ct, *coarse.series(key), end);
        r.error = relative(r.fine, r.coarse);
        report.rows.push_back(r);
    }
    auto rms_row = [&](const std::string& measure, const std::string& u, const Doubles& f,
                       const Doubles& c) {
        // The error is not the relative difference of the two means shown: 100 then 0 against 0
        // then 100, over equal steps, has equal means but an error of sqrt(2).
        SimulationQcReport::Row r{measure, u, Kind::Rms};
        r.fine = mean(ft, f, end);
        r.coarse = mean(ct, c, end);
        r.error = rms_error(ft, f, ct, c, end);
        report.rows.push_back(r);
        report.curves.push_back({measure, u, f, c});
    };
    for (const auto& [key, phase] : phases)
        rms_row(std::string(phase) + " rate", unit(key), *fine.series(key), *coarse.series(key));
    auto cut = [](const Orvane::SummaryData& s) {
        return ratio(*s.series("FWPR"), *s.series("FOPR"), *s.series("FWPR"));
    };
    auto gor = [](const Orvane::SummaryData& s) {
        return ratio(*s.series("FGPR"), *s.series("FOPR"));
    };
    rms_row("water cut", "", cut(fine), cut(coarse));
    rms_row("gas-oil ratio", total_unit(unit("FGPR")) + "/" + total_unit(unit("FOPR")), gor(fine),
            gor(coarse));
    rms_row("field pressure", unit("FPR"), *fine.series("FPR"), *coarse.series("FPR"));
    for (size_t v = 0; v < fine.keys.size(); ++v) {
        const std::string& key = fine.keys[v];
        // The key "WBHP:PROD1" yields the well "PROD1".
        if (key.rfind("WBHP:", 0) != 0) continue;
        const std::string well = key.substr(5);
        if (const Doubles* c = coarse.series(key))
            rms_row("BHP " + well, fine.units[v], fine.values[v], *c);
        else
            report.wells_missing.push_back(well);
    }

    SimulationQcReport::Row b{"5 % water cut", "day", Kind::Breakthrough};
    b.fine = breakthrough_day(ft, cut(fine));
    b.coarse = breakthrough_day(ct, cut(coarse));
    // The error stays NaN, which grades as None, unless both runs reach the cut.
    if (std::isfinite(b.fine) && std::isfinite(b.coarse)) b.error = relative(b.fine, b.coarse);
    report.rows.push_back(b);
    return true;
}

}  // namespace Durvex
