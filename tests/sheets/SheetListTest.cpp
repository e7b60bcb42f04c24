#include "sheets/SheetList.h"

#include "SheetTestFiles.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetStore.h"

#include <gtest/gtest.h>

namespace numexa {
namespace {

using test::CalcHeader;
using test::CalcRows;

std::vector<std::string> Ids(const SheetListResult& r)
{
    std::vector<std::string> ids;
    for (const SheetListRow& row : r.rows)
        ids.push_back(row.sheetId);
    return ids;
}

void SaveCalc(const std::string& id, const std::string& entry, const std::string& op, int mode = 0, int subMode = 0)
{
    TCalcSheetHeaderRec h = CalcHeader(id, 2, entry, op);
    h.SavedMode = static_cast<std::uint8_t>(mode);
    h.SavedSubMode = static_cast<std::uint8_t>(subMode);
    ASSERT_TRUE(WriteCalcSheet(h, CalcRows(2, id)).ok());
}

void SaveFit(const std::string& id, const std::string& entry, const std::string& op)
{
    TFitCurveHeaderRec h;
    h.SheetID.setText(id);
    h.Entry.setText(entry);
    h.Operator.setText(op);
    h.Note.setText("fit note");
    h.LastDataRow = 4;
    h.PairCount = 3;
    h.FitOrder = 1;
    ASSERT_TRUE(WriteFitCurveSheet(h, std::vector<TFitCurveRowRec>(3)).ok());
}

void SaveApplication(const std::string& id, const std::string& fitId, const std::string& entry = "m")
{
    TCalByFitCurveHeaderRec h;
    h.SheetID.setText(id);
    h.FitCurveID.setText(fitId);
    h.Entry.setText(entry);
    h.RowCount = 1;
    ASSERT_TRUE(WriteCalByFitCurveSheet(h, std::vector<TCalByFitCurveRowRec>(1)).ok());
}

void SaveSpectrum(const std::string& id, const std::string& entry, const std::string& op)
{
    TSpectrumHeaderRec h;
    h.SheetID.setText(id);
    h.Entry.setText(entry);
    h.Operator.setText(op);
    h.SpectrumPointCount = 5;
    ASSERT_TRUE(WriteSpectrumSheet(h, std::vector<TSpectrumRowRec>(5)).ok());
}

class SheetListTest : public test::SheetFilesTest {};

TEST_F(SheetListTest, CalcSheetsOfAMonthRangeInMonthAndFileOrder)
{
    SaveCalc("CL2024/03/02-100000", "beta", "Ann");
    SaveCalc("CL2024/01/10-100000", "alpha", "Bob");
    SaveCalc("CL2024/03/01-100000", "gamma", "Ann");
    SaveCalc("CL2024/02/05-100000", "mode 9", "Ann", 9, 1);
    SaveCalc("CL2024/04/05-100000", "april", "Ann");
    SaveCalc("CL2023/03/05-100000", "last year", "Ann");
    // A row of a listed sheet whose cell text is an ID is no sheet.
    TCalcSheetHeaderRec h = CalcHeader("CL2024/03/09-100000", 2, "cells", "Cy");
    std::vector<TCalcSheetRowRec> rows = CalcRows(2, "x");
    std::array<std::string, 16> cells{"CL2024/03/30-101010"};
    rows[1].PackedCellTexts.pack(cells);
    ASSERT_TRUE(WriteCalcSheet(h, rows).ok());

    SheetListRequest req;
    req.member = SheetListMember::CalcSheets;
    req.yearText = "2024";
    req.firstMonth = 1;
    req.lastMonth = 3;
    SheetListResult r = ListSheets(req);
    EXPECT_EQ(Ids(r), (std::vector<std::string>{"CL2024/01/10-100000", "CL2024/03/02-100000", "CL2024/03/01-100000",
                                               "CL2024/03/09-100000"}));
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[1].entry, "beta");
    EXPECT_EQ(r.rows[1].operatorName, "Ann");
    EXPECT_EQ(r.rows[1].note, "note of CL2024/03/02-100000");
    EXPECT_EQ(r.currentRow, 4); // the newest, the last listed
    EXPECT_EQ(r.operatorItems, (std::vector<std::string>{"All", "Bob", "Ann", "Cy"}));
    EXPECT_EQ(r.entryItems, (std::vector<std::string>{"All", "alpha", "beta", "gamma", "cells"}));

    // Mode 9 sheets are listed in mode 9 of their sub-mode only.
    req.listMode = 9;
    req.listSubMode = 0;
    EXPECT_TRUE(ListSheets(req).rows.empty());
    req.listSubMode = 1;
    EXPECT_EQ(Ids(ListSheets(req)), std::vector<std::string>{"CL2024/02/05-100000"});

    // A first month after the last lists nothing; row 1 is current.
    req.listMode = 0;
    req.firstMonth = 4;
    req.lastMonth = 3;
    SheetListResult none = ListSheets(req);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.currentRow, 1);
}

TEST_F(SheetListTest, EntryAndOperatorFilters)
{
    SaveFit("FT2024/03/01-100000", "calibration A", "Ann");
    SaveFit("FT2024/03/02-100000", "calibration B", "An");
    SaveFit("FT2024/03/03-100000", "other", "Bob");
    SaveFit("FT2024/03/04-100000", "calibration A", "All");

    SheetListRequest req;
    req.member = SheetListMember::FitCurvesByEdits;
    req.yearText = "2024";
    req.firstMonth = 3;
    req.lastMonth = 3;
    req.operatorFilter = "nn";
    EXPECT_EQ(Ids(ListSheets(req)), std::vector<std::string>{"FT2024/03/01-100000"});
    req.operatorFilter = "";
    req.entryFilter = "calib";
    SheetListResult byEntry = ListSheets(req);
    EXPECT_EQ(byEntry.rows.size(), 3u);
    EXPECT_EQ(byEntry.currentRow, 1); // an entry filter makes the first row current
    // Equal entries give one item; with start item 0 an operator "All" is
    // taken for the item "All".
    EXPECT_EQ(byEntry.entryItems, (std::vector<std::string>{"All", "calibration A", "calibration B"}));
    EXPECT_EQ(byEntry.operatorItems, (std::vector<std::string>{"All", "Ann", "An"}));

    // By combos: the operator of fit curves is compared exactly.
    req.member = SheetListMember::FitCurvesByCombos;
    req.entryFilter = "";
    req.operatorFilter = "Bob"; // not tested by the combo member
    req.operatorChoice = "An";
    SheetListResult exact = ListSheets(req);
    EXPECT_EQ(Ids(exact), std::vector<std::string>{"FT2024/03/02-100000"});
    EXPECT_TRUE(exact.entryItems.empty());
    req.operatorChoice = "";
    req.entryChoice = "calibration";
    EXPECT_EQ(ListSheets(req).rows.size(), 3u); // entries: substring

    // Spectra compare the operator combo by substring: An finds both.
    SaveSpectrum("SP2024/03/01-100000", "s1", "Ann");
    SaveSpectrum("SP2024/03/02-100000", "s2", "An");
    SheetListRequest sp;
    sp.member = SheetListMember::SpectraByCombos;
    sp.yearText = "2024";
    sp.firstMonth = 3;
    sp.lastMonth = 3;
    sp.operatorChoice = "An";
    EXPECT_EQ(ListSheets(sp).rows.size(), 2u);

    // Calculation sheets with start item 1: an entry "All" is an item of its own.
    SaveCalc("CL2024/03/01-100000", "All", "Ann");
    SaveCalc("CL2024/03/02-100000", "x", "Ann");
    SheetListRequest cl;
    cl.member = SheetListMember::CalcSheets;
    cl.yearText = "2024";
    cl.firstMonth = 3;
    cl.lastMonth = 3;
    SheetListResult items = ListSheets(cl);
    EXPECT_EQ(items.entryItems, (std::vector<std::string>{"All", "All", "x"}));
    cl.member = SheetListMember::CalcSheetsByCombos;
    cl.entryChoice = "Al"; // exact
    EXPECT_TRUE(ListSheets(cl).rows.empty());
    cl.entryChoice = "";
    SheetListResult unfiltered = ListSheets(cl);
    EXPECT_EQ(unfiltered.currentRow, 2);
    cl.operatorChoice = "Ann";
    EXPECT_EQ(ListSheets(cl).currentRow, 1);
}

TEST_F(SheetListTest, ApplicationSheetsOfOneFitCurve)
{
    SaveApplication("MS2024/05/01-100000", "FT2024/03/01-100000");
    SaveApplication("MS2024/05/02-100000", "FT2024/03/02-100000");
    SaveApplication("MS2024/05/03-100000", "FT2024/03/01-100000");

    SheetListRequest req;
    req.member = SheetListMember::CalByFitCurveSheetsByEdits;
    req.yearText = "2024";
    req.firstMonth = 5;
    req.lastMonth = 5;
    req.fitCurveId = "FT2024/03/01-100000";
    SheetListResult r = ListSheets(req);
    EXPECT_EQ(Ids(r), (std::vector<std::string>{"MS2024/05/01-100000", "MS2024/05/03-100000"}));
    EXPECT_EQ(r.currentRow, 1);

    req.fitCurveId = "FT2024/03/01";
    SheetListResult refused = ListSheets(req);
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.rows.empty());
    EXPECT_EQ(refused.entryItems, std::vector<std::string>{"All"});

    // The by-combos member does not check the ID: an odd one simply lists nothing.
    req.member = SheetListMember::CalByFitCurveSheetsByCombos;
    SheetListResult combos = ListSheets(req);
    EXPECT_FALSE(combos.refused);
    EXPECT_TRUE(combos.rows.empty());

    // Uses of a fit curve, from its month up to today.
    EXPECT_EQ(CountFitCurveUses("FT2024/03/01-100000", 2024, 6), 2);
    EXPECT_EQ(CountFitCurveUses("FT2024/03/02-100000", 2024, 6), 1);
    EXPECT_EQ(CountFitCurveUses("FT2024/03/01-100000", 2024, 4), 0); // May not reached yet
    EXPECT_EQ(CountFitCurveUses("FT2024/06/01-100000", 2024, 6), 0); // a curve newer than the sheets
    EXPECT_EQ(CountFitCurveUses("FT2025/01/01-100000", 2024, 6), 0); // clock set back
    EXPECT_EQ(CountFitCurveUses("FT2023/11/01-100000", 2025, 2), 0);
    EXPECT_EQ(CountFitCurveUses("MS2024/05/01-100000", 2024, 6), 0);
    ASSERT_TRUE(RemoveSheetFromMonthFile(SheetKind::CalByFitCurve, "MS2024/05/01-100000").ok());
    EXPECT_EQ(CountFitCurveUses("FT2024/03/01-100000", 2024, 6), 1);
}

TEST_F(SheetListTest, DamagedAndCutHeadersAreNotListed)
{
    SaveCalc("CL2024/03/01-100000", "good", "Ann");
    SaveCalc("CL2024/03/02-100000", "bad", "Ann");
    SaveCalc("CL2024/03/03-100000", "good too", "Ann");
    // Damage the second header's TableRowCount, and cut the file inside the last row.
    const std::string path = SheetFilePath(SheetKind::Calc, "2024", "03");
    std::vector<std::uint8_t> f = test::FileBytes(path);
    const std::size_t h2 = 8 + 3488 + TCalcSheetHeaderRec::OffTableRowCount;
    f[h2 + 3] = 0x7F;
    f.resize(f.size() - 10);
    ASSERT_TRUE(WriteWholeFile(path, f).ok);

    SheetListRequest req;
    req.member = SheetListMember::CalcSheets;
    req.yearText = "2024";
    req.firstMonth = 3;
    req.lastMonth = 3;
    EXPECT_EQ(Ids(ListSheets(req)), (std::vector<std::string>{"CL2024/03/01-100000", "CL2024/03/03-100000"}));

    // A month file that is a folder, or garbage, is passed over.
    ASSERT_TRUE(MakeDirectory(SheetFilePath(SheetKind::Calc, "2024", "04")).ok);
    ASSERT_TRUE(WriteWholeFile(SheetFilePath(SheetKind::Calc, "2024", "05"), std::vector<std::uint8_t>(5000, 0xFF)).ok);
    req.lastMonth = 5;
    EXPECT_EQ(ListSheets(req).rows.size(), 2u);
}

TEST_F(SheetListTest, YearRangeStartsAtTheEarliestYearHoldingMonthFiles)
{
    auto makeYear = [](SheetKind kind, int year) {
        ASSERT_TRUE(MakeDirectory(SheetKindFolder(kind)).ok);
        ASSERT_TRUE(MakeDirectory(SheetYearFolder(kind, std::to_string(year))).ok);
        ASSERT_TRUE(WriteWholeFile(SheetYearFolder(kind, std::to_string(year)) + "x.NMX", std::vector<std::uint8_t>(8)).ok);
    };
    // Nothing stored: only this year.
    SheetListPeriod p = FillYearRange(SheetKind::FitCurve, 2024, 3);
    EXPECT_EQ(p.firstYear, 2024);
    EXPECT_EQ(p.lastYear, 2024);
    EXPECT_EQ(p.firstMonth, 2);
    EXPECT_EQ(p.lastMonth, 3);
    p = FillYearRange(SheetKind::FitCurve, 2024, 1);
    EXPECT_EQ(p.firstMonth, 1);
    EXPECT_EQ(p.lastMonth, 1);

    // Files in Y - 3 and Y: Y - 3 to Y.
    makeYear(SheetKind::FitCurve, 2021);
    makeYear(SheetKind::FitCurve, 2024);
    EXPECT_EQ(FillYearRange(SheetKind::FitCurve, 2024, 3).firstYear, 2021);
    // A year folder without month files counts as empty.
    ASSERT_TRUE(MakeDirectory(SheetYearFolder(SheetKind::FitCurve, "2010")).ok);
    EXPECT_EQ(FillYearRange(SheetKind::FitCurve, 2024, 3).firstYear, 2021);
    // Only the kind's own year folders count.
    EXPECT_EQ(FillYearRange(SheetKind::Spectrum, 2024, 3).firstYear, 2024);

    // Every year from Y - 23 to Y: back to Y - 23.
    for (int y = 2001; y <= 2024; ++y)
        makeYear(SheetKind::Spectrum, y);
    EXPECT_EQ(FillYearRange(SheetKind::Spectrum, 2024, 12).firstYear, 2001);

    // Y - 25 and Y - 20 to Y, a gap between: back to Y - 20 only.
    makeYear(SheetKind::Calc, 1999);
    for (int y = 2004; y <= 2024; ++y)
        makeYear(SheetKind::Calc, y);
    EXPECT_EQ(FillYearRange(SheetKind::Calc, 2024, 6).firstYear, 2004);
}

TEST_F(SheetListTest, AHeaderOfAnotherMonthIsNotListedADamagedOneIsForTheListWindow)
{
    SaveCalc("CL2024/03/01-100000", "march", "Ann");
    SaveCalc("CL2024/03/02-100000", "damaged", "Ann");
    SaveCalc("CL2024/04/01-100000", "april", "Ann");
    // April's header copied into March's file could not be opened from there.
    const std::string march = SheetFilePath(SheetKind::Calc, "2024", "03");
    std::vector<std::uint8_t> f = test::FileBytes(march);
    const std::vector<std::uint8_t> april = test::FileBytes(SheetFilePath(SheetKind::Calc, "2024", "04"));
    f.insert(f.begin() + 8 + 2 * 3488, april.begin() + 8, april.begin() + 8 + 3488);
    // The second header's counts are out of bounds.
    f[8 + 3488 + TCalcSheetHeaderRec::OffTableRowCount + 3] = 0x7F;
    ASSERT_TRUE(WriteWholeFile(march, f).ok);

    SheetListRequest req;
    req.member = SheetListMember::CalcSheets;
    req.yearText = "2024";
    req.firstMonth = 3;
    req.lastMonth = 4;
    EXPECT_EQ(Ids(ListSheets(req)), (std::vector<std::string>{"CL2024/03/01-100000", "CL2024/04/01-100000"}));
    // The sheet list window lists the damaged sheet too, so it can be deleted.
    req.listDamaged = true;
    EXPECT_EQ(Ids(ListSheets(req)),
              (std::vector<std::string>{"CL2024/03/01-100000", "CL2024/03/02-100000", "CL2024/04/01-100000"}));
    ASSERT_TRUE(RemoveSheetFromMonthFile(SheetKind::Calc, "CL2024/03/02-100000").ok());
    EXPECT_EQ(Ids(ListSheets(req)), (std::vector<std::string>{"CL2024/03/01-100000", "CL2024/04/01-100000"}));
}

} // namespace
} // namespace numexa
