#pragma once
// Pointer-rest guides of the calculator's buttons. Each hover control belongs
// to one handler: a button-page handler shows the button's guide page after
// the pointer rested in the control's central zone, a keypad-hint handler
// writes the control's hint lines into the message memo. The pointer's rest
// is measured from HoverClock (the run-time clock in ms when the pointer was
// last outside a zone, or when a handler reset it); nothing is timed: the
// test runs on each mouse move.
//
// Pure functions: the window measures the controls, reads its clock and its
// panels' visibility, and carries out the action a decision returns.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace numexa {

// Every control a hover handler is bound to.
enum class HoverControl : std::uint8_t {
    // button pages
    AccessDB, LeftP0, LeftP1, RightP0, RightP1, Format, IAS, TableControl, Matrix, ConstantTime, Chart,
    ExampleRadio, DemostrationLabel, LoadFitC,
    // keypad hints
    Multi, Div, Back, Percent, StairMulti, Next, Prior, Reset, Power, Root, BegPow, EndPow, Pi, Degree, Sin, Cos,
    Tan, Asin, Acos, Atan, Fabs, Fmod, Exp, Log, Ln, Sinh, Cosh, Tanh, Clear, Find, Replace
};
constexpr int HoverControlCount = 45;

// The handlers, one per group of controls.
enum class HoverHandler : std::uint8_t {
    AccessDBBtn, LeftP0Btn, FormatBtn, IASBtn, TableControlBtn, MatrixBtn, ConstantTimeBtn, ChartBtn, Example1Radio,
    LoadFitCBtn, MultiBtn, NextBtn, PowerBtn, SinBtn, LogBtn, ClearBtn, FindBtn
};

enum class HoverGuard : std::uint8_t {
    None,
    Arrow,         // sets the screen cursor to the arrow first, then acts
    MatrixPanel,   // does nothing while the matrix input panel is visible
    Demonstration, // does nothing while a demonstration page (1 to 7) is up
};

// What a button-page handler does when the pointer leaves the zone, before
// resetting the clock and restoring the mode page.
enum class LeavingStep : std::uint8_t { None, HideHintKeepMemo, CloseHint };

struct HoverHandlerRule {
    bool keypadHint = false; // false: a button-page handler
    int divisor = 4;         // k of the central zone
    int thresholdMs = 300;   // the rest must last longer than this
    int page = -1;           // button-page handlers: the page shown
    HoverGuard guard = HoverGuard::None;
    LeavingStep leaving = LeavingStep::None;
    bool restoresMode = true; // keypad handlers: false for the search buttons
};

HoverHandler HandlerOf(HoverControl control);
const HoverHandlerRule& RuleOf(HoverHandler handler);

struct ZoneSize {
    int width = 0;
    int height = 0;
};

// The size the zone of a sender is measured with: its handler's reference
// control, by the rules of shared handlers (the back key's own width, the
// reset key's own size, half the power key's width for the exponent marks,
// the demonstration label's own size). sizeOf gives a control's real size.
ZoneSize ZoneSizeFor(HoverControl sender, const std::function<ZoneSize(HoverControl)>& sizeOf);
// The central zone: b < x < w - b and a < y < h - a, a = h / 5, b = w / k.
bool InCentralZone(int x, int y, ZoneSize size, int divisor);
// Whether a rest from hoverClockMs to nowMs lasted longer than thresholdMs.
bool RestLongerThan(std::int64_t nowMs, std::int64_t hoverClockMs, int thresholdMs);
// The mode page must come back: a button page is up, or no page at all.
bool NeedsModePage(int guideId, int firstButtonGuide);

struct HoverState {
    bool inZone = false;
    bool restedLongEnough = false;
    int guideId = -1;
    bool matrixPanelVisible = false;
    bool messagePanelVisible = false; // a hint or a message is up
};

struct HoverAction {
    bool arrowCursor = false;
    int showPage = -1;      // >= 0: ShowGuide with this page
    bool restoreMode = false;
    LeavingStep leaving = LeavingStep::None;
    bool closeHint = false;
    bool hideFileMark = false;
    bool openHint = false;
    bool resetClock = false;
    bool operator==(const HoverAction&) const = default;
};

// What a handler does on one mouse move.
HoverAction DecideHover(HoverHandler handler, const HoverState& state);

// The hint lines of a keypad control, in order; search and replace are the
// texts of the search and the replacement boxes (Latin-1). Empty for a
// button-page control.
std::vector<std::string> KeypadHintLines(HoverControl sender, const std::string& search = std::string(),
                                         const std::string& replace = std::string());

} // namespace numexa
