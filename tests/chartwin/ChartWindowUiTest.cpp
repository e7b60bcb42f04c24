// The chart analysis window on the real main window: the Chart button opens
// it beside the calculator with the table's columns as curves, the check
// boxes change the curves shown, work in the main window closes it, Reset
// frees it; a formula curve is drawn broken at its pole, a long table is
// plotted whole, and a text column gives a pie and bars.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cmath>

#include "app/MainForm.h"
#include "chartwin/ChartCurves.h"
#include "chartwin/X_YChartForm.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

using numexa::Chart;
using numexa::ChartSeries;

class ChartWindowUiTest : public numexa::test::CalculatorWindowTest {
protected:
    numexa::GridModel& Grid() { return form->Grid(); }

    void Activate() { QTest::mouseClick(form->TableControlBtn, Qt::LeftButton); }

    QWidget* KeyTarget() const { return form->CellEditor ? form->CellEditor : form->TableGrid; }

    void ClickCell(int col, int row)
    {
        QTableView* grid = form->TableGrid;
        const QModelIndex index = grid->model()->index(row, col);
        grid->scrollTo(index);
        if (QWidget* editor = grid->indexWidget(index); editor && editor->isVisible()) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
            return;
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // Types the cells of a column from row 2 down, Enter after each.
    void TypeColumn(int col, const std::vector<QString>& texts)
    {
        ClickCell(col, 2);
        for (const QString& t : texts) {
            for (QChar ch : t)
                QTest::keyClick(KeyTarget(), ch.toLatin1());
            QTest::keyClick(KeyTarget(), Qt::Key_Return);
        }
    }

    // Fills an activated input column at once, as a read sheet does.
    void FillColumn(int col, int rows, double (*value)(int), bool skipPole = false)
    {
        numexa::GridModel::ColumnBatch batch(Grid());
        for (int i = 0; i < rows; ++i) {
            const double v = value(i);
            if (skipPole && std::fabs(v - 2) < 1e-9)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", v);
            Grid().setCell(col, 2 + i, text);
            Grid().setValue(col, 2 + i, v);
        }
    }

    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }
    void Prior() { QTest::mouseClick(form->PriorBtn, Qt::LeftButton); }

    // The Chart button of the column tools, pressed by the user.
    void ClickChart()
    {
        ASSERT_FALSE(form->ChartBtn->isHidden());
        ASSERT_TRUE(form->ChartBtn->isEnabled());
        QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
        ASSERT_NE(ChartWindow, nullptr);
    }

    QCheckBox* Check(int c) { return ChartWindow->ColumnChecks[static_cast<std::size_t>(c)]; }
    ChartSeries* Series(int i) { return ChartWindow->XYChart->series(i); }

    // A calculator with A typed as 1 to 5, B = A*2 and C = A*A, back in field A.
    void ThreeColumns()
    {
        Activate();
        TypeColumn(0, {"1", "2", "3", "4", "5"});
        Next();
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("A*2"));
        Next();
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("A*A"));
        Prior();
        Prior();
        ASSERT_EQ(form->CurrentField, 0);
        ASSERT_EQ(Grid().cell(2, 6), "25");
    }
};

TEST_F(ChartWindowUiTest, ChartShowsTheColumnsAsCurvesBesideTheCalculator)
{
    ThreeColumns();
    ClickChart();
    TX_YChartForm* w = ChartWindow;
    EXPECT_EQ(form->ChartFormCreated, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->WindowShown, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Advanced Chart Analysis"));
    EXPECT_FALSE(w->isModal());
    const QRect screen = form->screen()->geometry();
    const numexa::ChartWindowPlace place = numexa::ChartWindowPlacement(screen.width(), screen.height());
    // The rule's size and top, the frame flush with the screen's right edge.
    EXPECT_EQ(w->size(), QSize(place.width, place.height));
    EXPECT_EQ(w->geometry().top(), place.top);
    EXPECT_EQ(w->frameGeometry().right(), screen.right());

    EXPECT_EQ(w->XColumnIndex, 0);
    EXPECT_EQ(w->LastPlotRow, 6);
    EXPECT_EQ(w->PlotKind, 0);
    EXPECT_EQ(Series(0)->title(), QStringLiteral("A (column data)"));
    EXPECT_EQ(w->XYChart->bottomAxis().title(), QStringLiteral("A (column data)"));
    EXPECT_TRUE(Check(0)->isHidden());
    for (int c : {1, 2}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(Check(c)->isHidden());
        EXPECT_TRUE(Check(c)->isEnabled());
        EXPECT_TRUE(Check(c)->isChecked());
        EXPECT_TRUE(Series(c)->active());
        ASSERT_EQ(Series(c)->count(), 5);
        EXPECT_EQ(w->SeriesPoints[static_cast<std::size_t>(c)], 5);
    }
    EXPECT_EQ(Series(1)->title(), QStringLiteral("B(A*2)"));
    EXPECT_EQ(w->ColumnLabels[1]->text(), QStringLiteral("(A*2)"));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Series(1)->point(k).x, k + 1);
        EXPECT_EQ(Series(1)->point(k).y, 2 * (k + 1));
        EXPECT_EQ(Series(2)->point(k).y, (k + 1) * (k + 1));
    }
    // Colours by rank, the names at the last point and one step earlier.
    EXPECT_EQ(Series(1)->color(), numexa::colors::Green);
    EXPECT_EQ(Series(2)->color(), numexa::colors::Red);
    EXPECT_EQ(Series(1)->point(4).label, QStringLiteral("A*2"));
    EXPECT_EQ(Series(2)->point(3).label, QStringLiteral("A*A"));
    EXPECT_EQ(Check(2)->y(), Check(1)->y() + Check(1)->height() + 2);
    // Few points: points and lines, the lines in series 18 and 19.
    EXPECT_EQ(w->LineShapeCombo->currentText(), QStringLiteral("Points + Line"));
    EXPECT_TRUE(Series(18)->active());
    EXPECT_EQ(Series(18)->count(), 5);
    EXPECT_TRUE(Series(19)->active());
    EXPECT_TRUE(w->XLogCheckBox->isEnabled());
    EXPECT_TRUE(w->YLogCheckBox->isEnabled());
    EXPECT_TRUE(w->MessPanel->isHidden()); // 10 and 25 are within 20 times

    // Unchecking B leaves C alone, titled by its formula.
    QTest::mouseClick(Check(1), Qt::LeftButton);
    EXPECT_FALSE(Series(1)->active());
    EXPECT_TRUE(Series(2)->active());
    EXPECT_TRUE(Series(18)->active());
    EXPECT_EQ(Series(18)->point(0).y, 1); // the first line is now C's
    EXPECT_FALSE(Series(19)->active());
    EXPECT_TRUE(w->XYChart->titleVisible());
    EXPECT_EQ(w->XYChart->titleLines(), QStringList{QStringLiteral("A*A")});
    // Checking it again shows both.
    QTest::mouseClick(Check(1), Qt::LeftButton);
    EXPECT_TRUE(Series(1)->active());
    EXPECT_TRUE(Series(19)->active());
    EXPECT_FALSE(w->XYChart->titleVisible());

    // "Points": the lines go; "Line": the points go.
    w->LineShapeCombo->setCurrentIndex(0);
    w->LineShapeComboSelect();
    EXPECT_FALSE(Series(18)->active());
    EXPECT_TRUE(Series(1)->active());
    w->LineShapeCombo->setCurrentIndex(1);
    w->LineShapeComboSelect();
    EXPECT_FALSE(Series(1)->active());
    EXPECT_TRUE(Series(18)->active());
    EXPECT_EQ(Series(18)->point(3).label, QStringLiteral("A*2"));
}

TEST_F(ChartWindowUiTest, WorkInTheMainWindowClosesItAndResetFreesIt)
{
    ThreeColumns();
    Next(); // field B: its column A*2 is the X column now
    ClickChart();
    QPointer<TX_YChartForm> first = ChartWindow;
    EXPECT_EQ(first->XColumnIndex, 1);
    EXPECT_EQ(Series(0)->count(), 5);
    EXPECT_EQ(Series(0)->point(4).x, 10);
    // A formula edit closes the window but keeps it.
    form->FormulaAEdit->setFocus();
    QTest::keyClick(form->FormulaAEdit, Qt::Key_End);
    QTest::keyClick(form->FormulaAEdit, Qt::Key_Backspace);
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->WindowShown, 0);
    EXPECT_EQ(form->ChartFormCreated, 1);
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("2"));
    // Chart again shows the same window, plotted again.
    ClickChart();
    EXPECT_EQ(ChartWindow, first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Series(2)->count(), 5);

    // A click in the table closes it too.
    ClickCell(0, 3);
    EXPECT_FALSE(first->isVisible());

    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ChartWindow, nullptr);
    EXPECT_EQ(form->ChartFormCreated, 0);
}

TEST_F(ChartWindowUiTest, ResetThenChartMakesANewWindow)
{
    ThreeColumns();
    ClickChart();
    QPointer<TX_YChartForm> first = ChartWindow;
    form->ResetBtnClick();
    ASSERT_TRUE(first.isNull());
    ThreeColumns();
    ClickChart();
    EXPECT_NE(ChartWindow, nullptr);
    EXPECT_TRUE(ChartWindow->isVisible());
    EXPECT_EQ(Series(2)->count(), 5);
}

TEST_F(ChartWindowUiTest, ChartClosesTheSheetListAndTheEndFreesTheWindow)
{
    ThreeColumns();
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(form->ListFormShown, 1);
    ASSERT_EQ(form->CurrentField, 0);
    ASSERT_NO_FATAL_FAILURE(ClickChart());
    EXPECT_EQ(form->ListFormShown, 0);
    EXPECT_TRUE(ChartWindow->isVisible());

    // A switch between normal use and a demonstration frees it ...
    QPointer<TX_YChartForm> first = ChartWindow;
    form->NormalUseRadioClick();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(form->ChartFormCreated, 0);
    // ... and so does the program's end.
    EnterCalculator();
    ThreeColumns();
    ClickChart();
    first = ChartWindow;
    form->close();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ChartWindow, nullptr);
}

TEST_F(ChartWindowUiTest, TheStatisticsReplotAShowingWindow)
{
    ThreeColumns();
    ClickChart();
    // A sixth row of data, as a paste leaves it, then the statistics of A.
    Grid().setCell(0, 7, "6");
    double v = 0;
    form->ParseCellValue(0, 7, v);
    form->RecalculateFields(1, 15, 7);
    ASSERT_EQ(Grid().cell(1, 7), "12");
    form->UpdateColumnStatistics(0);
    EXPECT_EQ(ChartWindow->LastPlotRow, 7);
    ASSERT_EQ(Series(1)->count(), 6);
    EXPECT_EQ(Series(1)->point(5).y, 12);
    EXPECT_EQ(Series(2)->point(5).y, 36);
    // A closed window is left as it is.
    ChartWindow->close();
    Grid().setCell(0, 8, "7");
    form->ParseCellValue(0, 8, v);
    form->RecalculateFields(1, 15, 8);
    form->UpdateColumnStatistics(0);
    EXPECT_EQ(Series(1)->count(), 6);
}

double Tenths(int i) { return i * 0.1; }

// Whether any pixel of a column of the image between two rows has the colour.
bool ColumnHasColour(const QImage& image, int x, int y0, int y1, const QColor& colour)
{
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        if (y >= 0 && y < image.height() && QColor(image.pixel(x, y)) == colour)
            return true;
    return false;
}

TEST_F(ChartWindowUiTest, AFormulaCurveIsDrawnBrokenAtItsPole)
{
    // A from 0 to 4 in tenths; B = 1/(A-2), where the row of 2 shows no
    // number; C holds the same values raised by 3, typed in, so it is drawn
    // unbroken.
    Activate();
    FillColumn(0, 41, Tenths);
    Next();
    form->FormulaAEdit->setFocus();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("1/(A-2)"));
    Next();
    Activate();
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[2], 1);
    for (int r = 2; r <= 42; ++r) {
        double v = 0;
        if (form->ParseCellValue(1, r, v) == 0 && numexa::IsNumberText(Grid().cell(1, r))) {
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", v + 3);
            Grid().setCell(2, r, text);
            Grid().setValue(2, r, v + 3);
        }
    }
    Prior();
    Prior();
    ClickChart();
    TX_YChartForm* w = ChartWindow;
    ASSERT_EQ(w->SeriesPoints[1], 40);
    ASSERT_EQ(w->SeriesPoints[2], 40);
    // The line of B hides its stroke into 2.1 and takes one segment line.
    ChartSeries* lineB = Series(18);
    ASSERT_EQ(lineB->count(), 40);
    EXPECT_EQ(lineB->point(20).color, w->XYChart->background());
    EXPECT_NEAR(lineB->point(20).x, 2.1, 1e-9);
    EXPECT_EQ(lineB->point(19).color, numexa::colors::Green);
    EXPECT_EQ(w->SegmentLinesUsed, 1);
    for (int k = 0; k < Series(19)->count(); ++k)
        EXPECT_EQ(Series(19)->point(k).color, numexa::colors::Red);

    // The picture: over x = 2 the steep stroke shows in C's red only.
    const QImage image = w->XYChart->renderImage();
    const QRect area(QPoint(0, 0), image.size());
    const int x = static_cast<int>(std::lround(w->XYChart->bottomAxis().valueToPixel(2.0, area)));
    const int top = static_cast<int>(std::lround(w->XYChart->leftAxis().valueToPixel(5.0, area)));
    const int bottom = static_cast<int>(std::lround(w->XYChart->leftAxis().valueToPixel(-5.0, area)));
    EXPECT_TRUE(ColumnHasColour(image, x, top, bottom, numexa::colors::Red));
    EXPECT_FALSE(ColumnHasColour(image, x, top, bottom, numexa::colors::Green));
    // Away from the pole B's own stroke is drawn.
    const int x1 = static_cast<int>(std::lround(w->XYChart->bottomAxis().valueToPixel(1.0, area)));
    const int y1 = static_cast<int>(std::lround(w->XYChart->leftAxis().valueToPixel(-1.0, area)));
    EXPECT_TRUE(ColumnHasColour(image, x1, y1 - 3, y1 + 3, numexa::colors::Green));

    // Replotting again and again reuses the segment lines.
    for (int i = 0; i < 70; ++i)
        w->LineShapeComboSelect();
    EXPECT_EQ(w->SegmentLineCount, 1);
    EXPECT_EQ(w->SegmentLinesUsed, 1);
}

double Thousandths(int i) { return (i - 4000) * 0.001 + 2.5; }

TEST_F(ChartWindowUiTest, EightThousandRowsArePlottedWhole)
{
    // 8000 rows: more points than the analysis arrays of old held; the
    // formula curve crosses its pole once.
    Activate();
    FillColumn(0, 8000, Thousandths, true);
    Next();
    form->FormulaAEdit->setFocus();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("1/(A-2)"));
    Prior();
    ClickChart();
    TX_YChartForm* w = ChartWindow;
    EXPECT_EQ(w->LastPlotRow, 8001);
    EXPECT_EQ(w->SeriesPoints[1], 7999);
    ASSERT_EQ(Series(1)->count(), 7999);
    for (int k = 1; k < Series(1)->count(); ++k)
        ASSERT_LE(Series(1)->point(k - 1).x, Series(1)->point(k).x);
    EXPECT_EQ(w->LineShapeCombo->currentText(), QStringLiteral("Line"));
    EXPECT_EQ(Series(18)->count(), 7999);
    EXPECT_EQ(w->SegmentLinesUsed, 1);
    EXPECT_EQ(w->RoiX.size(), 7999u);
    EXPECT_FALSE(w->YLogCheckBox->isEnabled()); // negative values left of the pole
    EXPECT_FALSE(w->XLogCheckBox->isEnabled()); // X from -1.5 up
    const QImage image = w->XYChart->renderImage();
    EXPECT_FALSE(image.isNull());
}

TEST_F(ChartWindowUiTest, ATextColumnGivesAPieAndBars)
{
    Activate();
    TypeColumn(0, {"apple", "pear", "plum", "fig"});
    Next();
    Activate();
    TypeColumn(1, {"4", "2", "9", "2"});
    Prior();
    ASSERT_EQ(form->CurrentField, 0);
    ClickChart();
    TX_YChartForm* w = ChartWindow;
    EXPECT_EQ(w->PlotKind, 1);
    ASSERT_EQ(w->PieChartSelectCombo->count(), 1);
    EXPECT_EQ(w->PieChartSelectCombo->currentText(), QStringLiteral("Column (B) data"));
    EXPECT_EQ(w->BarChart->bottomAxis().title(), QStringLiteral("Column (A) item name"));
    EXPECT_TRUE(w->XYChart->isHidden());
    EXPECT_FALSE(w->MessagePanel->isHidden());
    EXPECT_TRUE(w->ControlPanel->isHidden());
    // The pie first (its radio button is checked at the start).
    ASSERT_EQ(w->PieSeries1->count(), 4);
    EXPECT_FALSE(w->PieChart->isHidden());
    EXPECT_EQ(w->PieSeries1->point(0).label, QStringLiteral("apple  23.5%"));
    EXPECT_EQ(w->PieSeries1->point(2).label, QStringLiteral("plum  52.9%"));
    EXPECT_EQ(w->PieSeries1->point(1).color, numexa::colors::Teal);

    QTest::mouseClick(w->BarChartRadio, Qt::LeftButton);
    ASSERT_EQ(w->BarSeries1->count(), 4);
    EXPECT_TRUE(w->PieChart->isHidden());
    EXPECT_FALSE(w->BarChart->isHidden());
    EXPECT_EQ(w->BarSeries1->point(0).color, numexa::colors::Silver);
    EXPECT_EQ(w->BarSeries1->point(1).color, numexa::colors::Green);
    EXPECT_EQ(w->BarSeries1->point(2).color, numexa::colors::Purple);
    EXPECT_EQ(w->BarSeries1->point(3).color, numexa::colors::Silver);
    EXPECT_EQ(w->BarSeries1->point(2).label, QStringLiteral("plum"));
    // Back to the pie: the labels get their shares once, afresh.
    QTest::mouseClick(w->PieChartRadio, Qt::LeftButton);
    EXPECT_FALSE(w->PieChart->isHidden());
    EXPECT_EQ(w->PieSeries1->point(3).label, QStringLiteral("fig  11.8%"));
}

TEST_F(ChartWindowUiTest, HintsAndTheRangeWarning)
{
    Activate();
    TypeColumn(0, {"1", "2", "3"});
    Next();
    form->FormulaAEdit->setFocus();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("A/1.5-1"));
    Next();
    form->FormulaAEdit->setFocus();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("A*41/3"));
    Prior();
    Prior();
    ClickChart();
    TX_YChartForm* w = ChartWindow;
    // Largest |Y| 1 and 41: the warning shows.
    EXPECT_EQ(w->MessageShown, 8);
    EXPECT_FALSE(w->MessPanel->isHidden());
    EXPECT_NE(w->MessMemo->toPlainText().indexOf(QStringLiteral("relatively small")), -1);
    // A shown curve below 0 keeps Y-Logarithmic off; X is all above 0.
    EXPECT_FALSE(w->YLogCheckBox->isEnabled());
    EXPECT_TRUE(w->XLogCheckBox->isEnabled());
    // The warning stays while the pointer moves over the chart ...
    w->XYChartPanelMouseMove();
    EXPECT_EQ(w->MessageShown, 8);
    // ... until one curve alone is left.
    QTest::mouseClick(Check(1), Qt::LeftButton);
    EXPECT_EQ(w->MessageShown, -1);
    EXPECT_TRUE(w->MessPanel->isHidden());
    // Drawn again with B hidden, its negative values no longer count.
    w->ExecuteButtonClick();
    EXPECT_TRUE(w->YLogCheckBox->isEnabled());
    EXPECT_FALSE(Series(1)->active());

    w->XminChangeMouseMove(w->XmaxChange);
    EXPECT_EQ(w->MessageShown, 3);
    EXPECT_EQ(w->MessMemo->toPlainText(), QStringLiteral("Change X axis maximum"));
    w->XminChangeMouseMove(w->YminChange);
    EXPECT_EQ(w->MessMemo->toPlainText(), QStringLiteral("Change Y axis minimum"));
    w->XYChartPanelMouseMove();
    EXPECT_TRUE(w->MessPanel->isHidden());

    // Y-Logarithmic over a range reaching 0: the axis is fixed first.
    w->XYChart->leftAxis().setRange(-5, 0.05);
    QTest::mouseClick(w->YLogCheckBox, Qt::LeftButton);
    EXPECT_TRUE(w->XYChart->leftAxis().logarithmic());
    EXPECT_EQ(w->XYChart->leftAxis().minimum(), 0.001);
    EXPECT_EQ(w->XYChart->leftAxis().maximum(), 0.1);
}

} // namespace
