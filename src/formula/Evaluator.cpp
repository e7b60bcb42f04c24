/*
 * Turns the formula text of a field, the edit box or a module equation into a value, and shows or
 * stores the result. EvaluateField picks or prepares the work text, replaces the letters of
 * earlier fields with temporaries holding their values, reduces the text and then formats the
 * value and fills the target cell. EvaluateFieldFormula does the same job for one table row,
 * writing straight to the grid. Everything passes through the shared EvaluationContext, so fields
 * have to be evaluated in ascending order: a formula sees the FieldValues left by the fields
 * before it. The remaining functions tell which fields and columns a change touches.
 */
#include "formula/Evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "formula/ExpressionInternal.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

namespace {

bool IsDataRow(const EvaluationContext& ctx, int row)
{
    if (!ctx.Grid)
        return false;
    // The last data row is the smaller of the table's limit and the grid's last row: with MaxRows
    // 100 and 50 grid rows it is 49. IsDataRowOf of the column program uses the same bounds, and
    // the two must agree or replayed and literal runs would cover different rows.
    const int last = std::min(*ctx.MaxRows + 1, ctx.Grid->rowCount() - 1);
    return row >= GridModel::FirstDataRow && row <= last;
}

void CutZeros(std::string& s)
{
    // Without this test the zeros of a whole number would go too, and "100" would become "1".
    if (s.find('.') == std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
}

// The target cell lines of a column that cannot take a single value. The
// edit box (source -1) has its own wording.
std::vector<std::string> TargetLines(int col, int kind, bool editBox)
{
    const std::string letter(1, static_cast<char>('A' + col));
    if (kind == 2) {
        return {"Calculated data column " + letter +
                    (editBox ? " can not Accept single data!" : " can not accept single data!"),
                "Please use an inputted data column to receive single data."};
    }
    if (editBox)
        return {"Column " + letter + " not activated to be an inputted data column!"};
    return {"Column " + letter + " has not been activated to be an inputted data column!"};
}

// A failed evaluation empties the field's target cell (in an input column)
// and forgets the target.
void DropTargetOnFailure(EvaluationContext& ctx, int field)
{
    // The target is forgotten whatever its column is, but a cell is emptied only in an input
    // column (kind 1) and on a data row, so a calculated column or a heading keeps its text.
    const int col = ctx.TargetColumns[field];
    const int row = ctx.TargetRows[field];
    if (row > 0 && col >= 0) {
        if (col < EvaluatorFieldCount && ctx.ColumnKinds[col] == 1 && IsDataRow(ctx, row))
            ctx.Grid->clearCell(col, row);
        ctx.TargetColumns[field] = -1;
        ctx.TargetRows[field] = -1;
    }
}

FieldEvaluation Failure(EvaluationContext& ctx, FieldEvaluation res)
{
    res.ok = false;
    // Only the module source -2 arrives here without a field; it has no display and no target to
    // drop.
    if (res.field < 0) {
        res.display = FieldDisplay::None;
        return res;
    }
    res.display = FieldDisplay::Failed;
    res.resultText = "?";
    res.exponentText.clear();
    DropTargetOnFailure(ctx, res.field);
    return res;
}

// The target cell of a field that has a value.
void WriteTarget(EvaluationContext& ctx, FieldEvaluation& res, double value, bool exponentForm)
{
    const int f = res.field;
    const int col = ctx.TargetColumns[f];
    const int row = ctx.TargetRows[f];
    if (!(row > 0 && col >= 0))
        return;
    // This test comes before ColumnKinds is read, as col may lie past the end of that array.
    if (col >= EvaluatorFieldCount || !IsDataRow(ctx, row)) {
        ctx.TargetColumns[f] = -1;
        ctx.TargetRows[f] = -1;
        return;
    }
    const int kind = ctx.ColumnKinds[col];
    if (kind == 1) {
        ctx.Grid->setValue(col, row, value);
        // In exponent form resultText holds just the mantissa and "*10", the exponent being kept
        // apart, so the cell needs the full text from FormatNumber.
        ctx.Grid->setCell(col, row, exponentForm ? FormatNumber(value, ctx.Display()) : res.resultText);
        res.targetWritten = true;
        return;
    }
    res.targetLines = TargetLines(col, kind, res.source == -1);
    ctx.TargetColumns[f] = -1;
    ctx.TargetRows[f] = -1;
}

} // namespace

// Splits a large or small value into a mantissa text and an exponent text; an empty exponentText
// tells the caller that the plain form was used. 1.5e20 in exponent form gives "1.5*10" and "20".
std::string FormatFieldResult(double value, const NumberDisplay& display, std::string& exponentText)
{
    exponentText.clear();
    const double av = std::fabs(value);
    // Large values take the exponent form on their own; small ones need ForceExponent and a mode
    // up to 7 as well. Zero is excluded because it would pass the small limit.
    const bool exponentForm =
        value != 0.0 && (av >= display.largeLimit ||
                         (av <= display.smallLimit && display.forceExponent && display.calcMode <= 7));
    std::string out;
    if (exponentForm) {
        // "%2.12E"
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 12);
        const std::string full(buf, res.ptr);
        const std::size_t e = full.find('e');
        std::string mantissa = full.substr(0, e);
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        // A whole mantissa keeps one decimal: "2.000000000000" is cut to "2." and becomes "2.0".
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.push_back('0');
        out = mantissa + "*10";
        if (e != std::string::npos) {
            exponentText = full.substr(e + 1);
            if (!exponentText.empty() && exponentText[0] == '+')
                exponentText.erase(0, 1);
        }
    } else {
        const std::string whole = FormatFixed(std::trunc(value), 0);
        // The decimals shrink as the whole part grows: 12.5 has d = 2 and is written with 10
        // decimals, 0.5 has d = 0 and gets 12. A minus sign counts in d, so -12.5 gets 9.
        const int d = (whole == "0" || whole == "-0") ? 0 : static_cast<int>(whole.size());
        out = FormatFixed(value, std::max(0, 12 - d));
        CutZeros(out);
        // A tiny negative value rounds to "-0.000000000000", which the cut leaves as "-0".
        if (out == "-0")
            out = "0";
    }
    if (DecimalCommaCount > 4) {
        const std::size_t p = out.find('.');
        if (p != std::string::npos)
            out[p] = ',';
    }
    return out;
}

// Source 0 and up is a field, -1 the edit box working on CurrentField, and -2 the module equation,
// which has no field. Any other source returns the untouched default result.
FieldEvaluation EvaluateField(EvaluationContext& ctx, int source)
{
    FieldEvaluation res;
    res.source = source;
    if (source < -2 || source >= EvaluatorFieldCount)
        return res;
    if (source >= 0) {
        res.field = source;
    } else if (source == -1) {
        res.field = *ctx.CurrentField;
        if (res.field < 0 || res.field >= EvaluatorFieldCount) {
            res.field = -1;
            return res;
        }
    }
    const int mode = *ctx.CalcMode;

    // Fields that are not computed here.
    if (source >= 0) {
        const int dataKind = ctx.DataKinds[source];
        if (dataKind >= 12 && dataKind <= 22) {
            res.ok = true;
            return res;
        }
        if (source > 0 && IsFitCurveReference(ctx.FormulaTexts[source])) {
            if (ctx.ApplyFitCurve)
                ctx.ApplyFitCurve(source - 1, -1);
            res.ok = true;
            return res;
        }
        if (mode <= 7 && dataKind == 2) {
            res.ok = true;
            return res;
        }
    }

    const bool modules = mode == 9 || mode == 10;
    if (modules) {
        ctx.TempCount = std::clamp(*ctx.PreparedTempCount, 0, MaxTemporaries);
        // A copy, since the letters are replaced in WorkText; the prepared text must keep its x
        // for the next point.
        ctx.WorkText = *ctx.PreparedEquation;
    } else {
        if (source >= 0) {
            // A plain number is shown as typed.
            const std::string& formula = ctx.FormulaTexts[source];
            std::string number;
            bool plain = false;
            if (IsNumberText(formula)) {
                number = formula;
                plain = true;
            } else if (formula.size() > 2 && formula.front() == '(' && formula.back() == ')' &&
                       IsNumberText(std::string_view(formula).substr(1, formula.size() - 2))) {
                number = formula.substr(1, formula.size() - 2);
                plain = true;
            }
            if (plain) {
                const double v = TextToNumber(number);
                if (!std::isfinite(v)) { // "1E999" is too large for a number
                    if (ctx.ShowMessageCode)
                        ctx.ShowMessageCode(1);
                    return Failure(ctx, res);
                }
                ctx.FieldValues[source] = v;
                res.ok = true;
                res.display = FieldDisplay::PlainNumber;
                res.resultText = number;
                return res;
            }
        }
        if (!PrepareExpression(ctx, source))
            return Failure(ctx, res);
    }

    // The values of the earlier fields.
    int n = 0;
    if (source == -1)
        n = *ctx.CurrentField;
    else if (modules)
        n = 1;
    else if (source >= 0)
        n = source;
    // Only letters below n are replaced, so a field reads earlier fields and not itself. In the
    // modules a field or equation source reads x alone, as letter A.
    n = std::clamp(n, 0, EvaluatorFieldCount);
    std::string& t = ctx.WorkText;
    for (int e = 0; e < n; ++e) {
        const char letter = static_cast<char>('A' + e);
        std::size_t p = t.find(letter);
        if (p == std::string::npos)
            continue;
        // Checked only for a letter that occurs in the text. This return bypasses Failure, so the
        // target cell and its position stay as they were.
        if (!modules && ctx.FieldHasResult && !ctx.FieldHasResult(e)) {
            res.ok = false;
            res.display = res.field >= 0 ? FieldDisplay::MissingInput : FieldDisplay::None;
            if (res.field >= 0)
                res.resultText = "?";
            return res;
        }
        while (p != std::string::npos) {
            int slot = 0;
            if (!AllocTemp(ctx, ctx.FieldValues[e], true, slot))
                return Failure(ctx, res);
            // ModuleProgram's recording relies on this call: without it the slot would count as a
            // constant and each replay would reuse the x of the recording.
            if (modules && ctx.Tracer)
                ctx.Tracer->fieldInput(e, slot); // x, read anew for each point
            const std::string rep = "(" + TempToken(slot) + ")";
            t.replace(p, 1, rep);
            if (t.size() > MaxWorkTextLength)
                return Failure(ctx, res);
            // The search resumes behind the inserted token, so the replacement is not scanned
            // again for this letter. Each occurrence takes a temporary of its own.
            p = t.find(letter, p + rep.size());
        }
    }

    // Set before the reduction so that a failing one reports it too.
    res.reductionRan = source == -1;
    double value = 0.0;
    if (!ReduceToValue(ctx, true, value))
        return Failure(ctx, res);

    if (source == -2) {
        *ctx.EquationValue = value;
        res.ok = true;
        return res;
    }
    ctx.FieldValues[res.field] = value;
    res.ok = true;
    res.display = FieldDisplay::Value;
    // Display is read after the reduction, because a power in the formula can set ForceExponent.
    res.resultText = FormatFieldResult(value, ctx.Display(), res.exponentText);
    WriteTarget(ctx, res, value, !res.exponentText.empty());
    return res;
}

// The literal evaluation of one row. RunRow in the column program repeats these effects on its own
// bookkeeping, so a change to any outcome here has to be made there as well.
std::string EvaluateFieldFormula(EvaluationContext& ctx, int field, int row)
{
    if (field < 0 || field >= EvaluatorFieldCount || !IsDataRow(ctx, row))
        return std::string();
    GridModel& grid = *ctx.Grid;
    if (field > 0 && IsFitCurveReference(ctx.FormulaTexts[field])) {
        if (ctx.ApplyFitCurve)
            ctx.ApplyFitCurve(field - 1, row);
        return grid.cell(field, row);
    }
    double value = 0.0;
    switch (EvaluateRowText(ctx, field, row, value)) {
    case RowOutcome::Value: {
        ctx.FieldValues[field] = value;
        grid.setValue(field, row, value);
        std::string text = FormatNumber(value, ctx.Display());
        grid.setCell(field, row, text);
        return text;
    }
    case RowOutcome::Failed:
        ctx.FieldValues[field] = 0.0;
        break;
    case RowOutcome::InputFailed:
        break; // the field keeps its value
    }
    grid.setValue(field, row, 0.0);
    grid.clearCell(field, row);
    return std::string();
}

// One forward pass finds indirect dependents too, because each field found joins the list that
// later formulas are tested against. With B = "A*2" and C = "B+1", a change of field 0 lists 0, 1,
// 2. The list is ascending, which is also a valid order to recompute in.
int CollectDependentFields(const EvaluationContext& ctx, int field, int list[16])
{
    if (field < 0 || field >= EvaluatorFieldCount)
        return 0;
    int count = 0;
    list[count++] = field;
    const int last = std::min(*ctx.LastFieldIndex, EvaluatorFieldCount - 1);
    for (int g = field + 1; g <= last; ++g) {
        const std::string& formula = ctx.FormulaTexts[g];
        bool uses = false;
        if (IsFitCurveReference(formula)) {
            // Its letters are the curve's name, not references: the curve
            // is applied to the field before it.
            uses = std::find(list, list + count, g - 1) != list + count;
        } else {
            for (int i = 0; i < count && !uses; ++i)
                uses = formula.find(static_cast<char>('A' + list[i])) != std::string::npos;
        }
        if (uses)
            list[count++] = g;
    }
    return count;
}

int FindReferencedTableColumn(const EvaluationContext& ctx, int field)
{
    if (field < 0 || field >= EvaluatorFieldCount)
        return -1;
    const std::string& formula = ctx.FormulaTexts[field];
    if (field > 0 && IsFitCurveReference(formula))
        return ctx.ColumnKinds[field - 1] > 0 ? field - 1 : -1;
    // The order of the text decides, not that of the columns: in field D, "C+A" gives 2 when both
    // are table columns.
    for (char c : formula) {
        const int k = FieldLetterIndex(c);
        if (k >= 0 && k < field && ctx.ColumnKinds[k] > 0)
            return k;
    }
    return -1;
}

int LastDataRow(const GridModel& grid, int col)
{
    return grid.lastDataRow(col); // kept by the grid while the column is unchanged
}

void ClearColumnBelow(GridModel& grid, int col, int lastRow)
{
    int run = 0;
    for (int r = std::max(0, lastRow + 1); r < grid.rowCount(); ++r) {
        const std::string& s = grid.cell(col, r);
        if (s.empty()) {
            // The scan ends at the 31st empty cell in a row, which spares it the rest of a long
            // grid. Any text, statistics included, starts the count again.
            if (++run > 30)
                break;
            continue;
        }
        run = 0;
        if (!IsStatisticsRowText(s))
            grid.clearCell(col, r);
    }
}

} // namespace numexa
