// The region of interest on the real chart window: one shown curve brings the
// ROI panel with the default region, the boundary lines are dragged with the
// mouse at the pixels the chart gives for them, the checked analysis runs on
// release, the fit's order list and typed X; and the four axis buttons held
// down.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Widgets.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

using numexa::ChartSeries;

class ChartRoiUiTest : public numexa::test::CalculatorWindowTest {
protected:
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        CalculatorWindowTest::TearDown();
    }

    numexa::GridModel& Grid() { return form->Grid(); }
    void Activate() { QTest::mouseClick(form->TableControlBtn, Qt::LeftButton); }
    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }
    void Prior() { QTest::mouseClick(form->PriorBtn, Qt::LeftButton); }

    void FillColumn(int col, int rows, const std::function<double(int)>& value)
    {
        numexa::GridModel::ColumnBatch batch(Grid());
        for (int i = 0; i < rows; ++i) {
            const double v = value(i);
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", v);
            Grid().setCell(col, 2 + i, text);
            Grid().setValue(col, 2 + i, v);
        }
    }

    // Input columns A (the X) and B, plotted against A.
    void TwoInputColumns(int rows, const std::function<double(int)>& x, const std::function<double(int)>& y)
    {
        Activate();
        FillColumn(0, rows, x);
        Next();
        Activate();
        FillColumn(1, rows, y);
        Prior();
        ASSERT_EQ(form->CurrentField, 0);
        QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
        ASSERT_NE(ChartWindow, nullptr);
        w = ChartWindow;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->resize(1000, 700);
        QTest::qWait(20);
    }

    // A click on a check box's square.
    static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // The pointer moved over the chart with no button held.
    void Hover(int x)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, MidY()), w->XYChart->mapToGlobal(QPointF(x, MidY())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->XYChart, &move);
    }

    ChartSeries* Series(int i) { return w->XYChart->series(i); }
    int Pixel(double x) const { return static_cast<int>(std::lround(w->XYChart->bottomAxis().valueToPixel(x))); }
    int MidY() const { return w->XYChart->height() / 2; }

    // Presses at from, moves with the button held to the pixel of x, releases
    // there and waits for the analysis after the drop.
    void Drag(int from, int to)
    {
        QTest::mousePress(w->XYChart, Qt::LeftButton, {}, QPoint(from, MidY()));
        QTest::mouseMove(w->XYChart, QPoint((from + to) / 2, MidY()));
        QTest::mouseMove(w->XYChart, QPoint(to, MidY()));
        QTest::mouseRelease(w->XYChart, Qt::LeftButton, {}, QPoint(to, MidY()));
        QTest::qWait(120);
    }

    void HoldFor(QWidget* control, QPoint at, int ms, Qt::MouseButton button = Qt::LeftButton)
    {
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [&] { QTest::mouseRelease(control, button, {}, at); });
        release.start(ms);
        QTest::mousePress(control, button, {}, at);
        while (release.isActive())
            QTest::qWait(5);
    }

    TX_YChartForm* w = nullptr;
};

double Peak(int i) { return 10 + 50 * std::exp(-(i - 50) * (i - 50) / 50.0) + (i % 2 ? 0.2 : -0.2); }

TEST_F(ChartRoiUiTest, OneCurveBringsTheRegionWithItsLabelledLines)
{
    TwoInputColumns(100, [](int i) { return i; }, Peak);
    EXPECT_FALSE(w->ROIPanel->isHidden());
    EXPECT_TRUE(w->ROI_InitPanel->isHidden());
    EXPECT_EQ(w->RoiPointCount, 100);
    EXPECT_EQ(w->Roi.RoiLeftIndex, 25);
    EXPECT_EQ(w->Roi.RoiRightIndex, 74);
    EXPECT_DOUBLE_EQ(w->Roi.RoiLeftX, 24.5);
    EXPECT_DOUBLE_EQ(w->Roi.RoiRightX, 74.5);
    EXPECT_GT(w->Roi.RoiNoiseLevel, 0);
    EXPECT_EQ(w->RegionLabel->text(), QStringLiteral("24.5 -> 74.5"));
    for (int s : {20, 21}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(Series(s)->active());
        ASSERT_EQ(Series(s)->count(), 2);
        EXPECT_EQ(Series(s)->point(0).color, numexa::colors::Olive);
        EXPECT_EQ(Series(s)->point(0).x, Series(s)->point(1).x);
    }
    EXPECT_EQ(Series(20)->point(0).label, QStringLiteral("24.5"));
    EXPECT_EQ(Series(21)->point(0).label, QStringLiteral("74.5"));
    EXPECT_TRUE(w->XYChart->titleVisible());
    EXPECT_EQ(w->XYChart->leftAxis().title(), Series(1)->title());
}

TEST_F(ChartRoiUiTest, NoRegionForTwoCurvesOrACurveComputedFromX)
{
    Activate();
    FillColumn(0, 10, [](int i) { return i; });
    Next();
    Type(QStringLiteral("A*2"));
    Prior();
    QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
    ASSERT_NE(ChartWindow, nullptr);
    EXPECT_TRUE(ChartWindow->ColumnChecks[1]->isChecked());
    EXPECT_TRUE(ChartWindow->ROIPanel->isHidden()) << "B = A*2 is computed from X";
    EXPECT_FALSE(ChartWindow->ROI_InitPanel->isHidden());
    EXPECT_FALSE(ChartWindow->XYChart->series(20)->active());

    // A second input column: two curves shown, no region.
    Next();
    Next();
    Activate();
    FillColumn(2, 10, [](int i) { return 3 * i + 1.0; });
    Prior();
    Prior();
    QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
    EXPECT_TRUE(ChartWindow->ColumnChecks[2]->isChecked());
    EXPECT_TRUE(ChartWindow->ROIPanel->isHidden());
    EXPECT_FALSE(ChartWindow->XYChart->titleVisible());
    EXPECT_TRUE(ChartWindow->RegionLabel->text().isEmpty());
    // Unchecking B leaves C, an input column: the region appears.
    QTest::mouseClick(ChartWindow->ColumnChecks[1], Qt::LeftButton);
    EXPECT_FALSE(ChartWindow->ROIPanel->isHidden());
}

TEST_F(ChartRoiUiTest, TheCursorAndHintNearALineAndTheGrabWindow)
{
    TwoInputColumns(100, [](int i) { return i; }, Peak);
    const int left = Pixel(w->Roi.RoiLeftX);
    Hover(left + 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SplitHCursor);
    EXPECT_FALSE(w->MessPanel->isHidden());
    EXPECT_EQ(w->MessageShown, 6);
    EXPECT_EQ(w->MessMemo->toPlainText(), QStringLiteral("You can drag drop ROI boundary line to move it"));
    Hover(Pixel(w->Roi.RoiRightX) - 1);
    EXPECT_EQ(w->MessageShown, 7);
    Hover(Pixel(50));
    EXPECT_TRUE(w->MessPanel->isHidden());
    EXPECT_EQ(w->MessageShown, -1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The line's pixel is fractional: 2 pixels from its nearest pixel grab,
    // 3 pixels outside the pixels around it do not. A release after a grab
    // drops the line where it is, so each press starts from the line's pixel.
    enum class Press { TwoRight, TwoLeft, ThreeRight, ThreeLeft };
    for (Press p : {Press::TwoRight, Press::TwoLeft, Press::ThreeRight, Press::ThreeLeft}) {
        const double at = w->XYChart->bottomAxis().valueToPixel(w->Roi.RoiLeftX);
        struct {
            int x;
            bool grabs;
        } c{};
        switch (p) {
        case Press::TwoRight: c = {static_cast<int>(std::lround(at)) + 2, true}; break;
        case Press::TwoLeft: c = {static_cast<int>(std::lround(at)) - 2, true}; break;
        case Press::ThreeRight: c = {static_cast<int>(std::ceil(at)) + 3, false}; break;
        case Press::ThreeLeft: c = {static_cast<int>(std::floor(at)) - 3, false}; break;
        }
        SCOPED_TRACE(c.x - at);
        QTest::mousePress(w->XYChart, Qt::LeftButton, {}, QPoint(c.x, MidY()));
        EXPECT_EQ(w->Roi.LeftBoundaryGrabbed, c.grabs ? 1 : 0);
        QTest::mouseRelease(w->XYChart, Qt::LeftButton, {}, QPoint(c.x, MidY()));
        EXPECT_EQ(w->Roi.LeftBoundaryGrabbed, 0);
        QTest::qWait(80);
    }
}

TEST_F(ChartRoiUiTest, DraggingTheBoundariesRunsTheCheckedAnalysis)
{
    TwoInputColumns(100, [](int i) { return i; }, Peak);
    Tick(w->HomoCheck);
    ASSERT_TRUE(w->HomoCheck->isChecked());
    EXPECT_FALSE(w->SumMeanStdPanel->isHidden());
    EXPECT_FALSE(w->MeanLabel->text().isEmpty());
    EXPECT_TRUE(Series(24)->active());

    // The left line dragged to X = 40: the line follows while held, the
    // homogeneity is redone on release.
    const QString before = w->MeanLabel->text();
    Drag(Pixel(w->Roi.RoiLeftX), Pixel(40));
    EXPECT_NEAR(w->Roi.RoiLeftX, 40, 0.5);
    EXPECT_EQ(w->Roi.RoiLeftIndex, static_cast<int>(std::ceil(w->Roi.RoiLeftX)));
    EXPECT_NEAR(Series(20)->point(0).x, w->Roi.RoiLeftX, 1e-9);
    EXPECT_TRUE(w->RegionLabel->text().endsWith(QStringLiteral(" -> 74.5")));
    EXPECT_NE(w->MeanLabel->text(), before);
    EXPECT_TRUE(w->MaxLabel->text().contains(QStringLiteral("(A=50.000)"))) << w->MaxLabel->text().toStdString();
    EXPECT_TRUE(Series(23)->active());

    // Past the right boundary: 1.2 spacings left of it.
    Drag(Pixel(w->Roi.RoiLeftX), Pixel(90));
    EXPECT_NEAR(w->Roi.RoiLeftX, 74.5 - 1.2, 1e-9);
    // The right one far beyond the last point: half a spacing after it.
    Drag(Pixel(w->Roi.RoiRightX), w->XYChart->width() - 5);
    EXPECT_DOUBLE_EQ(w->Roi.RoiRightX, 99.5);
    EXPECT_EQ(w->Roi.RoiRightIndex, 99);
    EXPECT_EQ(w->RegionLabel->text(), QStringLiteral("73.3 -> 99.5"));

    // Y scan: the curve's value at each boundary.
    Tick(w->YscanCheck);
    EXPECT_FALSE(w->HomoCheck->isChecked());
    EXPECT_TRUE(w->SumMeanStdPanel->isHidden());
    EXPECT_FALSE(Series(24)->active());
    ASSERT_TRUE(Series(30)->active());
    EXPECT_FALSE(Series(31)->active()); // 99.5 lies in no interval of the curve
    const double l = w->Roi.RoiLeftX, f = l - std::floor(l);
    const double yl = Peak(static_cast<int>(std::floor(l))) * (1 - f) + Peak(static_cast<int>(std::ceil(l))) * f;
    EXPECT_NEAR(Series(30)->point(0).y, yl, 1e-7); // the cells hold ten digits
    EXPECT_NEAR(Series(30)->point(0).label.toDouble(), yl, 0.001);

    // Area and peak over a region around the peak.
    Drag(Pixel(w->Roi.RoiLeftX), Pixel(20));
    Drag(Pixel(w->Roi.RoiRightX), Pixel(80));
    Tick(w->PeakCheck);
    EXPECT_FALSE(w->YscanCheck->isChecked());
    EXPECT_FALSE(Series(30)->active());
    EXPECT_FALSE(w->AreaPeakPanel->isHidden());
    EXPECT_FALSE(w->MessPanel->isHidden());
    EXPECT_EQ(w->MessageShown, 0);
    EXPECT_TRUE(w->MessMemo->toPlainText().startsWith(QStringLiteral("Here only the highest peak in ROI is analyzed.")));
    EXPECT_FALSE(w->AreaLabel->text().isEmpty());
    EXPECT_FALSE(w->PeakHLabel->text().isEmpty());
    EXPECT_NEAR(w->PosLabel->text().toDouble(), 50, 0.5);
    EXPECT_NEAR(w->HalfWLabel->text().section(' ', 0, 0).toDouble(), 2 * 5 * std::sqrt(2 * std::log(2.0)), 0.3);
    EXPECT_TRUE(w->HalfWLabel->text().endsWith(QStringLiteral("%)"))); // half width below the centre
    EXPECT_TRUE(Series(22)->active());
    EXPECT_TRUE(Series(24)->active());
    EXPECT_EQ(Series(22)->point(0).label, w->PosLabel->text());
}

TEST_F(ChartRoiUiTest, TheFitItsOrderListAndATypedX)
{
    TwoInputColumns(100, [](int i) { return i * 0.1; }, [](int i) { return 2 * (i * 0.1) + 1; });
    ASSERT_DOUBLE_EQ(w->Roi.RoiLeftX, 2.45);
    Tick(w->FitCheck);
    ASSERT_TRUE(w->FitCheck->isChecked());
    EXPECT_FALSE(w->RoiFitPanel->isHidden());
    EXPECT_EQ(w->MessageShown, 1);
    EXPECT_EQ(w->FitOrderCombo->count(), 5);
    EXPECT_EQ(w->FitOrderCombo->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w->Roi.FitXShift, -2);
    EXPECT_EQ(w->CLabels[1]->text(), QStringLiteral("C1 = 2.0000000000"));
    EXPECT_EQ(w->CLabels[0]->text(), QStringLiteral("C0 = 5.0000000000"));
    EXPECT_TRUE(w->CLabels[2]->text().isEmpty());
    EXPECT_TRUE(w->FFLabels[0]->text().startsWith(QStringLiteral("Y = C1(X-2)"))) << w->FFLabels[0]->text().toStdString();
    EXPECT_TRUE(w->FratioLabel->text().startsWith(QStringLiteral("F ratio = ")));
    ASSERT_TRUE(Series(16)->active());
    EXPECT_EQ(Series(16)->count(), 201);
    EXPECT_NEAR(Series(16)->point(200).y, 2 * w->Roi.RoiRightX + 1, 1e-6);

    // "3,5" typed key by key becomes 3.5 and gives its Y; typing hides the note.
    ASSERT_FALSE(w->MessPanel->isHidden());
    w->InputXEdit->setFocus();
    QTest::keyClicks(w->InputXEdit, QStringLiteral("3,5"));
    EXPECT_EQ(w->InputXEdit->text(), QStringLiteral("3.5"));
    EXPECT_TRUE(w->MessPanel->isHidden());
    EXPECT_EQ(w->CalYEdit->text(), QStringLiteral("8.00"));
    ASSERT_TRUE(Series(17)->active());
    EXPECT_DOUBLE_EQ(Series(17)->point(0).x, 3.5);
    // Outside the region: no Y.
    w->InputXEdit->setText(QStringLiteral("9"));
    EXPECT_TRUE(w->CalYEdit->text().isEmpty());
    EXPECT_FALSE(Series(17)->active());

    // Order 2 chosen: only it is fitted, the list keeps its items.
    w->FitOrderCombo->setCurrentIndex(1);
    w->FitOrderComboSelect();
    EXPECT_EQ(w->FitOrderCombo->count(), 5);
    EXPECT_FALSE(w->CLabels[2]->text().isEmpty());
    EXPECT_TRUE(w->CLabels[3]->text().isEmpty());
    EXPECT_TRUE(w->FFLabels[1]->text().contains(QLatin1Char('2')));
    EXPECT_TRUE(w->InputXEdit->text().isEmpty());
}

TEST_F(ChartRoiUiTest, TheAxisButtonsMoveOneBoundWhileHeld)
{
    TwoInputColumns(100, [](int i) { return i; }, Peak);
    numexa::ChartAxis& x = w->XYChart->bottomAxis();
    x.setRange(0, 100);
    // The right half of XmaxChange widens the maximum, and the release sets a step.
    HoldFor(w->XmaxChange, QPoint(w->XmaxChange->width() - 3, w->XmaxChange->height() / 2), 80);
    EXPECT_GT(x.maximum(), 100);
    EXPECT_LE(x.maximum(), 1000 * 1.01);
    EXPECT_EQ(x.minimum(), 0);
    EXPECT_GE(w->AxisHoldPasses, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->AxisHoldFlags[static_cast<std::size_t>(i)], 0) << i;
    double step = 0;
    std::string format;
    ASSERT_TRUE(numexa::NiceAxisIncrement(step, format, (x.maximum() - x.minimum()) * 0.1));
    EXPECT_EQ(x.increment(), step);

    // The right mouse button on the left half of XmaxChange narrows fast and
    // stops by itself below a tenth of the range it started from.
    x.setRange(0, 100);
    HoldFor(w->XmaxChange, QPoint(3, w->XmaxChange->height() / 2), 1500, Qt::RightButton);
    EXPECT_TRUE(w->AxisHoldEndedByItself);
    EXPECT_LT(x.maximum(), 10);
    EXPECT_GT(x.maximum(), 8);

    // The Y minimum on its lower half widens downward; Ctrl moves nothing.
    numexa::ChartAxis& y = w->XYChart->leftAxis();
    y.setRange(0, 60);
    HoldFor(w->YminChange, QPoint(w->YminChange->width() / 2, w->YminChange->height() - 3), 60);
    EXPECT_LT(y.minimum(), 0);
    EXPECT_EQ(y.maximum(), 60);
    const double lo = y.minimum();
    QTest::mousePress(w->YminChange, Qt::LeftButton, Qt::ControlModifier, QPoint(w->YminChange->width() / 2, 3));
    QTest::mouseRelease(w->YminChange, Qt::LeftButton, Qt::ControlModifier, QPoint(w->YminChange->width() / 2, 3));
    EXPECT_EQ(y.minimum(), lo);
}

TEST_F(ChartRoiUiTest, ACurveOfMoreThanSixThousandPointsIsAnalysedWhole)
{
    TwoInputColumns(6500, [](int i) { return i; },
                    [](int i) { return 5 + 100 * std::exp(-(i - 5000.0) * (i - 5000.0) / 20000.0); });
    EXPECT_FALSE(w->ROIPanel->isHidden());
    EXPECT_EQ(w->RoiPointCount, 6500);
    EXPECT_EQ(w->Roi.RoiLeftIndex, 1625);
    EXPECT_EQ(w->Roi.RoiRightIndex, 4874);
    // The right boundary beyond the last point, the peak at 5000 inside.
    Drag(Pixel(w->Roi.RoiRightX), w->XYChart->width() - 5);
    EXPECT_DOUBLE_EQ(w->Roi.RoiRightX, 6499.5);
    Tick(w->PeakCheck);
    EXPECT_NEAR(w->PosLabel->text().toDouble(), 5000, 1);
    EXPECT_FALSE(w->PeakAreaLabel->text().isEmpty());
}

} // namespace
