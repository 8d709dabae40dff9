#pragma once
#include <QString>

namespace OrvaneApp {

// Imports a grid file the way a user opens one: an .EGRID file (with the .INIT beside it) by
// import_egrid, anything else as GRDECL by import_grdecl, into a new grid named after the
// file (made a valid, unused object name).
class ModelFileOpener {
  public:
    // The new grid's name, or empty when the import failed (the message window says why).
    static QString open(const QString& path);
    static bool is_egrid(const QString& path);
};

}  // namespace OrvaneApp
