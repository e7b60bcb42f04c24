// The chart window on both tried screens, as the user meets it: the hint of
// each axis button comes up while the pointer rests on the button (the
// moves go where a real pointer's would) and goes when it leaves; the names
// written at the ends of the curves stand whole inside the chart and clear
// of each other, a name at the chart's right edge as well as two long
// names of curves that end close together.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "platform/Chart.h"
#include "support/PointerRoad.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace {

using numexa::test::HowHidden;

class ChartHintsAndNamesScreenTest : public numexa::test::InCalculator<numexa::test::ScreenWindowTest> {
protected:
    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }
    void Prior() { QTest::mouseClick(form->PriorBtn, Qt::LeftButton); }
    // Field by field from B on: each formula typed into the formula box.
    void TypeFormulas(const QStringList& formulas)
    {
        for (const QString& f : formulas) {
            Next();
            Type(f);
        }
        for (int k = 0; k < formulas.size(); ++k)
            Prior();
        ASSERT_EQ(form->CurrentField, 0);
    }
    void OpenChart()
    {
        QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
        ASSERT_NE(ChartWindow, nullptr);
        w = ChartWindow;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    // The names the chart writes at its curves, as drawn on the screen: the
    // marks of the curves (series 0 to 15) and of the lines drawn for the
    // first two of them (18, 19; from 20 on the region's lines write values).
    std::vector<numexa::ChartDrawnMark> DrawnNames() const
    {
        w->XYChart->grab();
        std::vector<numexa::ChartDrawnMark> names;
        for (const numexa::ChartDrawnMark& m : w->XYChart->drawnMarks()) {
            int index = -1;
            for (int i = 0; i < w->XYChart->seriesCount(); ++i)
                if (w->XYChart->series(i) == m.series)
                    index = i;
            if (!m.text.trimmed().isEmpty() && (index < 16 || index == 18 || index == 19))
                names.push_back(m);
        }
        return names;
    }
    // A name is whole when its box holds its text in the chart's mark font
    // and lies inside the plot (the part of the chart the curves are in).
    void ExpectWholeInside(const numexa::ChartDrawnMark& name) const
    {
        SCOPED_TRACE(name.text.toStdString());
        const QRectF plot = w->XYChart->plotRect(w->XYChart->rect());
        const QFont font = w->XYChart->series(0)->marks().font;
        EXPECT_GE(name.box.width(), QFontMetrics(font).horizontalAdvance(name.text));
        EXPECT_TRUE(plot.contains(name.box)) << "box " << name.box.x() << "," << name.box.y() << " "
                                             << name.box.width() << "x" << name.box.height() << " outside the plot "
                                             << plot.x() << "," << plot.y() << " " << plot.width() << "x"
                                             << plot.height();
        EXPECT_EQ(HowHidden(w->XYChart), "");
    }

    TX_YChartForm* w = nullptr;
};

QStringList Tenths(int first, int last)
{
    QStringList out;
    for (int k = first; k <= last; ++k)
        out << QString::number(k / 10.0, 'f', 1);
    return out;
}

TEST_P(ChartHintsAndNamesScreenTest, EachAxisButtonShowsItsHintWhileThePointerRestsOnIt)
{
    TypeColumn(0, 2, Tenths(1, 12));
    TypeFormulas({"A*A"});
    OpenChart();
    ASSERT_EQ(w->MessageShown, -1);

    struct Row {
        const char* name;
        numexa::Panel* button;
        const char* hint;
    } rows[] = {
        {"X minimum", w->XminChange, "Change X axis minimum"},
        {"X maximum", w->XmaxChange, "Change X axis maximum"},
        {"Y minimum", w->YminChange, "Change Y axis minimum"},
        {"Y maximum", w->YmaxChange, "Change Y axis maximum"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(HowHidden(r.button), "");
        ASSERT_TRUE(numexa::test::TakesThePointer(r.button));
        // The pointer comes onto the button and rests there, moving a little.
        const QPoint middle = r.button->mapTo(w, r.button->rect().center());
        for (const QPoint at : {middle, middle + QPoint(1, 0), middle + QPoint(1, 1)}) {
            numexa::test::MovePointer(w, at);
            ASSERT_FALSE(w->MessPanel->isHidden());
            EXPECT_EQ(w->MessMemo->toPlainText(), QString::fromLatin1(r.hint));
        }
        // The hint is seen whole, its text inside the memo, and leaves the
        // button free under the pointer.
        EXPECT_EQ(HowHidden(w->MessPanel), "");
        EXPECT_EQ(HowHidden(w->MessMemo), "");
        EXPECT_LE(QFontMetrics(w->MessMemo->font()).horizontalAdvance(QString::fromLatin1(r.hint)),
                  w->MessMemo->viewport()->width());
        EXPECT_TRUE(numexa::test::TakesThePointer(r.button));

        // Off the button, on the bare panel beside the bottom buttons: the hint goes.
        numexa::test::MovePointer(w, w->GraphXUpDownPanel->mapTo(w, QPoint(w->LineShapeCombo->x() +
                                                                                  w->LineShapeCombo->width() + 20,
                                                                              w->GraphXUpDownPanel->height() / 2)));
        EXPECT_TRUE(w->MessPanel->isHidden());
        EXPECT_EQ(w->MessageShown, -1);
    }
}

TEST_P(ChartHintsAndNamesScreenTest, TheNameAtTheRightEdgeIsWholeInsideTheChart)
{
    // Column B headed "gauss" and C = B/2: with two curves shown the bottom
    // axis ends at their last X, where B's curve carries its name.
    TypeColumn(0, 2, Tenths(0, 30));
    Next();
    QStringList ys;
    for (int k = 0; k <= 30; ++k)
        ys << QString::number(std::exp(-(k - 15) * (k - 15) / 40.0), 'f', 3);
    TypeColumn(1, 1, QStringList{"gauss"} + ys);
    Next();
    Type("B/2");
    Prior();
    Prior();
    ASSERT_EQ(form->CurrentField, 0);
    OpenChart();
    const std::vector<numexa::ChartDrawnMark> names = DrawnNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, QStringLiteral("gauss"));
    for (const numexa::ChartDrawnMark& n : names)
        ExpectWholeInside(n);
    EXPECT_FALSE(names[0].box.intersects(names[1].box));
}

TEST_P(ChartHintsAndNamesScreenTest, TwoLongNamesEndingTogetherStandApart)
{
    // As in the fifth demonstration: tanA and sin(lnA)-0.4A over A, both
    // ending at the chart's right edge near the same height.
    TypeColumn(0, 2, Tenths(1, 20));
    TypeFormulas({"tanA", "sin(lnA)-0.4A"});
    OpenChart();
    const std::vector<numexa::ChartDrawnMark> names = DrawnNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, QStringLiteral("tanA"));
    EXPECT_EQ(names[1].text, QStringLiteral("sin(lnA)-0.4A"));
    for (const numexa::ChartDrawnMark& n : names)
        ExpectWholeInside(n);
    EXPECT_FALSE(names[0].box.intersects(names[1].box));

    // Drawn as lines only, the names move to the lines: still apart and inside.
    ASSERT_EQ(w->LineShapeCombo->currentIndex(), 2);
    w->LineShapeCombo->setFocus();
    QTest::keyClick(w->LineShapeCombo, Qt::Key_Up);
    ASSERT_EQ(w->LineShapeCombo->currentText(), QStringLiteral("Line"));
    const std::vector<numexa::ChartDrawnMark> onLines = DrawnNames();
    ASSERT_EQ(onLines.size(), 2u);
    for (const numexa::ChartDrawnMark& n : onLines)
        ExpectWholeInside(n);
    EXPECT_FALSE(onLines[0].box.intersects(onLines[1].box));
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ChartHintsAndNamesScreenTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
