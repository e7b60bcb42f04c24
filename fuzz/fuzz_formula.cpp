// Arbitrary formula texts through the preparation and the evaluation: as a
// field, as the edit box, as a module expression and as a calculated column
// (literal and replayed, which must agree). The first byte picks the field,
// the mode and the table's contents; the rest is the text.
//
// Nothing may crash, hang, read outside a buffer or overflow the
// temporaries, and no field or cell may end up holding an infinity or a
// not-a-number.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

constexpr int kRows = 24;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct World {
    GridModel grid{kRows};
    EvaluationContext ctx;
    std::string edit;

    World(std::uint8_t options)
    {
        ctx.Grid = &grid;
        *ctx.MaxRows = kRows;
        *ctx.LastFieldIndex = 15;
        static const char* cells[] = {"1", "2,5", "-3", "abc", "", "1E999", "45\xB0", "Sum 2", "0", "1e-5"};
        ctx.ColumnKinds[0] = 1; // A: an input column
        ctx.DataKinds[0] = 0;
        ctx.ColumnKinds[1] = (options & 1) ? 2 : 0; // B: calculated or a single value
        for (int r = 2; r < 2 + kRows; ++r) {
            grid.setCell(0, r, cells[(r + options) % 10]);
            grid.setCell(1, r, (r % 3) ? "x" : "");
            grid.setValue(1, r, r * 0.5 - 3);
            grid.setCell(2 + r % 3, r, cells[(r * 7 + options) % 10]);
        }
        for (int k = 0; k < 16; ++k)
            ctx.FieldValues[k] = k - 2.5;
        ctx.FieldHasResult = [options](int f) { return ((options >> 4) + f) % 5 != 0; };
        ctx.ShowMessageCode = [](unsigned code) { Check(code <= 22); };
        ctx.EditText = [this] { return edit; };
        *ctx.CalcMode = (options & 2) ? 7 : 0;
    }

    void checkState() const
    {
        Check(ctx.TempCount >= 0 && ctx.TempCount <= MaxTemporaries);
        for (int k = 0; k < FieldValueCount; ++k)
            Check(std::isfinite(ctx.FieldValues[k]));
        for (int c = 0; c < 16; ++c)
            for (int r = 0; r < grid.rowCount(); ++r)
                Check(std::isfinite(grid.value(c, r)));
        Check(std::isfinite(*ctx.EquationValue));
    }
};

void CheckDisplay(const FieldEvaluation& r)
{
    Check(r.resultText.find("inf") == std::string::npos && r.resultText.find("nan") == std::string::npos);
    if (r.display == FieldDisplay::Failed || r.display == FieldDisplay::MissingInput)
        Check(r.resultText == "?" && !r.ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1200)
        return 0;
    const std::uint8_t options = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int field = 2 + (options >> 2) % 14;

    // A single field, then the edit box for the same field.
    {
        DecimalCommaCount = options % 7;
        World w(options);
        w.ctx.FormulaTexts[field] = text;
        CheckDisplay(EvaluateField(w.ctx, field));
        w.checkState();
        w.edit = text;
        *w.ctx.CurrentField = field;
        CheckDisplay(EvaluateField(w.ctx, -1));
        w.checkState();
        int list[16];
        Check(CollectDependentFields(w.ctx, 0, list) <= 16);
    }

    // A module expression, prepared once and evaluated twice.
    {
        World w(options);
        *w.ctx.EquationSource = text;
        if (PrepareExpression(w.ctx, -2)) {
            *w.ctx.PreparedEquation = w.ctx.WorkText;
            *w.ctx.PreparedTempCount = w.ctx.TempCount;
            *w.ctx.CalcMode = 9 + (options & 1);
            for (double x : {0.5, -2.0}) {
                w.ctx.FieldValues[0] = x;
                EvaluateField(w.ctx, -2);
                w.checkState();
            }
        }
    }

    // A calculated column, literal and replayed.
    {
        DecimalCommaCount = options % 7;
        World literal(options);
        literal.ctx.FormulaTexts[field] = text;
        ColumnRunOptions opt;
        opt.literal = true;
        RecalculateColumnRows(literal.ctx, field, 0, -1, opt);
        literal.checkState();
        const int commaLiteral = DecimalCommaCount;

        DecimalCommaCount = options % 7;
        World replay(options);
        replay.ctx.FormulaTexts[field] = text;
        opt.literal = false;
        RecalculateColumnRows(replay.ctx, field, 0, -1, opt);
        replay.checkState();

        Check(DecimalCommaCount == commaLiteral);

        // The same rows in parts of a few rows, on the row pool.
        DecimalCommaCount = options % 7;
        World parts(options);
        parts.ctx.FormulaTexts[field] = text;
        opt.chunkRows = 1 + options % 5;
        RecalculateColumnRows(parts.ctx, field, 0, -1, opt);
        Check(DecimalCommaCount == commaLiteral);
        Check(*parts.ctx.ForceExponent == *replay.ctx.ForceExponent);
        for (int k = 0; k < FieldValueCount; ++k)
            Check(std::memcmp(&parts.ctx.FieldValues[k], &replay.ctx.FieldValues[k], sizeof(double)) == 0);
        for (int c = 0; c < 17; ++c)
            for (int r = 0; r < parts.grid.rowCount(); ++r)
                Check(parts.grid.cell(c, r) == replay.grid.cell(c, r));

        Check(*literal.ctx.ForceExponent == *replay.ctx.ForceExponent);
        for (int k = 0; k < FieldValueCount; ++k)
            Check(std::memcmp(&literal.ctx.FieldValues[k], &replay.ctx.FieldValues[k], sizeof(double)) == 0);
        for (int c = 0; c < 17; ++c) {
            for (int r = 0; r < literal.grid.rowCount(); ++r) {
                Check(literal.grid.cell(c, r) == replay.grid.cell(c, r));
                if (c < 16) {
                    const double a = literal.grid.value(c, r);
                    const double b = replay.grid.value(c, r);
                    Check(std::memcmp(&a, &b, sizeof(double)) == 0);
                }
            }
        }
    }
    return 0;
}
