/*
 * Runs scripts and single commands through CommandRunner inside the test process, with a probe
 * verb in place of real work. The probe logs its text, which shows which commands ran and what the
 * runner passed on, while a string stream catches what the runner prints. The logger, the host and
 * the stop request outlive a runner, so init() and cleanup() reset state around each test and each
 * data row.
 */
#include "TestCommandRunner.h"

#include <QTest>
#include <sstream>

#include "CommandLib.h"
#include "CommandOptions.h"
#include "CommandRunner.h"
#include "HostFixture.h"
#include "Logger.h"
#include "PercentageJobTracer.h"

using Orvane::CommandRunner;
using Orvane::MessageLevel;

namespace {

// "orvane probe [warn TEXT] [error TEXT] [result 0|1] [text TEXT] [interrupt 1]": logs what it
// is told and returns the result; `text` is only recorded (shows what the runner passed on);
// `interrupt` is a Ctrl-C that comes after the command's last safe point.
bool probe(const Orvane::Command& command) {
    Orvane::CommandOptions o("probe", {"warn", "error", "result", "text", "interrupt"});
    if (!o.parse(command.args)) return false;
    bool result = true, interrupt = false;
    o.get_bool("result", result, true);
    o.get_bool("interrupt", interrupt, false);
    // Nothing in the probe looks at the request afterwards, so the probe still succeeds and the
    // runner has to notice the stop before its next command.
    if (interrupt) Orvane::PercentageJobTracer::request_stop_all();
    Orvane::Logger::info("probe ran: %1\n", o.text("text"));
    if (o.has("warn")) Orvane::Logger::warning("%1\n", o.text("warn"));
    if (o.has("error")) Orvane::Logger::error("%1\n", o.text("error"));
    return result;
}

}  // namespace

void TestCommandRunner::initTestCase() {
    // Registered once for all tests, since CommandLib is a single shared instance.
    Orvane::CommandLib::instance()->register_verb("probe", probe);
}

void TestCommandRunner::init() {
    Durvex::Test::reset_host();
    // A stop request left standing would end the next script before its first command.
    Orvane::PercentageJobTracer::clear_stop_all();
}

void TestCommandRunner::cleanup() {
    Orvane::PercentageJobTracer::clear_stop_all();
}

void TestCommandRunner::scripts_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("values");  // --set NAME=VALUE
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("ran");      // texts of the probes that ran, in order
    QTest::addColumn<QStringList>("printed");  // lines expected on the error stream

    // A # inside quotes is text and outside them starts a comment. A semicolon separates two
    // commands on one line.
    QTest::newRow("comments and blanks")
        << "# a script\n\n   # indented\norvane probe text one  # trailing\n"
           "orvane probe text \"a#b\"\n\t\norvane probe text two; orvane probe text three\n"
        << QStringList{} << true << QStringList{"one", "a#b", "two", "three"}
        << QStringList{"info: probe ran: one", "info: probe ran: three"};
    // The failing probe is among those that ran because it logs its text before it returns false.
    QTest::newRow("stops at the first failure")
        << "orvane probe text one\norvane probe text two result 0\norvane probe text three\n"
        << QStringList{} << false << QStringList{"one", "two"}
        << QStringList{"error: s.txt:2: stopped: this command failed"};
    // A verb that reports an error has failed, whatever it returned.
    QTest::newRow("error reported with success")
        << "orvane probe error broken\norvane probe text after\n"
        << QStringList{} << false << QStringList{""}
        << QStringList{"error: broken", "s.txt:1: stopped"};
    QTest::newRow("interrupted after the last safe point")
        << "orvane probe text one interrupt 1\norvane probe text two\n"
        << QStringList{} << false << QStringList{"one"}
        << QStringList{"error: s.txt:2: stopped: interrupted"};
    QTest::newRow("warning is no failure")
        << "orvane probe warn careful\norvane probe text after\n"
        << QStringList{} << true << QStringList{"", "after"} << QStringList{"warning: careful"};
    QTest::newRow("refused by the executer")
        << "orvane probe text one\norvane no_such_verb\norvane probe text two\n"
        << QStringList{} << false << QStringList{"one"}
        << QStringList{"error: Command refused", "s.txt:2: stopped"};
    QTest::newRow("values filled")
        << "orvane probe text ${A}\norvane probe text \"${DIR}/x.grdecl\"\n"
        << QStringList{"A=real7", "DIR=/data/my models"} << true
        << QStringList{"real7", "/data/my models/x.grdecl"} << QStringList{};
    QTest::newRow("value without a name given")
        << "orvane probe text one\norvane probe text ${B}\n"
        << QStringList{"A=1"} << false << QStringList{"one"}
        << QStringList{"error: s.txt:2: ${B} has no value (give --set B=VALUE)"};
    // In this row and the next two the value would change the command instead of filling one word:
    // a semicolon starts another command, a quote closes the string, and a bare blank turns "a
    // result 0" into an additional option.
    QTest::newRow("value that would add a command")
        << "orvane probe text ${A}\n"
        << QStringList{"A=x; orvane probe text injected"} << false << QStringList{}
        << QStringList{"holds ';'"};
    QTest::newRow("value with a quote")
        << "orvane probe text \"${A}\"\n"
        << QStringList{"A=a\" result \"0"} << false << QStringList{} << QStringList{"holds '\"'"};
    QTest::newRow("blank outside quotes") << "orvane probe text ${A}\n"
                                          << QStringList{"A=a result 0"} << false << QStringList{}
                                          << QStringList{"a blank outside double quotes"};
    QTest::newRow("malformed name")
        << "orvane probe text ${A\n"
        << QStringList{"A=1"} << false << QStringList{} << QStringList{"malformed ${NAME}"};
}

void TestCommandRunner::scripts() {
    QFETCH(QString, script);
    QFETCH(QStringList, values);
    QFETCH(bool, ok);
    QFETCH(QStringList, ran);
    QFETCH(QStringList, printed);
    std::ostringstream err;
    CommandRunner runner(err, MessageLevel::Info);
    for (const QString& v : values) {
        std::string error;
        // Unsuitable values are accepted here too. Whether a value is refused depends on where the
        // script uses it, so that shows up in run_script().
        QVERIFY2(runner.set_value(v.toStdString(), error), error.c_str());
    }
    std::istringstream in(script.toStdString());
    // "s.txt" is just the name shown in messages; the text comes from the stream.
    QCOMPARE(runner.run_script(in, "s.txt"), ok);
    QStringList probes;
    for (const std::string& m : Durvex::Test::messages_at(MessageLevel::Info))
        if (m.starts_with("probe ran: "))
            probes << QString::fromStdString(m.substr(11, m.size() - 12));
    QCOMPARE(probes, ran);
    for (const QString& line : printed)
        QVERIFY2(err.str().find(line.toStdString()) != std::string::npos, err.str().c_str());
}

void TestCommandRunner::set_values_data() {
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "REAL=12" << true;
    QTest::newRow("empty value") << "EMPTY=" << true;
    // The first equals sign separates name and value, so later ones belong to the value.
    QTest::newRow("equals in value") << "OPT=a=b" << true;
    QTest::newRow("no equals") << "REAL" << false;
    QTest::newRow("no name") << "=3" << false;
    QTest::newRow("name with a blank") << "A B=3" << false;
    QTest::newRow("name starting with a digit") << "1A=3" << false;
}

void TestCommandRunner::set_values() {
    QFETCH(QString, assignment);
    QFETCH(bool, ok);
    std::ostringstream err;
    CommandRunner runner(err, MessageLevel::Info);
    std::string error;
    QCOMPARE(runner.set_value(assignment.toStdString(), error), ok);
    // The error text must be filled exactly when the assignment is refused.
    QCOMPARE(error.empty(), ok);
}

void TestCommandRunner::single_command_shows_warnings_and_errors_only() {
    std::ostringstream err;
    {
        // The inner block ends the runner's life before the stream's, so that the last check can
        // log without it.
        CommandRunner runner(err, MessageLevel::Warning);
        QVERIFY(runner.run("orvane probe text quiet warn loud"));
        QVERIFY(!runner.run("orvane probe result 0"));
        QVERIFY(!runner.run("orvane probe error bad"));
    }
    // The whole output is compared: the probe's info lines are missing, and the command that
    // merely returned 0 printed nothing although run() reported its failure.
    QCOMPARE(QString::fromStdString(err.str()), QString("warning: loud\nerror: bad\n"));
    // The runner no longer listens once it is gone.
    Orvane::Logger::error("later\n");
    QVERIFY(err.str().find("later") == std::string::npos);
}
