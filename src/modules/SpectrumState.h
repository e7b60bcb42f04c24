#pragma once
// The state of the spectrum analysis module on the main window: the analysis
// state of the points, the table columns of each kind of cell, the peak index
// list that the net view labels, the dotted peak curves, the background edit
// by chart clicks, the guards, and the X, Y and background texts of the sheet
// read last (compared by the save).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/SpectrumAnalysis.h"

namespace numexa {

class ChartSeries;

struct SpectrumState {
    SpectrumAnalysis analysis;
    // Table column by slot: X, Y, background, net, peak label, height, position, half width, area.
    std::array<int, 9> columns{1, 2, 4, 5, 6, 8, 7, 9, 10};
    int xDecimals = 0, yDecimals = 0;
    std::vector<int> peakIndices;
    double netPeakArea = 0;
    std::vector<ChartSeries*> peakSeries; // created on the result chart, kept for reuse
    int peakSeriesShown = 0;
    // Click balance, first and second clicked point; 0, -1, -1 when idle.
    std::array<int, 3> backgroundClicks{0, -1, -1};
    std::uint8_t backgroundEditLock = 0;
    std::uint8_t analysisRunning = 0;
    std::uint8_t editRunning = 0;
    int leftPanelHeight = 0;
    // X, Y and background texts of the sheet read last, by point.
    std::vector<std::array<std::string, 3>> storedTexts;
};

} // namespace numexa
