#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace Durvex::Test {

// A stand-in for the simulator: a script named flow, first on PATH while the object lives, that
// prints a report step and writes the summary prepared for the deck it is given (chosen by a
// word of the deck's file name), so that a check by simulation runs in a moment. A deck no
// summary was prepared for fails with exit code 1.
class FakeSimulator {
  public:
    // A run's vectors: keys as SummaryData names them ("TIME", "FOPR", "WBHP:P1").
    struct Run {
        std::vector<std::string> keys, units;
        std::vector<std::vector<double>> values;  // values[vector][step]
        void add(const std::string& key, const std::string& unit, std::vector<double> v) {
            keys.push_back(key);
            units.push_back(unit);
            values.push_back(std::move(v));
        }
    };

    // The script and the summaries go in `folder`.
    explicit FakeSimulator(const QString& folder);
    ~FakeSimulator();
    FakeSimulator(const FakeSimulator&) = delete;
    FakeSimulator& operator=(const FakeSimulator&) = delete;

    // Decks whose file name holds `word` (upper case) get `run` as their summary.
    void add_run(const QString& word, const Run& run);
    // Writes the script, with `before` run first (a sleep, say), and puts it on PATH.
    void install(const QString& before = {});

  private:
    QString folder_;
    QByteArray path_;
    QStringList words_;
};

}  // namespace Durvex::Test
