#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AveragingMethod.h"
#include "Command.h"
#include "FineValuePreprocessor.h"
#include "GridObjUpscaler.h"
#include "PressureSolver.h"

namespace Orvane {
class CommandOptions;
class SGrid;
class GridProperty;
}  // namespace Orvane

namespace Durvex {

// One upscale_porosity, upscale_permeability or upscale_indicator command, read and checked in
// full before anything is computed: grids, regions, properties, mapper, method and its options.
struct UpscaleRequest {
    enum class Kind { Scalar, Directional, FlowBased };
    enum class Boundary { Confined, KConfined, Unconfined };

    std::string property_class;  // "porosity", "permeability", "indicator"
    Orvane::SGrid* fine = nullptr;
    Orvane::SGrid* coarse = nullptr;
    std::vector<unsigned char> fine_mask, coarse_mask;  // regions and active cells
    // Fine inputs and coarse output names: one for porosity and indicator, I, J, K for
    // permeability.
    std::vector<const Orvane::GridProperty*> fine_properties;
    std::vector<std::string> coarse_names;
    // Coarse names already held by properties of the same class, which the result replaces.
    std::vector<std::string> replaced;
    std::string mapper;
    std::string method;
    Kind kind = Kind::Scalar;
    std::unique_ptr<GridObjUpscaler> upscaler;
    double power = 1.0;
    bool weight_using_volume = false;
    std::vector<const Orvane::GridProperty*> weight_properties;
    // Sub-cells of a coarse cell along I, J, K for the lattice methods (CoarseCellLattice); 0,
    // without the n_I, n_J or n_K word: the fine cells themselves.
    std::array<int, 3> sampling{0, 0, 0};
    bool manual_sampling = false;
    Boundary boundary = Boundary::Confined;
    bool exact = false;
    std::optional<double> zero_value, neg_value, ndv_value;
    bool create_region_if_problems = false;
    bool fault_management = false;
    // upscale_porosity: porosity = fine pore volume / coarse bulk volume; the coarse pore volume
    // property (the last coarse name); which coarse cells stay active (PoreVolumes).
    enum class Activity { Keep, BulkVolume, PoreVolume };
    static constexpr const char* kPoreVolumeClass = "pore_volume";
    bool preserve_pore_volume = false;
    std::string pore_volume_name;
    Activity activity = Activity::Keep;
    double activity_fraction = 0;
    // upscale_permeability: the fine net-to-gross weighting I and J (NetToGross), and the
    // weighted copies of the fine I and J inputs that then stand in fine_properties.
    const Orvane::GridProperty* net_to_gross = nullptr;
    std::vector<std::unique_ptr<Orvane::GridProperty>> net_weighted;

    // False, with an error naming the verb and the faulty option, object or value.
    static bool read(const Orvane::Command& command, const std::string& property_class,
                     UpscaleRequest& request);
    // The readers of grids, regions and fine properties, shared with the other commands on a
    // fine and a coarse grid. False, with an error, like read().
    static Orvane::SGrid* find_grid(const std::string& name);
    static bool read_mask(const Orvane::CommandOptions& options, const std::string& key,
                          const Orvane::SGrid& grid, std::vector<unsigned char>& mask);
    static bool read_property(const Orvane::CommandOptions& options, const std::string& key,
                              const Orvane::SGrid& grid, const Orvane::GridProperty*& out);

    std::optional<AveragingMethod> averaging() const;
    bool weighted() const { return weight_using_volume || !weight_properties.empty(); }
    // The weight of fine cell (i, j, k): its volume when asked times the weight properties, NaN
    // where one has no value; 1 without weighting.
    double fine_weight(int i, int j, int k) const;
    FineValuePreprocessor::Rules value_rules() const;
    PressureSolver::Options solver_options() const;
};

}  // namespace Durvex
