// The chart window as the user sees it on both tried screens: opened with
// the Chart button over typed columns, its frame inside the available area,
// the region of interest's analyses with every result whole, uncovered by
// their notes and with its text inside its label; and the bar chart naming
// its items by the X column's texts.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <cmath>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "platform/Chart.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/SeenWhole.h"
#include "table/GridModel.h"

namespace {

using numexa::test::HowHidden;

class ChartWindowScreenTest : public numexa::test::InCalculator<numexa::test::ScreenWindowTest> {
protected:
    // Column A holds the X, B the Y; back in field A, Chart plots B over A.
    void ChartOf(const QStringList& xs, const QStringList& ys)
    {
        TypeColumn(0, 2, xs);
        QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        TypeColumn(1, 2, ys);
        QTest::mouseClick(form->PriorBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, 0);
        QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
        ASSERT_NE(ChartWindow, nullptr);
        w = ChartWindow;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Every control shown whole and uncovered, its text (a label's) inside it
    // by the font's width.
    static void ExpectSeen(const std::vector<QWidget*>& controls)
    {
        for (QWidget* c : controls)
            EXPECT_EQ(numexa::test::HowHiddenOrCut(c), "");
    }
    // The captions and results of a panel: its shown labels that hold a text.
    static std::vector<QWidget*> TextsOf(QWidget* panel)
    {
        std::vector<QWidget*> out;
        for (QLabel* l : panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (!l->isHidden() && !l->text().isEmpty())
                out.push_back(l);
        return out;
    }

    // The equation's baseline label: inside its panel, and only its own
    // exponent line above it.
    void ExpectEquationSeen() const
    {
        QLabel* base = w->FFLabels[0];
        QLabel* raised = w->FFLabels[1];
        ASSERT_FALSE(base->isHidden());
        ASSERT_FALSE(base->text().trimmed().isEmpty());
        EXPECT_TRUE(w->RoiFitPanel->rect().contains(base->geometry()));
        EXPECT_LE(QFontMetrics(base->font()).horizontalAdvance(base->text()), base->width());
        for (QWidget* sibling : w->RoiFitPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling == base || sibling == raised || sibling->isHidden())
                continue;
            SCOPED_TRACE(sibling->objectName().toStdString());
            EXPECT_FALSE(sibling->geometry().intersects(base->geometry()));
        }
        EXPECT_EQ(HowHidden(raised), "");
    }

    TX_YChartForm* w = nullptr;
};

// A peak on a flat base, 31 points.
QStringList Xs()
{
    QStringList out;
    for (int i = 0; i < 31; ++i)
        out << QString::number(i);
    return out;
}
QStringList PeakYs()
{
    QStringList out;
    for (int i = 0; i < 31; ++i)
        out << QString::number(2 + 40 * std::exp(-(i - 15) * (i - 15) / 8.0), 'f', 3);
    return out;
}

TEST_P(ChartWindowScreenTest, TheRegionsAnalysesShowEveryResultWhole)
{
    ChartOf(Xs(), PeakYs());
    EXPECT_TRUE(numexa::test::InsideAvailableArea(w, Tried().available));
    ASSERT_FALSE(w->ROIPanel->isHidden());
    ExpectSeen({w->XYChart, w->YLogCheckBox, w->XLogCheckBox, w->LineShapeCombo, w->XminChange, w->XmaxChange,
                w->YminChange, w->YmaxChange, w->YscanCheck, w->HomoCheck, w->PeakCheck, w->FitCheck});
    ExpectSeen(TextsOf(w->ROIPanel));

    Tick(w->HomoCheck);
    ASSERT_FALSE(w->SumMeanStdPanel->isHidden());
    ASSERT_FALSE(w->MeanLabel->text().isEmpty());
    ExpectSeen(TextsOf(w->SumMeanStdPanel));

    // Area and peak: the results beside their note, not under it.
    Tick(w->PeakCheck);
    ASSERT_FALSE(w->AreaPeakPanel->isHidden());
    ASSERT_FALSE(w->PeakHLabel->text().isEmpty());
    ASSERT_FALSE(w->MessPanel->isHidden());
    ExpectSeen(TextsOf(w->AreaPeakPanel));
    ExpectSeen({w->MessMemo});

    // The fit: coefficients, order, F ratio, residue, the equation and the
    // two boxes of a typed X.
    Tick(w->FitCheck);
    ASSERT_FALSE(w->RoiFitPanel->isHidden());
    ASSERT_FALSE(w->FratioLabel->text().isEmpty());
    ASSERT_FALSE(w->MessPanel->isHidden());
    ExpectSeen({w->FitOrderCombo, w->InputXEdit, w->CalYEdit, w->FratioLabel, w->ResidueLabel, w->MessMemo});
    std::vector<QWidget*> texts = TextsOf(w->RoiFitPanel);
    // The equation's two lines overlap each other by design (the exponents
    // raised over the baseline); together they are whole and uncovered.
    std::erase(texts, w->FFLabels[0]);
    ExpectSeen(texts);
    ExpectEquationSeen();
    QTest::mouseClick(w->InputXEdit, Qt::LeftButton);
    QTest::keyClicks(w->InputXEdit, QStringLiteral("15"));
    EXPECT_FALSE(w->CalYEdit->text().isEmpty());
    ExpectSeen({w->InputXEdit, w->CalYEdit});
    EXPECT_TRUE(numexa::test::InsideAvailableArea(w, Tried().available));
}

// The bar chart of an item column, as drawn.
QImage BarImage(const TX_YChartForm* w)
{
    return w->BarChart->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_P(ChartWindowScreenTest, TheBarsAreNamedByTheirItems)
{
    const QStringList values{"3", "7", "5", "9"};
    ChartOf({"red", "green", "blue", "grey"}, values);
    EXPECT_TRUE(numexa::test::InsideAvailableArea(w, Tried().available));
    QTest::mouseClick(w->BarChartRadio, Qt::LeftButton);
    ASSERT_TRUE(w->BarChartRadio->isChecked());
    ASSERT_FALSE(w->BarChart->isHidden());
    ExpectSeen({w->BarChart, w->PieChartRadio, w->BarChartRadio, w->PieChartSelectCombo});
    const QImage named = BarImage(w);

    // The value over the tallest bar stands below the title.
    const numexa::ChartSeries* bars = w->BarSeries1;
    ASSERT_EQ(bars->count(), 4);
    const QFontMetrics title(w->BarChart->titleFont());
    const QFontMetrics mark(bars->marks().font);
    const double tallestTop = w->BarChart->leftAxis().valueToPixel(9);
    EXPECT_GE(tallestTop - bars->marks().arrowLength - mark.height() - 2, 4 + title.height());

    // At 500 pixels the column selector is still whole.
    w->resize(500, w->height());
    QTest::qWait(10);
    ExpectSeen({w->PieChartRadio, w->BarChartRadio, w->PieChartSelectCombo});

    // Other item names, the same values: the drawing differs.
    const QStringList others{"cyan", "pink", "teal", "gold"};
    for (int i = 0; i < 4; ++i) {
        TypeGridCell(0, 2 + i, others[i]);
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }
    QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
    ASSERT_EQ(ChartWindow, w);
    if (!w->BarChartRadio->isChecked())
        QTest::mouseClick(w->BarChartRadio, Qt::LeftButton);
    ASSERT_FALSE(w->BarChart->isHidden());
    ASSERT_EQ(w->BarChart->size(), named.size());
    EXPECT_NE(BarImage(w), named);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ChartWindowScreenTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
