#pragma once
// The main window's bookkeeping of the result chart's held axis controls (one
// member of TMainForm; the chart and its controls are components, declared in
// MainFormResultChartMembers.inc).

#include <string>

namespace numexa {

class Chart;

// An axis of the result chart as it stands before any module has drawn.
struct FreshChartAxis {
    double minimum = 0, maximum = 1, increment = 0;
    std::string format;
};

struct ResultChartState {
    int heldMove = -1;          // the hold-flag byte of the control held now, -1 none
    int passes = 0;             // passes of the present or last hold
    bool endedByItself = false; // the last hold ended at its own limit, before the release
    bool released = false;      // the release of the present hold has been handled
    FreshChartAxis freshBottom, freshLeft; // recorded when the chart is made
};

} // namespace numexa
