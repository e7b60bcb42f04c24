// The fit-curve reader as the user sees it on both tried screens, opened by
// "fitC" in the calculator's field B over a stored curve of order 2: its frame inside
// the available area, every field, caption, filter and chart whole and
// uncovered with its text inside it, the F-ratio table with all its rows and
// the stored choice in view, and the formula with its exponent raised; the
// charts titled and stepped as the fitting mode's, and the hint that blinks
// once when the window opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "FitSheetFixture.h"
#include "StoredFitParabola.h"
#include "app/MainForm.h"
#include "fitting/ReadFitCurveForm.h"
#include "platform/Chart.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"
#include "support/ScreenWindowTest.h"
#include "support/SeenWhole.h"

using namespace numexa;

namespace {


// Y = 0.5 X^2 + 2 X + 1 on X = 1 .. 8, stored fitted in mode 0, order 2.
std::string StoreParabola()
{
    return test::StoreFitParabola(1, "%g", [](TFitCurveHeaderRec& h) { h.FRatioTexts[0][1].setText("123456"); });
}

class ReadFitCurveScreenTest : public test::SheetNoticeTest<test::ScreenWindowTest> {
protected:
    // The calculator's fitC opens the reader; `look` sees it before Ok closes it.
    void OpenReader(const std::function<void(TReadFitCurveForm&)>& look)
    {
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        ASSERT_EQ(form->CalcMode, 0);
        // Field A holds a number; the curve goes into field B.
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("1"));
        QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, 1);
        bool looked = false;
        form->ReadFitCurveResponder = [&](TReadFitCurveForm& reader) {
            looked = true;
            look(reader);
            QTest::mouseClick(reader.OKBtn, Qt::LeftButton);
        };
        QTest::mouseClick(form->LoadFitCBtn, Qt::LeftButton);
        EXPECT_TRUE(looked);
    }
};

template <class W>
W* Named(TReadFitCurveForm& r, const char* name)
{
    W* w = r.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void ExpectSeen(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::HowHiddenOrCut(w), "");
}

TEST_P(ReadFitCurveScreenTest, EveryControlOfTheReaderIsSeenWhole)
{
    const std::string id = StoreParabola();
    OpenReader([&](TReadFitCurveForm& r) {
        ASSERT_EQ(r.SelectedFitHeader.SheetID.text(), id);
        EXPECT_TRUE(test::InsideAvailableArea(&r, Tried().available));

        std::vector<QWidget*> seen{r.CalAPanel, r.Label1, r.Label2, r.OKBtn, r.FratioGrid, r.AccessDBPanel,
                                   r.YearCombo, r.MonCombo, r.EndMonCombo, r.FilterDataNEdit, r.FilterDataNCombo,
                                   r.FilterUserCombo, r.NumFilesLabel, r.Label4, r.dbGrid, r.TableGrid,
                                   r.FitChart, r.ResidueChart, r.XLogCheckBox, r.YLogCheckBox};
        for (const char* caption : {"YearLabel", "MonLabel", "EndMonLabel", "EntryLabel", "OperatorLabel"})
            seen.push_back(Named<QLabel>(r, caption));
        for (QLabel* l : r.findChildren<QLabel*>(QStringLiteral("FieldText")))
            seen.push_back(l);
        for (QLabel* l : r.ResultLabels)
            if (l)
                seen.push_back(l);
        for (QWidget* w : seen)
            ExpectSeen(w);

        // The formula: the base line without the exponent marks, the 2
        // raised above it, all inside field A.
        EXPECT_FALSE(r.FormulaLabel->text().contains(QLatin1Char('<'))) << r.FormulaLabel->text().toStdString();
        bool raised = false;
        for (QLabel* l : r.FormulaLabels) {
            if (l->isHidden() || l->text().trimmed().isEmpty())
                continue;
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_TRUE(r.CalAPanel->rect().contains(l->geometry()));
            if (l != r.FormulaLabel) {
                raised = raised || l->text().trimmed() == QStringLiteral("2");
                EXPECT_LT(l->y(), r.FormulaLabel->y());
            }
        }
        EXPECT_TRUE(raised);

        // The table's headings i to time in view, each in a column as wide as it.
        const QAbstractItemModel* table = r.TableGrid->model();
        const QFontMetrics tableFont(r.TableGrid->font());
        for (int col = 0; col < 7; ++col) {
            const QModelIndex heading = table->index(1, col);
            SCOPED_TRACE(heading.data().toString().toStdString());
            EXPECT_TRUE(r.TableGrid->viewport()->rect().contains(r.TableGrid->visualRect(heading)));
            EXPECT_GE(r.TableGrid->columnWidth(col), tableFont.horizontalAdvance(heading.data().toString()));
        }

        // All nine rows of the F-ratio table, the stored choice among them.
        const QRect view = r.FratioGrid->viewport()->rect();
        const QAbstractItemModel* m = r.FratioGrid->model();
        for (int row = 0; row < m->rowCount(); ++row)
            for (int col = 0; col < m->columnCount(); ++col)
                EXPECT_TRUE(view.contains(r.FratioGrid->visualRect(m->index(row, col)))) << row << "," << col;
        EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("123456"));
    });
}

TEST_P(ReadFitCurveScreenTest, TheChartsAreTitledAndSteppedAsTheFittingModesAre)
{
    StoreParabola();
    OpenReader([&](TReadFitCurveForm& r) {
        ExpectSeen(r.FitChart);
        ExpectSeen(r.ResidueChart);
        // The titles are the table's headings.
        EXPECT_EQ(r.FitChart->leftAxis().title(), QStringLiteral("Yi"));
        EXPECT_EQ(r.FitChart->bottomAxis().title(), QStringLiteral("Xi"));
        EXPECT_EQ(r.ResidueChart->bottomAxis().title(), QStringLiteral("Xi"));
        // The curve runs over X from 1 to 8.07 and Y from 3.5 to 49.7: a
        // tenth of each range, 0.707 and 4.62, rounds to the steps 0.5 and 5,
        // which both charts take with their formats.
        struct Axis {
            const char* name;
            const ChartAxis& axis;
            double step;
            const char* format;
        };
        const Axis axes[] = {
            {"fit chart, bottom", r.FitChart->bottomAxis(), 0.5, "#,##0.0"},
            {"residue chart, bottom", r.ResidueChart->bottomAxis(), 0.5, "#,##0.0"},
            {"fit chart, left", r.FitChart->leftAxis(), 5, "#,##0.###"},
            {"residue chart, left", r.ResidueChart->leftAxis(), 5, "#,##0.###"},
        };
        for (const Axis& a : axes) {
            SCOPED_TRACE(a.name);
            EXPECT_DOUBLE_EQ(a.axis.increment(), a.step);
            EXPECT_EQ(a.axis.valueFormat(), a.format);
        }
    });
}

TEST_P(ReadFitCurveScreenTest, TheHintBlinksOnceWhenTheWindowOpensAndNotAtEachPaint)
{
    StoreParabola();
    OpenReader([&](TReadFitCurveForm& r) {
        ASSERT_TRUE(r.HintTimer->isActive());
        // Its six steps: hidden first, shown last, then the blink is over
        // (the steps the timer took already while the window opened are
        // left out).
        const std::size_t taken = static_cast<std::size_t>(std::clamp(r.HintBlinks, 0, 6));
        std::string seen;
        for (int i = 0; i < 10 && r.HintTimer->isActive(); ++i) {
            r.HintBlinkStep();
            seen += r.Label2->isVisible() ? 'S' : 'H';
        }
        EXPECT_EQ(seen, std::string("HSHSHS").substr(taken));
        EXPECT_FALSE(r.HintTimer->isActive());

        // The window drawn again, whole and after a resize: no blink starts
        // and the hint stays in view.
        r.repaint();
        QApplication::processEvents();
        r.resize(r.width() - 20, r.height());
        r.update();
        QApplication::processEvents();
        EXPECT_FALSE(r.HintTimer->isActive());
        EXPECT_EQ(r.HintBlinks, 6);
        ExpectSeen(r.Label2);
    });
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ReadFitCurveScreenTest, ::testing::ValuesIn(test::kTriedScreens),
                         test::TriedScreenName);

} // namespace
