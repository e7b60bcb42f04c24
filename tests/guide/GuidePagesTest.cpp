// The guide pages as data: their layout numbers, their fixed texts in runs of
// the right kind, the row-count runs, the label pools, and which page an id
// shows.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "guide/GuidePages.h"

using namespace numexa;

namespace {

using K = GuidePageKey;
using W = WindowRule;

// Builds the list by casting the integers from 0 up to, but not including, GuidePageKeyCount. It
// covers the enumeration as long as the keys are numbered from zero without gaps and the count
// keeps step with them. A key added that way joins the label pool check with no change here.
std::vector<GuidePageKey> AllKeys()
{
    std::vector<GuidePageKey> keys;
    for (int k = 0; k < GuidePageKeyCount; ++k)
        keys.push_back(static_cast<GuidePageKey>(k));
    return keys;
}

// One expected stretch of text together with the kind its run must have. How strictly the text is
// compared is not stored here: HasRuns decides it from the number of pieces and the place of this
// one among them.
struct Piece {
    RunKind kind;
    std::string text;
};

// True when s closes with tail. An empty tail matches any string, and a tail longer than s gives
// false.
bool EndsWith(const std::string& s, const std::string& tail)
{
    // The length test has to come first. Both sizes are unsigned, so with a tail longer than s the
    // subtraction would wrap to a huge position and compare would throw std::out_of_range. The &&
    // stops before that happens.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// True when s opens with head. No length test is needed, unlike in EndsWith: position 0 is valid
// even in an empty string, and compare cuts the requested length down to what s has, so a shorter
// s simply compares unequal.
bool StartsWith(const std::string& s, const std::string& head)
{
    return s.compare(0, head.size(), head) == 0;
}

// Whether the pieces stand as consecutive runs of one line, each of its kind:
// one piece lies anywhere in its run; of several, the first ends its run, the
// inner ones are whole runs and the last begins its run.
bool HasRuns(const GuidePage& page, const std::vector<Piece>& pieces)
{
    // Lines are searched one at a time, so a group of pieces cannot match across the end of one
    // line and the start of the next. A sentence that the page breaks over two lines therefore
    // needs a separate group for each part.
    for (const GuideLine& line : page.lines) {
        const std::vector<GuideRun>& runs = line.runs;
        // Tries each place where the whole group still fits. The bound is written as a sum because
        // runs.size() - pieces.size() would wrap round for a line with fewer runs than pieces.
        // With 5 runs and 3 pieces, start takes the values 0, 1 and 2. An empty group would match
        // at once on the first line, so callers must pass at least one piece.
        for (std::size_t start = 0; start + pieces.size() <= runs.size(); ++start) {
            bool all = true;
            // Compares piece i with run start + i and leaves the loop at the first mismatch,
            // because the condition also tests the flag. For Maroon "1.32", Plain " to ", Maroon
            // "2.32", the first run has to end in "1.32", the second has to be exactly " to " and
            // the third has to begin with "2.32". No other run may stand between them.
            for (std::size_t i = 0; i < pieces.size() && all; ++i) {
                const GuideRun& run = runs[start + i];
                const Piece& piece = pieces[i];
                // The kind is tested before the text, so the right words in the wrong style count
                // as a mismatch. This is what lets the tests pin the styling of a page as well as
                // its wording.
                if (run.kind != piece.kind)
                    all = false;
                else if (pieces.size() == 1)
                    all = run.text.find(piece.text) != std::string::npos;
                else if (i == 0)
                    all = EndsWith(run.text, piece.text);
                else if (i + 1 == pieces.size())
                    all = StartsWith(run.text, piece.text);
                else
                    all = run.text == piece.text;
            }
            // The first match is enough. A true result says that the group occurs on the page, not
            // that it occurs once or on a particular line; a test that needs the position or the
            // number of occurrences has to look at the runs itself.
            if (all)
                return true;
        }
    }
    // Reached when no line held the group, which includes a page without lines and a group longer
    // than the longest line.
    return false;
}

// Turns a group into text for the failure trace, one bracket per piece holding the numeric value
// of the kind, a colon and the text. The kind appears as a number because the enumeration is cast
// to int, so a reader has to look it up in RunKind. The brackets make leading and trailing blanks
// visible, which matter in the comparison.
std::string Describe(const std::vector<Piece>& pieces)
{
    std::string s;
    for (const Piece& p : pieces)
        s += "[" + std::to_string(static_cast<int>(p.kind)) + ":" + p.text + "]";
    return s;
}

} // namespace

// Pins the numbers that shape each page's window against a table written out by hand. A deliberate
// layout change has to be made in the page data and in this table together. The texts are left to
// the next test, so a line can be reworded without touching this one, but adding or removing a
// line shows up here in the line count.
TEST(GuidePages, EachPageHasTheLinesWidthLinePadsAndWindowRuleOfTheLayoutTable)
{
    struct Row {
        GuidePageKey key;
        // The id under which the page is asked for, which is not unique: 0, 9 and 10 each stand in
        // two rows, because the context decides between two pages there. The key is what tells
        // such rows apart.
        int id;
        int lines;
        int widthLine;
        int widthPad;
        int heightPad;
        // True in the Time row alone, which also has by far the largest heightPad, 70 against 10
        // at most elsewhere. The two values belong together, so changing one without the other
        // would alter that page's height.
        bool fromLastTop;
        WindowRule rule;
        // Goes with the rule: it is 0 in the rows with None or Final and positive in those with
        // Grow, GrowCentred or GrowThenFinal. Among the GrowCentred rows Demonstration1 has 15 and
        // the others 5.
        int growth;
    };
    // ColumnActivation and ActivateColumn carry the same line count, width line, pads and growth,
    // and differ in id and rule. A change to the activation text that alters its number of lines
    // must therefore be made in both rows.
    const Row rows[] = {
        {K::Introduction, 0, 9, 6, 5, 10, false, W::Final, 0},
        {K::ColumnActivation, 0, 14, 6, 4, 6, false, W::GrowThenFinal, 10},
        {K::Demonstration1, 1, 10, 3, 4, 2, false, W::GrowCentred, 15},
        {K::Demonstration2, 2, 12, 8, 4, 2, false, W::GrowCentred, 5},
        {K::Demonstration3, 3, 20, 14, 4, 6, false, W::GrowCentred, 5},
        {K::Demonstration4, 4, 17, 2, 4, 2, false, W::GrowCentred, 5},
        {K::Demonstration5, 5, 14, 12, 4, 2, false, W::GrowCentred, 5},
        {K::Demonstration6, 6, 14, 12, 4, 2, false, W::GrowCentred, 5},
        {K::Demonstration7, 7, 9, 7, 4, 2, false, W::GrowCentred, 5},
        {K::Fitting, 8, 12, 12, 4, 10, false, W::None, 0},
        {K::GeneralEquation, 9, 8, 4, 4, 2, false, W::None, 0},
        {K::CompoundEquation, 9, 10, 8, 4, 6, false, W::None, 0},
        {K::Integration, 10, 8, 7, 4, 6, false, W::None, 0},
        {K::Spectrum, 10, 18, 2, 40, 6, false, W::None, 0},
        {K::BankLoan, 11, 17, 4, 7, 6, false, W::Grow, 10},
        {K::Read, 12, 11, 3, 4, 6, false, W::Grow, 10},
        {K::Brackets, 15, 7, 6, 6, 6, false, W::Grow, 10},
        {K::Format, 16, 4, 1, 4, 6, false, W::None, 0},
        {K::Series, 17, 4, 3, 6, 6, false, W::None, 0},
        {K::ActivateColumn, 18, 14, 6, 4, 6, false, W::Grow, 10},
        {K::Matrix, 20, 7, 4, 6, 6, false, W::Grow, 10},
        {K::Time, 22, 6, 4, 4, 70, true, W::Grow, 10},
        {K::Chart, 23, 6, 5, 6, 6, false, W::None, 0},
        {K::DemonstrationList, 25, 12, 8, 6, 6, false, W::None, 0},
        {K::FitC, 26, 8, 1, 6, 6, false, W::None, 0},
    };
    // Stops the test if a key was added without a row, since the loop below visits the rows and
    // would pass over the missing page in silence. The table has 25 rows, so the count must be 25.
    // The check compares numbers and not keys, so a row copied for a new page needs its key
    // changed as well.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(GuidePageKeyCount));
    for (const Row& row : rows) {
        // Adds the numeric key to the message of any failure inside this turn of the loop. Without
        // it a failed comparison would show two numbers but not the page they belong to.
        SCOPED_TRACE(static_cast<int>(row.key));
        // The second argument is the row count that two of the pages print in their text. The
        // layout numbers are compared for this one value, 8000.
        const GuidePage page = GuidePageOf(row.key, 8000);
        // Checks that the page reports the key it was built from. Id alone would not reveal a
        // mix-up between two pages that share one, such as GeneralEquation and CompoundEquation,
        // both 9.
        EXPECT_EQ(page.key, row.key);
        EXPECT_EQ(page.id, row.id);
        // The size is cast to int so that both sides of the comparison are signed, like the column
        // in the table.
        EXPECT_EQ(static_cast<int>(page.lines.size()), row.lines);
        EXPECT_EQ(page.widthLine, row.widthLine);
        EXPECT_EQ(page.widthPad, row.widthPad);
        EXPECT_EQ(page.heightPad, row.heightPad);
        EXPECT_EQ(page.heightFromLastTop, row.fromLastTop);
        EXPECT_EQ(page.rule, row.rule);
        EXPECT_EQ(page.growth, row.growth);
        // Requires at least one run on each line. An empty line would still count towards the
        // number of lines compared above, so that check could not notice it.
        for (const GuideLine& line : page.lines)
            EXPECT_FALSE(line.runs.empty());
    }
}

// Looks up the fixed wording of the pages, group by group, in runs of the expected kind. Each
// group is searched from the top of its page, so the order of the rows has no effect on the
// result; they follow the order of the text to make them easy to compare with it. Text outside the
// listed groups is not checked.
TEST(GuidePages, TheQuotedTextsStandInRunsOfTheirKind)
{
    // Short names that keep the table below readable. B alone is Bold, Bl is Blue and BB is
    // LargeBlue; mixing them up makes a row fail even when its text is right, because HasRuns
    // compares the kind first. The Click kind marks the words that offer demonstration data.
    const RunKind P = RunKind::Plain, B = RunKind::Bold, Bl = RunKind::Blue, BB = RunKind::LargeBlue,
                  G = RunKind::Green, R = RunKind::Red, LR = RunKind::LightRed, M = RunKind::Maroon,
                  T = RunKind::Teal, C = RunKind::Click;
    // One expectation: the page to build and the neighbouring runs to find on one of its lines.
    // Wording that changes style in mid-sentence is given as several pieces, so the place where
    // the style changes is checked too.
    struct Row {
        GuidePageKey key;
        std::vector<Piece> pieces;
    };
    // Blanks at the edges of a piece count, most strictly for inner pieces, which must equal their
    // whole run. The escapes \xB0 and \xB2 are single bytes, so the same signs stored as two-byte
    // UTF-8 would not match. Quoted results follow the program's rule that multiplication comes
    // before division: 6.6/3*1.1 is 6.6/3.3 = 2, while (6.6/3)*1.1 is 2.42. The sum A+B+C+D+E is
    // then 4.86 + 2.675 - 0.55 + 2.42 + 2 = 11.405, so these figures should not be corrected to
    // the usual order.
    const std::vector<Row> rows = {
        {K::Introduction, {{P, "Please fill in the mathematical expression by means of above symbol-button panel and/or by the PC keyboard. The"}}},
        {K::Introduction, {{P, "calculation will be automatically processed."}}},
        {K::Introduction, {{Bl, "Move slowly the cursor to the centre of a button to show guide for the button."}}},
        {K::Introduction, {{P, "There are 16 consecutive calculating fields. One field calculates one mathematical expression labeled "}, {B, "A, B, C...... O, P"}}},
        {K::Introduction, {{P, "A mathematical expression may include the calculation(s) of the prior expression(s). For example, expression"}, {B, " B"}}},
        {K::Introduction, {{P, "Click "}, {G, "Activate table column"}, {P, " button to process table data."}}},
        {K::Introduction, {{P, "In order to be qualified quickly with the program, please run "}, {B, "Demonstration "}, {M, "1"}, {P, " to "}, {M, "7"}, {P, "."}}},

        {K::ActivateColumn, {{G, " Activate table column "}, {P, " (Run Demonstration 4 for more information)"}}},
        {K::ActivateColumn, {{B, "When the current field, e.g. field A is empty, click this button to activate table column A where you"}}},
        {K::ActivateColumn, {{B, "input some data. Calculating Field A becomes a control to column A data. Similarly, the other table"}}},
        {K::ActivateColumn, {{B, "columns can be activated. They are "}, {M, "Inputted data column"}, {B, "(s)"}}},
        {K::ActivateColumn, {{B, "Examples (providing Column A and B are activated containing some inputted data):"}}},
        {K::ActivateColumn, {{Bl, "Example 1"}, {B, " Input "}, {M, "A+B"}, {B, " in field C where "}, {M, "A"}, {B, "("}, {M, "B"}, {B, ") represents value of every cell data in table column A(B)."}}},
        {K::ActivateColumn, {{B, "The calculating is performed horizontally row by row. The calculations are placed "}}},
        {K::ActivateColumn, {{B, "in table column C which is automatically activated as a "}, {G, "calculated data column"}, {B, "."}}},
        {K::ActivateColumn, {{Bl, "Example 2"}, {B, " Table single cell data calculation"}}},
        {K::ActivateColumn, {{B, "Write expression "}, {M, "bR11 = aR5 + log(aR12)"}, {B, " in field D. So column B/row 11 cell gets the"}}},
        {K::ActivateColumn, {{B, "addition of column A/row 5 cell data plus logarithm of column A/row 12 cell data."}}},
        {K::ActivateColumn, {{Bl, "Example 3"}, {B, " Export the calculation to a table cell"}}},
        {K::ActivateColumn, {{B, "Write expression "}, {M, "bR8 = sin30\xB0"}, {B, " in field E. So column B/row 8 cell gets the value of sin30\xB0"}}},

        {K::Demonstration1, {{Bl, "Demonstration 1: +  -  *  /"}}},
        {K::Demonstration1, {{M, "1.32+1.43+2.11"}}},
        {K::Demonstration1, {{P, "( ="}, {M, "4.86"}}},
        {K::Demonstration1, {{P, "(2) Click "}, {Bl, "Next "}, {P, "button or type RETURN key of PC keyboard to enter field "}, {B, "B"}}},
        {K::Demonstration1, {{M, "4.3-6.5/4"}}},
        {K::Demonstration1, {{P, "( ="}, {M, "2.675"}}},
        {K::Demonstration1, {{M, "(4.3-6.5)/4"}}},
        {K::Demonstration1, {{P, "( ="}, {M, "-0.55"}}},
        {K::Demonstration1, {{M, "(6.6/3)*1.1"}}},
        {K::Demonstration1, {{P, "( ="}, {M, "2.42"}}},
        {K::Demonstration1, {{M, "6.6/3*1.1"}}},
        {K::Demonstration1, {{P, "( ="}, {M, "2"}, {P, "). Note: multiplication is prior to division."}}},
        {K::Demonstration1, {{M, "A+B+C+D+E"}}},
        {K::Demonstration1, {{P, "( ="}, {M, "11.405"}}},
        {K::Demonstration1, {{P, "field to fill in character A (B, C, ...)."}}},
        {K::Demonstration1, {{M, "Prior"}}},
        {K::Demonstration1, {{M, "1.32"}, {P, " to "}, {M, "2.32"}}},
        {K::Demonstration1, {{M, "5.86"}}},
        {K::Demonstration1, {{M, "12.405"}}},

        {K::Demonstration2, {{Bl, "Demonstration 2: Power, Root and Exponential"}}},
        {K::Demonstration2, {{M, "1.2"}}},
        {K::Demonstration2, {{Bl, "Power"}}},
        {K::Demonstration2, {{P, "button to get square of 1.2, click the button again to get cubic of 1.2, "}}},
        {K::Demonstration2, {{M, "3.7<50>"}}},
        {K::Demonstration2, {{P, " to involve 3.7 to the 50th power."}}},
        {K::Demonstration2, {{P, "(3) Fractional exponent: Input "}, {M, "3.7"}}},
        {K::Demonstration2, {{Bl, "Root"}}},
        {K::Demonstration2, {{M, "3.7<1/50>"}}},
        {K::Demonstration2, {{M, "2/3*10<24>"}}},
        {K::Demonstration2, {{P, "    Here the calculating order is: power->multiplication->division. If you write expression 2/( 3*(10<24>) ),"}}},
        {K::Demonstration2, {{P, "    the calculation is the same."}}},
        {K::Demonstration2, {{M, "1.4<1.1+3<2.1>>"}}},
        {K::Demonstration2, {{P, " (=42.52...) where exponent expression 1.1+3<2.1> itself"}}},
        {K::Demonstration2, {{P, "    includes an exponent 2.1."}}},

        {K::Demonstration3, {{B, "Demonstration 3: How to finish a complicated calculation in very short time"}}},
        {K::Demonstration3, {{Bl, "Example 1: double roots of polynomial equation: Ax\xB2+Bx+C=0"}}},
        {K::Demonstration3, {{M, "2.3"}, {P, ", "}, {M, "4.6"}, {P, " and "}, {M, "1.2"}}},
        {K::Demonstration3, {{B, "(-B+(B<2>-4AC)<1/2>)/2A"}}},
        {K::Demonstration3, {{M, "-0.3084..."}}},
        {K::Demonstration3, {{P, "The simple way to write "}, {B, "A,B,C"}, {P, "...in an expression is clicking the Labels of the calculating fields."}}},
        {K::Demonstration3, {{B, "(-B-(B<2>-4AC)<1/2>)/2A"}}},
        {K::Demonstration3, {{M, "-1.69156..."}}},
        {K::Demonstration3, {{P, "(4) The roots are complexes if replacing "}, {M, "4.6"}, {P, " with "}, {M, "2"}, {P, " in field "}, {B, "B. D"}, {P, " and "}, {B, "E"}, {P, " have no calculations."}}},
        {K::Demonstration3, {{B, "Demonstration 3"}}},
        {K::Demonstration3, {{P, " values. How time saving!"}}},
        {K::Demonstration3, {{Bl, "Example 2: Calculating length of the third side of a triangle"}}},
        {K::Demonstration3, {{M, "2.3"}, {P, " and "}, {M, "4.7"}}},
        {K::Demonstration3, {{M, "124.5\xB0"}}},
        {K::Demonstration3, {{P, ". (= 2.1729...radian)"}}},
        {K::Demonstration3, {{B, "( A<2>+B<2>-2ABcosC )<1/2>"}}},
        {K::Demonstration3, {{M, "6.2948..."}}},
        {K::Demonstration3, {{Bl, "Hint"}}},

        {K::Demonstration4, {{Bl, "Demonstration 4: table data processing and chart"}}},
        {K::Demonstration4, {{P, "(1) Click "}, {G, "Activate table column"}, {P, " button to activate column "}, {B, "A"}, {P, ". Click "}, {Bl, "Series"}, {P, " button to load "}}},
        {K::Demonstration4, {{P, " integer series as row"}}},
        {K::Demonstration4, {{P, "number of the table."}}},
        {K::Demonstration4, {{P, "Increment "}, {M, "1"}, {P, ", First item "}, {M, "1"}, {P, ", End item "}, {M, "12"}}},
        {K::Demonstration4, {{M, "2016/"}}},
        {K::Demonstration4, {{G, "OK"}, {P, ". Write 'Year/month' as a mark in the first row."}}},
        {K::Demonstration4, {{P, "You can "}, {C, "Click me"}, {P, " to load the data for"}}},
        {K::Demonstration4, {{P, "demonstration. Write 'monthly sale (unit)' in the first row."}}},
        {K::Demonstration4, {{M, "8.52"}, {P, " (dollar)"}}},
        {K::Demonstration4, {{M, "CD"}}},
        {K::Demonstration4, {{P, "'monthly sale (dollar)' in the first row."}}},
        {K::Demonstration4, {{C, "Click me"}, {P, " to load the data for demonstration."}}},
        {K::Demonstration4, {{P, "Write 'monthly charge (dollar)' in the first row."}}},
        {K::Demonstration4, {{M, "E-F"}}},
        {K::Demonstration4, {{P, "Check "}, {LR, "Sum"}, {P, " box to save the annual interests."}}},
        {K::Demonstration4, {{P, "(8) "}, {LR, "Automatic checking and correcting"}, {P, ": Try to replace the price (D) "}, {M, "8.52"}, {P, " with "}, {M, "8.53"}, {P, ". All relevant calculations in the table"}}},
        {K::Demonstration4, {{P, "will be automatically corrected, as well as the last modification time in column "}, {B, "Q."}}},
        {K::Demonstration4, {{P, "(9) Return to field "}, {B, "B"}, {P, ", Click "}, {G, "Chart"}, {P, " button to draw Pie or Bar chart."}}},

        {K::Demonstration5, {{Bl, "Demonstration 5: mathematical functions"}}},
        {K::Demonstration5, {{M, "sin15.6\xB0"}}},
        {K::Demonstration5, {{P, " (=0.2689...)."}}},
        {K::Demonstration5, {{M, "tan(pi/4)"}}},
        {K::Demonstration5, {{P, " (=1)."}}},
        {K::Demonstration5, {{M, "0.5log7.4 - log(12.3/1.2)"}}},
        {K::Demonstration5, {{P, " (= -0.5761...)."}}},
        {K::Demonstration5, {{M, "e<-(1-sin5\xB0)<2>>"}}},
        {K::Demonstration5, {{P, " including double exponential  (= 0.434619...). "}}},
        {K::Demonstration5, {{G, "Activate table column E"}}},
        {K::Demonstration5, {{Bl, "Series"}}},
        {K::Demonstration5, {{B, "Increment"}, {R, "0.001"}, {B, ", First item"}, {R, " 0"}}},
        {K::Demonstration5, {{B, "    End item"}, {R, " 2"}, {B, ", End string"}, {R, " pi"}}},
        {K::Demonstration5, {{G, "OK"}}},
        {K::Demonstration5, {{M, "tanE"}}},
        {K::Demonstration5, {{M, "sin(lnE)-0.4E"}}},
        {K::Demonstration5, {{P, "obtains the calculations."}}},
        {K::Demonstration5, {{G, "Chart"}, {P, " to draw 2 curves "}, {B, "F(E), G(E)"}}},
        {K::Demonstration5, {{P, "(9) Similarly, you can easily draw coordinate chart of any mathematical functions consisting of +, -, *, /, power, root,"}}},
        {K::Demonstration5, {{P, "exponential, logarithm, sine, cosine, tangent, arc sine/cosine/ tangent, and hyperbolic sine/ cosine/ tangent,"}}},
        {K::Demonstration5, {{P, "at any range of the variable."}}},

        {K::Demonstration6, {{Bl, "Demonstration 6: Date and time, calculation relevant to time"}}},
        {K::Demonstration6, {{B, "Time"}}},
        {K::Demonstration6, {{B, "2016/05/20 12:20:00."}}},
        {K::Demonstration6, {{G, "OK"}}},
        {K::Demonstration6, {{P, "1899/12/30 00:00:00 to 2016/05/20 12:20:00, that is 42510.51388... days"}}},
        {K::Demonstration6, {{B, "2016/05/22 12:20:00"}}},
        {K::Demonstration6, {{P, "(3) Input "}, {B, "B-A"}, {P, " into field "}, {B, "C"}, {P, " to obtain the difference of time (2 days)."}}},
        {K::Demonstration6, {{B, "120.0"}}},
        {K::Demonstration6, {{P, "i.e. the intensity at time "}, {B, "A."}}},
        {K::Demonstration6, {{B, "2.0."}}},
        {K::Demonstration6, {{B, "De<-ln2(C/E)>"}}},
        {K::Demonstration6, {{P, " (= 60.0)."}}},
        {K::Demonstration6, {{P, "(7) It is possible to input Date-Time in the table grid. Go to field "}, {B, "G"}, {P, ": Click "}, {G, "Activate table column G"}, {P, " button. Click "}}},
        {K::Demonstration6, {{B, "   Time"}}},
        {K::Demonstration6, {{B, "G-A"}, {P, " in field "}, {B, "H"}}},

        {K::Demonstration7, {{Bl, "Demonstration 7: Chart analysis for experimental data"}}},
        {K::Demonstration7, {{P, "(1) Activate table column "}, {B, "A"}, {P, " and "}, {B, "B"}, {P, " by mean of "}, {G, "Activate table column"}, {P, " button (see demonstration 4)."}}},
        {K::Demonstration7, {{P, "(2) Input X-Y data in column A and B respectively. "}, {C, "Click me"}, {P, " to load the data for demonstration."}}},
        {K::Demonstration7, {{P, "(3) Return to "}, {B, "A"}, {P, ". Click "}, {G, "chart"}, {P, " button to draw spectrum Y(X)."}}},
        {K::Demonstration7, {{P, "(4) Set "}, {B, "ROI"}, {P, " (Region Of Interesting) by displacing its 2 boundary lines (mouse drag drop).."}}},
        {K::Demonstration7, {{P, "(5) Select "}, {Bl, "Homogeneity"}, {P, " to display minimum, maximum and mean of "}, {B, "ROI"}, {P, " data"}}},
        {K::Demonstration7, {{P, "(6) Select "}, {Bl, "Area and peak"}, {P, " to calculate area of "}, {B, "ROI"}, {P, ", and position, height, width, area of the highest peak in "}, {B, "ROI."}}},
        {K::Demonstration7, {{P, "(7) Select "}, {Bl, "Polynomial fitting"}, {P, " to process curve fitting in "}, {B, "ROI"}, {P, ". You can select the polynomial order (1-5) to get the "}}},
        {K::Demonstration7, {{P, "maximum F-ratio and/or the minimum Residue."}}},

        {K::Fitting, {{M, "Fitting"}, {P, ": polynomial fitting with the reference data to create a calibration curve"}}},
        {K::Fitting, {{B, "X"}, {P, "i"}}},
        {K::Fitting, {{B, "Y"}, {P, "i"}}},
        {K::Fitting, {{B, "B, C"}}},
        {K::Fitting, {{M, "Fitting"}, {P, ". Shown in a table are F-ratios calculated with different fitting modes and polynomial order 1 to 5. The"}}},
        {K::Fitting, {{P, "fitting with maximum F-ratio is focused. The corresponding polynomial coefficients and (RMS)residue are issued."}}},
        {K::Fitting, {{P, "(3) You can select different fitting mode and/or polynomial order by clicking the F-ratio value in the table."}}},
        {K::Fitting, {{G, "Application"}, {P, ": For the advanced application, please use "}, {B, "fitC"}, {P, " button in "}, {G, "Zorvo calculator"}}},
        {K::Fitting, {{P, "  Here is calculating Y from X with the current fitting curve Y(X)"}}},
        {K::Fitting, {{P, "(1) Be sure the data of a fitting curve exists on the sheet. Input known data X in a cell of table column "}, {B, "K."}}},
        {K::Fitting, {{P, "calculation Y is shown in column "}, {B, "L"}, {P, " providing X is in the range of the calibration curve."}}},
        {K::Fitting, {{P, "(2) Data is automatically saved. In order to read old Application data, a calibration curve should be at first loaded when"}}},
        {K::Fitting, {{P, "program is in status of "}, {M, "Fitting"}, {P, ". Then go to "}, {G, "Application"}, {P, " to read the application data of the current calibration curve."}}},

        {K::GeneralEquation, {{P, "Arithmetical solution of a general algebraic equation "}, {M, "F(x)=0"}}},
        {K::GeneralEquation, {{M, "F(x)"}}},
        {K::GeneralEquation, {{P, "(2) If the expression is a legal mathematic expression, red "}, {R, "S"}, {P, " button becomes green "}, {G, "S"}, {P, " button. For example"}}},
        {K::GeneralEquation, {{M, "x+cosx-2"}, {P, ", click "}, {G, "S"}}},
        {K::GeneralEquation, {{M, "x+cosx-2=0"}}},
        {K::GeneralEquation, {{P, "arithmetical solution(s). Maximum 8 solutions are displayed when more than 8 exist."}}},
        {K::GeneralEquation, {{P, "(3) "}, {M, "F(x)"}, {P, " is drawn on the chart. The blue lines show the solutions. There are 8 black triangle"}}},
        {K::GeneralEquation, {{P, "buttons around the chart to adjust ranges of X and Y axis."}}},

        {K::CompoundEquation, {{B, "Arithmetical solution of compound polynomial algebraic equation "}, {M, "F(U(x))=0"}}},
        {K::CompoundEquation, {{P, "(1) Input polynomial coefficients C0 to C8 (maximum order 8) to define polynomial "}, {M, "F(U)"}, {P, ". For order less than 8"}}},
        {K::CompoundEquation, {{P, "the rest coefficients should be 0 (or empty)."}}},
        {K::CompoundEquation, {{P, "(2) The intermediate  function "}, {M, "U(x)"}, {P, " can be selected by the selecting box in field F(U)."}}},
        {K::CompoundEquation, {{M, "U"}, {P, " solutions of "}, {M, "F(U)=0"}}},
        {K::CompoundEquation, {{B, "A"}}},
        {K::CompoundEquation, {{M, "x"}, {P, " solutions in column "}, {B, "B."}}},
        {K::CompoundEquation, {{P, "(4) The number of "}, {M, "U"}, {P, " arithmetical solutions may be equal to or less than the polynomial order, or no solution."}}},
        {K::CompoundEquation, {{P, "(5) The number of "}, {M, "x"}, {P, " solution corresponding to a "}, {M, "U"}, {P, " solution may be 0, or 1, or more than 1 depending on function "}, {M, "U(x)"}, {P, "."}}},
        {K::CompoundEquation, {{P, "(6) Drawn on the chart are "}, {M, "F(U)"}, {P, " (red line) and "}, {M, "U"}, {P, " solution(s) (blue line). There are 8 black triangle buttons"}}},
        {K::CompoundEquation, {{P, "to adjust ranges of X and Y axis."}}},

        {K::Integration, {{B, "Arithmetical integration of mathematical function "}, {M, "F(x)"}}},
        {K::Integration, {{P, "(2) Input region of integration "}, {M, "xo, x1"}, {P, "."}}},
        {K::Integration, {{P, "(3) If expression "}, {M, "F(x)"}, {P, " is a legal mathematic expression and "}, {M, "xo, x1"}, {P, " in range "}, {Bl, "-10000"}, {P, " to "}, {Bl, "10000"}, {P, ", red "}, {R, "S"}, {P, " button"}}},
        {K::Integration, {{P, "becomes green "}, {G, "S"}, {P, " button. Click the button to obtain the integration shown beside the button."}}},
        {K::Integration, {{P, "(4) "}, {M, "F(x)"}, {P, " is drawn on the chart. The blue lines show the region of integration. There are 8 black triangle buttons"}}},
        {K::Integration, {{P, "to adjust ranges of X and Y axis."}}},

        {K::Spectrum, {{B, "Analysis of experimental spectrum"}}},
        {K::Spectrum, {{P, "(1) Input spectrum ("}, {M, "Xi"}, {P, ", "}, {M, "Yi"}, {P, ") in column  "}, {B, "B"}, {P, " and "}, {B, "C"}, {P, ", respectively, by the PC keyboard, or copied from another"}}},
        {K::Spectrum, {{P, "In the popup menu, select 'Arithmetical series' to load a series you defined into column "}}},
        {K::Spectrum, {{P, "You can also "}, {C, "Click me"}, {P, " to load a spectrum for demonstration."}}},
        {K::Spectrum, {{G, "Analysis"}, {P, " button. The background (blue curve in the chart) is issued and subtracted from the"}}},
        {K::Spectrum, {{B, "Net spectrum"}}},
        {K::Spectrum, {{P, "(3) The total area of original spectrum, background and net spectrum are shown in column "}, {B, "K"}, {P, " below peak"}}},
        {K::Spectrum, {{P, "area data."}}},
        {K::Spectrum, {{Bl, "X0"}}},
        {K::Spectrum, {{Bl, "X1"}}},
        {K::Spectrum, {{M, "left"}}},
        {K::Spectrum, {{M, "right"}}},

        {K::BankLoan, {{B, "Bank loan simulation"}}},
        {K::BankLoan, {{M, "28000"}}},
        {K::BankLoan, {{M, "120"}}},
        {K::BankLoan, {{M, "5.36%"}, {P, " for nominal rate, or "}, {M, "(5.494%)"}, {P, " for effective rate. Note: the effective"}}},
        {K::BankLoan, {{P, "rate must be put in parenthesis."}}},
        {K::BankLoan, {{P, "(4) Click "}, {G, "Next"}, {P, " button to show the calculations: constant monthly debit ("}, {M, "301.93"}, {P, ", net debit without adding the insurance"}}},
        {K::BankLoan, {{M, "8232.18"}}},
        {K::BankLoan, {{P, "(5) So far the simulation of single term amortization is finished. Click "}, {Bl, "Read"}, {P, " button to save and read out the data sheet."}}},
        {K::BankLoan, {{T, "Two partial terms amortization"}}},
        {K::BankLoan, {{P, "continue the simulation. The whole term in field B is divided into two partial terms. Usually the monthly debit in the first"}}},
        {K::BankLoan, {{P, "partial term is less than that in the second partial term."}}},
        {K::BankLoan, {{M, "125.07"}}},
        {K::BankLoan, {{M, "200"}, {P, ", which should be less than value "}, {B, "D"}, {P, ", and"}}},
        {K::BankLoan, {{P, "more than value "}, {B, "E."}}},
        {K::BankLoan, {{M, "60"}, {P, " (at most "}, {B, "B-2"}, {P, ")."}}},
        {K::BankLoan, {{M, "435.12"}}},
        {K::BankLoan, {{M, "10107.18"}}},

        {K::Read, {{Bl, "Read"}, {P, " Access Data Base"}}},
        {K::Read, {{P, "the time while saving the sheet. A filter of "}, {Bl, "Period"}, {P, ", "}, {Bl, "Entry"}, {P, ", and "}, {Bl, "User name"}, {P, " is available to facilitate searching"}}},
        {K::Read, {{P, " Calculated data in"}, {B, " Normal operation"}, {P, " and in "}, {Bl, "Demonstration 1"}, {P, " to "}, {Bl, "7"}, {P, " are saved in 8 different folders."}}},
        {K::Read, {{P, " Click "}, {Bl, "Read"}, {P, " button, a list of sheet IDs appears. You can select and display a sheet. Specifying the"}}},
        {K::Read, {{P, "filter can facilitate searching data."}}},
        {K::Read, {{P, " You can click "}, {R, "Delete current sheet"}, {P, " button to delete the selected sheet"}}},

        {K::Brackets, {{P, " Parentheses "}, {R, "( )"}, {P, " and "}, {R, "[ ]"}, {P, " are used to arrange the priority of mathematic operations. The mathematic expression"}}},
        {K::Brackets, {{P, " For example to calculate "}, {B, "2.3+[3.4*(1.4+2.5)]"}, {P, ", at first "}, {B, "1.4+2.5 = 3.9"}, {P, ",  then "}, {B, "3.4*3.9 = 13.26"}, {P, ", and finally"}}},
        {K::Brackets, {{B, "15.56"}}},
        {K::Brackets, {{P, " Square parenthesis may be replaced by round parenthesis e.g. "}, {B, "2.3 + [ 3*(1.4+2.5) ] = 2.3 + ( 3*(1.4+2.5) )"}}},
        {K::Brackets, {{P, " Multiplication is prior to division except parentheses are added e.g. "}, {B, "6/2*3 = 1"}, {P, " and "}, {B, "(6/2)*3 = 9"}}},

        {K::Format, {{R, "Format"}, {B, " Changing format for displaying decimal data. There are 3 formats available:"}}},
        {K::Format, {{B, " (1) Program default format: maximum 12 decimal places"}}},
        {K::Format, {{B, " (2) To fixed places of effective digits"}}},
        {K::Format, {{B, " (3) To fixed places of decimals"}}},

        {K::Series, {{Bl, "Series"}, {B, " Loading an arithmetical series in the current column of the table"}}},
        {K::Series, {{B, "       Example 1:  Loading "}, {Bl, "1"}, {B, "->"}}},
        {K::Series, {{B, " integer series in table column "}, {B, "A"}, {B, " as row number of the table."}}},
        {K::Series, {{B, "       Example 2:  An arithmetical series can be "}, {M, "X"}}},
        {K::Series, {{G, "Chart"}}},

        {K::Matrix, {{R, " Matrix"}, {B, "  Calculating mathematic square matrix. Click the button. In the popup window select the"}}},
        {K::Matrix, {{B, "dimension (2 to 12) and input data of all elements. Click "}, {G, "OK"}, {B, " to perform the calculation."}}},
        {K::Matrix, {{B, "Example: Division of 2 matrixes"}}},
        {K::Matrix, {{B, "Go to field A and click the button. Select 4 dimension and input some data for the 16 elements."}}},
        {K::Matrix, {{B, "Click "}, {G, "OK"}, {B, "."}}},
        {K::Matrix, {{B, "Go to field B to finish the calculation of another 4 dimension matrix."}}},
        {K::Matrix, {{B, "Go to field C. Input expression B/A."}}},

        {K::Time, {{BB, "time"}, {B, " button"}}},
        {K::Time, {{B, "The value of time includes two parts: Date/Time and the number of days that have passed"}}},
        {K::Time, {{B, "since 12/30/1899. You specify the "}, {M, "Year/Month/Date Hour:Minute:Second"}, {B, ", then the"}}},
        {K::Time, {{B, "program puts it in the current calculation field, determines the passed days as the calculated"}}},
        {K::Time, {{B, "result of this field."}}},
        {K::Time, {{B, "This value is used to do the calculations relevant to time difference (Demonstration 6)."}}},

        {K::Chart, {{G, "Chart"}}},
        {K::Chart, {{B, " Taking the current column data as "}, {M, "X"}, {B, " coordinate to draw chart."}, {M, "Y"}, {B, " coordinate can be any available"}}},
        {K::Chart, {{B, "column data in the table selected by the user."}}},
        {K::Chart, {{Bl, "0"}, {B, " to "}, {Bl, "10"}, {B, " with increment "}, {Bl, "0.01"}}},
        {K::Chart, {{M, "B+ logB"}}},
        {K::Chart, {{M, "C=B+logB"}}},
        {K::Chart, {{B, " with 1001 data points."}}},

        {K::DemonstrationList, {{R, "Demonstration"}}},
        {K::DemonstrationList, {{B, " 1 "}, {P, "Addition, subtraction, multiplication and division"}}},
        {K::DemonstrationList, {{B, " 2 "}, {P, "Power, Root and Exponential"}}},
        {K::DemonstrationList, {{B, " 3 "}, {P, "How to finish a complicated calculation in very short time"}}},
        {K::DemonstrationList, {{B, " 4 "}, {P, "Table data management and coordinate chart"}}},
        {K::DemonstrationList, {{B, " 5 "}, {P, "Mathematical functions"}}},
        {K::DemonstrationList, {{B, " 6 "}, {P, "Date/time, calculations relevant to time"}}},
        {K::DemonstrationList, {{B, " 7 "}, {P, "Chart analysis for experimental data: Region of interesting, data homogeneity, spectrum peak analysis, polynomial fitting"}}},
        {K::DemonstrationList, {{B, " Normal"}, {P, " and "}, {B, "Demonstration"}, {P, " (1-7) data sheets are automatically saved into 8 folders of the Data Base. For example,"}}},

        {K::FitC, {{P, "A mathematic expression may be a calibration curve created by "}, {G, "Special calculus"}, {B, "->"}, {G, "Advanced polynomial fitting"}}},
        {K::FitC, {{P, "routine. At first open this routine to fit some standard (reference) data. The created polynomial fitting (calibration) curve"}}},
        {K::FitC, {{P, "is saved in the data base."}}},
        {K::FitC, {{P, "For example, providing current field is E, click "}, {B, "fitC"}, {P, " button to load a calibration curve into E. X data for the calculating"}}},
        {K::FitC, {{P, "is always taken from the prior field (it is D in the example). If D is activated as table column D, X data is taken from this"}}},
        {K::FitC, {{P, "column."}}},
        {K::FitC, {{P, "Field E gets the calculation (Y of the polynomial fitting curve). If X data is come from table column D, table column E is"}}},
        {K::FitC, {{P, "automatically activated to receive the calculation (Y)."}}},
    };
    // The runs that print the row count do not appear in the table. The groups for Demonstration4
    // and Series stop just before that run and start again after it, and the test for the row
    // count covers the gap.
    for (const Row& row : rows) {
        // HasRuns gives back a bare bool, so a failure would read only as false. The trace adds
        // the page key and the pieces that were looked for, which is enough to find the row.
        SCOPED_TRACE(std::to_string(static_cast<int>(row.key)) + " " + Describe(row.pieces));
        // The page is built anew for each row, so no row depends on another. EXPECT rather than
        // ASSERT lets the loop go on and list every wrong text in one run.
        EXPECT_TRUE(HasRuns(GuidePageOf(row.key, 8000), row.pieces));
    }
}

// Guards the number of points quoted on the Chart page. Both ends of the series are loaded, so the
// count is the number of steps plus one: 10 / 0.01 = 1000 steps, hence 1001 points.
TEST(GuidePages, TheChartPageCountsThePointsTheSeriesLoads)
{
    // 0 to 10 in steps of 0.01: 1001 rows.
    const GuidePage chart = GuidePageOf(K::Chart, 8000);
    // A group of one piece may lie anywhere inside its run, so this holds even if more bold text
    // surrounds the phrase.
    EXPECT_TRUE(HasRuns(chart, {{RunKind::Bold, " with 1001 data points."}}));
    // Fails if any bold run of the page contains the number of steps in place of the number of
    // points. The text "1001" does not contain "1000", so the correct wording passes.
    EXPECT_FALSE(HasRuns(chart, {{RunKind::Bold, "1000"}}));
}

// Id 0 can show the same activation text as id 18, under a different key and window rule. The test
// compares the two pages line by line and run by run, so an edit made to one text and not to the
// other is caught, including edits to wording that the table of quoted texts leaves out.
TEST(GuidePages, PageZeroWithEnoughColumnsShowsTheLinesOfTheActivationPage)
{
    const GuidePage zero = GuidePageOf(K::ColumnActivation, 8000);
    const GuidePage eighteen = GuidePageOf(K::ActivateColumn, 8000);
    // Must be an ASSERT: the loop takes its bound from the first page and uses the same index on
    // the second, so going on with unequal sizes could read past the end.
    ASSERT_EQ(zero.lines.size(), eighteen.lines.size());
    for (std::size_t i = 0; i < zero.lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The same precaution for the runs of one line. A failure here leaves the whole test and
        // not just this line, so later lines are not compared; the trace gives the index, counted
        // from 0, of the line that stopped it.
        ASSERT_EQ(zero.lines[i].runs.size(), eighteen.lines[i].runs.size());
        // The three parts of the advance are compared one by one, so a failure names the part that
        // differs. Equal text alone would not be enough, because the lines could still be spaced
        // differently.
        EXPECT_EQ(zero.lines[i].advance.pitches, eighteen.lines[i].advance.pitches);
        EXPECT_EQ(zero.lines[i].advance.continuations, eighteen.lines[i].advance.continuations);
        EXPECT_EQ(zero.lines[i].advance.pixels, eighteen.lines[i].advance.pixels);
        for (std::size_t r = 0; r < zero.lines[i].runs.size(); ++r) {
            EXPECT_EQ(zero.lines[i].runs[r].text, eighteen.lines[i].runs[r].text);
            EXPECT_EQ(zero.lines[i].runs[r].kind, eighteen.lines[i].runs[r].kind);
        }
    }
    // The pages must not become fully identical. The layout table gives GrowThenFinal to the page
    // under id 0 and Grow to the one under id 18, so building one as a plain copy of the other
    // would fail here.
    EXPECT_NE(zero.rule, eighteen.rule);
}

// Checks that the row limit printed on Demonstration4 and Series comes from the argument and is
// not fixed text. Demonstration4 shows it as a range and Series as a bare count, so the two need
// different expected strings.
TEST(GuidePages, TheRowCountRunsFollowMaxRows)
{
    struct Row {
        int maxRows;
        std::string range;
        std::string count;
    };
    // The second limit is what proves the point: a page with "8000" written into its text would
    // pass the first row and fail the one with 500.
    const Row rows[] = {{8000, "1-8000", "8000"}, {500, "1-500", "500"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maxRows);
        const GuidePage four = GuidePageOf(K::Demonstration4, row.maxRows);
        const GuidePage seventeen = GuidePageOf(K::Series, row.maxRows);
        // Page 4: the run sits on the width line, after "button to load ".
        const std::vector<GuideRun>& line2 = four.lines.at(1).runs;
        // Records whether the loop met the run at all. The check on the neighbour sits inside the
        // if, so without this flag a page lacking the range would run through the loop and pass.
        bool found = false;
        // Starts at 1 because the body reads the run before the current one. A range standing
        // first on the line would not be seen and would fail the test through the flag, as it
        // should, since a run of text must come before it.
        for (std::size_t r = 1; r < line2.size(); ++r)
            if (line2[r].kind == RunKind::Blue && line2[r].text == row.range) {
                found = true;
                // Compares the whole run before the range, blanks included. This is stricter than
                // HasRuns, which would accept a longer first run that merely ended this way.
                EXPECT_EQ(line2[r - 1].text, " button to load ");
            }
        // Also fails if the range is on the right line but in another style, because the loop asks
        // for a Blue run.
        EXPECT_TRUE(found);
        // The count is an inner piece here, so it has to fill its run exactly: for 8000 a run
        // reading "18000" or "8000 " would not do. The opening "1" may be the end of a longer blue
        // run, and the last piece may be followed by more bold text.
        EXPECT_TRUE(HasRuns(seventeen, {{RunKind::Blue, "1"}, {RunKind::Bold, "->"}, {RunKind::Blue, row.count},
                                        {RunKind::Bold, " integer series in table column "}}));
        // Exactly one run of each page carries the number.
        int runsWithRows = 0;
        // Walks both pages with one counter and compares entire run texts, so a number buried in a
        // longer run is not counted. Either form is accepted on either page, which means a stray
        // bare count on Demonstration4 would raise the total too.
        for (const GuidePage* page : {&four, &seventeen})
            for (const GuideLine& line : page->lines)
                for (const GuideRun& run : line.runs)
                    if (run.text == row.range || run.text == row.count)
                        ++runsWithRows;
        // The checks above already ask for one such run on each page. A total of 2 therefore
        // leaves no room for a second one on either.
        EXPECT_EQ(runsWithRows, 2);
    }
}

// Compares what each page needs of every run kind with the number of labels set aside for that
// kind. A text edit that splits a line into more runs can fail here although the wording is
// unchanged.
TEST(GuidePages, NoPageNeedsMoreLabelsOfAKindThanThePoolHolds)
{
    // The pools grow when a page outruns them; the two "Click me" labels
    // cannot, so no page may hold more than two click runs.
    for (GuidePageKey key : AllKeys()) {
        SCOPED_TRACE(static_cast<int>(key));
        // The result is indexed by the numeric value of RunKind, the same order as GuidePoolSizes,
        // so one index serves both arrays in the loop below.
        const std::array<int, RunKindCount> need = RunsPerKind(GuidePageOf(key, 8000));
        for (int kind = 0; kind < RunKindCount; ++kind) {
            SCOPED_TRACE(kind);
            // Equality is allowed, since a page may use up a pool completely. The two traces give
            // the page and the kind by number.
            EXPECT_LE(need[static_cast<std::size_t>(kind)], GuidePoolSizes[static_cast<std::size_t>(kind)]);
        }
    }
    // The pages that offer demonstration data.
    EXPECT_EQ(RunsPerKind(GuidePageOf(K::Demonstration4, 8000))[static_cast<std::size_t>(RunKind::Click)], 2);
    // Exact numbers are asked for here because the upper limit above would also accept a page that
    // had lost its clickable words altogether.
    EXPECT_EQ(RunsPerKind(GuidePageOf(K::Demonstration7, 8000))[static_cast<std::size_t>(RunKind::Click)], 1);
    EXPECT_EQ(RunsPerKind(GuidePageOf(K::Spectrum, 8000))[static_cast<std::size_t>(RunKind::Click)], 1);
}

// Pins when id 0 changes from the introduction to the activation page. The fields in use run from
// A to the last field, and the change comes when at least half of them are input or calculated
// columns. One column of two fields is enough; two of six are too few and three of six suffice.
TEST(GuidePages, PageZeroTurnsToColumnActivationOnceHalfTheFieldsInUseAreColumns)
{
    struct Row {
        const char* why;
        // Counted from 0, so A is 0 and P is 15, and the number of fields in use is this value
        // plus one.
        int lastFieldIndex;
        // Indices of the fields marked as columns. They all get the same kind within a row, so a
        // mixture of input and calculated columns does not occur in these cases.
        std::vector<int> boundFields;
        // The value 1 is an input column and 2 a calculated one; both count. The value 3 stands
        // for a kind the rule does not know and must leave the introduction in place.
        std::uint8_t kind;
        bool activation;
    };
    // The rows come in pairs around the limit: 2 and 3 columns of 6 fields, 7 and 8 of 16. Others
    // try the edges of the range. Columns at 5 and 9 are ignored when the last field is B, an
    // index of 40 is treated as 15, giving 7 of 16 and no change, and -3 is treated as 0, giving 1
    // of 1 and a change.
    const Row rows[] = {
        {"field A only, not a column", 0, {}, 1, false},
        {"field A an input column", 0, {0}, 1, true},
        {"field A a calculated column", 0, {0}, 2, true},
        {"an unknown kind does not count", 0, {0}, 3, false},
        {"A to F with two columns", 5, {0, 3}, 1, false},
        {"A to F with three columns", 5, {1, 2, 5}, 2, true},
        {"all sixteen with seven columns", 15, {0, 1, 2, 3, 4, 5, 6}, 1, false},
        {"all sixteen with eight columns", 15, {0, 2, 4, 6, 8, 10, 12, 14}, 1, true},
        {"columns after the last field do not count", 1, {5, 9}, 1, false},
        {"one of A and B is enough", 1, {1}, 1, true},
        {"a last field past P is taken as P", 40, {0, 1, 2, 3, 4, 5, 6}, 1, false},
        {"a negative last field is taken as A", -3, {0}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new context for each row keeps columns marked by an earlier row from being counted
        // again. Fields that are not marked keep their default kind, which must not count as a
        // column; the first row, with no marks, relies on that.
        GuideContext context;
        context.lastFieldIndex = row.lastFieldIndex;
        for (int f : row.boundFields)
            context.columnKinds[static_cast<std::size_t>(f)] = row.kind;
        // Tests the rule by itself, and the next line tests it through the choice of page. If this
        // passes and the next fails, the fault lies in how id 0 uses the rule and not in the
        // counting.
        EXPECT_EQ(ShowsColumnActivation(context.columnKinds, row.lastFieldIndex), row.activation);
        // GuidePageKeyFor returns an optional, and an empty optional is unequal to any key, so a
        // missing page fails here as well without a separate check.
        EXPECT_EQ(GuidePageKeyFor(0, context), row.activation ? K::ColumnActivation : K::Introduction);
    }
}

// Ids 9 and 10 each choose between two pages by subMode, but they fall back differently. Id 9
// shows GeneralEquation for 1 and CompoundEquation for the other values tried, while id 10 shows
// Integration for 0 and Spectrum for the others.
TEST(GuidePages, PagesNineAndTenFollowSubMode)
{
    struct Row {
        int id;
        std::uint8_t subMode;
        GuidePageKey key;
    };
    // The values 2 and 7 are there to pin the fallback. With 0 and 1 alone, a test for 0 and a
    // test for 1 would give the same answers, and swapping them in the code would go unnoticed.
    const Row rows[] = {
        {9, 0, K::CompoundEquation}, {9, 1, K::GeneralEquation}, {9, 2, K::CompoundEquation},
        {10, 0, K::Integration},     {10, 1, K::Spectrum},       {10, 7, K::Spectrum},
    };
    for (const Row& row : rows) {
        // to_string promotes the 8-bit subMode to int, so the trace shows digits. Streamed
        // directly, a std::uint8_t would usually be printed as a character.
        SCOPED_TRACE(std::to_string(row.id) + "/" + std::to_string(row.subMode));
        GuideContext context;
        // The other members keep their defaults, since the choice for these two ids is expected to
        // rest on subMode.
        context.subMode = row.subMode;
        EXPECT_EQ(GuidePageKeyFor(row.id, context), row.key);
    }
}

// Divides the ids into those that have a page and those that have none. A new page under an unused
// id has to be moved from the second list to the first if it stands there, and added to the first
// otherwise.
TEST(GuidePages, EveryIdWithAPageShowsItsOwnAndTheOthersNone)
{
    // One default context serves all ids. Those with two possible pages still report the same id
    // whichever page is chosen, so the comparison does not depend on the choice.
    const GuideContext context;
    // These 22 ids agree with the 25 rows of the layout table, where 0, 9 and 10 appear twice: 25
    // - 3 = 22.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 20, 22, 23, 25, 26}) {
        SCOPED_TRACE(id);
        const std::optional<GuidePage> page = GuidePageFor(id, context);
        // An ASSERT, because the next line reads through the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->id, id);
    }
    // Covers the gaps between used ids (13, 14, 19, 21, 24), the neighbours just outside the range
    // (-1 and 27), and the extremes of int, where a lookup that did arithmetic on the id or used
    // it as an index would go wrong.
    for (int id : {-1, 13, 14, 19, 21, 24, 27, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        // Both entry points are asked, so that an id without a key cannot still produce a page, or
        // the other way round.
        EXPECT_FALSE(GuidePageKeyFor(id, context).has_value());
        EXPECT_FALSE(GuidePageFor(id, context).has_value());
    }
}
