#pragma once

namespace Durvex {

// Writes the record of an upscaling quality check, its whole report, to a project file and reads
// it back, so that the Upscaling QC window shows the same figures after the project is opened.
class UpscalingQcRecordCodec {
  public:
    static void register_kind();
};

}  // namespace Durvex
