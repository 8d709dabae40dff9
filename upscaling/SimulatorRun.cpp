#include "SimulatorRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "JobCancelled.h"
#include "PercentageJobTracer.h"
#include "SummaryReader.h"

namespace Durvex {

namespace fs = std::filesystem;

namespace {

// The simulator's last lines are kept to say why a run failed.
constexpr int kept_lines = 12;

}  // namespace

std::string SimulatorRun::program() {
    return QStandardPaths::findExecutable("flow").toStdString();
}

bool SimulatorRun::run(const std::string& deck, const std::string& folder,
                       Orvane::PercentageJobTracer& job, std::int64_t first, std::int64_t steps,
                       Orvane::SummaryData& out, std::string& error) {
    const std::string flow = program();
    if (flow.empty()) {
        error =
            "the simulator flow is not installed (Debian's package libopm-simulators-bin "
            "provides it)";
        return false;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QString::fromStdString(folder));
    child.start(QString::fromStdString(flow),
                {QString::fromStdString(deck), "--output-dir=" + QString::fromStdString(folder)});
    if (!child.waitForStarted(-1)) {
        error = "cannot start " + flow + ": " + child.errorString().toStdString();
        return false;
    }
    // "Report step  4/90 at day 40/900, date = 10-Feb-2015"
    static const QRegularExpression report_step(R"(at day\s+([0-9.eE+-]+)/([0-9.eE+-]+))");
    QStringList tail;
    QByteArray pending;
    auto take_lines = [&] {
        pending += child.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line.isEmpty()) continue;
            tail << line;
            if (tail.size() > kept_lines) tail.removeFirst();
            const QRegularExpressionMatch m = report_step.match(line);
            const double total = m.hasMatch() ? m.captured(2).toDouble() : 0;
            if (total > 0)
                job.set_progress(
                    first +
                    std::int64_t(double(steps) * std::min(1.0, m.captured(1).toDouble() / total)));
        }
    };
    while (!child.waitForFinished(100)) {
        take_lines();
        job.set_progress(job.done());  // lets the listener ask to stop
        if (job.stop_requested()) {
            child.kill();
            child.waitForFinished(-1);
            throw Orvane::JobCancelled();
        }
    }
    take_lines();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        error = "the simulator failed on " + deck + " (exit code " +
                std::to_string(child.exitCode()) + "); its last lines:\n  " +
                tail.join("\n  ").toStdString();
        return false;
    }
    job.set_progress(first + steps);
    std::string stem = fs::path(deck).stem().string();
    for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string smspec = (fs::path(folder) / (stem + ".SMSPEC")).string();
    Orvane::SummaryReader reader;
    if (!reader.read(smspec, out)) {
        error = reader.error();
        return false;
    }
    return true;
}

}  // namespace Durvex
