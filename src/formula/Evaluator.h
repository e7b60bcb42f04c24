#pragma once
// Field evaluation: the value of one field, of the formula edit box or of the
// module expression, with everything its display needs; the per-row
// evaluation of a calculated column; and the dependants of a field.

#include <string>
#include <vector>

#include "formula/Expression.h"

namespace numexa {

// What the window shows in a field's result labels after EvaluateField.
enum class FieldDisplay {
    None,         // nothing (module expression, matrix, date-time or fit-curve field)
    Value,        // resultText, and exponentText raised after it when not empty
    PlainNumber,  // resultText is the number as typed; sub-result hidden and emptied
    Failed,       // "?"; sub-result hidden and emptied
    MissingInput, // "?" because a referenced field has no value; sub-result text emptied
};

struct FieldEvaluation {
    bool ok = false;            // the call's result
    int source = 0;
    int field = -1;             // whose labels: source, CurrentField for -1, -1 for -2
    FieldDisplay display = FieldDisplay::None;
    std::string resultText;
    std::string exponentText;   // the power of ten of the exponent form ("15", "-05")
    bool targetWritten = false; // the value went into the field's target cell
    // Lines for the error panel when the target column cannot take the value
    // (show them only when the panel is not open yet).
    std::vector<std::string> targetLines;
    // The reduction ran (source -1: enable the field's "=" button and focus the edit box).
    bool reductionRan = false;
};

// Evaluates source 0..15 (a field), -1 (the edit box for CurrentField) or -2
// (the module expression, into EquationValue). Stores the value in
// FieldValues, writes the target cell, and returns what the labels show.
FieldEvaluation EvaluateField(EvaluationContext& ctx, int source);

// The display text of a field's value: plain with 12 - d decimals (d the
// characters of its integer part, the sign counted), or the exponent form
// "m*10" with the exponent in exponentText.
std::string FormatFieldResult(double value, const NumberDisplay& display, std::string& exponentText);

// One row of a calculated column by the literal text reduction: writes the
// value into FieldValues, the table's values and cell (field, row), and
// returns the cell's text ("" when the row has no value). field 0..15, row a
// data row (grid row 2..MaxRows + 1); anything else returns "" and changes nothing.
std::string EvaluateFieldFormula(EvaluationContext& ctx, int field, int row);

// list[0] = field, then every later field up to LastFieldIndex whose formula
// names a listed field by its capital letter. A fit-curve reference depends
// on the field before it only. Returns the count (0 for a field outside 0..15).
int CollectDependentFields(const EvaluationContext& ctx, int field, int list[16]);

// The earlier table column (ColumnKinds > 0) that field f's formula names
// first, reading from its first character; -1 when there is none (then the
// field is a single value).
int FindReferencedTableColumn(const EvaluationContext& ctx, int field);

// The last data row of a column: rows are read from grid row 2 down, a run of
// more than 20 empty cells or a statistics row ends the scan. 0 when none.
int LastDataRow(const GridModel& grid, int col);

// Empties the cells of column col from row lastRow + 1 down, except
// statistics rows, until a run of more than 30 empty cells.
void ClearColumnBelow(GridModel& grid, int col, int lastRow);

} // namespace numexa
