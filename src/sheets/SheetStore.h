#pragma once
// Saving and reading the sheets of each kind as typed records.
//
// A read takes the first header with the ID whose counts and indexes are in
// their bounds (a damaged header is skipped) and the rows that carry its row
// ID, in file order, at most as many as the header announces.

#include "sheets/MonthFile.h"
#include "sheets/SheetRecords.h"

#include <string_view>
#include <vector>

namespace numexa {

template <typename Header, typename Row>
struct StoredSheet {
    StoreResult status;
    Header header;
    std::vector<Row> rows;
    // The row records the header announces; more than rows.size() when the
    // month file lost some of them.
    int announcedRows = 0;
};

using StoredCalcSheet = StoredSheet<TCalcSheetHeaderRec, TCalcSheetRowRec>;
using StoredFitCurveSheet = StoredSheet<TFitCurveHeaderRec, TFitCurveRowRec>;
using StoredCalByFitCurveSheet = StoredSheet<TCalByFitCurveHeaderRec, TCalByFitCurveRowRec>;
using StoredSpectrumSheet = StoredSheet<TSpectrumHeaderRec, TSpectrumRowRec>;

// Each writes the header and rows into the month file of the header's
// sheet ID. The rows are given their row ID (the sheet ID with '@' at
// position 12) as they are written.
StoreResult WriteCalcSheet(const TCalcSheetHeaderRec& header, const std::vector<TCalcSheetRowRec>& rows);
StoreResult WriteFitCurveSheet(const TFitCurveHeaderRec& header, const std::vector<TFitCurveRowRec>& rows);
StoreResult WriteCalByFitCurveSheet(const TCalByFitCurveHeaderRec& header,
                                    const std::vector<TCalByFitCurveRowRec>& rows);
StoreResult WriteSpectrumSheet(const TSpectrumHeaderRec& header, const std::vector<TSpectrumRowRec>& rows);

// The same for a sheet saved under a new ID: the header's ID is kept when no
// stored sheet has it, else it moves on to the next free second under the
// month file's lock (WriteNewSheetToMonthFile); the header comes back with
// the ID it was stored under.
StoreResult WriteNewCalcSheet(TCalcSheetHeaderRec& header, const std::vector<TCalcSheetRowRec>& rows);
StoreResult WriteNewFitCurveSheet(TFitCurveHeaderRec& header, const std::vector<TFitCurveRowRec>& rows);
StoreResult WriteNewCalByFitCurveSheet(TCalByFitCurveHeaderRec& header, const std::vector<TCalByFitCurveRowRec>& rows);
StoreResult WriteNewSpectrumSheet(TSpectrumHeaderRec& header, const std::vector<TSpectrumRowRec>& rows);

// Rows: at most TableRowCount (calculation sheet), LastDataRow (fit curve),
// the header's row count (application sheet), SpectrumPointCount (spectrum).
StoredCalcSheet ReadCalcSheetRecords(std::string_view sheetId);
StoredFitCurveSheet ReadFitCurveSheetRecords(std::string_view sheetId);
StoredCalByFitCurveSheet ReadCalByFitCurveSheetRecords(std::string_view sheetId);
StoredSpectrumSheet ReadSpectrumSheetRecords(std::string_view sheetId);

} // namespace numexa
