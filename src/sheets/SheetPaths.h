#pragma once
// The four sheet kinds and where their month files lie:
//   ~/Numexa101/Tabrix/Tabrix2024/Mexoral202403.nmx              calculation sheets
//   ~/Numexa101/FitCurves/FitCurve2024/FitCurve202403.nmx        fit curves
//   ~/Numexa101/CalByFitCurve/CalByFitCurve2024/CalByFitCurve202403.nmx
//   ~/Numexa101/Tabrix/SpcAnys2024/spectra202403.nmx              spectra

#include "platform/FileSystem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace numexa {

enum class SheetKind { Calc, FitCurve, CalByFitCurve, Spectrum };

struct SheetKindInfo {
    SheetKind kind;
    std::string_view prefix;          // "CL", "FT", "MS", "SP"
    std::string_view kindFolder;      // "Tabrix"
    std::string_view yearFolderWord;  // "Tabrix" + YYYY
    std::string_view monthFileWord;   // "Mexoral" + YYYY + MM + ".nmx"
    std::size_t headerLength;
    std::size_t rowLength;
    // The three free texts of the header: offset and width.
    std::size_t entryOffset, entryWidth;
    std::size_t operatorOffset, operatorWidth;
    std::size_t noteOffset, noteWidth;
};

const SheetKindInfo& KindInfo(SheetKind kind);

// The kind of the main window's modes: MS in mode 8 while a fit curve is
// applied, FT in mode 8 otherwise, SP in mode 10 sub-mode 1, CL otherwise.
SheetKind SheetKindForMode(int calcMode, int applicationMode, int subMode);

// The kind whose prefix is the first two characters of text.
std::optional<SheetKind> SheetKindOfPrefix(std::string_view text);

// "C:\Numexa101\", that is ~/Numexa101/ (ends in '/').
std::string SheetDataRoot();

// Root + kind folder, ending in '/'.
std::string SheetKindFolder(SheetKind kind);

// Root + kind folder + year folder word + yearText, ending in '/'.
std::string SheetYearFolder(SheetKind kind, std::string_view yearText);

// The year folder + month file word + yearText + monthText + ".nmx".
std::string SheetFilePath(SheetKind kind, std::string_view yearText, std::string_view monthText);

// The month file of a sheet ID: the year and month are characters 2-5 and
// 7-8 of the ID, so a sheet stays in the month in which its ID was made.
// Empty when the text is not a sheet ID (header or row form) of the kind.
std::string SheetFilePathOfID(SheetKind kind, std::string_view sheetId);

// Creates the data root when it does not exist. Called once at start-up;
// the caller may ignore a failure.
FileStatus CreateSheetDataRoot();

} // namespace numexa
