#pragma once

// Entry points of the library test classes, run one after the other by main().
int runFlowUnitStatsManagerTest(int argc, char** argv);
int runCatalogueTest(int argc, char** argv);
int runCellLocatorTest(int argc, char** argv);
int runStreamedUpscalerTest(int argc, char** argv);
int runSGridCellMapperTest(int argc, char** argv);
int runWeightedDistributionTest(int argc, char** argv);
int runLayerCapacitiesTest(int argc, char** argv);
int runCoarseCellLatticeTest(int argc, char** argv);
int runSimulationComparisonTest(int argc, char** argv);
