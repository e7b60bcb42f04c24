#pragma once
// Helpers of the sheet-storage tests: sheets to save and month files to look at.

#include "platform/FileSystem.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace numexa::test {

// Each test starts from an empty data root below the test home.
class SheetFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
    }
};

inline std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::vector<std::uint8_t> b;
    ReadWholeFile(path, b);
    return b;
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

inline TCalcSheetHeaderRec CalcHeader(const std::string& id, int tableRows, const std::string& entry = "entry",
                                      const std::string& op = "operator")
{
    TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
    h.SheetID.setText(id);
    h.Entry.setText(entry);
    h.Operator.setText(op);
    h.Note.setText("note of " + id);
    h.TableRowCount = tableRows;
    std::array<std::string, 16> formulas{"1+1", "A*2"};
    h.PackedFormulas.pack(formulas);
    return h;
}

// Rows of a calculation sheet: record 0 holds only its ID and number; the
// others carry the cell text tag + row number in column A.
inline std::vector<TCalcSheetRowRec> CalcRows(int n, const std::string& tag)
{
    std::vector<TCalcSheetRowRec> rows(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        rows[k].RowNumber = static_cast<std::uint8_t>(k + 1);
        if (k > 0) {
            std::array<std::string, 16> cells{tag + std::to_string(k), std::to_string(k * 10)};
            rows[k].PackedCellTexts.pack(cells);
            rows[k].CellValues[1] = k * 10;
            rows[k].RowStamp.setText("2024/03/15-1425" + std::to_string(10 + k));
        }
    }
    return rows;
}

inline std::string CellA(const TCalcSheetRowRec& r)
{
    return r.PackedCellTexts.unpack()[0];
}

} // namespace numexa::test
