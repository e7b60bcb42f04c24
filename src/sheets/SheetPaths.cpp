/*
 * Turns a sheet kind, a year and a month, or a whole sheet ID, into the folder and file where the
 * sheet is stored. One constant table supplies the names and record layout of each kind. Paths are
 * put together in Windows form by the local helpers, and each public path function passes the
 * finished text through NativePath once.
 */
#include "sheets/SheetPaths.h"

#include "sheets/SheetId.h"
#include "sheets/SheetRecords.h"

namespace numexa {

namespace {

// KindInfo uses the SheetKind value as the index, so the rows must keep the order of that enum.
// Calculation sheets and spectra share the kind folder "Tabrix"; their year folder and month file
// words keep them apart.
const SheetKindInfo Kinds[4] = {
    {SheetKind::Calc, "CL", "Tabrix", "Tabrix", "Mexoral", TCalcSheetHeaderRec::Size, TCalcSheetRowRec::Size,
     TCalcSheetHeaderRec::OffEntry, 100, TCalcSheetHeaderRec::OffOperator, 50, TCalcSheetHeaderRec::OffNote, 100},
    {SheetKind::FitCurve, "FT", "FitCurves", "FitCurve", "FitCurve", TFitCurveHeaderRec::Size, TFitCurveRowRec::Size,
     TFitCurveHeaderRec::OffEntry, 81, TFitCurveHeaderRec::OffOperator, 51, TFitCurveHeaderRec::OffNote, 282},
    {SheetKind::CalByFitCurve, "MS", "CalByFitCurve", "CalByFitCurve", "CalByFitCurve", TCalByFitCurveHeaderRec::Size,
     TCalByFitCurveRowRec::Size, TCalByFitCurveHeaderRec::OffEntry, 81, TCalByFitCurveHeaderRec::OffOperator, 51,
     TCalByFitCurveHeaderRec::OffNote, 424},
    {SheetKind::Spectrum, "SP", "Tabrix", "SpcAnys", "spectra", TSpectrumHeaderRec::Size, TSpectrumRowRec::Size,
     TSpectrumHeaderRec::OffEntry, 100, TSpectrumHeaderRec::OffOperator, 50, TSpectrumHeaderRec::OffNote, 100},
};

const char* const DataRootWindows = "C:\\Numexa101\\";

std::string KindFolderWindows(SheetKind kind)
{
    return std::string(DataRootWindows) + std::string(KindInfo(kind).kindFolder) + "\\";
}

std::string YearFolderWindows(SheetKind kind, std::string_view yearText)
{
    return KindFolderWindows(kind) + std::string(KindInfo(kind).yearFolderWord) + std::string(yearText) + "\\";
}

} // namespace

const SheetKindInfo& KindInfo(SheetKind kind)
{
    return Kinds[static_cast<int>(kind)];
}

SheetKind SheetKindForMode(int calcMode, int applicationMode, int subMode)
{
    // The choice must agree with SheetKindPrefixForMode, or a new ID would carry the prefix of
    // another kind and SheetFilePathOfID would return an empty path for it.
    if (calcMode == 8)
        return applicationMode != 0 ? SheetKind::CalByFitCurve : SheetKind::FitCurve;
    if (calcMode == 10 && subMode == 1)
        return SheetKind::Spectrum;
    return SheetKind::Calc;
}

std::optional<SheetKind> SheetKindOfPrefix(std::string_view text)
{
    if (text.size() < 2)
        return std::nullopt;
    for (const SheetKindInfo& k : Kinds) {
        // Only the two prefix characters are compared, so a match does not mean that the text is a
        // valid sheet ID.
        if (text.substr(0, 2) == k.prefix)
            return k.kind;
    }
    return std::nullopt;
}

std::string SheetDataRoot()
{
    return NativePath(DataRootWindows);
}

std::string SheetKindFolder(SheetKind kind)
{
    return NativePath(KindFolderWindows(kind));
}

std::string SheetYearFolder(SheetKind kind, std::string_view yearText)
{
    return NativePath(YearFolderWindows(kind, yearText));
}

std::string SheetFilePath(SheetKind kind, std::string_view yearText, std::string_view monthText)
{
    // The texts are inserted as given, so the month needs its leading zero: "3" would name
    // Mexoral20243.nmx instead of Mexoral202403.nmx.
    return NativePath(YearFolderWindows(kind, yearText) + std::string(KindInfo(kind).monthFileWord)
                      + std::string(yearText) + std::string(monthText) + ".nmx");
}

std::string SheetFilePathOfID(SheetKind kind, std::string_view sheetId)
{
    // This test also ensures the length that the slices below need, as substr throws when its
    // start lies beyond the end.
    if (!IsValidSheetID(KindInfo(kind).prefix, sheetId, 2))
        return {};
    return SheetFilePath(kind, sheetId.substr(2, 4), sheetId.substr(7, 2));
}

FileStatus CreateSheetDataRoot()
{
    return MakeDirectory(SheetDataRoot());
}

} // namespace numexa
