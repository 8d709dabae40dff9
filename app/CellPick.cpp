/*
 * Turns a linear cell index back into I, J and K and delivers the cell as a single picked item.
 */
#include "CellPick.h"

#include <memory>

#include "GraphicLib.h"
#include "PickTarget.h"
#include "SGrid.h"
#include "SGridPickInfo.h"

namespace OrvaneApp {

void CellPick::deliver(Orvane::SGrid& g, size_t cell) {
    const size_t layer = size_t(g.cells(0)) * size_t(g.cells(1));
    const int i = int(cell % size_t(g.cells(0))), j = int(cell % layer / size_t(g.cells(0)));
    const int k = int(cell / layer);
    Orvane::PickedItem item;
    item.target = std::make_shared<Orvane::PickTarget>();
    item.target->point = g.geometry().cell_center(i, j, k);
    item.target->info = std::make_shared<Orvane::SGridPickInfo>(&g, long(cell));
    Orvane::GraphicLib::instance()->deliver_pick({item});
}

}  // namespace OrvaneApp
