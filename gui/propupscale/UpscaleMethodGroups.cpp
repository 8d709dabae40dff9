/*
 * Builds each list of type() names on the first call that asks for it and returns a reference to
 * that one static vector, so later calls cost nothing and callers can compare against it without
 * copying.
 */
#include "UpscaleMethodGroups.h"

#include "Durvex_gui_init.h"
#include "UpscalerTypes.h"

namespace Durvex {

const std::vector<std::string>& UpscaleMethodGroups::unweighted() {
    static const std::vector<std::string> names = {SumUpscalerType::type(), MinUpscalerType::type(),
                                                   MaxUpscalerType::type(),
                                                   MedianUpscalerType::type()};
    return names;
}

const std::vector<std::string>& UpscaleMethodGroups::flow_based() {
    // Both pressure solvers are also in solver(), and the lists are written out separately, so a
    // change to one group does not reach the other.
    static const std::vector<std::string> names = {
        EFConformUpscalerType::type(), EFMixedUpscalerType::type(),
        DFPressureSolverUpscalerType::type(), MixedPressureSolverUpscalerType::type()};
    return names;
}

const std::vector<std::string>& UpscaleMethodGroups::solver() {
    static const std::vector<std::string> names = {DFPressureSolverUpscalerType::type(),
                                                   MixedPressureSolverUpscalerType::type()};
    return names;
}

const std::vector<std::string>& UpscaleMethodGroups::tensor_input() {
    static const std::vector<std::string> names = {
        DiagTensorUpscalerType::type(), EFConformUpscalerType::type(), EFMixedUpscalerType::type(),
        DFPressureSolverUpscalerType::type(), MixedPressureSolverUpscalerType::type()};
    return names;
}

const std::vector<std::string>& UpscaleMethodGroups::tensor_output() {
    static const std::vector<std::string> names = [] {
        // Works on a copy, so the names appended below stay out of tensor_input(): 5 input methods
        // plus 4 give 9, and a method added to the input group joins this one too.
        std::vector<std::string> all = tensor_input();
        for (const std::string& n :
             {CardwellParsonUpscalerType::type(), ArithmeticHarmonicUpscalerType::type(),
              HarmonicArithmeticUpscalerType::type(), SymCardwellParsonUpscalerType::type()})
            all.push_back(n);
        return all;
    }();
    return names;
}

}  // namespace Durvex
