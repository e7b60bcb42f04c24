// The result chart on the real main window: the emptying of the module
// results, and the held axis controls with their release.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/MainForm.h"
#include "modules/ResultChart.h"
#include "platform/Chart.h"
#include "platform/HoldArrows.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace numexa {
namespace {

// Drives the main form with mouse events and checks the chart, the table and the controls
// afterwards. A test picks a module through CalcMode and SubMode and seeds series, cells or roots.
// It then either calls ClearModuleResults or holds a control, mostly through HoldFor, and reads
// the axes, the series and HoldFlags once the hold is over. Tests that hold an axis control call
// ShowChart first, because the press points are worked out from the size of the controls.
class ResultChartWindowTest : public test::MainWindowTest {
protected:
    // Gives the panel a fixed size and shows the chart with both arrow panels before realigning,
    // so that the controls have a real extent for FirstHalf and SecondHalf to measure.
    void ShowChart()
    {
        form->FitCurvePanel->resize(600, 400);
        form->FitCurvePanel->show();
        form->XYChart->show();
        form->GraphXUpDownPanel->show();
        form->GraphYUpDownPanel->show();
        RealignChildren(form->FitCurvePanel);
    }
    // Presses a control at a point, releasing it (at the same point) after a while.
    void HoldFor(QWidget* control, QPoint at, int ms, Qt::KeyboardModifiers mods = {},
                 const std::function<void()>& whileHeld = {})
    {
        // The release has to be scheduled before the press: a press that starts a hold returns
        // only when the hold ends, so code after it could not let go of the button. whileHeld runs
        // just before the release, the last moment to see the state of a running hold.
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [&] {
            if (whileHeld) whileHeld();
            QTest::mouseRelease(control, Qt::LeftButton, mods, at);
        });
        release.start(ms);
        QTest::mousePress(control, Qt::LeftButton, mods, at);
        // A press that started no loop returns at once; its release still comes.
        while (release.isActive())
            QTest::qWait(5);
    }
    // The point lies 3 pixels inside the edge and centred across it. For a vertical control the
    // first half is the top, for a horizontal one the left; the half pressed decides which way the
    // limit moves.
    static QPoint FirstHalf(QWidget* c, bool vertical) { return vertical ? QPoint(c->width() / 2, 3) : QPoint(3, c->height() / 2); }
    static QPoint SecondHalf(QWidget* c, bool vertical)
    {
        return vertical ? QPoint(c->width() / 2, c->height() - 3) : QPoint(c->width() - 3, c->height() / 2);
    }
    void FillAllSeries()
    {
        for (int i = 0; i < form->XYChart->seriesCount(); ++i)
            form->XYChart->series(i)->add(i, i);
    }
};

// The order matters because series are addressed by index: the root mark test reads 2 to 9 as
// marks and 10 as the function curve.
TEST_F(ResultChartWindowTest, TheChartHasItsThirteenSeriesAndTheControlsTheirTexts)
{
    Chart* c = form->XYChart;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->seriesCount(), 13);
    EXPECT_EQ(c->parentWidget(), form->FitCurvePanel);
    const char* titles[13] = {"Input data", "Fit curve", "back_ground", "min_dose", "ucty_max", "ucty_min", "Start x",
                              "Ropt x", "Series8", "Series9", "Series10", "Series11", "Series12"};
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c->series(i)->title().toStdString(), titles[i]);
        EXPECT_EQ(c->series(i)->kind(), i < 10 ? ChartSeries::Kind::Line : ChartSeries::Kind::Point);
    }
    EXPECT_EQ(form->XminChange->toolTip(), QStringLiteral("Change X Range - L"));
    EXPECT_EQ(form->XmaxChange->toolTip(), QStringLiteral("Change X Range - H"));
    EXPECT_EQ(form->YmaxChange->toolTip(), QStringLiteral("Change Y Range - H"));
    EXPECT_EQ(form->YminChange->toolTip(), QStringLiteral("Change Y Range - L"));
    EXPECT_EQ(form->EnlargeChartRadio->text(), QStringLiteral("Zoom"));
    EXPECT_EQ(form->ResetChartRadio->text(), QStringLiteral("Reset"));
    EXPECT_EQ(form->EnlargeChartRadio->parentWidget(), form->GraphXUpDownPanel);
    EXPECT_EQ(form->AllSpectrumRadio->text(), QStringLiteral("Original spectrum"));
    EXPECT_EQ(form->NetSpectrumRadio->text(), QStringLiteral("Net spectrum"));
    // The two pairs of radio buttons do not exclude each other.
    form->ResetChartRadio->setChecked(true);
    // Radio buttons that exclude each other allow one checked button per group. Were both pairs in
    // one group, this call would clear ResetChartRadio.
    form->NetSpectrumRadio->setChecked(true);
    EXPECT_TRUE(form->ResetChartRadio->isChecked());
}

// A row with text starts the count of empty rows afresh. Rows 5 to 803 are 799 empty rows, so row
// 804 is still reached; rows 805 to 1604 are 800, so the walk ends before row 1605.
TEST_F(ResultChartWindowTest, ClearingTheTableStopsAtTheEightHundredthEmptyRowAndKeepsTheValues)
{
    EnterCalculator();
    GridModel& grid = form->Grid();
    for (int r = 2; r <= 4; ++r)
        grid.setCell(1, r, "5");
    grid.setValue(1, 2, 5.0);
    grid.setCell(3, 804, "a"); // after 799 empty rows: still cleared
    grid.setCell(16, 1605, "b"); // after 800 more empty rows: kept
    FillAllSeries();
    form->ClearModuleResults();
    EXPECT_EQ(grid.cell(1, 2), "");
    EXPECT_EQ(grid.cell(1, 4), "");
    EXPECT_EQ(grid.cell(3, 804), "");
    EXPECT_EQ(grid.cell(16, 1605), "b");
    EXPECT_EQ(grid.value(1, 2), 5.0); // grid texts only
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->XYChart->series(i)->count(), 0);
        EXPECT_TRUE(form->XYChart->series(i)->active());
    }
}

// The solution grid has a run limit of ten rows and keeps its heading row. Rows 3 to 11 are nine
// empty rows and are passed over; rows 13 to 22 are ten and end the walk, so row 23 keeps its
// text. The texts sit in different columns because a row counts as filled whichever of them has
// text.
TEST_F(ResultChartWindowTest, TheGeneralEquationEmptiesItsSolutionGridAndSwitchesTheSeriesOff)
{
    form->CalcMode = 9;
    form->SubMode = 1;
    QStandardItemModel solutions(40, 4);
    form->dbTableGrid->setModel(&solutions);
    auto put = [&](int row, int col, const char* text) { solutions.setData(solutions.index(row, col), QString::fromLatin1(text)); };
    put(0, 0, "heading");
    put(1, 0, "1.5");
    put(2, 3, "x");
    put(12, 2, "after nine"); // rows 3 to 11 empty
    put(23, 1, "after ten");  // rows 13 to 22 empty
    form->Grid().setCell(1, 2, "table");
    FillAllSeries();
    form->ClearModuleResults();
    auto text = [&](int row, int col) { return solutions.data(solutions.index(row, col)).toString().toStdString(); };
    EXPECT_EQ(text(0, 0), "heading");
    EXPECT_EQ(text(1, 0), "");
    EXPECT_EQ(text(2, 3), "");
    EXPECT_EQ(text(12, 2), "");
    EXPECT_EQ(text(23, 1), "after ten");
    EXPECT_EQ(form->Grid().cell(1, 2), "table"); // the data table is not this module's
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->XYChart->series(i)->count(), 0);
        EXPECT_FALSE(form->XYChart->series(i)->active());
    }
    // The model is a local object while the view lives on in the form, so the view is detached
    // before the model goes.
    form->dbTableGrid->setModel(nullptr);
}

TEST_F(ResultChartWindowTest, TheSpectrumModuleGoesBackToTheOriginalSpectrum)
{
    // Only mode 10 with submode 1 resets. The other two cases change one of the two numbers each,
    // which shows that both count.
    struct Case {
        int mode, subMode;
        bool reset;
    } cases[] = {{10, 1, true}, {10, 0, false}, {9, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.subMode);
        form->CalcMode = c.mode;
        form->SubMode = static_cast<std::uint8_t>(c.subMode);
        // The first case leaves both buttons disabled, so each case enables them again.
        form->NetSpectrumRadio->setEnabled(true);
        form->AllSpectrumRadio->setEnabled(true);
        form->NetSpectrumRadio->setChecked(true);
        form->ClearModuleResults();
        EXPECT_EQ(form->AllSpectrumRadio->isChecked(), c.reset);
        EXPECT_EQ(form->NetSpectrumRadio->isChecked(), !c.reset);
        EXPECT_EQ(form->AllSpectrumRadio->isEnabled(), !c.reset);
        EXPECT_EQ(form->NetSpectrumRadio->isEnabled(), !c.reset);
    }
}

TEST_F(ResultChartWindowTest, HoldingAnXControlMovesItsLimitAndTheReleaseSetsAStep)
{
    ShowChart();
    ChartAxis& x = form->XYChart->bottomAxis();
    x.setRange(0, 10);
    // How many passes fit into 120 ms depends on the machine, so the checks give bounds instead of
    // an exact limit. The 0.1 is the least range left above the minimum of 0.
    HoldFor(form->XmaxChange, FirstHalf(form->XmaxChange, false), 120);
    EXPECT_LT(x.maximum(), 10);
    EXPECT_GE(x.maximum(), 0.1);
    EXPECT_EQ(x.minimum(), 0);
    EXPECT_GE(form->ResultChart.passes, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form->HoldFlags[static_cast<std::size_t>(i)], 0) << i;
    // The expected step is computed by AxisReleaseStep from the range the hold ended with. This
    // checks that the release applies step and format to the axis, not how the step is rounded.
    double step = 0;
    std::string format;
    ASSERT_TRUE(AxisReleaseStep(x.minimum(), x.maximum(), step, format));
    EXPECT_EQ(x.increment(), step);
    EXPECT_EQ(x.valueFormat(), format);

    // The right half of XminChange raises the minimum.
    x.setRange(0, 10);
    HoldFor(form->XminChange, SecondHalf(form->XminChange, false), 120);
    EXPECT_GT(x.minimum(), 0);
    EXPECT_EQ(x.maximum(), 10);
}

TEST_F(ResultChartWindowTest, APressWithCtrlOrInTheMiddleDoesNothing)
{
    ShowChart();
    ChartAxis& y = form->XYChart->leftAxis();
    y.setRange(-1, 1);
    // Without the modifier this point raises the maximum, as the root mark test shows, so Ctrl
    // alone accounts for the unchanged 1.
    HoldFor(form->YmaxChange, FirstHalf(form->YmaxChange, true), 60, Qt::ControlModifier);
    EXPECT_EQ(y.maximum(), 1);
    const QPoint middle(form->YmaxChange->width() / 2, form->YmaxChange->height() / 2);
    HoldFor(form->YmaxChange, middle, 60);
    EXPECT_EQ(y.maximum(), 1);
    EXPECT_EQ(y.minimum(), -1);
}

// Series 2 to 9 offer eight places, so the last of nine roots gets no mark. Root i has the value i
// + 1 and lands in series i + 2, hence x = s - 1 in series s.
TEST_F(ResultChartWindowTest, RootMarksGoWhileAYControlIsHeldAndComeBackWithTheNewRange)
{
    ShowChart();
    Chart* c = form->XYChart;
    struct Case {
        int roots;
        int marks;
    } cases[] = {{3, 3}, {9, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.roots);
        form->CalcMode = 9;
        form->SubMode = 0;
        form->RootCount = k.roots;
        for (int i = 0; i < k.roots; ++i)
            form->Roots[static_cast<std::size_t>(i)] = i + 1;
        c->leftAxis().setRange(-4, 4);
        form->DrawRootMarks();
        c->series(10)->clear();
        for (int i = 0; i < 50; ++i)
            c->series(10)->add(i * 0.1, std::sin(i * 0.1));
        // Starts at -1 so that a callback that did not run cannot pass for zero marks.
        int marksWhileHeld = -1;
        HoldFor(form->YmaxChange, FirstHalf(form->YmaxChange, true), 120, {}, [&] {
            marksWhileHeld = 0;
            for (int s = 2; s <= 9; ++s)
                marksWhileHeld += c->series(s)->count();
        });
        EXPECT_EQ(marksWhileHeld, 0);
        EXPECT_GT(c->leftAxis().maximum(), 4);
        // The range of -4 to 4 gives a quarter of 2. The raised maximum gives more, so marks kept
        // from before the hold would fail the comparison.
        const double q = (c->leftAxis().maximum() - c->leftAxis().minimum()) * 0.25;
        for (int s = 2; s <= 9; ++s) {
            SCOPED_TRACE(s);
            ChartSeries* m = c->series(s);
            if (s - 2 < k.marks) {
                ASSERT_EQ(m->count(), 3);
                EXPECT_EQ(m->point(0).x, s - 1);
                EXPECT_DOUBLE_EQ(m->point(0).y, -q);
                EXPECT_EQ(m->point(1).y, 0);
                EXPECT_DOUBLE_EQ(m->point(2).y, q);
                EXPECT_EQ(m->colorOf(1), QColor(0, 0, 255));
            } else {
                EXPECT_EQ(m->count(), 0);
            }
        }
        EXPECT_EQ(c->series(10)->count(), 50); // the function curve stays
    }
}

// The press returns without a mouse release, because the deactivation sent after 80 ms ends the
// hold. The cleared flag, the mark and the axis step show that this way out does the same closing
// work as a release.
TEST_F(ResultChartWindowTest, AHoldCutShortByLosingTheFocusEndsAsAReleaseDoes)
{
    ShowChart();
    Chart* c = form->XYChart;
    form->CalcMode = 9;
    form->SubMode = 0;
    form->RootCount = 1;
    form->Roots[0] = 2;
    c->leftAxis().setRange(0, 10);
    QTimer lose;
    lose.setSingleShot(true);
    QObject::connect(&lose, &QTimer::timeout, [&] {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(form.get(), &deactivate);
    });
    lose.start(80);
    QTest::mousePress(form->YminChange, Qt::LeftButton, {}, SecondHalf(form->YminChange, true));
    EXPECT_LT(c->leftAxis().minimum(), 0);
    EXPECT_EQ(form->HoldFlags[LowerYMin], 0);
    EXPECT_EQ(c->series(2)->count(), 3); // the mark is back
    EXPECT_GT(c->leftAxis().increment(), 0);
    QTest::mouseRelease(form->YminChange, Qt::LeftButton, {}, SecondHalf(form->YminChange, true));
}

TEST_F(ResultChartWindowTest, TheShapeEdgeButtonsRunOnTheSameHold)
{
    EnterCalculator();
    form->DrawBtnClick();
    const int bottom = CalcSheetHeader.ShapeBottom[0];
    // A short hold moves the edge once: the first pause outlasts it.
    HoldFor(form->Gbottom, SecondHalf(form->Gbottom, true), 100);
    EXPECT_EQ(CalcSheetHeader.ShapeBottom[0], bottom + 1);
    EXPECT_EQ(form->HoldFlags[5], 0);
    // The middle of the button moves nothing.
    HoldFor(form->Gbottom, QPoint(form->Gbottom->width() / 2, form->Gbottom->height() / 2), 50);
    EXPECT_EQ(CalcSheetHeader.ShapeBottom[0], bottom + 1);
}

} // namespace
} // namespace numexa
