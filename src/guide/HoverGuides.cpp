/*
 * Decides what resting the mouse on a button does: show a guide page, open a keypad hint, or go
 * back to the page of the current mode. HandlerOf maps a control to a handler and RuleOf gives
 * that handler's row in the rule table. ZoneSizeFor supplies a size for InCentralZone, which with
 * RestLongerThan answers the zone and rest questions that DecideHover reads from its state.
 * DecideHover changes nothing itself but returns the steps to take, and KeypadHintLines holds the
 * hint texts. No state is kept between calls.
 */
#include "guide/HoverGuides.h"

#include <array>

namespace numexa {

namespace {

using C = HoverControl;
using H = HoverHandler;

// Indexed by HoverHandler.
const std::array<HoverHandlerRule, 17> kRules{{
    {false, 4, 300, 12, HoverGuard::None, LeavingStep::None, true},                  // AccessDBBtn ("Read")
    {false, 5, 300, 15, HoverGuard::None, LeavingStep::None, true},                  // LeftP0Btn (brackets)
    {false, 4, 300, 16, HoverGuard::Arrow, LeavingStep::None, true},                 // FormatBtn
    {false, 4, 300, 17, HoverGuard::Arrow, LeavingStep::None, true},                 // IASBtn ("Series")
    {false, 4, 300, 18, HoverGuard::None, LeavingStep::HideHintKeepMemo, true},      // TableControlBtn
    {false, 5, 300, 20, HoverGuard::MatrixPanel, LeavingStep::None, true},           // MatrixBtn ("MTX")
    {false, 5, 300, 22, HoverGuard::MatrixPanel, LeavingStep::CloseHint, true},      // ConstantTimeBtn ("time")
    {false, 4, 300, 23, HoverGuard::Arrow, LeavingStep::None, true},                 // ChartBtn
    {false, 5, 500, 25, HoverGuard::Demonstration, LeavingStep::None, true},         // Example1Radio
    {false, 5, 300, 26, HoverGuard::MatrixPanel, LeavingStep::CloseHint, true},      // LoadFitCBtn ("fitC")
    {true, 4, 300, -1, HoverGuard::None, LeavingStep::None, true},                   // MultiBtn
    {true, 4, 500, -1, HoverGuard::None, LeavingStep::None, true},                   // NextBtn
    {true, 4, 300, -1, HoverGuard::MatrixPanel, LeavingStep::None, true},            // PowerBtn
    {true, 5, 300, -1, HoverGuard::MatrixPanel, LeavingStep::None, true},            // SinBtn
    {true, 5, 300, -1, HoverGuard::None, LeavingStep::None, true},                   // LogBtn
    {true, 4, 500, -1, HoverGuard::None, LeavingStep::None, true},                   // ClearBtn
    {true, 5, 200, -1, HoverGuard::Arrow, LeavingStep::None, false},                 // FindBtn
}};

} // namespace

// Many controls share one handler and so its page, guard and timing. A control not named in the
// switch ends up with AccessDBBtn, so a new button must be added here or it shows the Read page.
HoverHandler HandlerOf(HoverControl control)
{
    switch (control) {
    case C::AccessDB: return H::AccessDBBtn;
    case C::LeftP0: case C::LeftP1: case C::RightP0: case C::RightP1: return H::LeftP0Btn;
    case C::Format: return H::FormatBtn;
    case C::IAS: return H::IASBtn;
    case C::TableControl: return H::TableControlBtn;
    case C::Matrix: return H::MatrixBtn;
    case C::ConstantTime: return H::ConstantTimeBtn;
    case C::Chart: return H::ChartBtn;
    case C::ExampleRadio: case C::DemostrationLabel: return H::Example1Radio;
    case C::LoadFitC: return H::LoadFitCBtn;
    case C::Multi: case C::Div: case C::Back: case C::Percent: case C::StairMulti: return H::MultiBtn;
    case C::Next: case C::Prior: case C::Reset: return H::NextBtn;
    case C::Power: case C::Root: case C::BegPow: case C::EndPow: return H::PowerBtn;
    case C::Pi: case C::Degree: case C::Sin: case C::Cos: case C::Tan: case C::Asin: case C::Acos: case C::Atan:
    case C::Fabs: case C::Fmod: return H::SinBtn;
    // Kept apart from the SinBtn group because of the guard: these hints still open while the
    // matrix panel is visible, those of SinBtn do not.
    case C::Exp: case C::Log: case C::Ln: case C::Sinh: case C::Cosh: case C::Tanh: return H::LogBtn;
    case C::Clear: return H::ClearBtn;
    case C::Find: case C::Replace: return H::FindBtn;
    }
    return H::AccessDBBtn;
}

const HoverHandlerRule& RuleOf(HoverHandler handler)
{
    // The row is found by the handler's number, so the table and the enum must keep the same
    // order; at() throws for a number past the last row.
    return kRules.at(static_cast<std::size_t>(handler));
}

// The size is mostly that of the control the handler is named after, not of the sender: Div is
// measured as Multi, and Replace as Find. Resizing only one button of a group therefore does not
// move its zone.
ZoneSize ZoneSizeFor(HoverControl sender, const std::function<ZoneSize(HoverControl)>& sizeOf)
{
    switch (HandlerOf(sender)) {
    case H::AccessDBBtn: return sizeOf(C::AccessDB);
    case H::LeftP0Btn: return sizeOf(C::LeftP0);
    case H::FormatBtn: return sizeOf(C::Format);
    case H::IASBtn: return sizeOf(C::IAS);
    case H::TableControlBtn: return sizeOf(C::TableControl);
    case H::MatrixBtn: return sizeOf(C::Matrix);
    case H::ConstantTimeBtn: return sizeOf(C::ConstantTime);
    case H::ChartBtn: return sizeOf(C::Chart);
    case H::Example1Radio: return sizeOf(sender == C::DemostrationLabel ? C::DemostrationLabel : C::ExampleRadio);
    case H::LoadFitCBtn: return sizeOf(C::LoadFitC);
    // Back has its own width but takes its height from Multi.
    case H::MultiBtn: return {sizeOf(sender == C::Back ? C::Back : C::Multi).width, sizeOf(C::Multi).height};
    case H::NextBtn: return sizeOf(sender == C::Reset ? C::Reset : C::Next);
    case H::PowerBtn: {
        const ZoneSize power = sizeOf(C::Power);
        // The two exponent marks count as half as wide as Power, rounded down: a Power width of 41
        // gives 20.
        const bool mark = sender == C::BegPow || sender == C::EndPow;
        return {mark ? power.width / 2 : power.width, power.height};
    }
    case H::SinBtn: return sizeOf(C::Sin);
    case H::LogBtn: return sizeOf(C::Log);
    case H::ClearBtn: return sizeOf(C::Clear);
    case H::FindBtn: return sizeOf(C::Find);
    }
    return sizeOf(sender);
}

bool InCentralZone(int x, int y, ZoneSize size, int divisor)
{
    // The top and bottom margins are a fifth of the height; the divisor sets only the side
    // margins. For a size of 50 by 25 and divisor 5, x must be 11 to 39 and y 6 to 19, since the
    // borders themselves are outside. A divisor of 0 or less leaves no side margin, and an empty
    // size has no zone.
    const int a = size.height / 5;
    const int b = divisor > 0 ? size.width / divisor : 0;
    return b < x && x < size.width - b && a < y && y < size.height - a;
}

// With a threshold of 300 and the clock at 1000, 1300 is still too early and 1301 acts.
bool RestLongerThan(std::int64_t nowMs, std::int64_t hoverClockMs, int thresholdMs)
{
    // Whole milliseconds: a rest of exactly the threshold does not act.
    return nowMs - hoverClockMs > thresholdMs;
}

bool NeedsModePage(int guideId, int firstButtonGuide)
{
    // -1 is tested apart because it lies below the button pages. With firstButtonGuide 12, ids 12
    // and 26 and also -1 give true, while 8 gives false.
    return guideId >= firstButtonGuide || guideId == -1;
}

HoverAction DecideHover(HoverHandler handler, const HoverState& state)
{
    const HoverHandlerRule& rule = RuleOf(handler);
    HoverAction action;
    // A guard that stops the handler returns before anything is set, so not even the clock is
    // reset.
    if (rule.guard == HoverGuard::MatrixPanel && state.matrixPanelVisible)
        return action;
    // Guide ids 1 to 7 are the demonstration pages; while one is open, hovering does not replace
    // it with the list, page 25.
    if (rule.guard == HoverGuard::Demonstration && state.guideId >= 1 && state.guideId <= 7)
        return action;
    // The Arrow guard stops nothing; it only asks for the cursor, inside the zone and outside.
    action.arrowCursor = rule.guard == HoverGuard::Arrow;

    if (!rule.keypadHint) {
        if (state.inZone) {
            if (state.restedLongEnough) {
                // A page that is already open is not asked for again on further moves.
                if (state.guideId != rule.page)
                    action.showPage = rule.page;
            } else {
                action.restoreMode = true;
            }
            return action;
        }
        action.leaving = rule.leaving;
        // The clock is reset only outside the zone, here and in the keypad branch. Moves within
        // the zone do not restart the wait, so the rest is counted from the last move outside.
        action.resetClock = true;
        action.restoreMode = true;
        return action;
    }

    // Keypad handlers have no page. They close the hint on leaving, and go back to the mode page
    // only where the rule says so, which FindBtn's does not.
    if (!state.inZone) {
        action.closeHint = true;
        action.resetClock = true;
        action.restoreMode = rule.restoresMode;
        return action;
    }
    if (state.restedLongEnough) {
        // The search buttons give way to the memo before looking at it.
        action.hideFileMark = !rule.restoresMode;
        // A visible message panel keeps the hint shut. The mode page is not asked for in this
        // branch.
        action.openHint = !state.messagePanelVisible;
        return action;
    }
    action.restoreMode = rule.restoresMode;
    return action;
}

// Chosen by sender, not by handler, since controls that share a rule still have their own texts.
// Each string is one line of the hint, and gap is a line of spaces between them.
std::vector<std::string> KeypadHintLines(HoverControl sender, const std::string& search, const std::string& replace)
{
    const std::string gap = "   ";
    switch (sender) {
    case C::Multi:
        return {"Multiplication", "It is prior to division except parentheses exist e.g.", gap,
                "6/2*3 = 1,  (6/2)*3 = 9."};
    case C::Div:
        return {"Division", "Multiplication is prior to division except parentheses exist e.g.  6/2*3 = 1 and (6/2)*3 = 9"};
    case C::Back:
        return {"Clear the current field. If it links to an activated table column, the column will be deactivated "
                "with the data cleared"};
    case C::Percent:
        return {"A mathematical expression can include percentage, e.g.", gap, " 1+2% (=1.02)"};
    case C::StairMulti:
        return {"Stair multiplication, e.g.", gap, " 4! = 1*2*3*4 = 24", gap, "The maximum is 34!"};
    case C::Next:
        return {"Go to the next calculating field providing the calculation in current field is finished. Pressing "
                "CR (Return) key too."};
    case C::Prior:
        return {"Return to the prior calculating field.", "You can also click any calculating field to focus it."};
    case C::Reset:
        return {"Save current data sheet, clear the sheet, and reset the Zorvo calculator."};
    case C::Power:
        // The exponent is one more than the number of clicks: four clicks give 5. Root below
        // counts the same way, so two clicks give 1/3.
        return {"Click once for square, twice for cubic...etc. Example: fill 2.3 in the expression, click 4 times to "
                "involve 2.3 to the fifth power i.e, 2.3<5>."};
    case C::Root:
        return {"Click once for square root, twice for cubic root...etc. Example: input 2.3, click twice to get cubic "
                "root of 2.3, i.e. 2.3<1/3>"};
    case C::BegPow:
    case C::EndPow:
        return {"used to mark exponent in a mathematical expression e.g. 2.7<1.2> where 1.2 is the exponent."};
    case C::Pi: return {"Pi = 3.14159265..."};
    case C::Degree: return {"degree: unit of angle", gap, "Another unit of angle is", gap, "radian"};
    // \xB0 is the degree sign in Latin-1, so the text must not be read as UTF-8. The space after
    // it matters: a hex escape takes in every hex digit that follows, and a digit placed there
    // would become part of it.
    case C::Sin: return {"sine example: ", gap, "sin6.5\xB0 = 0.113203...", gap, "sin(pi/6) = 0.5"};
    case C::Cos: return {"cosine example: ", gap, "cos23\xB0 = 0.92050...", gap, "cos(pi/6) = 0.8660..."};
    case C::Tan: return {"tangent example:", gap, " tan42.6\xB0 = 0.91954...", gap, " tan(pi/4) = 1"};
    case C::Asin: return {"arc sine example:", gap, "asin0.5 = 0.52359...", gap, " = pi/6 (in radian)"};
    case C::Acos: return {"arc cosine example:", gap, "acos0.86 = 0.53552...", gap, "(in radian)"};
    case C::Atan: return {"arc tangent example:", gap, "atan35.6 = 1.5427...", gap, "(in radian)"};
    case C::Fabs: return {"Absolute value", gap, "Example:", gap, "fabs(2.3-3.1)=0.8"};
    case C::Fmod: return {"fmod(a,b): arithmetical", gap, "complement of a/b", gap, "Example: fmod(3.5,2.8)= 0.7"};
    case C::Exp: return {"Natural constant", gap, " e = 2.71828..."};
    case C::Log: return {"Denary logarithm example:", gap, " log10 = 1", gap, " log(4.5/3.1) = 0.16185..."};
    case C::Ln: return {"Natural logarithm example:  ", gap, " ln10 = 2.30258...", gap, "ln(1.8+3.9/2) = 1.32175..."};
    case C::Sinh:
        // The second line holds the exponents for the two e's in the third, placed by spaces
        // alone, so a change to one line needs the other adjusted. Cosh is built the same way.
        return {" Hyperbolic sine", "                x    -x ", "sinh(x) =  (e  - e  ) /2", gap,
                "e.g. sinh2.3 = 4.9369..."};
    case C::Cosh:
        return {" Hyperbolic cosine", "                 x     -x   ", "cosh(x) =  (e  + e  ) /2", gap,
                "e.g. cosh2.3 = 5.0372..."};
    case C::Tanh:
        return {" hyperbolic tangent", gap, "tanh(x) = sinn(x)/cosh(x)", gap, "e.g. tanh(4.6/2.3) = 0.964..."};
    case C::Clear: return {"Clear:", gap, "Save current data sheet,", gap, "then clear it."};
    case C::Find:
        // Only the heading differs: an empty search gives "Search string" above the empty quotes,
        // while "ab" gives "Search" above 'ab'. Replace has no such case and shows empty quotes
        // for an empty text.
        if (search.empty())
            return {"Search string", "''", "in the table from the current position to the end"};
        return {"Search", "'" + search + "'", "in the table from the current position to the end"};
    case C::Replace:
        return {"Replace '" + search + "'", "with '" + replace + "'",
                "in table from current position to the end. Click with mouse right button to replace all"};
    // Controls whose handler shows a guide page, such as Chart, have no hint lines and get an
    // empty list.
    default:
        return {};
    }
}

} // namespace numexa
