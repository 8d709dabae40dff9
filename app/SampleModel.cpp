/*
 * Builds a faulted grid and fills its properties and regions cell by cell from a layer table and
 * sine waves, so each run gives the same values. The command verb runs the same builder and turns
 * a null grid into a failed command.
 */
#include "SampleModel.h"

#include <algorithm>
#include <cmath>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "GridProperty.h"
#include "Logger.h"
#include "Region.h"
#include "SGrid.h"
#include "SGridBuilder.h"

namespace OrvaneApp {

namespace {

// A deterministic, smooth "noise" in [-1, 1].
double wave(double x, double y, double seed) {
    // Each product stays within 0.5 either way, so the sum cannot leave [-1, 1].
    return 0.5 * std::sin(0.31 * x + seed) * std::cos(0.23 * y - 0.7 * seed) +
           0.5 * std::sin(0.17 * (x + y) + 2.1 * seed);
}

}  // namespace

Orvane::SGrid* build_sample_model() {
    // The units' layer counts add up to nk (4 + 6 + 4 = 14) and layer_poro has one entry per
    // layer, so change them together.
    const int ni = 40, nj = 30, nk = 14;
    Orvane::SGrid* grid = Orvane::SGridBuilder(ni, nj, nk)
                              .cell_size(50, 50, 2)
                              .origin(452000, 6780000, 2000)
                              .fault(0, 24, 12)
                              .unit("Upper_Shoreface", 4, Orvane::LayerInfo::ParallelToTop)
                              .unit("Channel_Complex", 6, Orvane::LayerInfo::Proportional)
                              .unit("Lower_Shelf", 4, Orvane::LayerInfo::ParallelToBase)
                              .add("Reservoir");
    if (!grid) return nullptr;
    Orvane::GridProperty* poro = grid->add_property("Porosity", "porosity");
    Orvane::GridProperty* kh = grid->add_property("PermX", "permeability");
    Orvane::GridProperty* kv = grid->add_property("PermZ", "permeability");
    Orvane::GridProperty* facies = grid->add_property("Facies", "indicator");
    Orvane::Region* channel = grid->add_region("Channel");
    Orvane::Region* east = grid->add_region("East_Block");
    // Layer character: sand-rich channels in the middle unit, cleaner shoreface at the top.
    const double layer_poro[nk] = {0.24, 0.22, 0.25, 0.20, 0.16, 0.27, 0.28,
                                   0.15, 0.26, 0.18, 0.12, 0.10, 0.13, 0.08};
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i) {
                const size_t c = grid->cell_index(i, j, k);
                const double centre = 15 + 6 * std::sin(0.25 * i);  // meandering channel axis
                // Layers 4 to 9 are the middle unit. At i = 0 the centre is 15, so j = 11 to 19
                // lie in the channel.
                const bool in_channel = k >= 4 && k <= 9 && std::abs(j - centre) < 4.5;
                // The largest sum is 0.28 + 0.025 + 0.04 = 0.345, so the limits matter only if the
                // table or the amplitudes change.
                const double phi = std::clamp(
                    layer_poro[k] + 0.025 * wave(i, j, k) + (in_channel ? 0.04 : 0.0), 0.02, 0.35);
                poro->values()[c] = float(phi);
                // Permeability grows exponentially with porosity: 0.25 gives exp(4.5), about 90,
                // before the noise. Swapped coordinates and a shifted seed keep this noise from
                // repeating the porosity's.
                const double perm = std::exp(20 * phi - 0.5 + 0.4 * wave(j, i, k + 3));
                kh->values()[c] = float(perm);
                // Layers 3, 7 and 11 get a hundredth of the horizontal value instead of a tenth.
                kv->values()[c] = float(perm * (k % 4 == 3 ? 0.01 : 0.1));
                facies->values()[c] = float(in_channel ? 1 : (phi > 0.18 ? 2 : 3));
                channel->set(c, in_channel);
                east->set(c, i >= 24);
            }
    poro->style()->set_attribute("low_clip", "0.05");
    poro->style()->set_attribute("high_clip", "0.3");
    kh->style()->set_attribute("scale_function", "log");
    kv->style()->set_attribute("scale_function", "log");
    grid->changed();
    return grid;
}

void register_sample_model_verb() {
    Orvane::CommandLib::instance()->register_verb("sample_model", [](const Orvane::Command& c) {
        if (!c.args.empty() || !c.object_type.empty()) {
            Orvane::Logger::error("sample_model: takes no option\n");
            return false;
        }
        const Orvane::SGrid* grid = build_sample_model();
        if (!grid) return false;
        Orvane::Logger::info("Sample model %1 loaded: %2 cells\n", grid->name(),
                             grid->cell_count());
        return true;
    });
}

}  // namespace OrvaneApp
