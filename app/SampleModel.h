#pragma once

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

// The built-in sample model: a faulted grid "Reservoir" of 40 x 30 x 14 cells with three
// stratigraphic units, porosity, permeability (horizontal and vertical), facies, and two
// regions. Property values follow layered trends with smooth lateral variation, so that the
// flow-unit analysis and the upscaling have something to find.
Orvane::SGrid* build_sample_model();

// "orvane sample_model": builds the sample model, so that a session's script starts from it.
void register_sample_model_verb();

}  // namespace OrvaneApp
