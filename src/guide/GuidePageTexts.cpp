// The texts of the guide pages. Each page is written line by line; a run is
// plain unless it is made with one of the kind helpers below. Continuation
// lines mostly begin with spaces inside their first run, which indents them
// under the text of their step.

#include "guide/GuidePageTexts.h"

#include <utility>

namespace numexa {

namespace {

// Sets kind and text only. The other fields keep GuideRun's defaults until Rows, Lifted or Gapped
// changes them on the finished run.
GuideRun Run(RunKind kind, std::string text)
{
    GuideRun r;
    r.kind = kind;
    r.text = std::move(text);
    return r;
}

// Captions are joined without added space, since the layout starts a run where the one before
// ends. Blanks between words therefore belong inside the strings, as in P("Field ").
GuideRun P(std::string t) { return Run(RunKind::Plain, std::move(t)); }
GuideRun B(std::string t) { return Run(RunKind::Bold, std::move(t)); }
GuideRun Bl(std::string t) { return Run(RunKind::Blue, std::move(t)); }
GuideRun BB(std::string t) { return Run(RunKind::LargeBlue, std::move(t)); }
GuideRun G(std::string t) { return Run(RunKind::Green, std::move(t)); }
GuideRun R(std::string t) { return Run(RunKind::Red, std::move(t)); }
// A separate kind from Red. It occurs in Demonstration 4 alone, for Sum and for the heading of
// step (8).
GuideRun LR(std::string t) { return Run(RunKind::LightRed, std::move(t)); }
GuideRun M(std::string t) { return Run(RunKind::Maroon, std::move(t)); }
GuideRun T(std::string t) { return Run(RunKind::Teal, std::move(t)); }
// Demonstration 4 has two of these, in steps (3) and (6), equal in kind and text. Code that reacts
// to a click has to tell them apart by their position on the page.
GuideRun ClickRun() { return Run(RunKind::Click, "Click me"); }

// The blue row-count run: "1-8000" or "8000" with the usual table.
GuideRun Rows(RunText which)
{
    // The text stays empty, and dynamic tells which row text belongs here. MeasureRuns passes only
    // kind and text to the width function, so the caption has to be filled in before measuring if
    // its width is to count.
    GuideRun r = Run(RunKind::Blue, std::string());
    r.dynamic = which;
    return r;
}

// A run set off its line's top, or away from the run before it.
GuideRun Lifted(GuideRun r, int lift)
{
    // The layout adds the lift to the line's top, so positive values move the run down: lift 2 on
    // a line at y 40 gives 42. The lines below are not affected.
    r.lift = lift;
    return r;
}
// Calls can be nested, as in Gapped(2, Up(B(...))), because each helper changes one field of its
// copy and leaves the rest. The layout ignores the gap of a line's first run and counts a negative
// gap as 0.
GuideRun Gapped(int gap, GuideRun r)
{
    r.gap = gap;
    return r;
}
// Page 0's introduction sets most of its bold, green and maroon runs one pixel higher.
GuideRun Up(GuideRun r) { return Lifted(std::move(r), -1); }

// Each constant gives pitches, continuations and pixels. With a label height of 13 the pitch is 20
// and the continuation pitch 15, so kP moves 20 pixels, kC 15, kP3 23, kP4 24, kPC 35 and k3P 60.
// The step is added before its line is placed, so it is the distance from the line above.
constexpr GuideAdvance kNone{0, 0, 0};
constexpr GuideAdvance kP{1, 0, 0};
constexpr GuideAdvance kC{0, 1, 0};
constexpr GuideAdvance kP3{1, 0, 3};
constexpr GuideAdvance kP4{1, 0, 4};
constexpr GuideAdvance kPC{1, 1, 0};
constexpr GuideAdvance k3P{3, 0, 0};
// The pixel-only steps stand on first lines: 2 + 5 puts the first line of the FitC page at y 7,
// and kPx4 puts that of the introduction at 6.
constexpr GuideAdvance kPx5{0, 0, 5};
constexpr GuideAdvance kPx4{0, 0, 4};

// startAfterRun keeps its default here. A line that begins after a run of the line above gets it
// set on the returned object, as on the Fitting page.
GuideLine L(GuideAdvance advance, std::vector<GuideRun> runs)
{
    GuideLine line;
    line.advance = advance;
    line.runs = std::move(runs);
    return line;
}

// Filled by position in the page entries, e.g. {3, 4, 2, W::GrowCentred, 15}. The first three are
// plain ints side by side, so swapped values still compile.
struct PageNumbers {
    // Counted from 1 over the page's lines. Inserting or removing a line above it means changing
    // this number too.
    int widthLine;
    // Space to the right of the width line's last run. Other lines count with a margin of 2, so
    // with a pad of 6 another line widens the panel only if it ends more than 4 pixels further
    // right.
    int widthPad;
    int heightPad;
    WindowRule rule;
    // Read only by the rules that grow the window, and only when the container is shorter than the
    // panel. Pages with Final or None carry 0.
    int growth;
};

// The id does not tell pages apart: Introduction and ColumnActivation share 0, the two equation
// pages 9, Integration and Spectrum 10. A search for one page has to go by key. heightFromLastTop
// keeps its default unless the caller sets it afterwards.
GuidePage Page(GuidePageKey key, int id, PageNumbers n, std::vector<GuideLine> lines)
{
    GuidePage page;
    page.key = key;
    page.id = id;
    page.lines = std::move(lines);
    page.widthLine = n.widthLine;
    page.widthPad = n.widthPad;
    page.heightPad = n.heightPad;
    page.rule = n.rule;
    page.growth = n.growth;
    return page;
}

std::vector<GuideLine> ColumnActivationLines()
{
    // The degree byte \xB0 ends its literals here. A hex escape takes in all hex digits that
    // follow, so a digit or a letter from A to F right after it would become part of the number.
    return {
        L(kNone, {G(" Activate table column "), P(" (Run Demonstration 4 for more information)")}),
        L(kP, {B("When the current field, e.g. field A is empty, click this button to activate table column A where you")}),
        L(kC, {B("input some data. Calculating Field A becomes a control to column A data. Similarly, the other table")}),
        L(kC, {B("columns can be activated. They are "), M("Inputted data column"), B("(s)")}),
        L(kPC, {B("Examples (providing Column A and B are activated containing some inputted data):")}),
        L(kP, {Bl("Example 1"), B(" Input "), M("A+B"), B(" in field C where "), M("A"), B("("), M("B"),
               B(") represents value of every cell data in table column A(B).")}),
        L(kC, {B("The calculating is performed horizontally row by row. The calculations are placed ")}),
        L(kC, {B("in table column C which is automatically activated as a "), G("calculated data column"), B(".")}),
        L(kP4, {Bl("Example 2"), B(" Table single cell data calculation")}),
        L(kC, {B("Write expression "), M("bR11 = aR5 + log(aR12)"), B(" in field D. So column B/row 11 cell gets the")}),
        L(kC, {B("addition of column A/row 5 cell data plus logarithm of column A/row 12 cell data.")}),
        L(kC, {B("Field D itself stays a simple calculating field: its table column is not activated.")}),
        L(kP4, {Bl("Example 3"), B(" Export the calculation to a table cell")}),
        L(kC, {B("Write expression "), M("bR8 = sin30\xB0"), B(" in field E. So column B/row 8 cell gets the value of sin30\xB0")}),
    };
}

// Order matters inside a page: a line's top is the sum of the advances down to it, and a line that
// starts after a run refers to the line just before it. Moving a line can therefore mean changing
// advances and the width line as well.
std::vector<GuidePage> BuildPages()
{
    using K = GuidePageKey;
    using W = WindowRule;
    std::vector<GuidePage> pages;
    // One slot per key keeps finished pages from being moved as the list grows. No page exists
    // until it is pushed.
    pages.reserve(GuidePageKeyCount);

    pages.push_back(Page(K::Introduction, 0, {6, 5, 10, W::Final, 0}, {
        L(kPx4, {P("Please fill in the mathematical expression by means of above symbol-button panel and/or by the PC keyboard. The")}),
        L(kC, {P("calculation will be automatically processed.")}),
        L(kP4, {Bl("Move slowly the cursor to the centre of a button to show guide for the button.")}),
        L(kP4, {P("There are 16 consecutive calculating fields. One field calculates one mathematical expression labeled "),
                Gapped(2, Up(B("A, B, C...... O, P")))}),
        L(kC, {P("Field "), Gapped(1, Up(B("A"))), Gapped(1, P(" holds the calculation of expression ")),
               Gapped(1, Up(B("A"))), Gapped(1, P(", field ")), Gapped(1, Up(B("B"))),
               Gapped(1, P(" that of expression ")), Gapped(1, Up(B("B"))), Gapped(2, P(", and so on."))}),
        L(kP4, {P("A mathematical expression may include the calculation(s) of the prior expression(s). For example, expression"),
                B(" B")}),
        L(kC, {P("may include "), Up(B("A")), P(", and expression "), Up(B("C")), P(" may include "), Up(B("A")),
               P(" and/or "), Up(B("B")), P(".")}),
        L(kP4, {P("Click "), Up(G("Activate table column")), P(" button to process table data.")}),
        L(kP4, {P("In order to be qualified quickly with the program, please run "), Up(B("Demonstration ")), M("1"),
                P(" to "), Up(M("7")), P(".")}),
    }));

    // GrowThenFinal adds the growth of 10 and then takes it back. A panel of 264 in a container of
    // 240 raises a window of 520 to 554 first and leaves it at 544.
    pages.push_back(Page(K::ColumnActivation, 0, {6, 4, 6, W::GrowThenFinal, 10}, ColumnActivationLines()));

    pages.push_back(Page(K::Demonstration1, 1, {3, 4, 2, W::GrowCentred, 15}, {
        L(kNone, {Bl("Demonstration 1: +  -  *  /")}),
        L(kP, {P("(1) Input "), M("1.32+1.43+2.11"), P(" in field "), B("A"), P(" ( ="), M("4.86"), P(").")}),
        L(kP, {P("(2) Click "), Bl("Next "), P("button or type RETURN key of PC keyboard to enter field "), B("B"),
               P(", input "), M("4.3-6.5/4"), P(" ( ="), M("2.675"), P(").")}),
        L(kP, {P("(3) Go to field "), B("C"), P(" and input "), M("(4.3-6.5)/4"), P(" ( ="), M("-0.55"), P(").")}),
        L(kP, {P("(4) In field "), B("D"), P(" input "), M("(6.6/3)*1.1"), P(" ( ="), M("2.42"), P(").")}),
        L(kP, {P("(5) In field "), B("E"), P(" input "), M("6.6/3*1.1"), P(" ( ="), M("2"),
               P("). Note: multiplication is prior to division.")}),
        L(kP, {P("(6) In field "), B("F"), P(" input "), M("A+B+C+D+E"), P(" ( ="), M("11.405"),
               P("). Clicking the label of a calculating")}),
        L(kC, {P("     field to fill in character A (B, C, ...).")}),
        L(kP, {P("(7) Return to field "), B("A"), P(" by clicking "), M("Prior"), P(" button or the field, change "),
               M("1.32"), P(" to "), M("2.32"), P(",")}),
        L(kC, {P("     field "), B("A"), P(" becomes "), M("5.86"), P(" and field "), B("F"), P(" becomes "), M("12.405"),
               P(" at once.")}),
    }));

    pages.push_back(Page(K::Demonstration2, 2, {8, 4, 2, W::GrowCentred, 5}, {
        L(kNone, {Bl("Demonstration 2: Power, Root and Exponential")}),
        L(kP, {P("(1) Input "), M("1.2"), P(" in field "), B("A"), P(", click "), Bl("Power"),
               P(" button to get square of 1.2, click the button again to get cubic of 1.2, ")}),
        L(kC, {P("     and so on: every click raises the power by one.")}),
        L(kP, {P("(2) Input "), M("3.7<50>"), P(" in field "), B("B"), P(" to involve 3.7 to the 50th power.")}),
        L(kP, {P("(3) Fractional exponent: Input "), M("3.7"), P(" in field "), B("C"), P(", click "), Bl("Root"),
               P(" button to get the square root, click it again to get")}),
        L(kC, {P("     the cubic root, then the fourth root, and so on.")}),
        L(kP, {P("(4) Input "), M("3.7<1/50>"), P(" in field "), B("D"), P(" to get the 50th root of 3.7.")}),
        L(kP, {P("(5) Input "), M("2/3*10<24>"), P(" in field "), B("E"),
               P(" to get 6.6666...E-25, that is 2 divided by the product of 3 and 10 to the 24th power.")}),
        L(kP, {P("    Here the calculating order is: power->multiplication->division. If you write expression 2/( 3*(10<24>) ),")}),
        L(kP, {P("    the calculation is the same.")}),
        L(kP, {P("(6) Input "), M("1.4<1.1+3<2.1>>"), P(" in field "), B("F"),
               P(" (=42.52...) where exponent expression 1.1+3<2.1> itself")}),
        L(kC, {P("    includes an exponent 2.1.")}),
    }));

    pages.push_back(Page(K::Demonstration3, 3, {14, 4, 6, W::GrowCentred, 5}, {
        L(kNone, {B("Demonstration 3: How to finish a complicated calculation in very short time")}),
        L(kP, {Bl("Example 1: double roots of polynomial equation: Ax\xB2+Bx+C=0")}),
        L(kP, {P("(1) Input "), M("2.3"), P(", "), M("4.6"), P(" and "), M("1.2"), P(" in field "), B("A, B, C"),
               P(" respectively.")}),
        L(kP, {P("(2) Input "), B("(-B+(B<2>-4AC)<1/2>)/2A"), P(" in field "), B("D"), P(" (= "), M("-0.3084..."),
               P(").")}),
        L(kC, {P("     The simple way to write "), B("A,B,C"),
               P("...in an expression is clicking the Labels of the calculating fields.")}),
        L(kC, {P("     For example, clicking the label of field "), B("A"), P(" writes the letter A into the expression.")}),
        L(kP, {P("(3) Input "), B("(-B-(B<2>-4AC)<1/2>)/2A"), P(" in field "), B("E"), P(" (= "), M("-1.69156..."),
               P(").")}),
        L(kP, {P("(4) The roots are complexes if replacing "), M("4.6"), P(" with "), M("2"), P(" in field "), B("B. D"),
               P(" and "), B("E"), P(" have no calculations.")}),
        L(kP, {P("(5) To repeat the calculation later, run "), B("Demonstration 3"),
               P(", open the old sheet and change the")}),
        L(kC, {P("     "), B("A, B, C"), P(" values. How time saving!")}),
        L(kPC, {Bl("Example 2: Calculating length of the third side of a triangle")}),
        L(kP, {P("(1) Input "), M("2.3"), P(" and "), M("4.7"), P(" in field "), B("A"), P(" and "), B("B"),
               P(" as two sides of the triangle.")}),
        L(kP, {P("(2) Input "), M("124.5\xB0"), P(" in field "), B("C"),
               P(" as the angle between the two sides. (= 2.1729...radian)")}),
        L(kP, {P("(3) Input "), B("( A<2>+B<2>-2ABcosC )<1/2>"), P(" in field "), B("D"),
               P(", the length of the third side of the triangle is calculated (= "), M("6.2948..."), P(").")}),
        L(kP, {P("(4) To repeat the calculation with other sides or another angle, open the old sheet and")}),
        L(kC, {P("     change the values of field "), B("A, B"), P(" and "), B("C"), P("; field "), B("D"),
               P(" is calculated again at once.")}),
        L(kPC, {Bl("Hint"), P(": constants of science, such as the velocity of light, the charge and the mass of an electron")}),
        L(kC, {P("or the dielectric constant in vacuum, can be typed into the first fields, and the expressions that use")}),
        L(kC, {P("them into the following fields. All of them are saved in the sheet, so a similar calculation later")}),
        L(kC, {P("only needs the old sheet.")}),
    }));

    pages.push_back(Page(K::Demonstration4, 4, {2, 4, 2, W::GrowCentred, 5}, {
        L(kNone, {Bl("Demonstration 4: table data processing and chart")}),
        L(kP, {P("(1) Click "), G("Activate table column"), P(" button to activate column "), B("A"), P(". Click "),
               Bl("Series"), P(" button to load "), Rows(RunText::RowRange), P(" integer series as row")}),
        L(kC, {P("     number of the table.")}),
        L(kP3, {P("(2) Activate column "), B("B"), P(" in field B, click "), Bl("Series"),
                P(" and fill in Increment "), M("1"), P(", First item "), M("1"), P(", End item "), M("12"), P(",")}),
        L(kC, {P("     prefix "), M("2016/"), P("; click "), G("OK"), P(". Write 'Year/month' as a mark in the first row.")}),
        L(kP3, {P("(3) Activate column "), B("C"),
                P(" and fill in the monthly sales of a product. You can "), ClickRun(), P(" to load the data for")}),
        L(kC, {P("     demonstration. Write 'monthly sale (unit)' in the first row.")}),
        L(kP3, {P("(4) Input the price per unit "), M("8.52"), P(" (dollar) in the calculating field "), B("D"), P(".")}),
        L(kP3, {P("(5) Input the expression "), M("CD"), P(" in field "), B("E"),
                P(": column E becomes a calculated data column. Write")}),
        L(kC, {P("     'monthly sale (dollar)' in the first row.")}),
        L(kP3, {P("(6) Activate column "), B("F"), P(" for the monthly charge. You can "), ClickRun(),
                P(" to load the data for demonstration.")}),
        L(kC, {P("     Write 'monthly charge (dollar)' in the first row.")}),
        L(kP3, {P("(7) Input the expression "), M("E-F"), P(" in field "), B("G"),
                P(": column G is activated automatically and gets the monthly result.")}),
        L(kC, {P("     Check "), LR("Sum"), P(" box to save the annual interests.")}),
        L(kP3, {P("(8) "), LR("Automatic checking and correcting"), P(": Try to replace the price (D) "), M("8.52"),
                P(" with "), M("8.53"), P(". All relevant calculations in the table")}),
        L(kC, {P("will be automatically corrected, as well as the last modification time in column "), B("Q.")}),
        L(kP3, {P("(9) Return to field "), B("B"), P(", Click "), G("Chart"), P(" button to draw Pie or Bar chart.")}),
    }));

    pages.push_back(Page(K::Demonstration5, 5, {12, 4, 2, W::GrowCentred, 5}, {
        L(kNone, {Bl("Demonstration 5: mathematical functions")}),
        L(kP, {P("(1) Input "), M("sin15.6\xB0"), P(" in field "), B("A"), P(" (=0.2689...).")}),
        L(kP4, {P("(2) Input "), M("tan(pi/4)"), P(" in field "), B("B"), P(" (=1).")}),
        L(kP4, {P("(3) Input "), M("0.5log7.4 - log(12.3/1.2)"), P(" in field "), B("C"), P(" (= -0.5761...).")}),
        L(kP4, {P("(4) Input "), M("e<-(1-sin5\xB0)<2>>"), P(" in field "), B("D"),
                P(" including double exponential  (= 0.434619...). ")}),
        L(kP4, {P("(5) Go to field "), B("E"), P(", click "), G("Activate table column E"), P(", click "), Bl("Series"),
                P(", set "), B("Increment"), R("0.001"), B(", First item"), R(" 0"), P(",")}),
        L(kC, {B("    End item"), R(" 2"), B(", End string"), R(" pi"), P(", then click "), G("OK"), P(".")}),
        L(kP4, {P("(6) Input "), M("tanE"), P(" in field "), B("F"), P(": table column F obtains the calculations.")}),
        L(kP4, {P("(7) Input "), M("sin(lnE)-0.4E"), P(" in field "), B("G"), P(": table column G obtains the calculations.")}),
        L(kP4, {P("(8) Return to field "), B("E"), P(", click "), G("Chart"), P(" to draw 2 curves "), B("F(E), G(E)"),
                P(" and show one or both of them")}),
        L(kC, {P("     with the check boxes below the chart.")}),
        L(kP4, {P("(9) Similarly, you can easily draw coordinate chart of any mathematical functions consisting of +, -, *, /, power, root,")}),
        L(kC, {P("exponential, logarithm, sine, cosine, tangent, arc sine/cosine/ tangent, and hyperbolic sine/ cosine/ tangent,")}),
        L(kC, {P("at any range of the variable.")}),
    }));

    pages.push_back(Page(K::Demonstration6, 6, {12, 4, 2, W::GrowCentred, 5}, {
        L(kNone, {Bl("Demonstration 6: Date and time, calculation relevant to time")}),
        L(kP, {P("(1) While field "), B("A"), P(" is focused, click the "), B("Time"), P(" button and set the date-time "),
               B("2016/05/20 12:20:00."), P(" in the pop-up window.")}),
        L(kC, {P("     After "), G("OK"),
               P(" the time is shown in field A; its calculation is the number of days (with the fraction of the day)")}),
        L(kC, {P("     passed from the date origin 1899/12/30 00:00:00 to 2016/05/20 12:20:00, that is 42510.51388... days.")}),
        L(kP, {P("(2) The same way, input "), B("2016/05/22 12:20:00"), P(" into field "), B("B"), P(".")}),
        L(kP, {P("(3) Input "), B("B-A"), P(" into field "), B("C"), P(" to obtain the difference of time (2 days).")}),
        L(kP, {P("(4) For an exponentially decaying intensity, input "), B("120.0"), P(" into field "), B("D"),
               P(", i.e. the intensity at time "), B("A.")}),
        L(kP, {P("(5) Input into field "), B("E"), P(" the half-decay time "), B("2.0.")}),
        L(kP, {P("(6) Input the decay expression "), B("De<-ln2(C/E)>"), P(" into field "), B("F"),
               P(" to get the intensity at time B (= 60.0).")}),
        L(kC, {P("     Changing time "), B("B"), P(" adapts intensity "), B("F"),
               P(" automatically: try another date-time in field B,")}),
        L(kC, {P("     and field F follows at once.")}),
        L(kP, {P("(7) It is possible to input Date-Time in the table grid. Go to field "), B("G"), P(": Click "),
               G("Activate table column G"), P(" button. Click ")}),
        L(kC, {B("   Time"), P(" button to fill a date-time into each row of column G. Then the expression "), B("G-A"),
               P(" in field "), B("H")}),
        L(kC, {P("     gives the time differences in column H.")}),
    }));

    pages.push_back(Page(K::Demonstration7, 7, {7, 4, 2, W::GrowCentred, 5}, {
        L(kNone, {Bl("Demonstration 7: Chart analysis for experimental data")}),
        L(kP, {P("(1) Activate table column "), B("A"), P(" and "), B("B"), P(" by mean of "), G("Activate table column"),
               P(" button (see demonstration 4).")}),
        L(kP4, {P("(2) Input X-Y data in column A and B respectively. "), ClickRun(), P(" to load the data for demonstration.")}),
        L(kP4, {P("(3) Return to "), B("A"), P(". Click "), G("chart"), P(" button to draw spectrum Y(X).")}),
        L(kP4, {P("(4) Set "), B("ROI"), P(" (Region Of Interesting) by displacing its 2 boundary lines (mouse drag drop)..")}),
        L(kP4, {P("(5) Select "), Bl("Homogeneity"), P(" to display minimum, maximum and mean of "), B("ROI"), P(" data")}),
        L(kP4, {P("(6) Select "), Bl("Area and peak"), P(" to calculate area of "), B("ROI"),
                P(", and position, height, width, area of the highest peak in "), B("ROI.")}),
        L(kP4, {P("(7) Select "), Bl("Polynomial fitting"), P(" to process curve fitting in "), B("ROI"),
                P(". You can select the polynomial order (1-5) to get the ")}),
        L(kC, {P("maximum F-ratio and/or the minimum Residue.")}),
    }));

    {
        GuideLine indented = L(kC, {P("  Here is calculating Y from X with the current fitting curve Y(X)")});
        // Run 0 of the line above is the green Application, so this line begins where that word
        // ends. It has to stay directly below the Application line, or it would start after the
        // first run of some other line.
        indented.startAfterRun = 0;
        // The last line, 12, sets the width. The braces copy the indented line into the page, so
        // its startAfterRun has to be set before this call; a later change would not reach the
        // page. k3P sets the Application part off by three pitches, and its steps are numbered
        // from (1) again.
        pages.push_back(Page(K::Fitting, 8, {12, 4, 10, W::None, 0}, {
            L(kP, {M("Fitting"), P(": polynomial fitting with the reference data to create a calibration curve")}),
            L(kP, {P("(1) Type "), B("X"), P("i and "), B("Y"), P("i into table columns "), B("B, C"), P(" row by row,")}),
            L(kC, {P("     or paste them from another program (ctrl-c, ctrl-v).")}),
            L(kP, {P("(2) Click "), M("Fitting"),
                   P(". Shown in a table are F-ratios calculated with different fitting modes and polynomial order 1 to 5. The")}),
            L(kC, {P("fitting with maximum F-ratio is focused. The corresponding polynomial coefficients and (RMS)residue are issued.")}),
            L(kP, {P("(3) You can select different fitting mode and/or polynomial order by clicking the F-ratio value in the table.")}),
            L(k3P, {G("Application"), P(": For the advanced application, please use "), B("fitC"), P(" button in "),
                    G("Zorvo calculator")}),
            indented,
            L(kP, {P("(1) Be sure the data of a fitting curve exists on the sheet. Input known data X in a cell of table column "),
                   B("K.")}),
            L(kC, {P("calculation Y is shown in column "), B("L"), P(" providing X is in the range of the calibration curve.")}),
            L(kP, {P("(2) Data is automatically saved. In order to read old Application data, a calibration curve should be at first loaded when")}),
            L(kC, {P("program is in status of "), M("Fitting"), P(". Then go to "), G("Application"),
                   P(" to read the application data of the current calibration curve.")}),
        }));
    }

    pages.push_back(Page(K::GeneralEquation, 9, {4, 4, 2, W::None, 0}, {
        L(kP, {P("Arithmetical solution of a general algebraic equation "), M("F(x)=0")}),
        L(kP, {P("(1) Input the function "), M("F(x)"), P(" by the PC keyboard or by the symbol-button panel.")}),
        L(kC, {P("     A long expression may take 2 rows.")}),
        L(kP, {P("(2) If the expression is a legal mathematic expression, red "), R("S"), P(" button becomes green "), G("S"),
               P(" button. For example")}),
        L(kC, {P("     input "), M("x+cosx-2"), P(", click "), G("S"), P(" button, and the system solves "), M("x+cosx-2=0"),
               P(" and shows its")}),
        L(kC, {P("     arithmetical solution(s). Maximum 8 solutions are displayed when more than 8 exist.")}),
        L(kP, {P("(3) "), M("F(x)"), P(" is drawn on the chart. The blue lines show the solutions. There are 8 black triangle")}),
        L(kC, {P("buttons around the chart to adjust ranges of X and Y axis.")}),
    }));

    pages.push_back(Page(K::CompoundEquation, 9, {8, 4, 6, W::None, 0}, {
        L(kC, {B("Arithmetical solution of compound polynomial algebraic equation "), M("F(U(x))=0")}),
        L(kP, {P("(1) Input polynomial coefficients C0 to C8 (maximum order 8) to define polynomial "), M("F(U)"),
               P(". For order less than 8")}),
        L(kC, {P("the rest coefficients should be 0 (or empty).")}),
        L(kP, {P("(2) The intermediate  function "), M("U(x)"), P(" can be selected by the selecting box in field F(U).")}),
        L(kP, {P("(3) As soon as the coefficients are filled in, the "), M("U"), P(" solutions of "), M("F(U)=0"),
               P(" appear in table column "), B("A"), P(" and the")}),
        L(kC, {P("     matching "), M("x"), P(" solutions in column "), B("B.")}),
        L(kP, {P("(4) The number of "), M("U"),
               P(" arithmetical solutions may be equal to or less than the polynomial order, or no solution.")}),
        L(kP, {P("(5) The number of "), M("x"), P(" solution corresponding to a "), M("U"),
               Gapped(-2, P(" solution may be 0, or 1, or more than 1 depending on function ")), M("U(x)"), P(".")}),
        L(kP, {P("(6) Drawn on the chart are "), M("F(U)"), P(" (red line) and "), M("U"),
               Gapped(-2, P(" solution(s) (blue line). There are 8 black triangle buttons"))}),
        L(kC, {P("to adjust ranges of X and Y axis.")}),
    }));

    pages.push_back(Page(K::Integration, 10, {7, 4, 6, W::None, 0}, {
        L(kC, {B("Arithmetical integration of mathematical function "), M("F(x)")}),
        L(kP, {P("(1) Input the function "), M("F(x)"), P(" by the PC keyboard or by the symbol-button panel.")}),
        L(kC, {P("     A long expression may take 2 rows.")}),
        L(kP, {P("(2) Input region of integration "), M("xo, x1"), P(".")}),
        L(kP, {P("(3) If expression "), M("F(x)"), P(" is a legal mathematic expression and "), M("xo, x1"),
               P(" in range "), Bl("-10000"), P(" to "), Bl("10000"), P(", red "), R("S"), P(" button")}),
        L(kC, {P("becomes green "), G("S"), P(" button. Click the button to obtain the integration shown beside the button.")}),
        L(kP, {P("(4) "), M("F(x)"),
               P(" is drawn on the chart. The blue lines show the region of integration. There are 8 black triangle buttons")}),
        L(kC, {P("to adjust ranges of X and Y axis.")}),
    }));

    pages.push_back(Page(K::Spectrum, 10, {2, 40, 6, W::None, 0}, {
        L(kC, {B("Analysis of experimental spectrum")}),
        L(kP, {P("(1) Input spectrum ("), M("Xi"), P(", "), M("Yi"), P(") in column  "), B("B"), P(" and "), B("C"),
               P(", respectively, by the PC keyboard, or copied from another")}),
        L(kC, {P("     program. The Xi data may be an arithmetical series: click the right mouse button on the table.")}),
        L(kC, {P("     In the popup menu, select 'Arithmetical series' to load a series you defined into column "), B("B"),
               P(".")}),
        L(kC, {P("     You can also "), ClickRun(), P(" to load a spectrum for demonstration.")}),
        L(kP, {P("(2) Click "), G("Analysis"),
               P(" button. The background (blue curve in the chart) is issued and subtracted from the")}),
        L(kC, {P("     original spectrum. The net spectrum is analysed: the position, height, area and half (height)")}),
        L(kC, {P("     width of every peak are written into the table. Click the "), B("Net spectrum"),
               P(" button to show")}),
        L(kC, {P("     the chart of the analysis.")}),
        L(kP, {P("(3) The total area of original spectrum, background and net spectrum are shown in column "), B("K"),
               P(" below peak")}),
        L(kC, {P("area data.")}),
        L(kP, {P("(4) The background curve can be edited with the mouse. Click the blue point "), Bl("X0"),
               P(" and then the blue point "), Bl("X1")}),
        L(kC, {P("     on the background curve with the "), M("left"),
               P(" mouse button: the region between them, taken so far as pure")}),
        L(kC, {P("     background, becomes a region where peaks may appear, and the analysis is done again.")}),
        L(kC, {P("     Doing the same with the "), M("right"), P(" mouse button turns a region with peaks into a pure")}),
        L(kC, {P("     background region, and the peaks found in it are cancelled.")}),
        L(kC, {P("     In this way the background is fitted to the spectrum step by step, and the peak data in the")}),
        L(kC, {P("     table always belong to the background shown in the chart.")}),
    }));

    pages.push_back(Page(K::BankLoan, 11, {4, 7, 6, W::Grow, 10}, {
        L(kNone, {B("Bank loan simulation")}),
        L(kP, {P("(1) Input the amount of the loan in field "), B("A"), P(", e.g. "), M("28000"), P(".")}),
        L(kP, {P("(2) Input the term in months in field "), B("B"), P(", e.g. "), M("120"), P(".")}),
        L(kP, {P("(3) Input the annual interest rate in field "), B("C"), P(", e.g. "), M("5.36%"),
               P(" for nominal rate, or "), M("(5.494%)"), P(" for effective rate. Note: the effective")}),
        L(kC, {P("     rate must be put in parenthesis.")}),
        L(kP, {P("(4) Click "), G("Next"), P(" button to show the calculations: constant monthly debit ("), M("301.93"),
               P(", net debit without adding the insurance")}),
        L(kC, {P("     premium) in field "), B("D"), P(", the gross interests ("), M("8232.18"), P(") in field "), B("E"),
               P(", and the list of the amortization in the table.")}),
        L(kP, {P("(5) So far the simulation of single term amortization is finished. Click "), Bl("Read"),
               P(" button to save and read out the data sheet.")}),
        L(kP, {P("(6) Click the "), T("Two partial terms amortization"), P(" button to")}),
        L(kC, {P("continue the simulation. The whole term in field B is divided into two partial terms. Usually the monthly debit in the first")}),
        L(kC, {P("partial term is less than that in the second partial term.")}),
        L(kP, {P("(7) The interest of the first month ("), M("125.07"), P("), instead of the gross interests, is shown in field "),
               B("E"), P(".")}),
        L(kP, {P("(8) Input in field "), B("F"), P(" the monthly debit wanted in the first partial term, e.g. "), M("200"),
               P(", which should be less than value "), B("D"), P(", and")}),
        L(kC, {P("more than value "), B("E.")}),
        L(kP, {P("(9) Input in field "), B("G"), P(" the first partial term in months, e.g. "), M("60"), P(" (at most "),
               B("B-2"), P(").")}),
        L(kP, {P("(10) Click "), G("Next"), P(": the monthly debit of the second partial term ("), M("435.12"),
               P(") is shown in field "), B("H"), P(", the gross interests")}),
        L(kC, {P("     ("), M("10107.18"), P(") in field "), B("I"),
               P(", and the list of the two partial terms' amortization in the table.")}),
    }));

    pages.push_back(Page(K::Read, 12, {3, 4, 6, W::Grow, 10}, {
        L(kNone, {Bl("Read"), P(" Access Data Base")}),
        L(kP, {P(" Sheets are saved automatically into the data base. The ID of a sheet is made from the date and")}),
        L(kC, {P("the time while saving the sheet. A filter of "), Bl("Period"), P(", "), Bl("Entry"), P(", and "),
               Bl("User name"), P(" is available to facilitate searching")}),
        L(kPC, {P(" Calculated data in"), B(" Normal operation"), P(" and in "), Bl("Demonstration 1"), P(" to "), Bl("7"),
                P(" are saved in 8 different folders.")}),
        L(kC, {P("The data of a demonstration are reached by running that demonstration first. A demonstration")}),
        L(kC, {P("need not be followed step by step: its folder can serve as a category of your own calculations,")}),
        L(kC, {P("e.g. the sheets of one task in the folder of demonstration 1 and those of another task in the")}),
        L(kC, {P("folder of demonstration 2.")}),
        L(kPC, {P(" Click "), Bl("Read"),
                P(" button, a list of sheet IDs appears. You can select and display a sheet. Specifying the")}),
        L(kC, {P("filter can facilitate searching data.")}),
        L(kPC, {P(" You can click "), R("Delete current sheet"), P(" button to delete the selected sheet")}),
    }));

    pages.push_back(Page(K::Brackets, 15, {6, 6, 6, W::Grow, 10}, {
        L(kC, {P(" Parentheses "), R("( )"), P(" and "), R("[ ]"),
               P(" are used to arrange the priority of mathematic operations. The mathematic expression")}),
        L(kC, {P(" in round parentheses is calculated first, then the expression in square parentheses, so the")}),
        L(kC, {P(" order of the calculation is always clear.")}),
        L(kP, {P(" For example to calculate "), B("2.3+[3.4*(1.4+2.5)]"), P(", at first "), B("1.4+2.5 = 3.9"),
               P(",  then "), B("3.4*3.9 = 13.26"), P(", and finally")}),
        L(kC, {B(" 2.3+13.26 = 15.56"), P(".")}),
        L(kP, {P(" Square parenthesis may be replaced by round parenthesis e.g. "),
               B("2.3 + [ 3*(1.4+2.5) ] = 2.3 + ( 3*(1.4+2.5) )")}),
        L(kP, {P(" Multiplication is prior to division except parentheses are added e.g. "), B("6/2*3 = 1"), P(" and "),
               B("(6/2)*3 = 9")}),
    }));

    // The title line itself sets the width. With a label height of 13 the lines lie at 2, 37, 72
    // and 107, and the panel is 126 high. The 3 in the title has to match the number of choices
    // below it.
    pages.push_back(Page(K::Format, 16, {1, 4, 6, W::None, 0}, {
        L(kNone, {R("Format"), B(" Changing format for displaying decimal data. There are 3 formats available:")}),
        L(kPC, {B(" (1) Program default format: maximum 12 decimal places")}),
        L(kPC, {B(" (2) To fixed places of effective digits")}),
        L(kPC, {B(" (3) To fixed places of decimals")}),
    }));

    pages.push_back(Page(K::Series, 17, {3, 6, 6, W::None, 0}, {
        L(kNone, {Bl("Series"), B(" Loading an arithmetical series in the current column of the table")}),
        L(kPC, {B("       Example 1:  Loading "), Bl("1"), B("->"), Rows(RunText::RowCount),
                B(" integer series in table column "), B("A"), B(" as row number of the table.")}),
        L(kPC, {B("       Example 2:  An arithmetical series can be "), M("X"),
                B(" coordinate of a chart of any mathematical function in any range")}),
        L(kC, {B("                        (see the guide of the "), G("Chart"), B(" button).")}),
    }));

    // Plain Grow keeps the extra 10 pixels: a panel of 264 in a container of 240 takes a window of
    // 520 to 554, where the ColumnActivation page ends at 544.
    pages.push_back(Page(K::ActivateColumn, 18, {6, 4, 6, W::Grow, 10}, ColumnActivationLines()));

    pages.push_back(Page(K::Matrix, 20, {4, 6, 6, W::Grow, 10}, {
        L(kC, {R(" Matrix"), B("  Calculating mathematic square matrix. Click the button. In the popup window select the")}),
        L(kC, {B("dimension (2 to 12) and input data of all elements. Click "), G("OK"), B(" to perform the calculation.")}),
        L(kPC, {B("Example: Division of 2 matrixes")}),
        L(kP, {B("Go to field A and click the button. Select 4 dimension and input some data for the 16 elements.")}),
        L(kC, {B("Click "), G("OK"), B(".")}),
        L(kP, {B("Go to field B to finish the calculation of another 4 dimension matrix.")}),
        L(kP, {B("Go to field C. Input expression B/A.")}),
    }));

    {
        GuidePage time = Page(K::Time, 22, {4, 4, 70, W::Grow, 10}, {
            L(kNone, {BB("time"), Lifted(B(" button"), 2)}),
            L(kP, {B("The value of time includes two parts: Date/Time and the number of days that have passed")}),
            L(kP, {B("since 12/30/1899. You specify the "), M("Year/Month/Date Hour:Minute:Second"), B(", then the")}),
            L(kP, {B("program puts it in the current calculation field, determines the passed days as the calculated")}),
            L(kP, {B("result of this field.")}),
            L(kPC, {B("This value is used to do the calculations relevant to time difference (Demonstration 6).")}),
        });
        // The label height now drops out of the panel's height, so the pad of 70 has to cover the
        // last line as well: with that line at y 117 the panel is 187 high, not 200.
        time.heightFromLastTop = true;
        pages.push_back(std::move(time));
    }

    pages.push_back(Page(K::Chart, 23, {5, 6, 6, W::None, 0}, {
        L(kNone, {G("Chart")}),
        L(kP, {B(" Taking the current column data as "), M("X"), B(" coordinate to draw chart."), M("Y"),
               B(" coordinate can be any available")}),
        L(kC, {B("column data in the table selected by the user.")}),
        L(kPC, {B(" Example: Activate column B and load the series from "), Bl("0"), B(" to "), Bl("10"),
                B(" with increment "), Bl("0.01"), B(".")}),
        L(kP, {B(" In field C input the expression "), M("B+ logB"),
               B(", B being the variable. Back in field B, click the "), G("Chart"), B(" button")}),
        // 0 to 10 in steps of 0.01 is 1001 points, the rows the Series button loads.
        L(kC, {B(" to draw the curve "), M("C=B+logB"), B(" from 0 to 10 with 1001 data points.")}),
    }));

    pages.push_back(Page(K::DemonstrationList, 25, {8, 6, 6, W::None, 0}, {
        L(kNone, {R("Demonstration")}),
        L(kC, {B(" 1 "), P("Addition, subtraction, multiplication and division")}),
        L(kC, {B(" 2 "), P("Power, Root and Exponential")}),
        L(kC, {B(" 3 "), P("How to finish a complicated calculation in very short time")}),
        L(kC, {B(" 4 "), P("Table data management and coordinate chart")}),
        L(kC, {B(" 5 "), P("Mathematical functions")}),
        L(kC, {B(" 6 "), P("Date/time, calculations relevant to time")}),
        L(kC, {B(" 7 "),
               P("Chart analysis for experimental data: Region of interesting, data homogeneity, spectrum peak analysis, polynomial fitting")}),
        L(kPC, {B(" Normal"), P(" and "), B("Demonstration"),
                P(" (1-7) data sheets are automatically saved into 8 folders of the Data Base. For example,")}),
        L(kC, {P("the data of demonstration 1 are reached by running demonstration 1 and reading its sheets. A")}),
        L(kC, {P("demonstration need not be followed: its folder can hold any sheets of your own, so the data")}),
        L(kC, {P("base can be arranged as you want.")}),
    }));

    // The first line sets the width. The example's letters hang together: E is the current field
    // and D the one before it, which supplies X, so they can only be changed as a pair. With a
    // label height of 13 the last line lies at 7 + 40 + 75 = 122, and the panel is 141 high.
    pages.push_back(Page(K::FitC, 26, {1, 6, 6, W::None, 0}, {
        L(kPx5, {P("A mathematic expression may be a calibration curve created by "), G("Special calculus"), B("->"),
                 G("Advanced polynomial fitting")}),
        L(kC, {P("routine. At first open this routine to fit some standard (reference) data. The created polynomial fitting (calibration) curve")}),
        L(kC, {P("is saved in the data base.")}),
        L(kP, {P("For example, providing current field is E, click "), B("fitC"),
               P(" button to load a calibration curve into E. X data for the calculating")}),
        L(kC, {P("is always taken from the prior field (it is D in the example). If D is activated as table column D, X data is taken from this")}),
        L(kC, {P("column.")}),
        L(kP, {P("Field E gets the calculation (Y of the polynomial fitting curve). If X data is come from table column D, table column E is")}),
        L(kC, {P("automatically activated to receive the calculation (Y).")}),
    }));

    return pages;
}

} // namespace

// The list lives until the program ends, so references into it stay valid. It is const, while
// JoinContinuations changes the page it is given, so a caller that joins lines needs its own copy
// of the page.
const std::vector<GuidePage>& GuidePageTexts()
{
    // Built on the first call, and only once even if several threads make that call together. If
    // BuildPages throws, the next call tries again.
    static const std::vector<GuidePage> pages = BuildPages();
    return pages;
}

} // namespace numexa
