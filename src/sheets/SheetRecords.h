#pragma once
// The stored records of the four sheet kinds, each with its codec.
//
// encode() writes every field at its offset into a buffer of at least Size
// bytes; decode() reads them back from a buffer of at least Size bytes and
// returns false (leaving the record unchanged) for a shorter one. Text and
// padding fields keep their raw bytes, so decode followed by encode gives the
// same bytes. decode() does not judge the values: a record read from a file
// is checked with the matching ...Damage() function before its counts and
// indexes are used.

#include "sheets/RecordBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace numexa {

// Grid rows of the data table (headings, notes, 8000 data rows and spare
// rows); a stored row count must fit in it.
inline constexpr int SheetGridRows = 8020;

// ---------------------------------------------------------------------------
// Calculation sheets ("CL")

// The stored fit curve that a field formula of a calculation sheet uses.
struct UsedFitCurveRec {
    std::uint8_t NoXLogAxis = 0;
    std::uint8_t NoYLogAxis = 0;
    std::uint8_t FitMode = 0;
    std::array<std::uint8_t, 5> Reserved{};
    std::array<double, 6> CurveCoefficients{};
    double XMin = 0;
    double XMax = 0;
    double XOffset = 0;
    double YOffset = 0;
    double YMin = 0;
    double YMax = 0;
};

struct TCalcSheetHeaderRec {
    static constexpr std::size_t Size = 3488;
    // Field offsets.
    enum : std::size_t {
        OffSheetID = 0,
        OffEntry = 22,
        OffSavedMode = 122,
        OffSavedLastField = 123,
        OffSavedCurrentField = 124,
        OffOperator = 125,
        OffNote = 175,
        OffColumnKinds = 275,
        OffDataKinds = 291,
        OffPackedFormulas = 307,
        OffValueLabelTexts = 1507,
        OffSubLabelTexts = 1907,
        OffPadding1 = 2243,
        OffStoredValues = 2248,
        OffFieldDateTimes = 2376,
        OffColumnRowCounts = 2504,
        OffTableRowCount = 2568,
        OffPackedHeadings = 2572,
        OffPadding2 = 3073,
        OffRedRows = 3076,
        OffGreenRows = 3140,
        OffFunctionIndex = 3204,
        OffSavedSubMode = 3205,
        OffCommaCount = 3206,
        OffRowNumbered = 3207,
        OffShapeCount = 3208,
        OffShapeKinds = 3209,
        OffShapeColours = 3217,
        OffShapePens = 3225,
        OffPadding3 = 3233,
        OffShapeLeft = 3236,
        OffShapeTop = 3268,
        OffShapeRight = 3300,
        OffShapeBottom = 3328,
        OffShapeAnchorRows = 3356,
        OffUsedFitCurve = 3384,
    };
    // The sheet lists read only the first ListReadLength bytes of a header.
    static constexpr std::size_t ListReadLength = 3304;
    static constexpr int MaxShapes = 7;
    // Grid rows 1 to TableRowCount are stored, one row record each.
    static constexpr int MaxTableRowCount = SheetGridRows - 1;

    TextField<22> SheetID;
    TextField<100> Entry;
    std::uint8_t SavedMode = 0;
    std::uint8_t SavedLastField = 0;
    std::uint8_t SavedCurrentField = 0;
    TextField<50> Operator;
    TextField<100> Note;
    std::array<std::uint8_t, 16> ColumnKinds{};
    std::array<std::uint8_t, 16> DataKinds{};
    PackedTexts<1200> PackedFormulas;
    std::array<TextField<25>, 16> ValueLabelTexts{};
    std::array<TextField<21>, 16> SubLabelTexts{};
    std::array<std::uint8_t, 5> Padding1{};
    std::array<double, 16> StoredValues{};
    std::array<double, 16> FieldDateTimes{};
    std::array<std::int32_t, 16> ColumnRowCounts{};
    std::int32_t TableRowCount = 0;
    PackedTexts<501> PackedHeadings;
    std::array<std::uint8_t, 3> Padding2{};
    std::array<std::int32_t, 16> RedRows{};
    std::array<std::int32_t, 16> GreenRows{};
    std::uint8_t FunctionIndex = 0;
    std::uint8_t SavedSubMode = 0;
    std::uint8_t CommaCount = 0;
    std::uint8_t RowNumbered = 0;
    std::uint8_t ShapeCount = 0;
    std::array<std::uint8_t, 8> ShapeKinds{};
    std::array<std::uint8_t, 8> ShapeColours{};
    std::array<std::uint8_t, 8> ShapePens{};
    std::array<std::uint8_t, 3> Padding3{};
    std::array<std::int32_t, 8> ShapeLeft{};
    std::array<std::int32_t, 8> ShapeTop{};
    std::array<std::int32_t, 7> ShapeRight{};
    std::array<std::int32_t, 7> ShapeBottom{};
    std::array<std::int32_t, 7> ShapeAnchorRows{};
    UsedFitCurveRec UsedFitCurve;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;

    // The working header after a clear: all zero bytes, then every column
    // DataKinds 255.
    static TCalcSheetHeaderRec Cleared();
};

struct TCalcSheetRowRec {
    static constexpr std::size_t Size = 536;
    enum : std::size_t {
        OffRowID = 0,
        OffRowNumber = 22,
        OffPackedCellTexts = 23,
        OffCellValues = 384,
        OffRowStamp = 512,
    };

    TextField<22> RowID;
    std::uint8_t RowNumber = 0;
    PackedTexts<361> PackedCellTexts;
    std::array<double, 16> CellValues{};
    TextField<24> RowStamp;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
};

// The size of an n-by-n matrix kept in a column whose DataKinds entry is
// 12 to 22 (n = kind - 10); 0 for any other kind.
int MatrixSizeOfDataKind(std::uint8_t dataKind);

// Why a calculation-sheet header read from a file cannot be used (a count
// or index out of its bounds), or an empty text when it can.
std::string CalcSheetHeaderDamage(const TCalcSheetHeaderRec& h);

// ---------------------------------------------------------------------------
// Fit curves ("FT")

struct TFitCurveHeaderRec {
    static constexpr std::size_t Size = 1512;
    enum : std::size_t {
        OffSheetID = 0,
        OffReserved1 = 22,
        OffEntry = 44,
        OffOperator = 125,
        OffNote = 176,
        OffNoXLogAxis = 458,
        OffNoYLogAxis = 459,
        OffYMonotonic = 460,
        OffPadding1 = 461,
        OffFitYOffset = 464,
        OffFitXMin = 472,
        OffFitXMax = 480,
        OffFitYMin = 488,
        OffFitYMax = 496,
        OffLastDataRow = 504,
        OffPairCount = 508,
        OffUsableCount = 512,
        OffFitMode = 516,
        OffFitOrder = 517,
        OffPadding2 = 518,
        OffCurveCoefficients = 520,
        OffFRatioTexts = 568,
        OffReserved2 = 1368,
        OffFitXOffset = 1408,
        OffReserved3 = 1416,
    };
    static constexpr int AxisModes = 8;
    static constexpr int Orders = 5;
    // The fit holds at most this many (x, y) pairs (FitPairs).
    static constexpr int MaxPairCount = 2510;

    TextField<22> SheetID;
    std::array<std::uint8_t, 22> Reserved1{};
    TextField<81> Entry;
    TextField<51> Operator;
    TextField<282> Note;
    std::uint8_t NoXLogAxis = 0;
    std::uint8_t NoYLogAxis = 0;
    std::uint8_t YMonotonic = 0;
    std::array<std::uint8_t, 3> Padding1{};
    double FitYOffset = 0;
    double FitXMin = 0;
    double FitXMax = 0;
    double FitYMin = 0;
    double FitYMax = 0;
    std::int32_t LastDataRow = 0;
    std::int32_t PairCount = 0;
    std::int32_t UsableCount = 0;
    std::uint8_t FitMode = 0;
    std::uint8_t FitOrder = 0;
    std::array<std::uint8_t, 2> Padding2{};
    std::array<double, 6> CurveCoefficients{};
    // [axis mode 0-7][order 1-5 at index 0-4]
    std::array<std::array<TextField<20>, 5>, 8> FRatioTexts{};
    std::array<std::uint8_t, 40> Reserved2{};
    double FitXOffset = 0;
    std::array<std::uint8_t, 96> Reserved3{};

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
};

// One table row of a fit-curve sheet, or of a sheet applying a fit curve
// (the two kinds share the layout).
struct TFitCurveRowRec {
    static constexpr std::size_t Size = 208;
    enum : std::size_t {
        OffRowID = 0,
        OffNumberCell = 22,
        OffXCell = 72,
        OffYCell = 92,
        OffTimeCell = 112,
        OffX = 136,
        OffY = 144,
        OffReserved = 152,
    };

    TextField<22> RowID;
    TextField<50> NumberCell;
    TextField<20> XCell;
    TextField<20> YCell;
    TextField<24> TimeCell;
    double X = 0;
    double Y = 0;
    std::array<std::uint8_t, 56> Reserved{};

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
};

std::string FitCurveHeaderDamage(const TFitCurveHeaderRec& h);

// ---------------------------------------------------------------------------
// Sheets applying a fit curve ("MS")

struct TCalByFitCurveHeaderRec {
    static constexpr std::size_t Size = 604;
    enum : std::size_t {
        OffSheetID = 0,
        OffFitCurveID = 22,
        OffEntry = 44,
        OffOperator = 125,
        OffRowCount = 176,
        OffNote = 180,
    };

    TextField<22> SheetID;
    TextField<22> FitCurveID;
    TextField<81> Entry;
    TextField<51> Operator;
    std::int32_t RowCount = 0;
    TextField<424> Note;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
};

using TCalByFitCurveRowRec = TFitCurveRowRec;

std::string CalByFitCurveHeaderDamage(const TCalByFitCurveHeaderRec& h);

// ---------------------------------------------------------------------------
// Spectra ("SP")

struct TSpectrumHeaderRec {
    static constexpr std::size_t Size = 312;
    enum : std::size_t {
        OffSheetID = 0,
        OffEntry = 22,
        OffOperator = 122,
        OffNote = 172,
        OffSpectrumPointCount = 272,
        OffPeakCount = 276,
        OffPeakWidth = 280,
        OffSpectrumXDecimals = 284,
        OffSpectrumYDecimals = 288,
        OffReserved = 292,
        OffNoiseLevel = 296,
        OffResultYMax = 304,
    };
    // Peaks a spectrum can hold (PeakIndices).
    static constexpr int MaxPeaks = 3000;
    // Decimals a number of the spectrum is written with at most.
    static constexpr int MaxDecimals = 64;
    // The densest working copy of a spectrum has this many points.
    static constexpr int MaxPeakWidth = 25000;

    TextField<22> SheetID;
    TextField<100> Entry;
    TextField<50> Operator;
    TextField<100> Note;
    std::int32_t SpectrumPointCount = 0;
    std::int32_t PeakCount = 0;
    std::int32_t PeakWidth = 0;
    std::int32_t SpectrumXDecimals = 0;
    std::int32_t SpectrumYDecimals = 0;
    std::array<std::uint8_t, 4> Reserved{};
    double NoiseLevel = 0;
    double ResultYMax = 0;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
};

struct TSpectrumRowRec {
    static constexpr std::size_t Size = 120;
    enum : std::size_t {
        OffRowID = 0,
        OffXCell = 22,
        OffYCell = 43,
        OffBackgroundCell = 64,
        OffX = 88,
        OffY = 96,
        OffBackground = 104,
        OffNet = 112,
    };

    TextField<22> RowID;
    TextField<21> XCell;
    TextField<21> YCell;
    TextField<24> BackgroundCell;
    double X = 0;
    double Y = 0;
    double Background = 0;
    double Net = 0;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
};

std::string SpectrumHeaderDamage(const TSpectrumHeaderRec& h);

} // namespace numexa
