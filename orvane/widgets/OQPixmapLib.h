#pragma once
#include <QPixmap>
#include <QString>

namespace Orvane {

// The host's named pixmaps, drawn in code: "module_reservoir_modeling", "ptr_right",
// "flow_units", "filesave", "action", "not_present", "table_insert_row_above.xpm",
// "table_merge_rows". An unknown name gives a null pixmap.
class OQPixmapLib {
  public:
    static QPixmap load(const QString& name);
};

}  // namespace Orvane
