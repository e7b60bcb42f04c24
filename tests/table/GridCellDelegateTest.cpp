/*
 * Tests the painting of table cells from its rules down to its pixels. The choice of a cell's look
 * and the last column that fits are tried as plain functions, without a view. A real view then
 * paints a small grid through the delegate, and the grabbed image and the geometry record show
 * what came of it. The last two tests deal with the text alone: what one cell keeps of a longer
 * text, and whether the delegate's own text drawing matches Qt's layout pixel for pixel.
 */
#include "table/GridCellDelegate.h"

#include "platform/Colors.h"
#include "sheets/SheetRecords.h"
#include "table/GridModel.h"
#include "table/GridTableModel.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

using namespace numexa;

TEST(GridCellDelegateTest, CellLooks)
{
    TCalcSheetHeaderRec header = TCalcSheetHeaderRec::Cleared();
    // Both arrays are indexed by column and hold a row: column 2 has row 5 marked in both, column
    // 3 has row 6 marked in red only.
    header.RedRows[2] = 5;
    header.GreenRows[2] = 5; // green wins over red
    header.RedRows[3] = 6;
    const GridDrawState mode0{0, 0, false};
    const GridDrawState bold{0, 0, true};
    const GridDrawState equations{9, 0, false};
    const GridDrawState application{8, 1, false};
    struct Case {
        const char* name;
        int col, row;
        const char* text;
        GridDrawState state;
        bool inside, multi;
        bool redraw, boldText, buttonFace;
        CellTextColour colour;
    };
    // A statistics word counts only with a blank after it: "Sum 12" turns red, "Sum12" is left
    // alone. Such a cell keeps its colour when it is the only one selected, but not inside a
    // selected block.
    const Case cases[] = {
        {"current heading", 1, 0, "B", mode0, false, false, true, true, true, CellTextColour::Red},
        {"other heading", 0, 0, "A", mode0, false, false, true, true, true, CellTextColour::Black},
        {"heading in equations", 1, 0, "B", equations, false, false, true, true, true, CellTextColour::Blue},
        {"notes row", 0, 1, "x", bold, false, false, true, true, true, CellTextColour::Black},
        {"selected notes row", 0, 1, "x", bold, true, false, false, false, false, CellTextColour::Default},
        {"greyed notes row", 3, 1, "x", application, false, false, true, false, true, CellTextColour::Grey},
        {"Sum row", 0, 9, "Sum 12", mode0, false, false, true, false, false, CellTextColour::Red},
        {"Mean row", 0, 9, "Mean 4", mode0, false, false, true, false, false, CellTextColour::Blue},
        {"Std row", 0, 9, "Std 2", mode0, false, false, true, false, false, CellTextColour::Green},
        {"Max row", 0, 9, "Max 6", mode0, false, false, true, false, false, CellTextColour::Black},
        {"word without blank", 0, 9, "Sum12", mode0, false, false, false, false, false, CellTextColour::Default},
        {"Sum row alone selected", 0, 9, "Sum 12", mode0, true, false, true, false, false, CellTextColour::Red},
        {"Sum row in a block", 0, 9, "Sum 12", mode0, true, true, false, false, false, CellTextColour::Default},
        {"green row", 2, 5, "1", mode0, false, false, true, false, false, CellTextColour::Green},
        {"red row", 3, 6, "1", mode0, false, false, true, false, false, CellTextColour::Red},
        {"stamp column", 16, 6, "2008/06/22-124506", bold, false, false, true, true, false, CellTextColour::Default},
        {"bold plain cell", 0, 7, "1", bold, false, false, true, true, false, CellTextColour::Default},
        {"application column", 6, 7, "1", application, false, false, true, false, false, CellTextColour::Grey},
        {"application other column", 7, 7, "Sum 1", application, false, false, false, false, false, CellTextColour::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument 1 makes column 1 the current one, so heading B comes out red and heading A
        // black.
        const CellLook look = DecideCellLook(c.col, c.row, c.text, c.state, &header, 1, c.inside, c.multi);
        EXPECT_EQ(look.redraw, c.redraw);
        // Without a redraw the rest of the look is not compared, so the other expected values of
        // such a case have no effect.
        if (!look.redraw)
            continue;
        EXPECT_EQ(look.bold, c.boldText);
        EXPECT_EQ(look.buttonFace, c.buttonFace);
        EXPECT_EQ(look.colour, c.colour);
    }
}

TEST(GridCellDelegateTest, LastFittingColumn)
{
    auto width40 = [](int) { return 40; };
    // s = 1 + 41 (i + 1): at i = 4, s = 206 and s + 2 reaches 208.
    EXPECT_EQ(LastFittingColumn(width40, 208), 4);
    // One pixel more lets column 5 in: at i = 4 the 208 no longer reaches 209, and at i = 5 s is
    // already 247.
    EXPECT_EQ(LastFittingColumn(width40, 209), 5);
    // The answer stops at the last column, 16, although s is only 698 there.
    EXPECT_EQ(LastFittingColumn(width40, 10000), 16);
}

TEST(GridCellDelegateTest, PaintsStatisticsRowsInTheirColours)
{
    GridModel grid(20);
    TCalcSheetHeaderRec header = TCalcSheetHeaderRec::Cleared();
    GridTableModel model(grid);
    QTableView view;
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setModel(&model);
    auto* delegate = new GridCellDelegate(&header, &view);
    TableGridGeometryRec geometry;
    delegate->setGeometry(&geometry);
    view.setItemDelegate(delegate);
    view.resize(400, 300);
    view.setColumnWidth(0, 120);
    grid.setCell(0, 2, "Sum 12345");
    grid.setCell(0, 3, "Mean 12345");
    grid.setCell(0, 4, "Sum12345");
    // Row 8, column 5 becomes the current cell, away from the cells checked below, because
    // selection can change how a statistics cell is painted.
    view.setCurrentIndex(model.index(8, 5));

    // Grabbing paints the viewport at once, without the view being shown. The geometry is read
    // only after this.
    const QImage image = view.viewport()->grab().toImage();
    // One pixel of exactly this colour is enough; blended pixels at the edges of the letters do
    // not count. The cell's viewport coordinates serve directly as image pixels, which needs a
    // device pixel ratio of 1.
    auto hasColour = [&](int row, const QColor& colour) {
        const QRect r = view.visualRect(model.index(row, 0));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(2, colors::Red));
    EXPECT_FALSE(hasColour(2, colors::Blue));
    EXPECT_TRUE(hasColour(3, colors::Blue));
    EXPECT_FALSE(hasColour(4, colors::Red));
    EXPECT_EQ(geometry.FirstVisibleColumn, 0);
    // The cell ends where the column's grid line begins.
    EXPECT_EQ(geometry.ColumnRightEdge[0], 119);
}

TEST(GridCellDelegateTest, OneCellTextKeepsTheFirstFieldAsTheCellStoresIt)
{
    struct Case {
        const char* name;
        // A QString, because the inputs include a NUL and characters that Latin-1 cannot hold.
        QString text;
        int caret;
        const char* kept; // Latin-1
        int caretAfter;
    };
    // The caret counts UTF-16 units and must follow the text as it shrinks. Past the cut it moves
    // to the end of what is kept: 9 in "11\n22\n33\n" becomes 2. Behind a dropped NUL it moves
    // back by one, and behind a pair of units turned into one "?" it goes from 4 to 3.
    const Case cases[] = {
        {"plain text", QStringLiteral("12.5"), 2, "12.5", 2},
        {"a tab ends it", QStringLiteral("1\t2"), 3, "1", 1},
        {"a line feed ends it", QStringLiteral("11\n22\n33\n"), 9, "11", 2},
        {"a carriage return ends it", QStringLiteral("a\r\nb"), 0, "a", 0},
        {"a leading line break leaves nothing", QStringLiteral("\n5"), 2, "", 0},
        {"a NUL is dropped, the caret stays behind the same letter", QString::fromLatin1("ab\0cd", 5), 4, "abcd", 3},
        {"outside Latin-1 becomes ?", QStringLiteral("\u20AC5"), 2, "?5", 2},
        {"two UTF-16 units are one ?", QString::fromUtf8("x\xF0\x9F\x98\x80y"), 4, "x?y", 3},
        {"Latin-1 stays", QStringLiteral("20\u00B0 \u00E9"), 1, "20\xB0 \xE9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int caret = c.caret;
        const QString kept = OneCellText(c.text, &caret);
        EXPECT_EQ(kept, QString::fromLatin1(c.kept));
        EXPECT_EQ(caret, c.caretAfter);
        // The caret is optional; leaving it out must not change the text kept.
        EXPECT_EQ(OneCellText(c.text), kept);
    }
}

TEST(GridCellDelegateTest, CellTextsTakeThePixelsOfTheirLaidOutLine)
{
    // Numbers, dates, statistics rows, punctuation, texts wider than the
    // cell, characters beyond ASCII and control characters, in the cell
    // font, bold, and the heading font.
    const char* const texts[] = {"12.25", "-3.1415926535", "1.5E+300", "2024/01/02-12:30:45", "Sum 123.456",
                                 "Mean 2.5 (100%)", "AVAWTo fi ffl", "a&b  ", "  x", "Last modification time",
                                 "", "90\xB0", "\xE9t\xE9", "x\ty", "a\rb", "x\ny", "soft\xADhy"};
    QTableView view;
    // Look 0 is the plain cell font, 1 the bold one, 2 bold at 18 points.
    for (int look = 0; look < 3; ++look) {
        QFont font = view.font();
        font.setBold(look > 0);
        if (look == 2)
            font.setPointSize(18);
        for (const char* t : texts)
            for (const int width : {20, 70, 240}) {
                SCOPED_TRACE(testing::Message() << "look " << look << " '" << t << "' width " << width);
                const QString text = QString::fromLatin1(t);
                // The corner lies off the origin, so a drawing that ignored the rectangle's
                // position would differ.
                const QRect rect(3, 4, width, look == 2 ? 30 : 17);
                QImage laidOut(260, 40, QImage::Format_ARGB32_Premultiplied);
                laidOut.fill(Qt::white);
                // The copy shares its pixels only until one image is painted on, so both start
                // white and stay separate.
                QImage drawn = laidOut;
                for (QImage* image : {&laidOut, &drawn}) {
                    QPainter p(image);
                    p.setClipRect(rect);
                    p.setFont(font);
                    p.setPen(Qt::black);
                    // Qt's text starts 2 pixels in from the left and top. DrawCellText gets the
                    // whole rectangle and has to make that inset itself.
                    if (image == &laidOut)
                        p.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
                    else
                        DrawCellText(p, rect, text);
                }
                EXPECT_TRUE(drawn == laidOut);
            }
    }
}
