// The fitting mode on the real window with input at the edges of the range
// of numbers: a fit whose figures would overflow is refused with its reason,
// no field or cell shows "inf" or "nan", and the sheet left by Clear holds
// none; and the application view reads each Xm text whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "platform/MessageBox.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "FitSheetFixture.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

bool ShowsNoNumber(const std::string& text)
{
    const QString t = QString::fromLatin1(text.c_str()).toLower();
    return t.contains(QStringLiteral("inf")) || t.contains(QStringLiteral("nan"));
}

class FitRangeWindowTest : public SheetNoticeTest<ScreenWindowTest> {
protected:
    void SetUp() override
    {
        SheetNoticeTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EnterModuleByMenu(form.get(), form->FitRoutineBtn);
        ASSERT_EQ(form->CalcMode, 8);
    }

    std::string Cell(int col, int row) { return form->Grid().cell(col, row); }
    std::string Label(int field) { return form->ResultLabels[field]->text().toStdString(); }
    std::string Memo() { return form->ErrorMemo->toPlainText().toStdString(); }
    // A click on the error panel's text puts the panel away, when it shows.
    void MessControlPanelAway()
    {
        if (!form->MessControlPanel->isHidden())
            QTest::mouseClick(form->ErrorMemo->viewport(), Qt::LeftButton);
        ASSERT_TRUE(form->MessControlPanel->isHidden());
    }

    QWidget* KeyTarget() const { return form->CellEditor ? form->CellEditor : form->TableGrid; }
    // Pastes with ctrl-V into the cell the user clicks.
    void PasteAt(const QString& text, int col, int row)
    {
        QApplication::clipboard()->setText(text);
        EXPECT_EQ(HowHidden(form->TableGrid), "");
        ClickGridCell(col, row);
        ASSERT_EQ(form->GridCurrentRow(), row);
        ASSERT_EQ(form->GridCurrentColumn(), col);
        QTest::keyClick(KeyTarget(), Qt::Key_V, Qt::ControlModifier);
    }
    // X and Y pairs pasted at row 2, then the Fitting button.
    void PasteAndFit(const std::vector<std::string>& xs, const std::vector<std::string>& ys)
    {
        QString text;
        for (std::size_t i = 0; i < xs.size(); ++i)
            text += QString::fromStdString(xs[i] + "\t" + ys[i] + "\n");
        PasteAt(text, 1, 2);
        ASSERT_TRUE(form->FitBtn->isEnabled());
        EXPECT_EQ(HowHidden(form->FitBtn), "");
        QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    }
    // Every field and every table cell the fit writes, as shown.
    void ExpectNoInfOrNanShown(int rows)
    {
        for (int f = 0; f < 9; ++f)
            EXPECT_FALSE(ShowsNoNumber(Label(f))) << "field " << f << ": " << Label(f);
        for (int r = 2; r < 2 + rows; ++r)
            for (int c = 3; c <= 5; ++c)
                EXPECT_FALSE(ShowsNoNumber(Cell(c, r))) << "cell " << c << "," << r << ": " << Cell(c, r);
        for (int m = 1; m <= 8; ++m)
            for (int k = 1; k <= 5; ++k)
                EXPECT_FALSE(ShowsNoNumber(form->FratioModel->text(k, m))) << "F " << m << "," << k;
    }
};

std::vector<std::string> Series(const char* format, int from, int to)
{
    std::vector<std::string> out;
    char buf[64];
    for (int i = from; i <= to; ++i) {
        std::snprintf(buf, sizeof buf, format, i);
        out.emplace_back(buf);
    }
    return out;
}

TEST_P(FitRangeWindowTest, AFitBeyondTheRangeOfNumbersIsRefusedAndNothingIsStored)
{
    struct Case {
        const char* name;
        std::vector<std::string> xs, ys;
    };
    std::vector<std::string> oneHuge = Series("%d", 1, 10);
    oneHuge[4] = "1E308";
    const Case cases[] = {
        {"x below the normal numbers", Series("%dE-320", 1, 10), Series("%d", 1, 10)},
        {"x near the largest number", Series("%dE307", 1, 6), Series("%d", 1, 6)},
        {"y near the largest number", Series("%d", 1, 10), Series("%dE307", 1, 10)},
        {"one y of 1E308", Series("%d", 1, 10), oneHuge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteAndFit(c.xs, c.ys);
        ExpectNoInfOrNanShown(static_cast<int>(c.xs.size()));
        const std::string said = Memo();
        EXPECT_NE(said.find("range of numbers"), std::string::npos) << said;
        EXPECT_TRUE(form->FormulaTexts[0].empty()) << form->FormulaTexts[0];

        // A click on the message puts it away; Clear keeps whatever is
        // stored free of numbers that are none.
        MessControlPanelAway();
        EXPECT_EQ(HowHidden(form->ClearBtn), "");
        QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
        const QDate today = QDate::currentDate();
        for (const std::string& id : StoredHeaderIDs(SheetKind::FitCurve, today.toString(QStringLiteral("yyyy")).toStdString(),
                                                     today.toString(QStringLiteral("MM")).toStdString())) {
            const StoredFitCurveSheet s = ReadFitCurveSheetRecords(id);
            ASSERT_TRUE(s.status.ok());
            const TFitCurveHeaderRec& h = s.header;
            for (double v : {h.FitXOffset, h.FitYOffset, h.FitXMin, h.FitXMax, h.FitYMin, h.FitYMax})
                EXPECT_TRUE(std::isfinite(v)) << id;
            for (double v : h.CurveCoefficients)
                EXPECT_TRUE(std::isfinite(v)) << id;
            for (const auto& row : s.rows)
                EXPECT_TRUE(std::isfinite(row.X) && std::isfinite(row.Y)) << id;
        }
        EXPECT_TRUE(Inside());
    }
}

TEST_P(FitRangeWindowTest, EachXmTextIsReadWholeByTheNumberTextRules)
{
    // Y = 2X, fitted on X from 1 to 10; the curve takes X' from 0.85 to 12.
    PasteAndFit(Series("%d", 1, 10), {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20"});
    ASSERT_EQ(form->FormulaTexts[0], "Y = C1*X+C0");
    EXPECT_EQ(HowHidden(form->SelectUseFitRadio), "");
    QTest::mouseClick(form->SelectUseFitRadio, Qt::LeftButton);
    ASSERT_EQ(form->ApplicationMode, 1);
    ASSERT_EQ(Cell(10, 1), "Xm");

    struct Case {
        const char* text;
        const char* ym;   // the Ym cell after the text
        bool message12;   // "Data of text can not be used here !"
    };
    const Case cases[] = {
        {"3", "6.00000000", false},
        {"2.5E0", "5.00000000", false}, // an exponent is read with its mantissa
        {"3e5", "", true},               // a lower-case "e" is no exponent
        {"1e308", "", true},
        {"2e", "", true},
        {"abc", "", true},
        {"1E308", "", false}, // a number outside the curve's range
        {"-", "", false},     // a sign alone, the start of a number
    };
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessControlPanelAway();
        TypeGridCell(10, row, QString::fromLatin1(c.text));
        EXPECT_EQ(Cell(11, row), c.ym) << "Xm cell " << Cell(10, row);
        const bool told = !form->MessControlPanel->isHidden() &&
                          Memo().find("Data of text can not be used here !") != std::string::npos;
        EXPECT_EQ(told, c.message12) << Memo();
        if (!*c.ym)
            EXPECT_EQ(form->Grid().value(11, row), 0.0);
        ++row;
    }
    EXPECT_TRUE(Inside());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FitRangeWindowTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
