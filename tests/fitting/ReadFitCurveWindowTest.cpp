// The fit-curve reader window and "fitC" on the real main window: the
// newest stored curve shown with its mode and order marked, the period and
// filter rules of its list, closing with and without a curve, and a curve
// bound to a calculator field, computed and kept with the calculation sheet.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "fitting/ReadFitCurveForm.h"
#include "platform/Chart.h"
#include "platform/MessageBox.h"
#include "sheets/SheetId.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "FitSheetFixture.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// A stored line Y = slope * X on X = 10, 20, .., 50, fitted in axis mode
// `mode` (0 or 4) and order 1; the ID is made now.
std::string StoreLine(double slope, int mode, const std::string& entry)
{
    TFitCurveHeaderRec h;
    const std::string id = NewSheetID(FitCurvePrefix);
    h.SheetID.setText(id);
    h.Entry.setText(entry);
    h.FitMode = static_cast<std::uint8_t>(mode);
    h.FitOrder = 1;
    h.LastDataRow = 6;
    h.PairCount = 5;
    h.UsableCount = 5;
    h.YMonotonic = 1;
    h.FitXMin = 10;
    h.FitXMax = 50;
    h.FitYMin = 10 * slope;
    h.FitYMax = 50 * slope;
    h.CurveCoefficients = mode == 0 ? std::array<double, 6>{0, slope, 0, 0, 0, 0}
                                    : std::array<double, 6>{0, 1 / slope, 0, 0, 0, 0};
    h.FRatioTexts[static_cast<std::size_t>(mode)][0].setText("999999");
    std::vector<TFitCurveRowRec> rows;
    for (int k = 0; k < 5; ++k) {
        TFitCurveRowRec r;
        const double x = 10.0 * (k + 1), y = slope * x;
        char n[8];
        std::snprintf(n, sizeof n, "%03d", k + 1);
        r.NumberCell.setText(n);
        r.XCell.setText(std::to_string(static_cast<int>(x)));
        r.YCell.setText(std::to_string(static_cast<int>(y)));
        r.X = x;
        r.Y = y;
        rows.push_back(r);
    }
    EXPECT_TRUE(WriteFitCurveSheet(h, rows).ok());
    return id;
}

class ReadFitCurveWindowTest : public test::SheetNoticeTest<test::CalculatorWindowTest> {
protected:
    // Runs fitC; the reader is looked at by `look` and then closed with Ok.
    void LoadCurve(const std::function<void(TReadFitCurveForm&)>& look = {})
    {
        form->ReadFitCurveResponder = [look](TReadFitCurveForm& reader) {
            if (look)
                look(reader);
            QTest::mouseClick(reader.OKBtn, Qt::LeftButton);
        };
        QTest::mouseClick(form->LoadFitCBtn, Qt::LeftButton);
    }
};

} // namespace

TEST_F(ReadFitCurveWindowTest, TheReaderShowsTheNewestCurveAndFollowsItsList)
{
    const std::string older = StoreLine(2, 0, "old");
    const std::string newer = StoreLine(3, 4, "new");
    form->CurrentField = 1;
    bool looked = false;
    LoadCurve([&](TReadFitCurveForm& r) {
        looked = true;
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Advanced polynomial fitting for the calibration"));
        EXPECT_EQ(r.CellText(1, 0).toStdString(), older);
        EXPECT_EQ(r.CurrentRow(), 2);
        EXPECT_EQ(r.SelectedFitHeader.SheetID.text(), newer);
        // Mode 4 and order 1 marked; the inverse of the fitting view gives the fit.
        EXPECT_EQ(r.Fit.SelectedRow, 5);
        EXPECT_EQ(r.Fit.SelectedColumn, 1);
        EXPECT_EQ(r.FormulaLabel->text(), QStringLiteral("X = C1*Y+C0"));
        EXPECT_NEAR(r.Grid().value(3, 3), 60.0, 1e-3);
        EXPECT_EQ(r.Grid().cell(1, 6), "50");
        EXPECT_EQ(r.FitChart->series(1)->count(), 5);

        // Another row shows that curve; an empty row clears the view but
        // keeps the curve shown before it.
        r.SetCurrentRow(1);
        EXPECT_EQ(r.SelectedFitHeader.SheetID.text(), older);
        EXPECT_EQ(r.FormulaLabel->text(), QStringLiteral("Y = C1*X+C0"));
        EXPECT_EQ(r.ResultLabels[2]->text(), QStringLiteral("2"));
        r.SetCurrentRow(3);
        EXPECT_EQ(r.Grid().cell(1, 2), "");
        EXPECT_EQ(r.ResultLabels[2]->text(), QStringLiteral("?"));
        EXPECT_EQ(r.SelectedFitHeader.SheetID.text(), older);

        // The entry filter relists at a key that changes its text.
        r.FilterDataNEdit->setFocus();
        QTest::keyClicks(r.FilterDataNEdit, QStringLiteral("ne"));
        EXPECT_EQ(r.CellText(1, 0).toStdString(), newer);
        EXPECT_EQ(r.CellText(2, 0).toStdString(), "");
        // An end month before the begin month moves the begin month.
        r.MonCombo->setCurrentIndex(11);
        r.EndMonCombo->setCurrentIndex(0);
        r.EndMonComboSelect();
        EXPECT_EQ(r.MonCombo->currentIndex(), 0);
    });
    ASSERT_TRUE(looked);
    // The curve shown last is bound (the one kept through the empty click,
    // then the newer one of the filter).
    EXPECT_EQ(form->FitHeader.SheetID.text(), newer);
    EXPECT_EQ(form->FormulaTexts[1], newer + "--Fitting-curve:A = f(B)");
}

TEST_F(ReadFitCurveWindowTest, ACurveBindsToTheFieldAndIsKeptWithTheSheet)
{
    const std::string id = StoreLine(2, 0, "line");
    // Field A is an input column of the table.
    CalcSheetHeader.ColumnKinds[0] = 1;
    GridModel& grid = form->Grid();
    for (int r = 2; r <= 4; ++r)
        grid.setCell(0, r, std::to_string(10 * r));
    grid.setCell(0, 26, "30"); // after 21 empty rows: not computed
    form->LastFieldIndex = 1;
    form->CurrentField = 1;
    LoadCurve();
    EXPECT_EQ(form->FormulaTexts[1], id + "--Fitting-curve:B = f(A)");
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    EXPECT_EQ(CalcSheetHeader.UsedFitCurve.CurveCoefficients[1], 2.0);
    EXPECT_EQ(grid.cell(1, 2), "40.00000000");
    EXPECT_EQ(grid.cell(1, 4), "80.00000000");
    EXPECT_EQ(grid.cell(1, 26), "");

    // Closing the reader with no curve shown leaves the bound curve intact.
    std::filesystem::remove_all(SheetDataRoot());
    CreateSheetDataRoot();
    LoadCurve([](TReadFitCurveForm& r) { EXPECT_EQ(r.CellText(1, 0), QString()); });
    EXPECT_EQ(form->FitHeader.SheetID.text(), id);
    EXPECT_EQ(form->FormulaTexts[1], id + "--Fitting-curve:B = f(A)");
    EXPECT_EQ(form->FitHeader.CurveCoefficients[1], 2.0);

    // Saved with the calculation sheet and read back with it.
    const std::string sheet = form->FileIDEdit->text().toStdString();
    ASSERT_TRUE(IsValidSheetID(CalcSheetPrefix, sheet, 0));
    form->ResetBtnClick();
    const std::vector<std::string> ids = StoredHeaderIDs(SheetKind::Calc, sheet.substr(2, 4), sheet.substr(7, 2));
    ASSERT_EQ(ids.size(), 1u);
    form->FitHeader = TFitCurveHeaderRec();
    form->ReadCalcSheet(ids[0]);
    EXPECT_EQ(form->FormulaTexts[1], id + "--Fitting-curve:B = f(A)");
    EXPECT_EQ(form->FitHeader.SheetID.text(), id);
    EXPECT_EQ(form->FitHeader.CurveCoefficients[1], 2.0);
    EXPECT_EQ(grid.cell(1, 3), "60.00000000");
}

TEST_F(ReadFitCurveWindowTest, RefusalsAndAValueField)
{
    const std::string id = StoreLine(2, 0, "line");
    struct Case {
        const char* name;
        int current;
        int otherField;
        const char* otherFormula;
        const char* notice;
    };
    const std::string reference = id + "--Fitting-curve:D = f(C)";
    const Case cases[] = {
        {"field A", 0, -1, "", "field A can not load polynomial fitting curve"},
        {"a curve in another field", 5, 3, reference.c_str(),
         "Only one polynomial fitting curve can be used in a data sheet"},
        {"a field with a formula", 5, 5, "2", "The current field is not empty!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        for (auto& f : form->FormulaTexts)
            f.clear();
        if (c.otherField >= 0)
            form->FormulaTexts[static_cast<std::size_t>(c.otherField)] = c.otherFormula;
        form->CurrentField = c.current;
        bool opened = false;
        form->ReadFitCurveResponder = [&opened](TReadFitCurveForm&) { opened = true; };
        form->LoadFitCBtnClick();
        EXPECT_FALSE(opened);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], c.notice);
    }

    // A value field: E computes from D at once; a curve of mode 6 is named
    // with the fields' letters.
    for (auto& f : form->FormulaTexts)
        f.clear();
    CalcSheetHeader.ColumnKinds[3] = 0;
    form->FieldValues[3] = 25;
    form->LastFieldIndex = 4;
    form->CurrentField = 4;
    LoadCurve();
    EXPECT_DOUBLE_EQ(form->FieldValues[4], 50.0);
    EXPECT_EQ(form->FormulaTexts[4], id + "--Fitting-curve:E = f(D)");
}

TEST_F(ReadFitCurveWindowTest, ALongListIsCentredAndALongSheetStaysInsideTheWindowsTable)
{
    std::string last;
    for (int i = 0; i < 11; ++i)
        last = StoreLine(2 + i, 0, "many");
    // A sheet of 5100 rows: the window's table holds 5020 grid rows.
    TFitCurveHeaderRec h;
    const std::string big = NewSheetID(FitCurvePrefix);
    h.SheetID.setText(big);
    h.FitOrder = 1;
    h.LastDataRow = 5101;
    h.PairCount = 2510;
    h.UsableCount = 2510;
    h.FRatioTexts[0][0].setText("5");
    std::vector<TFitCurveRowRec> rows(5100);
    for (int k = 0; k < 5100; ++k) {
        rows[k].XCell.setText(std::to_string(k + 1));
        rows[k].YCell.setText(std::to_string(2 * (k + 1)));
        rows[k].X = k + 1;
        rows[k].Y = 2 * (k + 1);
    }
    ASSERT_TRUE(WriteFitCurveSheet(h, rows).ok());

    form->CurrentField = 1;
    LoadCurve([&](TReadFitCurveForm& r) {
        EXPECT_EQ(r.CurrentRow(), 12);
        const QRect screen = ScreenRectOf(&r);
        EXPECT_EQ(r.y(), (screen.height() - r.height()) / 2);
        EXPECT_EQ(r.SelectedFitHeader.SheetID.text(), big);
        EXPECT_EQ(r.Grid().cell(1, 5019), "5018");
        EXPECT_EQ(r.Fit.FitPairs[2 * 2509], 2510.0);
        EXPECT_EQ(r.ResultLabels[2]->text(), QStringLiteral("2"));
    });
    EXPECT_EQ(form->FitHeader.SheetID.text(), big);
}
