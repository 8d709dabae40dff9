#pragma once
#include <string>
#include <vector>

#include "CellSample.h"
#include "CoarseValues.h"

namespace Durvex {

struct UpscaleRequest;

// The bulk and pore volumes an upscale_porosity request moves from the fine grid to the coarse
// one, per coarse cell: a fine cell's pore volume is porosity x weights (net-to-gross) x volume.
// From them come the pore-volume preserving porosity, the coarse pore volume property, the
// coarse activity rule and the balance the command reports.
class PoreVolumes {
  public:
    // False, with `error`, when a mapping fails.
    bool compute(const UpscaleRequest& request, std::string& error);

    // Puts the preserving porosity and the pore volume output into `out`, and says per coarse
    // cell of the region whether the activity rule keeps it active.
    void apply(const UpscaleRequest& request, CoarseValues& out,
               std::vector<unsigned char>& stays_active) const;
    // The active coarse cells of the region whose porosity came out above 1: more fine pore
    // volume than coarse bulk volume, as where the coarse faces cut inside the fine cells.
    Orvane::CellSample porosity_above_one(const UpscaleRequest& request, const CoarseValues& out,
                                          const std::vector<unsigned char>& stays_active) const;
    // The info line on the fine and coarse bulk and pore volumes, the coarse ones over the
    // region's active cells after the activity rule.
    std::string balance(const UpscaleRequest& request, const CoarseValues& out,
                        const std::vector<unsigned char>& stays_active) const;

  private:
    struct Sums {
        double bulk = 0;                    // selected fine cells
        double valued = 0;                  // those holding porosity and every weight
        double net = 0;                     // their weights x volume
        double pore = 0;                    // their pore volume
        double all_bulk = 0, all_pore = 0;  // every fine cell of the coarse cell, active or not
    };
    std::vector<Sums> coarse_;
    std::vector<double> coarse_bulk_;
    double fine_bulk_ = 0, fine_pore_ = 0;

    // The mean weight (net-to-gross) by volume of coarse cell c's fine cells; 1 unweighted.
    double net_fraction(size_t c) const;
};

}  // namespace Durvex
