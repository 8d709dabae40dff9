/*
 * Turns a simulation report into text tables: one row per compared measure, or one curve of both
 * runs joined by day. Both functions only read the report and leave the number format to a passed
 * function or to OQChartExport.
 */
#include "SimulationQcTables.h"

#include <QObject>
#include <map>
#include <utility>

#include "Durvex_gui_init.h"
#include "SimulationQcText.h"

namespace Durvex {

ChartTable SimulationQcTables::measures(const SimulationQcReport& report,
                                        UpscalingQcTables::Number number) {
    ChartTable t;
    t.header = {QObject::tr("measure"), QObject::tr("unit"),  QObject::tr("fine"),
                QObject::tr("coarse"),  QObject::tr("error"), QObject::tr("grade")};
    for (const SimulationQcReport::Row& r : report.rows) {
        const bool rms = r.kind == SimulationQcReport::Kind::Rms;
        t.rows.push_back({QString::fromStdString(r.measure + (rms ? " (RMS)" : "")),
                          QString::fromStdString(r.unit), number(r.fine), number(r.coarse),
                          QString::fromStdString(SimulationQcText::error_text(r)),
                          SimulationQcText::grade_name(SimulationQcReport::grade(r.error))});
    }
    return t;
}

ChartTable SimulationQcTables::curve(const SimulationQcReport& report, int index) {
    // The caller passes an index below the number of curves.
    const SimulationQcReport::Curve& c = report.curves[size_t(index)];
    const QString unit = c.unit.empty() ? QString() : " (" + QString::fromStdString(c.unit) + ")";
    ChartTable t;
    t.header = {QObject::tr("day"), QObject::tr("fine %1%2").arg(c.measure.c_str(), unit),
                QObject::tr("coarse %1%2").arg(c.measure.c_str(), unit)};
    // Keyed by the exact day, which also sorts the rows. With fine days 0, 30 and 60 and coarse
    // days 0 and 60, the row of day 30 gets an empty coarse text.
    std::map<double, std::pair<QString, QString>> days;
    for (size_t n = 0; n < report.fine_time.size() && n < c.fine.size(); ++n)
        days[report.fine_time[n]].first = OQChartExport::number(c.fine[n]);
    for (size_t n = 0; n < report.coarse_time.size() && n < c.coarse.size(); ++n)
        days[report.coarse_time[n]].second = OQChartExport::number(c.coarse[n]);
    for (const auto& [day, values] : days)
        t.rows.push_back({OQChartExport::number(day), values.first, values.second});
    return t;
}

}  // namespace Durvex
