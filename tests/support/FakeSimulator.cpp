/*
 * Writes a pair of summary files for each deck word, and a shell script named flow that copies the
 * pair matching a deck into the output folder it is told. add_run writes its files at once and
 * notes the word; install turns the noted words into branches of the script, so a run added later
 * is not found until install is called again. The constructor keeps the PATH it met and the
 * destructor puts it back.
 */
#include "FakeSimulator.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "FortranRecordWriter.h"
#include "TestFiles.h"

namespace Durvex::Test {

FakeSimulator::FakeSimulator(const QString& folder) : folder_(folder), path_(qgetenv("PATH")) {
    QDir().mkpath(folder_ + "/bin");
}

FakeSimulator::~FakeSimulator() {
    qputenv("PATH", path_);
}

void FakeSimulator::add_run(const QString& word, const Run& run) {
    std::vector<std::string> keywords, names;
    for (const std::string& key : run.keys) {
        // "WBHP:P1" gives keyword WBHP and name P1. "TIME" has no colon, so the whole key is the
        // keyword and the filler stands in for the name.
        const size_t colon = key.find(':');
        keywords.push_back(key.substr(0, colon));
        names.push_back(colon == std::string::npos ? ":+:+:+:+" : key.substr(colon + 1));
    }
    FortranRecordWriter spec(true, false);
    spec.ints("DIMENS", {int(run.keys.size()), 1, 1, 1, 0, 0});
    spec.texts("KEYWORDS", keywords);
    spec.texts("WGNAMES", names);
    spec.texts("UNITS", run.units);
    FortranRecordWriter values(true, false);
    // The first vector sets the number of steps; the others must hold at least as many values,
    // since v[s] is not range checked.
    const size_t steps = run.values.empty() ? 0 : run.values.front().size();
    for (size_t s = 0; s < steps; ++s) {
        std::vector<double> params;
        for (const std::vector<double>& v : run.values) params.push_back(v[s]);
        values.ints("MINISTEP", {int(s)});
        values.reals("PARAMS", params);
    }
    write_file(folder_ + "/" + word + ".SMSPEC", spec.out);
    write_file(folder_ + "/" + word + ".UNSMRY", values.out);
    words_ << word;
}

void FakeSimulator::install(const QString& before) {
    // The deck must come first and --output-dir= second. A deck dir/case_p1.data gives the stem
    // CASE_P1, which the branch *P1* takes; when several words match, the one added first wins.
    QString body = "#!/bin/sh\n" + before +
                   "\nout=\"${2#--output-dir=}\"\n"
                   "stem=$(basename \"$1\"); stem=$(echo \"${stem%.*}\" | tr a-z A-Z)\n"
                   "echo 'Report step  1/1 at day 1/1'\n"
                   "case \"$stem\" in\n";
    for (const QString& w : words_)
        body += "  *" + w + "*) cp \"" + folder_ + "/" + w +
                ".SMSPEC\" \"$out/$stem.SMSPEC\"; cp \"" + folder_ + "/" + w +
                ".UNSMRY\" \"$out/$stem.UNSMRY\"; exit 0;;\n";
    body += "esac\necho \"no summary for $1\"\nexit 1\n";
    const QString script = folder_ + "/bin/flow";
    write_file(script, body.toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Built from the saved PATH, not the current one, so a second install does not stack the
    // folder twice.
    qputenv("PATH", (folder_ + "/bin:").toUtf8() + path_);
}

}  // namespace Durvex::Test
