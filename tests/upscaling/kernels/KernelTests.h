#pragma once

// Entry points of the kernel test classes, run one after the other by main().
int runAveragesTest(int argc, char** argv);
int runLayerStatisticsTest(int argc, char** argv);
int runFlowUnitGroupingTest(int argc, char** argv);
int runFlowPlotsTest(int argc, char** argv);
int runPermeabilityTest(int argc, char** argv);
int runWeightedQuantileTest(int argc, char** argv);
