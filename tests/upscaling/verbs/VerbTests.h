#pragma once

// Entry points of the verb test classes, run one after the other by main().
int runUpscaleVerbsTest(int argc, char** argv);
int runUpscalingQcVerbTest(int argc, char** argv);
int runUpscaleProgressTest(int argc, char** argv);
int runCellCorrespondenceTest(int argc, char** argv);
int runFlowUnitAnalysisVerbTest(int argc, char** argv);
int runPoreVolumeTest(int argc, char** argv);
int runSimulationQcVerbTest(int argc, char** argv);
int runTransmissibilityTest(int argc, char** argv);
