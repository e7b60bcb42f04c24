#pragma once
// The pages of the main window's guide panel as data. A page is a list of
// lines; a line is a list of runs, each run one label of one kind (plain,
// bold, blue, ...) with its caption. Each line carries the advance that puts
// it below the line before (a sum of line pitches p, continuation pitches c
// and pixels), and a page carries its width line, its pads and the rule by
// which it may make the main window taller. Two runs are filled in when a page
// is asked for: the row-count runs of the table demonstration and the Series
// page. The texts are Latin-1 byte strings.
//
// The page data are built once and owned here; GuidePageFor hands out copies
// with the row count written in. Nothing here knows of widgets.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace numexa {

// The kinds of runs, in the order of the label pools. Click is the pair of
// "Click me" labels; the other kinds are pools the window may grow.
enum class RunKind : std::uint8_t { Plain, Bold, Blue, LargeBlue, Green, Red, LightRed, Maroon, Teal, Click };
constexpr int RunKindCount = 10;
constexpr int PooledRunKinds = 9; // every kind but Click

// Labels the window makes of each kind at start-up; the number of "Click me" labels is fixed.
constexpr std::array<int, RunKindCount> GuidePoolSizes{48, 26, 12, 4, 10, 12, 6, 17, 1, 2};

// A run whose text is filled in when the page is asked for.
enum class RunText : std::uint8_t { Fixed, RowRange /* "1-" + rows */, RowCount /* rows */ };

struct GuideRun {
    RunKind kind = RunKind::Plain;
    std::string text;
    int lift = 0;  // pixels added to the line top for this run (-1 raises it)
    int gap = 0;   // pixels added between the run before and this one (a negative gap counts as 0)
    RunText dynamic = RunText::Fixed;
};

// An advance or offset: pitches * p + continuations * c + pixels.
struct GuideAdvance {
    int pitches = 0;
    int continuations = 0;
    int pixels = 0;
};

struct GuideLine {
    GuideAdvance advance;       // from the line before; for the first line, the offset from y = 2
    std::vector<GuideRun> runs;
    int startAfterRun = -1;     // >= 0: begins at the right end of that run of the line above
};

// How a page may grow (and re-centre) the main window after the panel is fitted.
enum class WindowRule : std::uint8_t { None, Grow, GrowCentred, Final, GrowThenFinal };

// The pages and their variants.
enum class GuidePageKey : std::uint8_t {
    Introduction, ColumnActivation, Demonstration1, Demonstration2, Demonstration3, Demonstration4,
    Demonstration5, Demonstration6, Demonstration7, Fitting, GeneralEquation, CompoundEquation, Integration,
    Spectrum, BankLoan, Read, Brackets, Format, Series, ActivateColumn, Matrix, Time, Chart, DemonstrationList,
    FitC
};
constexpr int GuidePageKeyCount = 25;

struct GuidePage {
    GuidePageKey key = GuidePageKey::Introduction;
    int id = 0;                   // the id ShowGuide is given for it
    std::vector<GuideLine> lines;
    int widthLine = 1;            // 1-based
    int widthPad = 0;
    int heightPad = 0;
    bool heightFromLastTop = false; // height = last line's top + heightPad, no line height
    WindowRule rule = WindowRule::None;
    int growth = 0;               // k of the grow rules
};

// What the variable pages depend on.
struct GuideContext {
    std::array<std::uint8_t, 16> columnKinds{}; // 0 none, 1 input column, 2 calculated column
    int lastFieldIndex = 0;
    std::uint8_t subMode = 0;
    int maxRows = 8000;
};

// Whether page 0 shows the column-activation text: enough of fields 0 to
// lastFieldIndex (kept within 0..15) are bound to table columns.
bool ShowsColumnActivation(const std::array<std::uint8_t, 16>& columnKinds, int lastFieldIndex);
// The page or variant an id shows in this state; nothing for an id without a page.
std::optional<GuidePageKey> GuidePageKeyFor(int id, const GuideContext& context);
// The page of a key with its row-count runs written for maxRows.
GuidePage GuidePageOf(GuidePageKey key, int maxRows);
// GuidePageKeyFor and GuidePageOf together.
std::optional<GuidePage> GuidePageFor(int id, const GuideContext& context);
// Runs of each kind a page needs (its labels of that kind).
std::array<int, RunKindCount> RunsPerKind(const GuidePage& page);

} // namespace numexa
