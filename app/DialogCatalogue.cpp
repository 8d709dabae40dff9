#include "DialogCatalogue.h"

#include <QObject>

namespace OrvaneApp {

const std::vector<DialogEntry>& dialog_catalogue() {
    static const std::vector<DialogEntry> entries = {
        {"flowunit", QObject::tr("Flow Unit Analysis..."), nullptr},
        {"merge", QObject::tr("Merge SGrid Sections..."), nullptr},
        {"subdivide", QObject::tr("Subdivide SGrid Sections..."), nullptr},
        {"upscale", QObject::tr("Create SGrid for Upscaling..."), nullptr},
        {"downscale", QObject::tr("Create SGrid for Downscaling..."), nullptr},
        {"propupscale", QObject::tr("SGrid Upscale Property..."), nullptr},
    };
    return entries;
}

}  // namespace OrvaneApp
