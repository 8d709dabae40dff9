/*
 * Builds an import command from a file path and runs it, after choosing an object name the
 * registry does not hold yet. The file's suffix alone picks the command.
 */
#include "ModelFileOpener.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Logger.h"

namespace OrvaneApp {

bool ModelFileOpener::is_egrid(const QString& path) {
    return QFileInfo(path).suffix().compare("EGRID", Qt::CaseInsensitive) == 0;
}

QString ModelFileOpener::open(const QString& path) {
    if (path.contains('"')) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n",
            path.toStdString());
        return {};
    }
    // "My model.v2.EGRID" gives My_model_v2; if that is taken, My_model_v2_0 is tried, then
    // My_model_v2_1. A file named just ".grdecl" has no base name and becomes Imported.
    QString name = QFileInfo(path).completeBaseName();
    name.replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
    if (name.isEmpty()) name = "Imported";
    QString candidate = name;
    for (int n = 0; Orvane::DarezerLib::instance()->exists(candidate.toStdString()); ++n)
        candidate = name + "_" + QString::number(n);
    const std::string verb = is_egrid(path) ? "import_egrid" : "import_grdecl";
    const bool ok = Orvane::CommandExecuterAction::execute("orvane " + verb + " name " +
                                                           candidate.toStdString() + " file \"" +
                                                           path.toStdString() + "\"");
    // A command that succeeded is not enough: the grid must also be in the registry under the
    // chosen name.
    return ok && Orvane::DarezerLib::instance()->exists(candidate.toStdString()) ? candidate
                                                                                 : QString();
}

}  // namespace OrvaneApp
