#pragma once
// The formula engine's text reduction: the preparation of an expression into
// the working text, and the two reduction passes (functions, operators) that
// rewrite it cycle after cycle until one temporary is left.
//
// Everything works on byte strings whose characters are Latin-1 (the degree
// sign is the single byte 0xB0). A temporary stands in the working text as
// "&", its slot number in decimal and "#" ("&12#" is TempValues[12]).
//
// The evaluator's own state (WorkText, TempValues, TempCount) lives in an
// EvaluationContext; the state it shares with the main window (formulas,
// field values, column kinds, targets, the table, the mode and the limits) is
// reached through the context's pointers. A fresh context points them at
// storage of its own, so the engine can run without any window; the main
// window points them at its members once.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/NumberText.h"

namespace numexa {

class GridModel;
class ExpressionTracer;

// The bounds of the evaluator: at most this many temporaries per evaluation,
// and a working text of at most this many characters. An evaluation that
// would need more fails like any other failure (the field shows "?").
inline constexpr int MaxTemporaries = 1000;
inline constexpr std::size_t MaxWorkTextLength = 999;

inline constexpr int EvaluatorFieldCount = 16;   // fields A..P
inline constexpr int FormulaTextCount = 20;      // FormulaTexts slots
inline constexpr int FieldValueCount = 50;       // FieldValues slots

class EvaluationContext {
public:
    EvaluationContext();
    EvaluationContext(const EvaluationContext&) = delete;
    EvaluationContext& operator=(const EvaluationContext&) = delete;

    // ---- the evaluator's working state ----------------------------------
    std::string WorkText;
    std::array<double, MaxTemporaries> TempValues{};
    int TempCount = 0;

    // ---- shared with the main window (pointers into its members) --------
    std::string* FormulaTexts;        // [20]; 0..15 the formulas of fields A..P
    double* FieldValues;              // [50]; 0..15 the values of fields A..P
    std::uint8_t* ColumnKinds;        // [16]; 0 none, 1 input column, 2 calculated column
    std::uint8_t* DataKinds;          // [16]; 255 none, 0 numbers, 1 text, 2 date-time, 12..22 matrix
    int* TargetColumns;               // [16]; target cell column per field, -1 none
    int* TargetRows;                  // [16]; target cell grid row per field, -1 none
    GridModel* Grid = nullptr;        // the table; without one every cell reads as empty
    int* CalcMode;
    std::uint8_t* SubMode;
    int* CurrentField;
    int* LastFieldIndex;
    std::uint8_t* ForceExponent;
    double* SmallLimit;
    double* LargeLimit;
    double* PiValue;
    double* EValue;
    int* MaxRows;
    std::string* EquationSource;      // the module expression (source -2)
    std::string* PreparedEquation;    // modes 9 and 10 start every evaluation from it
    int* PreparedTempCount;
    double* EquationValue;            // result of the module expression

    // ---- services of the window ------------------------------------------
    // ShowMessageCode(code): the numbered message routine.
    std::function<void(unsigned code)> ShowMessageCode;
    // Whether field f shows a result: its result label is not empty and holds no "?".
    std::function<bool(int field)> FieldHasResult;
    // The text of the formula edit box (source -1).
    std::function<std::string()> EditText;
    // Shows lines in the error panel as a message does, unless the panel is
    // already open (then nothing is shown).
    std::function<void(const std::vector<std::string>& lines)> ShowLinesIfPanelClosed;
    // ApplyFitCurve(col, row): computes field col + 1 from field col (row -1)
    // or cell (col + 1, row) from cell (col, row). When called from the row
    // evaluation of a calculated column the window also empties the field's
    // result label.
    std::function<void(int col, int row)> ApplyFitCurve;

    // Set only while a column program is recorded (ColumnProgram).
    ExpressionTracer* Tracer = nullptr;

    // The display state that FormatNumber needs.
    NumberDisplay Display() const;

    // The storage a fresh context points at.
    struct OwnState {
        std::array<std::string, FormulaTextCount> formulaTexts;
        std::array<double, FieldValueCount> fieldValues{};
        std::array<std::uint8_t, EvaluatorFieldCount> columnKinds{};
        std::array<std::uint8_t, EvaluatorFieldCount> dataKinds{};
        std::array<int, EvaluatorFieldCount> targetColumns{};
        std::array<int, EvaluatorFieldCount> targetRows{};
        int calcMode = 0;
        std::uint8_t subMode = 0;
        int currentField = 0;
        int lastFieldIndex = EvaluatorFieldCount - 1;
        std::uint8_t forceExponent = 0;
        double smallLimit = 1e-10;
        double largeLimit = 1e10;
        double piValue = 0;
        double eValue = 0;
        int maxRows = 8000;
        std::string equationSource;
        std::string preparedEquation;
        int preparedTempCount = 0;
        double equationValue = 0;
    } Own;
};

// 0..15 for the capital letters "A".."P", -1 for every other character.
int FieldLetterIndex(char c);

// Rewrites a text into the working text. source 0..15: that field's formula;
// -1: the formula edit box for the field CurrentField; -2: EquationSource.
// False when the text cannot be prepared (any other source changes nothing).
bool PrepareExpression(EvaluationContext& ctx, int source);

// One call of the function pass over the working text: every call of log,
// ln, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, fabs and fmod whose
// argument is a single value becomes a temporary. False on a domain error
// (with its message when showMessages is set).
bool ReduceFunctions(EvaluationContext& ctx, bool showMessages);

// One cycle of the operator passes "<", "*", "/", "+", "-". False on an
// arithmetic error (with its message when showMessages is set).
bool ReduceOperators(EvaluationContext& ctx, bool showMessages);

// Removes the brackets around each "(" temporary ")" that does not follow a
// letter (a function's bracket keeps them).
void UnwrapTemporaries(std::string& text);

// What a target prefix (the text before the first "=") names.
enum class TargetPrefix {
    None,       // no target cell
    ColumnOnly, // a column letter and "R" without digits: only the column is recorded
    Cell,       // a column and a data row 1..maxRows
    BadRow,     // a column and a row number outside the data rows: the formula fails
};

// Reads a target prefix: a small column letter "a".."p" directly before the
// prefix's first "R" (at position 2 or later), then the row number's digits.
// column is 0..15; gridRow is the data row number + 1.
TargetPrefix ParseTargetPrefix(std::string_view prefix, int maxRows, int& column, int& gridRow);

// Whether a formula is a reference to a stored fit curve: longer than 19
// characters, the first 19 a fit-curve sheet ID.
bool IsFitCurveReference(std::string_view formula);

} // namespace numexa
