#pragma once
// The fast path of a calculated column.
//
// The text reduction of a formula follows the shape of the prepared text
// only; the row's values just fill its temporaries (a domain error ends the
// row, but never changes which operation comes next). So the reduction is run
// once, recording each operation it performs (operation, operand slots,
// result slot), and every row replays that list on the row's values, with the
// row's own effects in their order: the DecimalCommaCount rise of a formula
// with a decimal comma, the reading of each referenced input cell
// (ParseCellValue), ForceExponent from power results, FieldValues.
//
// A formula that reads a cell of its own column (its values change while the
// column is computed), or that names a fit curve, is evaluated literally for
// every row instead. EvaluateFieldFormula stays the reference of every row's
// result.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formula/Expression.h"

namespace numexa {

class ColumnProgram {
public:
    // Records the program of field's formula in the present state of ctx
    // (the table's other cells, the constants). False when the formula must
    // be evaluated literally for every row.
    bool build(EvaluationContext& ctx, int field);

    bool valid() const { return valid_; }
    int field() const { return field_; }
    std::size_t operationCount() const { return ops_.size(); }

    // One data row, with every effect EvaluateFieldFormula(field, row) has.
    // Returns the text of cell (field, row) ("" when the program is not valid).
    const std::string& run(EvaluationContext& ctx, int row);

    // The value of the formula for the given field values (FieldValues
    // slots 0..15), without the table or any per-row effect: the row checks
    // are skipped. False when the row would fail.
    bool compute(const EvaluationContext& ctx, const double* fieldValues, double& value) const;

    enum class Code : std::uint8_t { CommaRise, Input, Fail, SetForce, NonZero, Mul, Div, Add, Sub, Pow, Func, End };
    struct Instr {
        Code code;
        std::uint8_t fn = 0;        // Func: the function
        bool argIsTemp = false;     // Func: the argument was a temporary (tan's pole rule)
        int a = 0;                  // operand register; Input: the field
        int b = 0;                  // second operand register
        int r = -1;                 // result register; Input: -1 when no slot was left
    };
    const std::vector<Instr>& instructions() const { return ops_; }
    // The registers as recorded: the temporaries, then the numbers of the text.
    const std::vector<double>& registers() const { return regs_; }

private:
    bool valid_ = false;
    int field_ = -1;
    std::vector<Instr> ops_;
    mutable std::vector<double> regs_;
};

// The module expression of the equation modules and the integration
// (EquationSource, source -2, read with x as field A's value), recorded once
// and replayed for each x. A value-dependent failure gives the message code
// the text reduction gives; EvaluateField(-2) stays the reference.
class ModuleProgram {
public:
    // Records the prepared module expression (PreparedEquation) at the x
    // that FieldValues[0] holds. False when it must be evaluated literally.
    bool build(EvaluationContext& ctx);
    bool valid() const { return valid_; }
    // F at x; false with the message code of the failure.
    bool compute(const EvaluationContext& ctx, double x, double& value, int& code) const;

private:
    bool valid_ = false;
    std::vector<ColumnProgram::Instr> ops_;
    mutable std::vector<double> regs_;
};

struct ColumnRunOptions {
    bool literal = false;                              // the reference path: EvaluateFieldFormula per row
    // The pixel width of each of the 256 characters: a cell text's width is
    // the sum of its characters' (optional).
    const int* charWidths = nullptr;
    // In place of charWidths, the pixel width of a cell text (optional; the
    // rows of a column program then run on the calling thread only).
    std::function<int(const std::string&)> textWidth;
    // The row stamp text (the present date and time), made once and shared;
    // without it stamps are left alone. Called at most once, on the calling
    // thread, before the rows run (by the text reduction: before the first
    // row that has a value); a stamp equal to the cell's is not rewritten.
    std::function<const std::string&()> stampText;
    // The rows of a column program run in parts on the row pool's threads
    // (RowPool); 1 keeps them on the calling thread.
    int threads = 0;
    // Rows per part (0: chosen from the rows and threads), for tests: with
    // threads 1 the parts run one after the other.
    int chunkRows = 0;
};

struct ColumnRunResult {
    int lastDataRow = 0;    // last data row of the source column (0: none)
    int maxTextWidth = 4;   // the widest new cell text (4 when nothing was measured)
    bool replayed = false;  // the rows ran on a column program
};

// The rows of calculated column `field` whose formula names table column
// sourceColumn first: ColumnKinds[field] becomes 2, rows 2 to the source's
// last data row (row -1) or the one grid row given are computed, each row's
// stamp is set (or emptied when the row has no value). Cell writes are
// gathered in a GridModel::ColumnBatch. The statistics, the emptying below
// the data (ClearColumnBelow) and the column width are the caller's.
//
// On a column program the rows may run on several threads, in parts of
// consecutive rows, each with its own registers, field values, comma count,
// ForceExponent and grid bookkeeping. A row reads only its own cells and the
// columns before, so its value does not depend on the other rows; its text
// does through the comma count and ForceExponent the rows before leave. A
// part after the first starts from the count and flag the run started with;
// from the first row whose text would take the exponent form under a
// ForceExponent set before it, it writes no texts of its column. Afterwards
// the true start of each part follows from the parts before (what a part
// does to the count and flag does not hang on its start), and a part that
// held texts back, or wrote a decimal separator while its comma hung on a
// start it did not have, runs again from its true start, its rows writing
// the same values and the texts one run in order writes. What the context, the grid and the counters hold then is
// what one run of the rows in order leaves: the same texts, values, stamps,
// widths, field values, DecimalCommaCount and ForceExponent. (A part that
// ran again for its comma may have told the grid's listener of rows whose
// texts it then wrote back as they were.)
ColumnRunResult RecalculateColumnRows(EvaluationContext& ctx, int field, int sourceColumn, int row,
                                      const ColumnRunOptions& options = {});

} // namespace numexa
