/*
 * Fills sheet headers and rows with small fixed contents and turns them into complete month files
 * in memory, each paired with a short name. For each sheet the fields are set first, then the
 * images of the header and its rows are taken and handed to a local helper, which builds one file
 * and appends it to the returned list. Headers and row images stay in scope to the end, so later
 * files reuse them. The row counts in the headers are typed by hand and have to follow the loops
 * that make the rows.
 */
#pragma once
// Month files of every sheet kind, as the program writes them: the seeds of
// the month-file fuzz targets (made by make_sheet_seeds at build time).

#include "sheets/MonthFile.h"
#include "sheets/SheetRecords.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace numexa::fuzz {

// Named month-file images.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SheetSeedFiles()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    auto file = [&files](const std::string& name, const std::vector<std::vector<std::uint8_t>>& headers,
                         const std::vector<std::vector<std::uint8_t>>& rows) {
        // The finished bytes go into the list as a vector of their own, so a record may be used
        // again after the call.
        std::vector<ConstByteSpan> h(headers.begin(), headers.end());
        std::vector<ConstByteSpan> r(rows.begin(), rows.end());
        files.emplace_back(name, BuildMonthFile(h, r));
    };

    // Calculation sheets: a table with headings, a matrix and a shape; an
    // equation sheet without rows.
    TCalcSheetHeaderRec calc = TCalcSheetHeaderRec::Cleared();
    // The month-store target puts its input under year 2024, month 03 and checks that a listed
    // calculation sheet's ID has 2024/03 from its third character on, so the IDs here keep to that
    // month.
    calc.SheetID.setText("CL2024/03/15-142530");
    calc.Entry.setText("entry");
    calc.Operator.setText("Ann Smith");
    calc.Note.setText("a note");
    calc.SavedLastField = 2;
    calc.SavedCurrentField = 1;
    calc.ColumnKinds = {1, 2};
    calc.DataKinds[0] = 0;
    calc.DataKinds[1] = 0;
    calc.DataKinds[2] = 12;
    calc.PackedFormulas.pack(std::array<std::string, 16>{"Column-A-Control", "A*2", "Column-C-Control"});
    calc.PackedHeadings.pack(std::array<std::string, 16>{"x", "2x", "m"});
    calc.ValueLabelTexts[3].setText("5");
    calc.StoredValues[3] = 5;
    calc.ColumnRowCounts = {4, 4, 4};
    calc.TableRowCount = 4;
    calc.ShapeCount = 1;
    calc.ShapeRight[0] = 40;
    calc.ShapeBottom[0] = 30;
    std::vector<std::vector<std::uint8_t>> calcRows;
    for (int k = 0; k < 4; ++k) {
        TCalcSheetRowRec r;
        r.RowID.setText("CL2024/03/15@142530");
        r.RowNumber = static_cast<std::uint8_t>(k + 1);
        // The first row keeps only its ID and number; k = 2 gives the texts 2, 4 and 1.5E-3 and
        // the values 2 and 4, in line with A*2.
        if (k > 0) {
            r.PackedCellTexts.pack(std::array<std::string, 16>{std::to_string(k), std::to_string(2 * k), "1.5E-3"});
            r.CellValues[0] = k;
            r.CellValues[1] = 2 * k;
            r.RowStamp.setText("2024/03/15-142530");
        }
        calcRows.push_back(r.image());
    }
    TCalcSheetHeaderRec equation = TCalcSheetHeaderRec::Cleared();
    equation.SheetID.setText("CL2024/03/16-090000");
    equation.SavedMode = 9;
    equation.SavedSubMode = 1;
    equation.PackedFormulas.pack(std::array<std::string, 16>{"x^2-2", "0"});
    // The positive root of x^2-2, so the stored result agrees with the formula.
    equation.StoredValues[0] = 1.4142135623730951;
    equation.ColumnRowCounts[2] = 1;
    file("calc", {calc.image(), equation.image()}, calcRows);
    file("calc-one", {calc.image()}, calcRows);
    file("deleted", {}, {});

    // Fit curves and a sheet applying one.
    TFitCurveHeaderRec fit;
    fit.SheetID.setText("FT2024/03/15-142530");
    fit.Entry.setText("calibration");
    fit.LastDataRow = 4;
    fit.PairCount = 3;
    fit.UsableCount = 3;
    fit.FitOrder = 2;
    std::vector<std::vector<std::uint8_t>> fitRows;
    for (int k = 0; k < 4; ++k) {
        TFitCurveRowRec r;
        r.RowID.setText("FT2024/03/15@142530");
        // k = 3 gives the cells 003, 3 and 9: the points lie exactly on y = x^2.
        r.NumberCell.setText("00" + std::to_string(k));
        r.XCell.setText(std::to_string(k));
        r.YCell.setText(std::to_string(k * k));
        r.X = k;
        r.Y = k * k;
        fitRows.push_back(r.image());
    }
    file("fitcurve", {fit.image()}, fitRows);
    TCalByFitCurveHeaderRec use;
    use.SheetID.setText("MS2024/03/15-142530");
    // Has to repeat the ID of the fit header above, the only link to that curve set here.
    use.FitCurveID.setText("FT2024/03/15-142530");
    use.RowCount = 2;
    std::vector<std::vector<std::uint8_t>> useRows;
    for (int k = 0; k < 2; ++k) {
        TCalByFitCurveRowRec r;
        r.RowID.setText("MS2024/03/15@142530");
        r.XCell.setText(std::to_string(k));
        useRows.push_back(r.image());
    }
    file("calbyfitcurve", {use.image()}, useRows);

    // A spectrum.
    TSpectrumHeaderRec sp;
    sp.SheetID.setText("SP2024/03/15-142530");
    sp.SpectrumPointCount = 3;
    std::vector<std::vector<std::uint8_t>> spRows;
    for (int k = 0; k < 3; ++k) {
        TSpectrumRowRec r;
        r.RowID.setText("SP2024/03/15@142530");
        r.XCell.setText(std::to_string(k));
        // Text and number are set separately and have to agree: k = 2 gives 8 in both.
        r.YCell.setText(std::to_string(10 - k));
        r.X = k;
        r.Y = 10 - k;
        spRows.push_back(r.image());
    }
    file("spectrum", {sp.image()}, spRows);

    // Kinds side by side in one file, as a damaged or copied file may hold.
    file("mixed", {calc.image(), fit.image(), sp.image()}, {calcRows[1], fitRows[1], spRows[1]});
    return files;
}

} // namespace numexa::fuzz
