/*
 * Converts the stored records of the four sheet kinds between structs and fixed-layout byte
 * images, and judges whether the numbers in a header can be used. Within a record, encode and
 * decode touch the same fields at the same offsets, so a field that is added, moved or resized has
 * to change in both, along with the offset enum and Size. decode refuses only a buffer that is too
 * short; the Damage functions then examine the decoded header and return the first broken bound as
 * text, or an empty string. Counts and row indexes must not steer a loop or an array access before
 * that check has passed.
 */
#include "sheets/SheetRecords.h"

namespace numexa {

using namespace le;

namespace {

// The result is never empty, which the Damage functions rely on, because an empty string is their
// sign for a usable header. The long long parameter takes one-byte fields as well as 32-bit
// counts: SavedMode 12 gives "SavedMode out of range (12)".
std::string OutOfRange(const char* name, long long value)
{
    return std::string(name) + " out of range (" + std::to_string(value) + ")";
}

} // namespace

// ---------------------------------------------------------------------------

void TCalcSheetHeaderRec::encode(ByteSpan b) const
{
    // Each call names its own offset, so the order of the calls does not shape the image. Keeping
    // them in offset order makes a gap or an overlap easy to spot against the enum.
    PutText(b, OffSheetID, SheetID);
    PutText(b, OffEntry, Entry);
    PutU8(b, OffSavedMode, SavedMode);
    PutU8(b, OffSavedLastField, SavedLastField);
    PutU8(b, OffSavedCurrentField, SavedCurrentField);
    PutText(b, OffOperator, Operator);
    PutText(b, OffNote, Note);
    PutBytes(b, OffColumnKinds, ColumnKinds);
    PutBytes(b, OffDataKinds, DataKinds);
    PutText(b, OffPackedFormulas, PackedFormulas);
    PutTexts(b, OffValueLabelTexts, ValueLabelTexts);
    PutTexts(b, OffSubLabelTexts, SubLabelTexts);
    // Padding1 fills bytes 2243 to 2247, so the doubles after it start at 2248, a multiple of 8.
    // Padding2 and Padding3 do the same for 32-bit integers, with RedRows at 3076 and ShapeLeft at
    // 3236.
    PutBytes(b, OffPadding1, Padding1);
    PutF64s(b, OffStoredValues, StoredValues);
    PutF64s(b, OffFieldDateTimes, FieldDateTimes);
    PutI32s(b, OffColumnRowCounts, ColumnRowCounts);
    PutI32(b, OffTableRowCount, TableRowCount);
    PutText(b, OffPackedHeadings, PackedHeadings);
    PutBytes(b, OffPadding2, Padding2);
    PutI32s(b, OffRedRows, RedRows);
    PutI32s(b, OffGreenRows, GreenRows);
    PutU8(b, OffFunctionIndex, FunctionIndex);
    PutU8(b, OffSavedSubMode, SavedSubMode);
    PutU8(b, OffCommaCount, CommaCount);
    PutU8(b, OffRowNumbered, RowNumbered);
    PutU8(b, OffShapeCount, ShapeCount);
    PutBytes(b, OffShapeKinds, ShapeKinds);
    PutBytes(b, OffShapeColours, ShapeColours);
    PutBytes(b, OffShapePens, ShapePens);
    PutBytes(b, OffPadding3, Padding3);
    PutI32s(b, OffShapeLeft, ShapeLeft);
    PutI32s(b, OffShapeTop, ShapeTop);
    // From here on the shape arrays have 7 entries, while ShapeLeft and ShapeTop have 8. The
    // offsets depend on it: 3300 + 7 * 4 = 3328 for ShapeBottom, and 28 bytes more give 3356 for
    // ShapeAnchorRows.
    PutI32s(b, OffShapeRight, ShapeRight);
    PutI32s(b, OffShapeBottom, ShapeBottom);
    PutI32s(b, OffShapeAnchorRows, ShapeAnchorRows);
    // The nested record has no entries in the offset enum, so its layout is spelled out relative
    // to f: three bytes, five reserved bytes up to f + 8, six coefficients up to f + 56, then six
    // single doubles. They end at 3384 + 104 = 3488, which is Size.
    const std::size_t f = OffUsedFitCurve;
    PutU8(b, f + 0, UsedFitCurve.NoXLogAxis);
    PutU8(b, f + 1, UsedFitCurve.NoYLogAxis);
    PutU8(b, f + 2, UsedFitCurve.FitMode);
    PutBytes(b, f + 3, UsedFitCurve.Reserved);
    PutF64s(b, f + 8, UsedFitCurve.CurveCoefficients);
    PutF64(b, f + 56, UsedFitCurve.XMin);
    PutF64(b, f + 64, UsedFitCurve.XMax);
    PutF64(b, f + 72, UsedFitCurve.XOffset);
    PutF64(b, f + 80, UsedFitCurve.YOffset);
    PutF64(b, f + 88, UsedFitCurve.YMin);
    PutF64(b, f + 96, UsedFitCurve.YMax);
}

bool TCalcSheetHeaderRec::decode(ConstByteSpan b)
{
    // Must precede the first read: it covers all the offsets below, and it keeps a refused buffer
    // from leaving the record half overwritten. A longer buffer is accepted and its bytes from
    // Size on are ignored.
    if (b.size() < Size)
        return false;
    GetText(b, OffSheetID, SheetID);
    GetText(b, OffEntry, Entry);
    SavedMode = GetU8(b, OffSavedMode);
    SavedLastField = GetU8(b, OffSavedLastField);
    SavedCurrentField = GetU8(b, OffSavedCurrentField);
    GetText(b, OffOperator, Operator);
    GetText(b, OffNote, Note);
    GetBytes(b, OffColumnKinds, ColumnKinds);
    GetBytes(b, OffDataKinds, DataKinds);
    GetText(b, OffPackedFormulas, PackedFormulas);
    GetTexts(b, OffValueLabelTexts, ValueLabelTexts);
    GetTexts(b, OffSubLabelTexts, SubLabelTexts);
    // Padding is read too, because encode writes it from the record. Without this, a sheet read
    // and written again would get zeros there instead of its own bytes.
    GetBytes(b, OffPadding1, Padding1);
    GetF64s(b, OffStoredValues, StoredValues);
    GetF64s(b, OffFieldDateTimes, FieldDateTimes);
    GetI32s(b, OffColumnRowCounts, ColumnRowCounts);
    TableRowCount = GetI32(b, OffTableRowCount);
    GetText(b, OffPackedHeadings, PackedHeadings);
    GetBytes(b, OffPadding2, Padding2);
    GetI32s(b, OffRedRows, RedRows);
    GetI32s(b, OffGreenRows, GreenRows);
    FunctionIndex = GetU8(b, OffFunctionIndex);
    SavedSubMode = GetU8(b, OffSavedSubMode);
    CommaCount = GetU8(b, OffCommaCount);
    RowNumbered = GetU8(b, OffRowNumbered);
    ShapeCount = GetU8(b, OffShapeCount);
    GetBytes(b, OffShapeKinds, ShapeKinds);
    GetBytes(b, OffShapeColours, ShapeColours);
    GetBytes(b, OffShapePens, ShapePens);
    GetBytes(b, OffPadding3, Padding3);
    GetI32s(b, OffShapeLeft, ShapeLeft);
    GetI32s(b, OffShapeTop, ShapeTop);
    GetI32s(b, OffShapeRight, ShapeRight);
    GetI32s(b, OffShapeBottom, ShapeBottom);
    GetI32s(b, OffShapeAnchorRows, ShapeAnchorRows);
    // The relative offsets repeat those in encode by hand, so a change to UsedFitCurveRec has to
    // be made in both places.
    const std::size_t f = OffUsedFitCurve;
    UsedFitCurve.NoXLogAxis = GetU8(b, f + 0);
    UsedFitCurve.NoYLogAxis = GetU8(b, f + 1);
    UsedFitCurve.FitMode = GetU8(b, f + 2);
    GetBytes(b, f + 3, UsedFitCurve.Reserved);
    GetF64s(b, f + 8, UsedFitCurve.CurveCoefficients);
    UsedFitCurve.XMin = GetF64(b, f + 56);
    UsedFitCurve.XMax = GetF64(b, f + 64);
    UsedFitCurve.XOffset = GetF64(b, f + 72);
    UsedFitCurve.YOffset = GetF64(b, f + 80);
    UsedFitCurve.YMin = GetF64(b, f + 88);
    UsedFitCurve.YMax = GetF64(b, f + 96);
    return true;
}

std::vector<std::uint8_t> TCalcSheetHeaderRec::image() const { return ImageOf(*this); }

// Differs from a default-constructed header only in DataKinds, which would otherwise be 0. The
// result passes CalcSheetHeaderDamage, since zero lies within each range tested there and
// DataKinds is not tested.
TCalcSheetHeaderRec TCalcSheetHeaderRec::Cleared()
{
    TCalcSheetHeaderRec h;
    h.DataKinds.fill(255);
    return h;
}

void TCalcSheetRowRec::encode(ByteSpan b) const
{
    // RowID goes out as the record holds it; RowImages in SheetStore.cpp sets it just before the
    // image is made. No padding is needed, as 22 + 1 + 361 = 384 already puts the doubles on a
    // multiple of 8.
    PutText(b, OffRowID, RowID);
    PutU8(b, OffRowNumber, RowNumber);
    PutText(b, OffPackedCellTexts, PackedCellTexts);
    PutF64s(b, OffCellValues, CellValues);
    PutText(b, OffRowStamp, RowStamp);
}

bool TCalcSheetRowRec::decode(ConstByteSpan b)
{
    // When this fails, ReadTyped skips the row image and goes on with the next one.
    if (b.size() < Size)
        return false;
    GetText(b, OffRowID, RowID);
    RowNumber = GetU8(b, OffRowNumber);
    GetText(b, OffPackedCellTexts, PackedCellTexts);
    GetF64s(b, OffCellValues, CellValues);
    GetText(b, OffRowStamp, RowStamp);
    return true;
}

std::vector<std::uint8_t> TCalcSheetRowRec::image() const { return ImageOf(*this); }

// Kind 12 gives 2 and kind 22 gives 12. The 255 set by Cleared gives 0, so callers have to take 0
// as "no matrix" and not as a size.
int MatrixSizeOfDataKind(std::uint8_t dataKind)
{
    return (dataKind >= 12 && dataKind <= 22) ? dataKind - 10 : 0;
}

// The tests stop at the first violation, so the text names one field even if several are bad.
// One-byte fields are unsigned and need only an upper bound; the 32-bit ones are tested for
// negative values too.
std::string CalcSheetHeaderDamage(const TCalcSheetHeaderRec& h)
{
    const int mode = h.SavedMode;
    // Modes 0 to 7 and 9 to 11 pass. 8 lies inside that span but is refused with the same message.
    if (mode > 11 || mode == 8)
        return OutOfRange("SavedMode", mode);
    if (h.SavedLastField > 15)
        return OutOfRange("SavedLastField", h.SavedLastField);
    if (h.SavedCurrentField > 15)
        return OutOfRange("SavedCurrentField", h.SavedCurrentField);
    if (h.SavedSubMode > 1)
        return OutOfRange("SavedSubMode", h.SavedSubMode);
    // Row 0 is not among the stored rows, so the largest count is 8019, one less than the number
    // of grid rows.
    if (h.TableRowCount < 0 || h.TableRowCount > TCalcSheetHeaderRec::MaxTableRowCount)
        return OutOfRange("TableRowCount", h.TableRowCount);
    for (int c = 0; c < 16; ++c) {
        if (h.ColumnKinds[c] > 2)
            return OutOfRange("ColumnKinds", h.ColumnKinds[c]);
        // This is a count and may equal SheetGridRows, 8020. RedRows and GreenRows below are row
        // indexes, so 8020 already fails there and 8019 is the last value to pass.
        if (h.ColumnRowCounts[c] < 0 || h.ColumnRowCounts[c] > SheetGridRows)
            return OutOfRange("ColumnRowCounts", h.ColumnRowCounts[c]);
        if (h.RedRows[c] < 0 || h.RedRows[c] >= SheetGridRows)
            return OutOfRange("RedRows", h.RedRows[c]);
        if (h.GreenRows[c] < 0 || h.GreenRows[c] >= SheetGridRows)
            return OutOfRange("GreenRows", h.GreenRows[c]);
    }
    // Has to come before the shape loop: a count of at most 7 keeps s inside ShapeRight,
    // ShapeBottom and ShapeAnchorRows. A count of 8 would still fit ShapeKinds but run past the
    // end of those three.
    if (h.ShapeCount > TCalcSheetHeaderRec::MaxShapes)
        return OutOfRange("ShapeCount", h.ShapeCount);
    // 1 << 20 is 1048576, and both limits are allowed. Two accepted coordinates differ by at most
    // 2097152, so a width or height cannot overflow 32 bits.
    constexpr std::int32_t maxPixel = 1 << 20;
    // Only slots in use are judged. Entries from ShapeCount on may hold any value and must not be
    // used.
    for (int s = 0; s < h.ShapeCount; ++s) {
        if (h.ShapeKinds[s] > 2)
            return OutOfRange("ShapeKinds", h.ShapeKinds[s]);
        if (h.ShapeColours[s] > 3)
            return OutOfRange("ShapeColours", h.ShapeColours[s]);
        if (h.ShapeAnchorRows[s] < 0 || h.ShapeAnchorRows[s] >= SheetGridRows)
            return OutOfRange("ShapeAnchorRows", h.ShapeAnchorRows[s]);
        for (std::int32_t v : {h.ShapeLeft[s], h.ShapeTop[s], h.ShapeRight[s], h.ShapeBottom[s]}) {
            if (v < -maxPixel || v > maxPixel)
                return OutOfRange("shape position", v);
        }
    }
    // Tested even if no formula uses the curve; a cleared header passes with 0. The range 0 to 7
    // matches TFitCurveHeaderRec::AxisModes.
    if (h.UsedFitCurve.FitMode > 7)
        return OutOfRange("UsedFitCurve FitMode", h.UsedFitCurve.FitMode);
    return {};
}

// ---------------------------------------------------------------------------

void TFitCurveHeaderRec::encode(ByteSpan b) const
{
    PutText(b, OffSheetID, SheetID);
    PutBytes(b, OffReserved1, Reserved1);
    PutText(b, OffEntry, Entry);
    PutText(b, OffOperator, Operator);
    PutText(b, OffNote, Note);
    PutU8(b, OffNoXLogAxis, NoXLogAxis);
    PutU8(b, OffNoYLogAxis, NoYLogAxis);
    PutU8(b, OffYMonotonic, YMonotonic);
    PutBytes(b, OffPadding1, Padding1);
    PutF64(b, OffFitYOffset, FitYOffset);
    PutF64(b, OffFitXMin, FitXMin);
    PutF64(b, OffFitXMax, FitXMax);
    PutF64(b, OffFitYMin, FitYMin);
    PutF64(b, OffFitYMax, FitYMax);
    PutI32(b, OffLastDataRow, LastDataRow);
    PutI32(b, OffPairCount, PairCount);
    PutI32(b, OffUsableCount, UsableCount);
    PutU8(b, OffFitMode, FitMode);
    PutU8(b, OffFitOrder, FitOrder);
    PutBytes(b, OffPadding2, Padding2);
    PutF64s(b, OffCurveCoefficients, CurveCoefficients);
    // An axis mode takes 100 bytes, five texts of 20. Mode 7 starts at 568 + 700 = 1268 and ends
    // just before Reserved2 at 1368. A change to the text size or the number of orders must also
    // change the factor 100, here and in decode.
    for (std::size_t m = 0; m < 8; ++m)
        PutTexts(b, OffFRatioTexts + 100 * m, FRatioTexts[m]);
    PutBytes(b, OffReserved2, Reserved2);
    PutF64(b, OffFitXOffset, FitXOffset);
    PutBytes(b, OffReserved3, Reserved3);
}

bool TFitCurveHeaderRec::decode(ConstByteSpan b)
{
    // ReadTyped takes false as a cue to try the next header image of the sheet.
    if (b.size() < Size)
        return false;
    GetText(b, OffSheetID, SheetID);
    GetBytes(b, OffReserved1, Reserved1);
    GetText(b, OffEntry, Entry);
    GetText(b, OffOperator, Operator);
    GetText(b, OffNote, Note);
    NoXLogAxis = GetU8(b, OffNoXLogAxis);
    NoYLogAxis = GetU8(b, OffNoYLogAxis);
    YMonotonic = GetU8(b, OffYMonotonic);
    GetBytes(b, OffPadding1, Padding1);
    FitYOffset = GetF64(b, OffFitYOffset);
    FitXMin = GetF64(b, OffFitXMin);
    FitXMax = GetF64(b, OffFitXMax);
    FitYMin = GetF64(b, OffFitYMin);
    FitYMax = GetF64(b, OffFitYMax);
    LastDataRow = GetI32(b, OffLastDataRow);
    PairCount = GetI32(b, OffPairCount);
    UsableCount = GetI32(b, OffUsableCount);
    FitMode = GetU8(b, OffFitMode);
    FitOrder = GetU8(b, OffFitOrder);
    GetBytes(b, OffPadding2, Padding2);
    GetF64s(b, OffCurveCoefficients, CurveCoefficients);
    for (std::size_t m = 0; m < 8; ++m)
        GetTexts(b, OffFRatioTexts + 100 * m, FRatioTexts[m]);
    GetBytes(b, OffReserved2, Reserved2);
    FitXOffset = GetF64(b, OffFitXOffset);
    GetBytes(b, OffReserved3, Reserved3);
    return true;
}

std::vector<std::uint8_t> TFitCurveHeaderRec::image() const { return ImageOf(*this); }

// The tests build on each other: LastDataRow limits PairCount, which in turn limits UsableCount. A
// default-constructed header is reported as damaged, because its FitOrder is 0.
std::string FitCurveHeaderDamage(const TFitCurveHeaderRec& h)
{
    // Grid rows 2 to LastDataRow hold the data, one row record each.
    if (h.LastDataRow < 0 || h.LastDataRow > SheetGridRows - 1)
        return OutOfRange("LastDataRow", h.LastDataRow);
    // LastDataRow 11 means 10 data rows, 2 to 11. For 0, a plain subtraction would give -1 and
    // refuse an empty sheet whose PairCount is 0.
    const int dataRows = h.LastDataRow > 1 ? h.LastDataRow - 1 : 0;
    // The smaller of two limits applies: with 10 data rows an 11th pair is refused, with 3000 data
    // rows the 2511th.
    if (h.PairCount < 0 || h.PairCount > TFitCurveHeaderRec::MaxPairCount || h.PairCount > dataRows)
        return OutOfRange("PairCount", h.PairCount);
    if (h.UsableCount < 0 || h.UsableCount > h.PairCount)
        return OutOfRange("UsableCount", h.UsableCount);
    if (h.FitMode >= TFitCurveHeaderRec::AxisModes)
        return OutOfRange("FitMode", h.FitMode);
    // Orders count from 1 but FRatioTexts is indexed from 0, so an order of 0 let through here
    // would turn into index -1.
    if (h.FitOrder < 1 || h.FitOrder > TFitCurveHeaderRec::Orders)
        return OutOfRange("FitOrder", h.FitOrder);
    return {};
}

// ---------------------------------------------------------------------------

void TFitCurveRowRec::encode(ByteSpan b) const
{
    // Sheets that apply a fit curve use this codec too, through the alias TCalByFitCurveRowRec, so
    // a layout change here alters the stored rows of both kinds.
    PutText(b, OffRowID, RowID);
    PutText(b, OffNumberCell, NumberCell);
    PutText(b, OffXCell, XCell);
    PutText(b, OffYCell, YCell);
    PutText(b, OffTimeCell, TimeCell);
    PutF64(b, OffX, X);
    PutF64(b, OffY, Y);
    PutBytes(b, OffReserved, Reserved);
}

bool TFitCurveRowRec::decode(ConstByteSpan b)
{
    if (b.size() < Size)
        return false;
    GetText(b, OffRowID, RowID);
    GetText(b, OffNumberCell, NumberCell);
    GetText(b, OffXCell, XCell);
    GetText(b, OffYCell, YCell);
    GetText(b, OffTimeCell, TimeCell);
    X = GetF64(b, OffX);
    Y = GetF64(b, OffY);
    GetBytes(b, OffReserved, Reserved);
    return true;
}

std::vector<std::uint8_t> TFitCurveRowRec::image() const { return ImageOf(*this); }

// ---------------------------------------------------------------------------

void TCalByFitCurveHeaderRec::encode(ByteSpan b) const
{
    // No padding is needed: Operator ends at 125 + 51 = 176, a multiple of 4, where RowCount
    // starts. Note then runs from 180 to the end at 604.
    PutText(b, OffSheetID, SheetID);
    PutText(b, OffFitCurveID, FitCurveID);
    PutText(b, OffEntry, Entry);
    PutText(b, OffOperator, Operator);
    PutI32(b, OffRowCount, RowCount);
    PutText(b, OffNote, Note);
}

bool TCalByFitCurveHeaderRec::decode(ConstByteSpan b)
{
    if (b.size() < Size)
        return false;
    GetText(b, OffSheetID, SheetID);
    GetText(b, OffFitCurveID, FitCurveID);
    GetText(b, OffEntry, Entry);
    GetText(b, OffOperator, Operator);
    RowCount = GetI32(b, OffRowCount);
    GetText(b, OffNote, Note);
    return true;
}

std::vector<std::uint8_t> TCalByFitCurveHeaderRec::image() const { return ImageOf(*this); }

// The largest count is 8018: its last record, k = 8017, falls on row 8019, the last grid row
// counting from 0.
std::string CalByFitCurveHeaderDamage(const TCalByFitCurveHeaderRec& h)
{
    // Record k is grid row k + 2.
    if (h.RowCount < 0 || h.RowCount > SheetGridRows - 2)
        return OutOfRange("row count", h.RowCount);
    return {};
}

// ---------------------------------------------------------------------------

void TSpectrumHeaderRec::encode(ByteSpan b) const
{
    PutText(b, OffSheetID, SheetID);
    PutText(b, OffEntry, Entry);
    PutText(b, OffOperator, Operator);
    PutText(b, OffNote, Note);
    PutI32(b, OffSpectrumPointCount, SpectrumPointCount);
    PutI32(b, OffPeakCount, PeakCount);
    PutI32(b, OffPeakWidth, PeakWidth);
    PutI32(b, OffSpectrumXDecimals, SpectrumXDecimals);
    PutI32(b, OffSpectrumYDecimals, SpectrumYDecimals);
    // The five 32-bit fields end at 292, so these four bytes bring NoiseLevel to 296, a multiple
    // of 8.
    PutBytes(b, OffReserved, Reserved);
    PutF64(b, OffNoiseLevel, NoiseLevel);
    PutF64(b, OffResultYMax, ResultYMax);
}

bool TSpectrumHeaderRec::decode(ConstByteSpan b)
{
    if (b.size() < Size)
        return false;
    GetText(b, OffSheetID, SheetID);
    GetText(b, OffEntry, Entry);
    GetText(b, OffOperator, Operator);
    GetText(b, OffNote, Note);
    SpectrumPointCount = GetI32(b, OffSpectrumPointCount);
    PeakCount = GetI32(b, OffPeakCount);
    PeakWidth = GetI32(b, OffPeakWidth);
    SpectrumXDecimals = GetI32(b, OffSpectrumXDecimals);
    SpectrumYDecimals = GetI32(b, OffSpectrumYDecimals);
    GetBytes(b, OffReserved, Reserved);
    NoiseLevel = GetF64(b, OffNoiseLevel);
    ResultYMax = GetF64(b, OffResultYMax);
    return true;
}

std::vector<std::uint8_t> TSpectrumHeaderRec::image() const { return ImageOf(*this); }

void TSpectrumRowRec::encode(ByteSpan b) const
{
    // Cell texts and numbers are stored side by side, and neither is derived from the other here.
    // Whoever fills the record has to set both.
    PutText(b, OffRowID, RowID);
    PutText(b, OffXCell, XCell);
    PutText(b, OffYCell, YCell);
    PutText(b, OffBackgroundCell, BackgroundCell);
    PutF64(b, OffX, X);
    PutF64(b, OffY, Y);
    PutF64(b, OffBackground, Background);
    PutF64(b, OffNet, Net);
}

bool TSpectrumRowRec::decode(ConstByteSpan b)
{
    if (b.size() < Size)
        return false;
    GetText(b, OffRowID, RowID);
    GetText(b, OffXCell, XCell);
    GetText(b, OffYCell, YCell);
    GetText(b, OffBackgroundCell, BackgroundCell);
    X = GetF64(b, OffX);
    Y = GetF64(b, OffY);
    Background = GetF64(b, OffBackground);
    Net = GetF64(b, OffNet);
    return true;
}

std::vector<std::uint8_t> TSpectrumRowRec::image() const { return ImageOf(*this); }

std::string SpectrumHeaderDamage(const TSpectrumHeaderRec& h)
{
    // Point k is grid row k + 2.
    if (h.SpectrumPointCount < 0 || h.SpectrumPointCount > SheetGridRows - 2)
        return OutOfRange("SpectrumPointCount", h.SpectrumPointCount);
    // Peaks may not outnumber points: 10 points with 11 peaks are refused although 3000 is far
    // off, and a spectrum without points must have a PeakCount of 0.
    if (h.PeakCount < 0 || h.PeakCount > TSpectrumHeaderRec::MaxPeaks || h.PeakCount > h.SpectrumPointCount)
        return OutOfRange("PeakCount", h.PeakCount);
    // This limit is fixed and does not depend on SpectrumPointCount, so a width above the number
    // of points passes.
    if (h.PeakWidth < 0 || h.PeakWidth > TSpectrumHeaderRec::MaxPeakWidth)
        return OutOfRange("PeakWidth", h.PeakWidth);
    if (h.SpectrumXDecimals < 0 || h.SpectrumXDecimals > TSpectrumHeaderRec::MaxDecimals)
        return OutOfRange("SpectrumXDecimals", h.SpectrumXDecimals);
    if (h.SpectrumYDecimals < 0 || h.SpectrumYDecimals > TSpectrumHeaderRec::MaxDecimals)
        return OutOfRange("SpectrumYDecimals", h.SpectrumYDecimals);
    return {};
}

} // namespace numexa
