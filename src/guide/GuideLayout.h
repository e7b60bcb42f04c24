#pragma once
// Where the runs of a guide page go, how large the guide panel becomes, and
// what the page does to the main window. The caller measures the runs (the
// width of each caption in its label's font) and gives the height of a bold
// guide label; the line pitch p is that height + 7 and the continuation pitch
// c is p - 5. The first line's top is 2 + the page's first offset, every later
// line's top is the one before + its advance; a line's runs sit side by side
// from the left margin (2), each shifted by its own lift and gap.
//
// Pure functions on plain numbers; the window applies the results.

#include <functional>
#include <string>
#include <vector>

#include "guide/GuidePages.h"

namespace numexa {

// Width of each run, line by line, in the order of the page's runs.
using RunWidths = std::vector<std::vector<int>>;

struct RunBox {
    int left = 0;
    int top = 0;
    int width = 0;
};

struct GuideLayout {
    std::vector<int> lineTops;           // y of each line
    std::vector<std::vector<RunBox>> runs; // per line, per run
    int panelWidth = 0;
    int panelHeight = 0;
};

// The widths of a page's runs by a text-width function of the run's kind and caption.
RunWidths MeasureRuns(const GuidePage& page, const std::function<int(RunKind, const std::string&)>& textWidth);
// Run boxes and panel size of a page; missing widths count as 0. The panel is
// as wide as its width line (with the page's pad), or as its widest line where
// that ends further right.
GuideLayout LayoutGuidePage(const GuidePage& page, int labelHeight, const RunWidths& widths);

// Where a page's panel would be taller than maxHeight, continuation lines are
// drawn on the end of the line above them, a space apart, those that leave the
// narrowest line first, while the joined line ends within maxWidth. A line a
// later line starts after stays as it is. The widths follow the page's runs.
void JoinContinuations(GuidePage& page, RunWidths& widths, int labelHeight, int maxWidth, int maxHeight,
                       int spaceWidth);

// The window's state when the rule is applied, read after the panel is fitted.
struct WindowRuleInput {
    int panelHeight = 0;
    int containerHeight = 0; // the guide panel's container, which follows the window's height
    int windowHeight = 0;    // also the window's height when the page was asked for
    int windowTop = 0;
    int screenHeight = 0;
    bool windowAligned = false; // maximized or full screen: size and place stay
};

struct WindowPlace {
    int height = 0;
    int top = 0;
};

// The window's height and top after the rule; unchanged where the rule does not act.
WindowPlace ApplyWindowRule(WindowRule rule, int growth, const WindowRuleInput& in);

} // namespace numexa
