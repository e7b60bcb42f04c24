// The pointer-rest rules without a window: the central zone and the sizes it
// is measured with, the rest that must pass, what each handler does on a
// move, and the hint lines of every keypad control.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "guide/HoverGuides.h"

using namespace numexa;

namespace {
using C = HoverControl;
using H = HoverHandler;

// One case of the decision table: a handler and the situation it finds on a move, with the
// complete action it must return. The first field names the case in a failure message.
struct DecisionRow {
    const char* why;
    H handler;
    // Filled by position: pointer inside the zone, rest long enough, id of the page that is up,
    // matrix panel up, message up. Rows that stop early leave the remaining fields at their
    // defaults.
    HoverState state;
    HoverAction expected;
};

// An action with the fields the setup sets.
template <typename F>
HoverAction act(F setup)
{
    // Starts from a default action, so a row names just the fields that differ. Since whole
    // actions are compared, a flag the handler sets without the row expecting it fails as well.
    HoverAction a;
    setup(a);
    return a;
}

// Taking the array by reference lets the compiler deduce its length, so rows can be added to a
// table without a count to maintain.
template <std::size_t N>
void ExpectDecisions(const DecisionRow (&rows)[N])
{
    for (const DecisionRow& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(DecideHover(r.handler, r.state), r.expected);
    }
}
} // namespace

TEST(HoverZone, BordersLieOutside)
{
    struct Row {
        int x, y;
        // The share of the width cut off at each side is the width divided by this: 40 / 4 = 10
        // and 40 / 5 = 8. A larger divisor therefore gives a wider zone.
        int divisor;
        // Both borders are excluded. For divisor 4, x = 10 and x = 30 are outside while 11 and 29
        // are inside; vertically 5 and 20 are outside while 6 and 19 are inside.
        bool inside;
    };
    // A 40 x 25 control: a = 5; b = 10 for k = 4, 8 for k = 5.
    const Row rows[] = {
        {20, 12, 4, true},  {10, 12, 4, false}, {11, 12, 4, true},  {29, 12, 4, true}, {30, 12, 4, false},
        {20, 5, 4, false},  {20, 6, 4, true},   {20, 19, 4, true},  {20, 20, 4, false}, {9, 12, 5, true},
        {8, 12, 5, false},  {31, 12, 5, true},  {32, 12, 5, false}, {-1, -1, 4, false}, {45, 30, 4, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "x " << r.x << " y " << r.y << " k " << r.divisor);
        EXPECT_EQ(InCentralZone(r.x, r.y, {40, 25}, r.divisor), r.inside);
    }
}

TEST(HoverZone, SharedHandlersMeasureWithTheirReferenceControl)
{
    // Every control of a different size, so a wrong reference shows.
    auto sizeOf = [](C c) { return ZoneSize{100 + static_cast<int>(c), 10 + static_cast<int>(c)}; };
    auto size = [&](C c) { return sizeOf(c); };
    struct Row {
        const char* why;
        // The control the pointer is over. The size expected for it may belong to another control,
        // because handlers shared by several controls measure with one of them.
        C sender;
        ZoneSize expected;
    };
    // Kept apart because three rows build on it: the root key takes it whole, and the two exponent
    // marks take half its width at full height.
    const ZoneSize power = size(C::Power);
    const Row rows[] = {
        {"a bracket is measured as the left round bracket", C::RightP1, size(C::LeftP0)},
        {"the left round bracket itself", C::LeftP0, size(C::LeftP0)},
        {"the division key takes the multiplication key's size", C::Div, size(C::Multi)},
        {"the back key its own width, the multiplication key's height", C::Back,
         {size(C::Back).width, size(C::Multi).height}},
        {"the prior key is measured as the next key", C::Prior, size(C::Next)},
        {"the reset key has its own size", C::Reset, size(C::Reset)},
        {"the root key takes the power key's size", C::Root, power},
        {"the exponent marks take half the power key's width", C::BegPow, {power.width / 2, power.height}},
        {"both marks", C::EndPow, {power.width / 2, power.height}},
        {"the function keys are measured as sin", C::Fmod, size(C::Sin)},
        {"the hyperbolic keys as log", C::Tanh, size(C::Log)},
        {"replace as search", C::Replace, size(C::Find)},
        {"the demonstration label its own size", C::DemostrationLabel, size(C::DemostrationLabel)},
        {"the radios the first radio's", C::ExampleRadio, size(C::ExampleRadio)},
        {"a button of its own", C::Chart, size(C::Chart)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // The lookup receives a function and not a size, since it decides itself which control to
        // ask about. For the back key it has to ask about two: width from one, height from the
        // other.
        const ZoneSize got = ZoneSizeFor(r.sender, sizeOf);
        EXPECT_EQ(got.width, r.expected.width);
        EXPECT_EQ(got.height, r.expected.height);
    }
    // Half of an odd width is truncated.
    auto odd = [](C c) { return c == C::Power ? ZoneSize{41, 20} : ZoneSize{}; };
    // Integer division: 41 / 2 is 20. Only the power key is given a size here, so measuring with
    // another control would not produce this width.
    EXPECT_EQ(ZoneSizeFor(C::BegPow, odd).width, 20);
}

TEST(HoverDwell, ARestOfExactlyTheThresholdDoesNotAct)
{
    // The arguments are the current time, the start of the rest and the threshold. 1300 - 1000 is
    // exactly 300 and not enough; one millisecond more is.
    EXPECT_FALSE(RestLongerThan(1300, 1000, 300));
    EXPECT_TRUE(RestLongerThan(1301, 1000, 300));
    // The comparison stays strict with a threshold of zero: no time passed is no rest.
    EXPECT_FALSE(RestLongerThan(1000, 1000, 0));
    // A clock reset after the reading (the pointer left meanwhile) is no rest.
    EXPECT_FALSE(RestLongerThan(1000, 1500, 300));
}

TEST(HoverDecision, ButtonPageHandlers)
{
    // The default action asks for nothing. Rows expecting it also check that the clock is not
    // reset and the mode page is not restored.
    const HoverAction nothing;
    // The common pattern is: inside and rested shows the page unless it is already up, inside but
    // not yet rested restores the mode page, and outside resets the clock and restores. Leaving
    // wins over the rest flag, as the LeftP0Btn row shows. Handlers with a matrix panel guard
    // return before any of this, so even leaving does nothing then. The radios treat pages 1 to 7
    // as already theirs, while page 8 still leads to page 25.
    const DecisionRow rows[] = {
        {"a rest shows the page", H::AccessDBBtn, {true, true, 0}, act([](HoverAction& a) { a.showPage = 12; })},
        {"the page already up is not laid out again", H::AccessDBBtn, {true, true, 12}, nothing},
        {"inside before the rest the mode page stays", H::AccessDBBtn, {true, false, 0},
         act([](HoverAction& a) { a.restoreMode = true; })},
        {"leaving resets the clock and restores", H::LeftP0Btn, {false, true, 15},
         act([](HoverAction& a) { a.resetClock = a.restoreMode = true; })},
        {"Format sets the arrow and shows its page", H::FormatBtn, {true, true, 3},
         act([](HoverAction& a) { a.arrowCursor = true; a.showPage = 16; })},
        {"Series sets the arrow even on leaving", H::IASBtn, {false, false, 0},
         act([](HoverAction& a) { a.arrowCursor = a.resetClock = a.restoreMode = true; })},
        {"the column button hides the hint, keeping the memo", H::TableControlBtn, {false, false, 18},
         act([](HoverAction& a) { a.leaving = LeavingStep::HideHintKeepMemo; a.resetClock = a.restoreMode = true; })},
        {"MTX does nothing while the matrix panel is up", H::MatrixBtn, {false, true, 20, true}, nothing},
        {"MTX shows its page otherwise", H::MatrixBtn, {true, true, 0, false},
         act([](HoverAction& a) { a.showPage = 20; })},
        {"time closes the hint on leaving", H::ConstantTimeBtn, {false, false, 0},
         act([](HoverAction& a) { a.leaving = LeavingStep::CloseHint; a.resetClock = a.restoreMode = true; })},
        {"time does nothing under the matrix panel", H::ConstantTimeBtn, {false, false, 0, true}, nothing},
        {"Chart shows its page", H::ChartBtn, {true, true, 8},
         act([](HoverAction& a) { a.arrowCursor = true; a.showPage = 23; })},
        {"the radios show the list of demonstrations", H::Example1Radio, {true, true, 0},
         act([](HoverAction& a) { a.showPage = 25; })},
        {"the radios do nothing while a demonstration page is up", H::Example1Radio, {false, true, 1}, nothing},
        {"nor on demonstration 7's page", H::Example1Radio, {true, true, 7}, nothing},
        {"page 8 is no demonstration page", H::Example1Radio, {true, true, 8},
         act([](HoverAction& a) { a.showPage = 25; })},
        {"fitC closes the hint on leaving", H::LoadFitCBtn, {false, true, 26},
         act([](HoverAction& a) { a.leaving = LeavingStep::CloseHint; a.resetClock = a.restoreMode = true; })},
        {"fitC does nothing under the matrix panel", H::LoadFitCBtn, {true, true, 0, true}, nothing},
    };
    ExpectDecisions(rows);
}

TEST(HoverDecision, KeypadHintHandlers)
{
    const HoverAction nothing;
    // These handlers open a hint where the others show a page. A message that is up blocks the
    // opening, yet leaving asks for the close whether or not one is up. The guard differs by key:
    // power and sin stop under the matrix panel, log goes on. Search sets the arrow first on every
    // path, and hides the file mark after the rest even when a message keeps its hint from
    // opening.
    const DecisionRow rows[] = {
        {"a rest opens the hint", H::MultiBtn, {true, true, 0}, act([](HoverAction& a) { a.openHint = true; })},
        {"a message already up stays", H::MultiBtn, {true, true, 0, false, true}, nothing},
        {"before the rest the mode page comes back", H::NextBtn, {true, false, 12},
         act([](HoverAction& a) { a.restoreMode = true; })},
        {"leaving closes the hint, resets the clock and restores", H::ClearBtn, {false, false, 0, false, true},
         act([](HoverAction& a) { a.closeHint = a.resetClock = a.restoreMode = true; })},
        {"power does nothing under the matrix panel", H::PowerBtn, {false, true, 0, true, true}, nothing},
        {"sin does nothing under the matrix panel", H::SinBtn, {true, true, 0, true}, nothing},
        {"log has no guard", H::LogBtn, {true, true, 0, true}, act([](HoverAction& a) { a.openHint = true; })},
        {"search sets the arrow and hides the sheet mark before looking", H::FindBtn, {true, true, 12, false, true},
         act([](HoverAction& a) { a.arrowCursor = a.hideFileMark = true; })},
        {"search opens its hint", H::FindBtn, {true, true, 12},
         act([](HoverAction& a) { a.arrowCursor = a.hideFileMark = a.openHint = true; })},
        {"search never restores the mode page on leaving", H::FindBtn, {false, false, 12},
         act([](HoverAction& a) { a.arrowCursor = a.closeHint = a.resetClock = true; })},
        {"nor before the rest", H::FindBtn, {true, false, 12}, act([](HoverAction& a) { a.arrowCursor = true; })},
    };
    ExpectDecisions(rows);
}

TEST(HoverDecision, ModePageComesBackOnlyOverAButtonPageOrNone)
{
    // The first argument is the page that is up, the second the id where the button pages begin.
    // From 12 on, a page is one that a hover brought up and must give way again.
    EXPECT_TRUE(NeedsModePage(12, 12));
    EXPECT_TRUE(NeedsModePage(26, 12));
    // -1 means that no page is up, so the mode page is needed although the id is below the bound.
    EXPECT_TRUE(NeedsModePage(-1, 12));
    // Ids from 0 to just below the bound count as mode pages and stay; 11 is the last of them.
    EXPECT_FALSE(NeedsModePage(0, 12));
    EXPECT_FALSE(NeedsModePage(11, 12));
}

TEST(HoverThresholds, LongerRestsForNextClearAndTheRadiosShorterForSearch)
{
    struct Row {
        H handler;
        int thresholdMs;
    };
    // One handler for each case worth telling apart: the usual 300 ms, the slower 500 ms and the
    // 200 ms of search.
    const Row rows[] = {{H::AccessDBBtn, 300}, {H::Example1Radio, 500}, {H::NextBtn, 500},
                        {H::ClearBtn, 500},    {H::FindBtn, 200},       {H::MultiBtn, 300}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.handler));
        // The rest starts at time 0, so the first argument below is the elapsed time itself.
        // Failing at the stated value and passing one millisecond later together pin the threshold
        // exactly: 299 or 301 in place of 300 would break one of the two checks.
        const int t = RuleOf(r.handler).thresholdMs;
        EXPECT_FALSE(RestLongerThan(r.thresholdMs, 0, t));
        EXPECT_TRUE(RestLongerThan(r.thresholdMs + 1, 0, t));
    }
}

TEST(KeypadHints, LinesOfEverySender)
{
    // The spacer line inside many hints. It is three blanks and not an empty string, and the
    // comparison below tells the two apart.
    const std::string g = "   ";
    struct Row {
        C sender;
        // Compared as a whole, so the number of lines, their order and leading or trailing blanks
        // all count.
        std::vector<std::string> lines;
    };
    // The texts are bytes, with the degree sign as the single byte B0. A hex escape in a literal
    // runs on through any following hex digits, so the blank after it is needed to end it. Search
    // and Replace are absent because their lines depend on the two boxes; they have a test of
    // their own. AccessDB and the radios have no lines: a rest on them shows a page and no hint.
    const Row rows[] = {
        {C::Multi, {"Multiplication", "It is prior to division except parentheses exist e.g.", g, "6/2*3 = 1,  (6/2)*3 = 9."}},
        {C::Div, {"Division", "Multiplication is prior to division except parentheses exist e.g.  6/2*3 = 1 and (6/2)*3 = 9"}},
        {C::Back, {"Clear the current field. If it links to an activated table column, the column will be deactivated with the data cleared"}},
        {C::Percent, {"A mathematical expression can include percentage, e.g.", g, " 1+2% (=1.02)"}},
        {C::StairMulti, {"Stair multiplication, e.g.", g, " 4! = 1*2*3*4 = 24", g, "The maximum is 34!"}},
        {C::Next, {"Go to the next calculating field providing the calculation in current field is finished. Pressing CR (Return) key too."}},
        {C::Prior, {"Return to the prior calculating field.", "You can also click any calculating field to focus it."}},
        {C::Reset, {"Save current data sheet, clear the sheet, and reset the Zorvo calculator."}},
        {C::Power, {"Click once for square, twice for cubic...etc. Example: fill 2.3 in the expression, click 4 times to involve 2.3 to the fifth power i.e, 2.3<5>."}},
        {C::Root, {"Click once for square root, twice for cubic root...etc. Example: input 2.3, click twice to get cubic root of 2.3, i.e. 2.3<1/3>"}},
        {C::BegPow, {"used to mark exponent in a mathematical expression e.g. 2.7<1.2> where 1.2 is the exponent."}},
        {C::EndPow, {"used to mark exponent in a mathematical expression e.g. 2.7<1.2> where 1.2 is the exponent."}},
        {C::Pi, {"Pi = 3.14159265..."}},
        {C::Degree, {"degree: unit of angle", g, "Another unit of angle is", g, "radian"}},
        {C::Sin, {"sine example: ", g, "sin6.5\xB0 = 0.113203...", g, "sin(pi/6) = 0.5"}},
        {C::Cos, {"cosine example: ", g, "cos23\xB0 = 0.92050...", g, "cos(pi/6) = 0.8660..."}},
        {C::Tan, {"tangent example:", g, " tan42.6\xB0 = 0.91954...", g, " tan(pi/4) = 1"}},
        {C::Asin, {"arc sine example:", g, "asin0.5 = 0.52359...", g, " = pi/6 (in radian)"}},
        {C::Acos, {"arc cosine example:", g, "acos0.86 = 0.53552...", g, "(in radian)"}},
        {C::Atan, {"arc tangent example:", g, "atan35.6 = 1.5427...", g, "(in radian)"}},
        {C::Fabs, {"Absolute value", g, "Example:", g, "fabs(2.3-3.1)=0.8"}},
        {C::Fmod, {"fmod(a,b): arithmetical", g, "complement of a/b", g, "Example: fmod(3.5,2.8)= 0.7"}},
        {C::Exp, {"Natural constant", g, " e = 2.71828..."}},
        {C::Log, {"Denary logarithm example:", g, " log10 = 1", g, " log(4.5/3.1) = 0.16185..."}},
        {C::Ln, {"Natural logarithm example:  ", g, " ln10 = 2.30258...", g, "ln(1.8+3.9/2) = 1.32175..."}},
        {C::Sinh, {" Hyperbolic sine", "                x    -x ", "sinh(x) =  (e  - e  ) /2", g, "e.g. sinh2.3 = 4.9369..."}},
        {C::Cosh, {" Hyperbolic cosine", "                 x     -x   ", "cosh(x) =  (e  + e  ) /2", g, "e.g. cosh2.3 = 5.0372..."}},
        // The formula line keeps its text as the hint has always shown it;
        // the figure is the true one (see ExampleFiguresAreTheTrueValues).
        {C::Tanh, {" hyperbolic tangent", g, "tanh(x) = sinn(x)/cosh(x)", g, "e.g. tanh(4.6/2.3) = 0.964..."}},
        {C::Clear, {"Clear:", g, "Save current data sheet,", g, "then clear it."}},
        {C::AccessDB, {}},
        {C::ExampleRadio, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.sender));
        EXPECT_EQ(KeypadHintLines(r.sender), r.lines);
    }
}

// The figure an example line states ("... = 0.964...") agrees with the true
// value to every digit it writes.
TEST(KeypadHints, ExampleFiguresAreTheTrueValues)
{
    // The hints for sin, cos and tan state degrees while the standard functions take radians.
    // acos(-1) is pi, so this is the factor between the two.
    const double deg = std::acos(-1.0) / 180;
    struct Row {
        const char* name;
        C sender;
        // Zero-based and counting the spacer lines: for sin, the title is 0, the spacer 1 and the
        // example 2. Adding a line to a hint above its example means changing this index.
        std::size_t line;
        double value;
    };
    // Each value repeats the expression written in the hint line, so the two have to be changed
    // together.
    const Row rows[] = {
        {"sin", C::Sin, 2, std::sin(6.5 * deg)},
        {"cos", C::Cos, 2, std::cos(23 * deg)},
        {"tan", C::Tan, 2, std::tan(42.6 * deg)},
        {"asin", C::Asin, 2, std::asin(0.5)},
        {"acos", C::Acos, 2, std::acos(0.86)},
        {"atan", C::Atan, 2, std::atan(35.6)},
        {"log", C::Log, 4, std::log10(4.5 / 3.1)},
        {"ln", C::Ln, 4, std::log(1.8 + 3.9 / 2)},
        {"sinh", C::Sinh, 4, std::sinh(2.3)},
        {"cosh", C::Cosh, 4, std::cosh(2.3)},
        {"tanh", C::Tanh, 4, std::tanh(4.6 / 2.3)},
        {"fmod", C::Fmod, 4, std::fmod(3.5, 2.8)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<std::string> lines = KeypadHintLines(r.sender);
        // Must stop the test before the line is indexed, since reading past the end of the vector
        // is undefined.
        ASSERT_LT(r.line, lines.size());
        // Takes what follows the last equals sign. The blank before the number stays in the
        // string; std::stod skips it, and the digit count below is not affected by it.
        std::string figure = lines[r.line].substr(lines[r.line].rfind('=') + 1);
        // Not every figure ends in dots: the fmod example states a plain 0.7 and is used as it
        // stands.
        if (const std::size_t dots = figure.find("..."); dots != std::string::npos)
            figure.erase(dots);
        const std::size_t point = figure.find('.');
        ASSERT_NE(point, std::string::npos) << lines[r.line];
        // Counts the digits after the point. For " 0.113203" the length is 9 and the point is at
        // index 2, which leaves 9 - 2 - 1 = 6.
        const int digits = static_cast<int>(figure.size() - point - 1);
        // The hints cut a figure off and do not round it, so it may differ from the value by up to
        // one unit in its last place, not half a unit. Six digits allow less than 0.000001, the
        // single digit of fmod less than 0.1.
        EXPECT_LT(std::fabs(std::stod(figure) - r.value), std::pow(10.0, -digits)) << lines[r.line];
    }
}

TEST(KeypadHints, SearchAndReplaceQuoteTheBoxes)
{
    const std::string tail = "in the table from the current position to the end";
    // With an empty search box the first line changes to "Search string" and the quotes stay,
    // empty. The replacement text is given as "x" to show that Search ignores it.
    EXPECT_EQ(KeypadHintLines(C::Find, "", "x"), (std::vector<std::string>{"Search string", "''", tail}));
    EXPECT_EQ(KeypadHintLines(C::Find, "abc", ""), (std::vector<std::string>{"Search", "'abc'", tail}));
    // Blanks at both ends and a byte above 127 must come through unchanged, since they are part of
    // what is searched for.
    EXPECT_EQ(KeypadHintLines(C::Find, " a\xE9 ", ""), (std::vector<std::string>{"Search", "' a\xE9 '", tail}));
    // Worded differently from the tail of Search, so the two strings cannot be shared.
    const std::string replaceTail =
        "in table from current position to the end. Click with mouse right button to replace all";
    // Replace has no special wording for empty boxes: both pairs of quotes appear with nothing
    // between them.
    EXPECT_EQ(KeypadHintLines(C::Replace, "", ""),
              (std::vector<std::string>{"Replace ''", "with ''", replaceTail}));
    EXPECT_EQ(KeypadHintLines(C::Replace, "abc", "xy z"),
              (std::vector<std::string>{"Replace 'abc'", "with 'xy z'", replaceTail}));
}
