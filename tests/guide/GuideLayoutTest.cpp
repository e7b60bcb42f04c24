// Where a guide page's runs go and how large the panel gets, with 13-px
// labels (p = 20, c = 15) and a fake text width of 6 px a character; and how a
// page grows or re-centres the main window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guide/GuideLayout.h"
#include "guide/GuidePages.h"

using namespace numexa;

namespace {

using K = GuidePageKey;

// The pitches follow from this height: p = 13 + 7 = 20 and c = 13 + 2 = 15. The expected tops and
// panel heights below are worked out for 13, so changing it breaks those tables.
constexpr int kLabelHeight = 13;

// The run kind is ignored, so bold, coloured and large text measure alike and an expected width is
// just 6 times the length of the text.
int FakeWidth(RunKind, const std::string& text)
{
    return 6 * static_cast<int>(text.size());
}

// For tests that need positions alone. A test that also looks at texts or kinds builds the page
// itself, so that its run indexes match the layout's.
GuideLayout Laid(GuidePageKey key)
{
    const GuidePage page = GuidePageOf(key, 8000);
    return LayoutGuidePage(page, kLabelHeight, MeasureRuns(page, FakeWidth));
}

} // namespace

// A line's top is the one before plus that line's advance, so one wrong advance shifts all tops
// after it.
TEST(GuideLayout, LineTopsAndPanelHeightsFollowEachKindOfAdvance)
{
    struct Row {
        const char* why;
        GuidePageKey key;
        std::vector<int> tops;
        int panelHeight;
    };
    // The Introduction traced: 6, then +15 = 21, +24 = 45, +24 = 69, +15 = 84 and so on down to
    // 171; the panel is 13 + 171 + 10 = 194 high. In Fitting the step of 3p is 112 + 60 = 172.
    const Row rows[] = {
        {"first 4, p + 4 and c", K::Introduction, {6, 21, 45, 69, 84, 108, 123, 147, 171}, 13 + 171 + 10},
        {"p + c before the examples, p + 4 before examples 2 and 3", K::ActivateColumn,
         {2, 22, 37, 52, 87, 107, 122, 137, 161, 176, 191, 206, 230, 245}, 13 + 245 + 6},
        {"p + 3 before steps 2 to 9", K::Demonstration4,
         {2, 22, 37, 60, 75, 98, 113, 136, 159, 174, 197, 212, 235, 250, 273, 288, 311}, 13 + 311 + 2},
        {"first p, 3p before the application", K::Fitting, {22, 42, 57, 77, 92, 112, 172, 187, 207, 222, 242, 257},
         13 + 257 + 10},
        {"first c", K::CompoundEquation, {17, 37, 52, 72, 92, 107, 127, 147, 167, 182}, 13 + 182 + 6},
        {"p + c before each item", K::Format, {2, 37, 72, 107}, 13 + 107 + 6},
        {"p + c then c", K::Series, {2, 37, 72, 87}, 13 + 87 + 6},
        {"c before the list lines, p + c before the closing paragraph", K::DemonstrationList,
         {2, 17, 32, 47, 62, 77, 92, 107, 142, 157, 172, 187}, 13 + 187 + 6},
        {"first 5", K::FitC, {7, 22, 37, 57, 72, 87, 107, 122}, 13 + 122 + 6},
        {"height is the last top + 70, no line height", K::Time, {2, 22, 42, 62, 82, 117}, 117 + 70},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const GuideLayout layout = Laid(row.key);
        // Comparing the whole vectors also catches a line too many or too few.
        EXPECT_EQ(layout.lineTops, row.tops);
        EXPECT_EQ(layout.panelHeight, row.panelHeight);
    }
}

// Two candidates compete and the larger wins: the end of the page's width line plus a pad of its
// own, or the end of the widest line plus 2.
TEST(GuideLayout, ThePanelWidthIsTheEndOfTheWidthLinePlusItsPadOrOfItsWidestLine)
{
    struct Row {
        GuidePageKey key;
        int width;
    };
    // The pad differs by page: Format gives 2 + 492 + 4 = 498, Series 2 + 684 + 6 = 692.
    const Row rows[] = {
        // Line 6 (the long run and " B") sets the width, but in these widths
        // line 4 (120 characters and 2 px between runs) ends further right:
        // the panel takes it, with the 2-px margin on the right too.
        {K::Introduction, 2 + 6 * 120 + 2 + 2},
        {K::Format, 2 + 6 * (6 + 76) + 4},
        {K::Time, 2 + 6 * 94 + 4},
        {K::Series, 2 + 6 * (49 + 1 + 64) + 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.key));
        EXPECT_EQ(Laid(row.key).panelWidth, row.width);
    }
}

TEST(GuideLayout, RunsOfAnOrdinaryPageAbutOnTheirLineTop)
{
    const GuidePage page = GuidePageOf(K::Demonstration1, 8000);
    const RunWidths widths = MeasureRuns(page, FakeWidth);
    const GuideLayout layout = LayoutGuidePage(page, kLabelHeight, widths);
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The expected left starts at the 2-px margin and grows by the measured widths, not by the
        // layout's own boxes, so a gap or an overlap cannot hide itself.
        int left = 2;
        for (std::size_t r = 0; r < page.lines[i].runs.size(); ++r) {
            EXPECT_EQ(layout.runs[i][r].left, left);
            EXPECT_EQ(layout.runs[i][r].top, layout.lineTops[i]);
            EXPECT_EQ(layout.runs[i][r].width, widths[i][r]);
            left += widths[i][r];
        }
    }
}

TEST(GuideLayout, TheIntroductionRaisesItsColouredRunsButTwoAndSpacesSomeRuns)
{
    const GuidePage page = GuidePageOf(K::Introduction, 8000);
    const GuideLayout layout = LayoutGuidePage(page, kLabelHeight, MeasureRuns(page, FakeWidth));
    for (std::size_t i = 0; i < page.lines.size(); ++i)
        for (std::size_t r = 0; r < page.lines[i].runs.size(); ++r) {
            const GuideRun& run = page.lines[i].runs[r];
            SCOPED_TRACE(std::to_string(i + 1) + " '" + run.text + "'");
            const bool coloured =
                run.kind == RunKind::Bold || run.kind == RunKind::Green || run.kind == RunKind::Maroon;
            const bool stays = (i == 5 && run.text == " B") || (i == 8 && run.text == "1");
            EXPECT_EQ(layout.runs[i][r].top, layout.lineTops[i] - (coloured && !stays ? 1 : 0));
        }
    // Line 9: "Demonstration " and "7" raised, "1" on the line.
    EXPECT_EQ(layout.runs[8][1].top, 170);
    EXPECT_EQ(layout.runs[8][2].top, 171);
    EXPECT_EQ(layout.runs[8][4].top, 170);
    // Line 4: the bold letters start 2 px after the text; line 5 has gaps of 1 and 2 px.
    EXPECT_EQ(layout.runs[3][1].left, 2 + 6 * static_cast<int>(page.lines[3].runs[0].text.size()) + 2);
    // Counted so that the loop cannot pass unnoticed on a line with a single run, where it has no
    // pair to compare.
    int gaps = 0;
    for (std::size_t r = 1; r < layout.runs[4].size(); ++r) {
        const int between = layout.runs[4][r].left - (layout.runs[4][r - 1].left + layout.runs[4][r - 1].width);
        EXPECT_TRUE(between == 1 || between == 2) << r;
        gaps += between > 0 ? 1 : 0;
    }
    EXPECT_GT(gaps, 0);
}

TEST(GuideLayout, TheOtherThreeExceptions)
{
    {
        SCOPED_TRACE("compound equation: the run after each U of lines 8 and 9 abuts it, never over it");
        const GuidePage page = GuidePageOf(K::CompoundEquation, 8000);
        const GuideLayout layout = LayoutGuidePage(page, kLabelHeight, MeasureRuns(page, FakeWidth));
        for (std::size_t i : {std::size_t(7), std::size_t(8)}) {
            // Without this flag the check would pass on a page whose lines hold no maroon U
            // followed by another run.
            bool seen = false;
            // Written as r + 1 < size because the body reads the next run, and because size - 1
            // would wrap round on a line with no runs.
            for (std::size_t r = 0; r + 1 < page.lines[i].runs.size(); ++r)
                if (page.lines[i].runs[r].kind == RunKind::Maroon && page.lines[i].runs[r].text == "U") {
                    const RunBox& u = layout.runs[i][r];
                    EXPECT_EQ(layout.runs[i][r + 1].left, u.left + u.width);
                    seen = true;
                }
            EXPECT_TRUE(seen) << i;
        }
        // Line 8 by hand: "(5) The number of " 108, "x" 6, " solution corresponding to a " 174, "U" 6.
        EXPECT_EQ(layout.runs[7][3].left, 290);
        // The U starts at 2 + 108 + 6 + 174 = 288 + 2 = 290 and is 6 wide, so the next run starts
        // at 296.
        EXPECT_EQ(layout.runs[7][4].left, 296);
        // The U of line 7 is followed as usual.
        EXPECT_EQ(layout.runs[6][2].left, layout.runs[6][1].left + layout.runs[6][1].width);
    }
    {
        SCOPED_TRACE("time: the bold run after the large title sits 2 px lower");
        const GuideLayout layout = Laid(K::Time);
        EXPECT_EQ(layout.runs[0][0].top, 2);
        EXPECT_EQ(layout.runs[0][1].top, 4);
        EXPECT_EQ(layout.runs[0][1].left, 2 + 6 * 4);
    }
    {
        SCOPED_TRACE("fitting: line 8 starts where the green Application of line 7 ends");
        const GuideLayout layout = Laid(K::Fitting);
        EXPECT_EQ(layout.runs[7][0].left, 2 + 6 * 11);
        EXPECT_EQ(layout.runs[8][0].left, 2);
    }
    {
        SCOPED_TRACE("fitC: every line at the margin");
        const GuideLayout layout = Laid(K::FitC);
        for (const std::vector<RunBox>& line : layout.runs)
            EXPECT_EQ(line.front().left, 2);
    }
}

TEST(GuideLayout, TheLabelHeightSetsThePitches)
{
    // A 16-px label: p = 23, c = 18.
    const GuidePage page = GuidePageOf(K::Series, 8000);
    const GuideLayout layout = LayoutGuidePage(page, 16, MeasureRuns(page, FakeWidth));
    // The first top stays 2 whatever the label height; then p + c = 41 gives 43 and 84, and c = 18
    // gives 102.
    EXPECT_EQ(layout.lineTops, (std::vector<int>{2, 43, 84, 102}));
    EXPECT_EQ(layout.panelHeight, 16 + 102 + 6);
}

TEST(GuideLayout, MissingWidthsCountAsNothing)
{
    // With no widths at all there must still be an entry for each line. The first run counts as 0
    // wide, so the second starts at the margin too, and the panel shrinks to margin plus pad, 6.
    const GuidePage page = GuidePageOf(K::Format, 8000);
    const GuideLayout layout = LayoutGuidePage(page, kLabelHeight, RunWidths{});
    ASSERT_EQ(layout.runs.size(), page.lines.size());
    EXPECT_EQ(layout.runs[0][1].left, 2);
    EXPECT_EQ(layout.panelWidth, 2 + 4);
}

TEST(GuideLayout, WindowRules)
{
    using W = WindowRule;
    struct Row {
        const char* why;
        WindowRule rule;
        int growth;
        WindowRuleInput in; // panel, container, window, top, screen, aligned
        WindowPlace out;    // height, top
    };
    // The growth k is added only when the panel is higher than its container: 600 + 100 + 10 =
    // 710, but equal heights leave 600. Centring gives (1080 - 705) / 2 = 187, and (600 - 805) / 2
    // = -102, where rounding down would give -103. In G then F, the first step makes the window
    // 710 and the container 310, so F takes 10 back: 700. With the old container it would reach
    // 810.
    const Row rows[] = {
        {"G: container high enough", W::Grow, 10, {200, 200, 600, 40, 1080, false}, {600, 40}},
        {"G: panel 100 higher grows 100 + k", W::Grow, 10, {300, 200, 600, 40, 1080, false}, {710, 40}},
        {"G centred: grows and re-centres", W::GrowCentred, 5, {300, 200, 600, 40, 1080, false}, {705, 187}},
        {"G centred: taller than the screen, division toward zero", W::GrowCentred, 5,
         {300, 200, 700, 40, 600, false}, {805, -102}},
        {"G centred: no growth, no move", W::GrowCentred, 15, {150, 200, 600, 40, 1080, false}, {600, 40}},
        {"F: grows to fit exactly", W::Final, 0, {300, 200, 600, 40, 1080, false}, {700, 40}},
        {"F: never lower than on entry", W::Final, 0, {100, 200, 600, 40, 1080, false}, {600, 40}},
        {"G then F: F reads the container the growth widened", W::GrowThenFinal, 10,
         {300, 200, 600, 40, 1080, false}, {700, 40}},
        {"G then F: container high enough", W::GrowThenFinal, 10, {200, 250, 600, 40, 1080, false}, {600, 40}},
        {"none", W::None, 0, {900, 200, 600, 40, 1080, false}, {600, 40}},
        {"an aligned window keeps its size and place", W::GrowCentred, 5, {900, 200, 600, 40, 1080, true},
         {600, 40}},
        {"an aligned window and rule F", W::Final, 0, {900, 200, 600, 40, 1080, true}, {600, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const WindowPlace place = ApplyWindowRule(row.rule, row.growth, row.in);
        EXPECT_EQ(place.height, row.out.height);
        // The top is checked for all rules, since a rule that does not centre must leave it at 40.
        EXPECT_EQ(place.top, row.out.top);
    }
}
