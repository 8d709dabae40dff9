#include "NetToGross.h"

#include <cmath>
#include <memory>

#include "SGrid.h"
#include "SGridCellMapper.h"
#include "UpscaleRequest.h"

namespace Durvex {

void NetToGross::weight_inputs(UpscaleRequest& r) {
    const Orvane::GridProperty& ntg = *r.net_to_gross;
    // Both pointers are saved first because the loop overwrites entry 0 before entry 1 is compared
    // with it.
    const Orvane::GridProperty* original[2] = {r.fine_properties[0], r.fine_properties[1]};
    for (size_t a = 0; a < 2; ++a) {
        // The same fine property along I and J: one weighted copy serves both.
        if (a == 1 && original[1] == original[0]) {
            r.fine_properties[1] = r.fine_properties[0];
            continue;
        }
        const Orvane::GridProperty* k = original[a];
        auto weighted = std::make_unique<Orvane::GridProperty>(k->name(), k->class_name(),
                                                               r.fine->cell_count());
        weighted->set_no_data_value(k->no_data_value());
        for (size_t c = 0; c < r.fine->cell_count(); ++c)
            weighted->values()[c] = k->has_value(c) && ntg.has_value(c)
                                        ? k->values()[c] * ntg.values()[c]
                                        : k->no_data_value();
        r.fine_properties[a] = weighted.get();
        // The request takes ownership, so the raw pointer just stored in fine_properties stays
        // valid as long as net_weighted keeps the copy. Moving the unique_ptr does not move the
        // property.
        r.net_weighted.push_back(std::move(weighted));
    }
}

bool NetToGross::divide(const UpscaleRequest& r, CoarseValues& out, std::string& error) {
    SGridCellMapper::Request m{r.fine,      r.coarse,      r.mapper,
                               r.fine_mask, r.coarse_mask, r.fault_management};
    std::vector<long> coarse_of;
    if (!SGridCellMapper::coarse_of(m, coarse_of, error)) return false;
    const auto& fg = r.fine->geometry();
    const Orvane::GridProperty& ntg = *r.net_to_gross;
    std::vector<double> net(r.coarse->cell_count(), 0), bulk(r.coarse->cell_count(), 0);
    for (int k = 0; k < fg.nk(); ++k)
        for (int j = 0; j < fg.nj(); ++j)
            for (int i = 0; i < fg.ni(); ++i) {
                const size_t f = fg.cell_index(i, j, k);
                // A cell without a net-to-gross value enters neither sum, so it does not pull the
                // mean towards zero.
                if (coarse_of[f] < 0 || !ntg.has_value(f)) continue;
                const double v = fg.cell_volume(i, j, k);
                net[size_t(coarse_of[f])] += double(ntg.values()[f]) * v;
                bulk[size_t(coarse_of[f])] += v;
            }
    // Volumes 100 and 300 with net-to-gross 0.5 and 0.9 give net 320 and bulk 400, so the mean is
    // 0.8 and the values are multiplied by 1.25. Where net is 0 the values stay as they are, which
    // avoids a division by zero.
    for (size_t c = 0; c < net.size(); ++c)
        if (net[c] > 0)
            for (size_t a = 0; a < 2; ++a) out.values[c][a] *= bulk[c] / net[c];
    return true;
}

}  // namespace Durvex
