/*
 * Turns a guide page into pixel positions and a panel size, then works out how far the main window
 * must stretch for that panel. Captions are measured first, since the layout takes their widths as
 * plain numbers in the page's own line and run order. The panel height it yields is an input of
 * the window rule, next to sizes read from the window. Nothing is kept between calls.
 */
#include "guide/GuideLayout.h"

#include <algorithm>

namespace numexa {

namespace {

int Amount(const GuideAdvance& a, int p, int c)
{
    return a.pitches * p + a.continuations * c + a.pixels;
}

int WidthOf(const RunWidths& widths, std::size_t line, std::size_t run)
{
    if (line >= widths.size() || run >= widths[line].size())
        return 0;
    return widths[line][run];
}

} // namespace

RunWidths MeasureRuns(const GuidePage& page, const std::function<int(RunKind, const std::string&)>& textWidth)
{
    RunWidths widths;
    widths.reserve(page.lines.size());
    for (const GuideLine& line : page.lines) {
        std::vector<int>& w = widths.emplace_back();
        w.reserve(line.runs.size());
        for (const GuideRun& run : line.runs)
            w.push_back(textWidth(run.kind, run.text));
    }
    return widths;
}

GuideLayout LayoutGuidePage(const GuidePage& page, int labelHeight, const RunWidths& widths)
{
    constexpr int kMargin = 2;
    const int p = labelHeight + 7;
    const int c = p - 5;
    GuideLayout layout;
    layout.lineTops.reserve(page.lines.size());
    layout.runs.reserve(page.lines.size());
    int y = 2;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const GuideLine& line = page.lines[i];
        y += Amount(line.advance, p, c);
        layout.lineTops.push_back(y);
        int left = kMargin;
        // The line above is already laid out, so its box gives the start: a run at left 2 and 60
        // wide puts this line at 62. An index past its runs keeps the margin.
        if (line.startAfterRun >= 0 && i > 0) {
            const std::vector<RunBox>& above = layout.runs[i - 1];
            const auto k = static_cast<std::size_t>(line.startAfterRun);
            if (k < above.size())
                left = above[k].left + above[k].width;
        }
        std::vector<RunBox>& boxes = layout.runs.emplace_back();
        boxes.reserve(line.runs.size());
        for (std::size_t r = 0; r < line.runs.size(); ++r) {
            const GuideRun& run = line.runs[r];
            // Runs never overlap: in our font a label ends where its text
            // does, so a step back would draw one run over the other.
            if (r > 0)
                left += std::max(run.gap, 0);
            const int width = WidthOf(widths, i, r);
            boxes.push_back({left, y + run.lift, width});
            left += width;
        }
    }
    if (!layout.runs.empty()) {
        // widthLine counts from 1. A 0 becomes a huge index after the cast and fails the bounds
        // check, which leaves only the widest-line rule below.
        const std::size_t w = static_cast<std::size_t>(page.widthLine - 1);
        if (w < layout.runs.size() && !layout.runs[w].empty()) {
            const RunBox& last = layout.runs[w].back();
            layout.panelWidth = last.left + last.width + page.widthPad;
        }
        // A text wider than the width line in the font at hand widens the
        // panel to its end and the margin.
        for (const std::vector<RunBox>& line : layout.runs)
            if (!line.empty())
                layout.panelWidth = std::max(layout.panelWidth, line.back().left + line.back().width + kMargin);
        layout.panelHeight = page.heightFromLastTop ? y + page.heightPad : labelHeight + y + page.heightPad;
    }
    return layout;
}

WindowPlace ApplyWindowRule(WindowRule rule, int growth, const WindowRuleInput& in)
{
    WindowPlace place{in.windowHeight, in.windowTop};
    if (in.windowAligned || rule == WindowRule::None)
        return place;
    int container = in.containerHeight;
    if (rule == WindowRule::Grow || rule == WindowRule::GrowCentred || rule == WindowRule::GrowThenFinal) {
        if (container < in.panelHeight) {
            // Panel 264, container 200, window 500 and growth 10 give 574, and the container
            // becomes 274.
            const int grown = in.panelHeight - container + place.height + growth;
            // The container fills what the window adds.
            container += grown - place.height;
            place.height = grown;
            if (rule == WindowRule::GrowCentred)
                place.top = (in.screenHeight - place.height) / 2;
        }
    }
    if (rule == WindowRule::Final || rule == WindowRule::GrowThenFinal) {
        // After a growing step the container exceeds the panel by the growth, so this takes the
        // growth off again: 264 - 274 + 574 = 564.
        const int n = in.panelHeight - container + place.height;
        if (n > in.windowHeight)
            place.height = n;
    }
    return place;
}

} // namespace numexa
