/*
 * Computes a formula by rewriting its text in ctx.WorkText. Preparation makes operators and
 * brackets explicit; the reduction then replaces each computable piece by a token such as "&3#"
 * until one token is left. The token's number is a slot of ctx.TempValues, and slots below
 * ctx.TempCount are in use. Preparation must run first, as it loads WorkText and resets TempCount.
 * A single field takes PrepareExpression, then ReduceToValue; a table row takes EvaluateRowText,
 * which puts the row's values in between the two halves of the preparation. With ctx.Tracer set,
 * the same passes also report their steps to it.
 */
#include "formula/Expression.h"

#include <algorithm>
#include <cmath>

#include "formula/ExpressionInternal.h"
#include "formula/NumberText.h"
#include "sheets/SheetId.h"
#include "table/GridModel.h"

namespace numexa {

// ---------------------------------------------------------------------------
// Context

EvaluationContext::EvaluationContext()
{
    // -1 in both arrays stands for a field without a target cell, the same state ClearOldTarget
    // restores.
    Own.targetColumns.fill(-1);
    Own.targetRows.fill(-1);
    Own.dataKinds.fill(255);
    Own.piValue = PiConstant();
    Own.eValue = EConstant();

    // The functions below reach this state through the pointers and not through Own, so pointing
    // one elsewhere makes the evaluation work on that storage instead.
    FormulaTexts = Own.formulaTexts.data();
    FieldValues = Own.fieldValues.data();
    ColumnKinds = Own.columnKinds.data();
    DataKinds = Own.dataKinds.data();
    TargetColumns = Own.targetColumns.data();
    TargetRows = Own.targetRows.data();
    CalcMode = &Own.calcMode;
    SubMode = &Own.subMode;
    CurrentField = &Own.currentField;
    LastFieldIndex = &Own.lastFieldIndex;
    ForceExponent = &Own.forceExponent;
    SmallLimit = &Own.smallLimit;
    LargeLimit = &Own.largeLimit;
    PiValue = &Own.piValue;
    EValue = &Own.eValue;
    MaxRows = &Own.maxRows;
    EquationSource = &Own.equationSource;
    PreparedEquation = &Own.preparedEquation;
    PreparedTempCount = &Own.preparedTempCount;
    EquationValue = &Own.equationValue;
}

// The result is a snapshot. Take it after the reduction, because ApplyOperation may set
// ForceExponent while it runs.
NumberDisplay EvaluationContext::Display() const
{
    NumberDisplay d;
    d.smallLimit = *SmallLimit;
    d.largeLimit = *LargeLimit;
    d.forceExponent = *ForceExponent != 0;
    d.calcMode = *CalcMode;
    return d;
}

// Built anew for each operation in ApplyOperation, so a changed limit or mode counts from the next
// operation on.
ValueLimits LimitsOf(const EvaluationContext& ctx)
{
    return ValueLimits{*ctx.SmallLimit, *ctx.LargeLimit, *ctx.PiValue, *ctx.EValue, *ctx.CalcMode};
}

// ---------------------------------------------------------------------------
// Small helpers

int FieldLetterIndex(char c)
{
    return (c >= 'A' && c <= 'P') ? c - 'A' : -1;
}

// The closing "#" keeps the slot number apart from digits that follow it in the text: slot 1
// before a 2 reads "&1#2", not slot 12.
std::string TempToken(int slot)
{
    std::string s = "&";
    s += std::to_string(slot);
    s += '#';
    return s;
}

namespace {

inline bool IsFieldLetter(char c) { return c >= 'A' && c <= 'P'; }
// The cast matters where char is signed: a byte above 127 would be negative there and would not
// match the unsigned code.
inline bool IsDegree(char c) { return static_cast<unsigned char>(c) == DegreeSign; }

// A negative code means "no error" and is not shown; the handler is optional.
void ShowCode(EvaluationContext& ctx, bool show, int code)
{
    if (show && code >= 0 && ctx.ShowMessageCode)
        ctx.ShowMessageCode(static_cast<unsigned>(code));
}

// Checked after each rewrite that can lengthen the text, so a growing formula fails instead of
// expanding without bound.
bool TooLong(const std::string& t) { return t.size() > MaxWorkTextLength; }

// Ends the marking scheme of the passes below: a pass turns a character it has dealt with into "?"
// so that its next search goes past it, and this call puts the character back when the pass is
// over.
void ReplaceAll(std::string& t, char from, char to)
{
    std::replace(t.begin(), t.end(), from, to);
}

// Index of the closer matching the opener at open, or npos.
std::size_t MatchBracket(std::string_view t, std::size_t open, char opener, char closer)
{
    // The opener at open is counted too, so open must point at one. For "(a(b)c)" from 0 the depth
    // runs 1, 2, 1, 0 and the result is 6.
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i] == opener) {
            ++depth;
        } else if (t[i] == closer) {
            if (--depth == 0)
                return i;
        }
    }
    return std::string_view::npos;
}

// Index of the ")" closing the "(" at open, or npos.
std::size_t MatchParen(std::string_view t, std::size_t open)
{
    return MatchBracket(t, open, '(', ')');
}

// Index of the ">" closing the "<" at open, or npos.
std::size_t MatchAngle(std::string_view t, std::size_t open)
{
    return MatchBracket(t, open, '<', '>');
}

// A temporary token "&digits#" starting at i whose slot is in use in this
// evaluation. Tokens naming a slot not yet filled are not temporaries, so a
// typed "&7#" never reads a value left over from another evaluation.
bool TempAt(const EvaluationContext& ctx, const std::string& t, std::size_t i, std::size_t& end, int& slot)
{
    if (i >= t.size() || t[i] != '&')
        return false;
    std::size_t j = i + 1;
    long v = 0;
    while (j < t.size() && IsDigitChar(t[j])) {
        // Further digits are still skipped but no longer added, so v stays below 10 million and a
        // long run of digits can not overflow it.
        if (v < 1000000)
            v = v * 10 + (t[j] - '0');
        ++j;
    }
    // At least one digit and the closing "#" are required; "&#" is no token.
    if (j == i + 1 || j >= t.size() || t[j] != '#')
        return false;
    // TempCount goes back to 0 in PrepareFront, which makes the tokens of the evaluation before
    // invalid at once.
    if (v >= ctx.TempCount)
        return false;
    slot = static_cast<int>(v);
    // end is the index just after the "#", so callers can test directly what follows the token.
    end = j + 1;
    return true;
}

double NumberValue(const std::string& t, std::size_t begin, std::size_t end)
{
    return ParseLooseNumber(std::string_view(t).substr(begin, end - begin));
}

} // namespace

// Slots are handed out in rising order and are not given back before the next preparation, so each
// step that needs one uses up a part of MaxTemporaries. A full table fails without a message; a
// value that is not finite shows code 1.
bool AllocTemp(EvaluationContext& ctx, double v, bool showMessages, int& slot)
{
    if (ctx.TempCount < 0 || ctx.TempCount >= MaxTemporaries)
        return false;
    if (!std::isfinite(v)) {
        ShowCode(ctx, showMessages, 1);
        return false;
    }
    slot = ctx.TempCount++;
    ctx.TempValues[static_cast<std::size_t>(slot)] = v;
    return true;
}

namespace {

// A temporary whose value may depend on the row (a field letter of a
// calculated column): while a program is recorded its value is not checked.
bool AllocRowTemp(EvaluationContext& ctx, double v, int& slot)
{
    if (ctx.Tracer == nullptr)
        return AllocTemp(ctx, v, false, slot);
    if (ctx.TempCount < 0 || ctx.TempCount >= MaxTemporaries)
        return false;
    slot = ctx.TempCount++;
    // Only a placeholder: the row's real value is not known while recording, so nothing may be
    // concluded from this 0.
    ctx.TempValues[static_cast<std::size_t>(slot)] = 0.0;
    return true;
}

// Computes one operation into a new temporary. Without a tracer an error shows
// its message and fails. With one, an operation on row-dependent operands is
// only recorded (the program checks it per row); one on constants behaves as
// without a tracer, as it does the same in every row.
bool ApplyOperation(EvaluationContext& ctx, OpKind kind, int fn, const Operand& a, const Operand* b,
                    bool argIsTemp, bool show, int& slot)
{
    // The operation is computed even while recording, because constants need their real result;
    // for row-dependent operands an error found here is passed over.
    const OpResult res = ComputeOperation(kind, fn, a.value, b ? b->value : 0.0, argIsTemp, LimitsOf(ctx));
    ExpressionTracer* tracer = ctx.Tracer;
    // One row-dependent operand is enough to make the whole operation row-dependent.
    const bool variable = tracer && (tracer->isVariable(a) || (b && tracer->isVariable(*b)));
    if (!variable && res.error >= 0) {
        ShowCode(ctx, show, res.error);
        return false;
    }
    if (ctx.TempCount < 0 || ctx.TempCount >= MaxTemporaries)
        return false;
    slot = ctx.TempCount++;
    // An error can only get this far for a row-dependent operation. The slot then gets 0, so that
    // later steps still read a defined number.
    ctx.TempValues[static_cast<std::size_t>(slot)] = res.error >= 0 ? 0.0 : res.value;
    // A constant operation would force the exponent form in each row, so a recording notes it in
    // the tracer and leaves the shared flag alone. For a row-dependent operation nothing is forced
    // here.
    if (!variable && res.setsForce) {
        if (tracer)
            tracer->forceExponent();
        else
            *ctx.ForceExponent = 1;
    }
    // Constant operations are reported as well, with variable false, so the tracer learns of each
    // slot an operation fills.
    if (tracer)
        tracer->operation(kind, fn, a, b, argIsTemp, slot, variable);
    return true;
}

// ---------------------------------------------------------------------------
// Preparation steps

bool LoadText(EvaluationContext& ctx, const std::string& text)
{
    ctx.WorkText = text;
    return true;
}

// The field's previous target cell is emptied when it lies in an input
// column; the field then has no target.
void ClearOldTarget(EvaluationContext& ctx, int field)
{
    const int col = ctx.TargetColumns[field];
    const int row = ctx.TargetRows[field];
    // Data row n stands at grid row n + 1, which makes MaxRows + 1 the last row that may be
    // emptied. The column must be of kind 1, so cells of other columns keep their content.
    if (row > 0 && col >= 0 && col < EvaluatorFieldCount && ctx.ColumnKinds[col] == 1 && ctx.Grid &&
        row >= GridModel::FirstDataRow && row <= *ctx.MaxRows + 1)
        ctx.Grid->clearCell(col, row);
    // Done even when no cell was emptied: TakeTargetPrefix only sets a target when it finds one,
    // so an old target would otherwise outlive a formula that no longer names it.
    ctx.TargetColumns[field] = -1;
    ctx.TargetRows[field] = -1;
}

// The target prefix: the text before the first "=" is dropped, and names
// the field's target cell when it reads as one.
bool TakeTargetPrefix(EvaluationContext& ctx, int field)
{
    std::string& t = ctx.WorkText;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos)
        return true;
    const std::string prefix = t.substr(0, eq);
    // Comes before the test of field, so the module expression loses its prefix too, although it
    // has no target: "aR3=2+B" leaves "2+B".
    t.erase(0, eq + 1);
    if (field < 0)
        return true;
    int col = -1;
    int row = -1;
    switch (ParseTargetPrefix(prefix, *ctx.MaxRows, col, row)) {
    case TargetPrefix::None:
        break;
    // The row keeps the -1 that ClearOldTarget gave it, so the column is known but no cell is.
    case TargetPrefix::ColumnOnly:
        ctx.TargetColumns[field] = col;
        break;
    case TargetPrefix::Cell:
        ctx.TargetColumns[field] = col;
        ctx.TargetRows[field] = row;
        break;
    case TargetPrefix::BadRow:
        // A row outside the data rows would write beside the table or onto
        // its notes row: the formula fails instead.
        ctx.TargetColumns[field] = -1;
        // Returning false makes PrepareFront fail, so nothing is computed for such a formula.
        ctx.TargetRows[field] = -1;
        return false;
    }
    return true;
}

// All three kinds count, because FmodSeparators runs before PrepareFront turns them into round
// ones.
bool IsOpener(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsCloser(char c) { return c == ')' || c == ']' || c == '}'; }

// The operand separators of fmod: the first comma at the call's own bracket
// level. "fmod(7,3)" keeps its comma, so two plain numbers can be its operands.
std::vector<bool> FmodSeparators(const std::string& t)
{
    // One flag per character, so the result is valid only as long as the text keeps its length.
    // TurnDecimalCommas meets this by swapping single characters in place.
    std::vector<bool> sep(t.size(), false);
    std::size_t pos = 0;
    while ((pos = t.find("fmod", pos)) != std::string::npos) {
        pos += 4;
        // A name without a bracket directly after it is no call and has no separator.
        if (pos >= t.size() || !IsOpener(t[pos]))
            continue;
        int depth = 0;
        for (std::size_t i = pos + 1; i < t.size(); ++i) {
            if (IsOpener(t[i])) {
                ++depth;
            } else if (IsCloser(t[i])) {
                // At depth 0 this closer is the call's own, so a call without a comma ends the
                // search here and can not claim a comma further on.
                if (depth-- == 0)
                    break;
            } else if (t[i] == ',' && depth == 0) {
                // Only the first comma is marked. In "fmod(7,5,2)" the first one separates and the
                // second becomes a point, which gives fmod(7,5.2). In "fmod((1,5),2)" the inner
                // comma lies at depth 1 and is passed over.
                sep[i] = true;
                break;
            }
        }
    }
    return sep;
}

// A comma between two digits becomes a point (except fmod's separator).
void TurnDecimalCommas(EvaluationContext& ctx)
{
    std::string& t = ctx.WorkText;
    if (t.find(',') == std::string::npos)
        return;
    const std::vector<bool> separator = FmodSeparators(t);
    bool turned = false;
    // The bounds leave out the first and last character, so both neighbours exist.
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == ',' && !separator[i] && IsDigitChar(t[i - 1]) && IsDigitChar(t[i + 1])) {
            t[i] = '.';
            turned = true;
        }
    }
    if (!turned)
        return;
    // Noted once per text, however many commas were turned. A recording tells the tracer instead
    // of counting, and the counter stops at 100.
    if (ctx.Tracer)
        ctx.Tracer->commaTurned();
    else if (DecimalCommaCount < 100)
        ++DecimalCommaCount;
}

// References to table cells ("aR3") become temporaries holding the cells'
// numbers.
bool ReplaceCellReferences(EvaluationContext& ctx, int targetField, bool show)
{
    std::string& t = ctx.WorkText;
    // Starts at 1 because the "R" needs a column letter before it.
    std::size_t i = 1;
    while (i < t.size()) {
        if (t[i] != 'R' || t[i - 1] < 'a' || t[i - 1] > 'p') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < t.size() && IsDigitChar(t[j]))
            ++j;
        const std::size_t digits = j - (i + 1);
        // One to four digits make a reference, which also keeps number at 9999 or less. Anything
        // else stays in the text as it is.
        if (digits < 1 || digits > 4) {
            ++i;
            continue;
        }
        const int col = t[i - 1] - 'a';
        int number = 0;
        for (std::size_t k = i + 1; k < j; ++k)
            number = number * 10 + (t[k] - '0');
        // A reference may not lie to the right of the field's target column. The loop ends here,
        // but the call still returns true; the "R" left in the text then keeps it from ever
        // reducing to one temporary. Rows pass -1 and skip this check.
        if (targetField >= 0) {
            const int target = ctx.TargetColumns[targetField];
            if (target >= 0 && target < col) {
                if (ctx.ShowLinesIfPanelClosed)
                    ctx.ShowLinesIfPanelClosed(
                        {"A table cell can not receive the data relevant to the following table columns."});
                break;
            }
        }
        if (ctx.Tracer)
            ctx.Tracer->cellReference(col);
        // An empty cell, or a context without a grid, counts as 0.
        double v = 0.0;
        if (ctx.Grid) {
            // The number in the text counts data rows, one less than the grid row: "aR3" reads
            // column 0, grid row 4.
            const std::string& cell = ctx.Grid->cell(col, number + 1);
            if (!cell.empty())
                v = TextToNumber(cell);
        }
        int slot = 0;
        if (!AllocTemp(ctx, v, show, slot))
            return false;
        // The brackets let a factor in front become an implied product later: "2aR3" turns into
        // "2(&0#)" and then into "2*(&0#)".
        const std::string rep = "(" + TempToken(slot) + ")";
        t.replace(i - 1, j - (i - 1), rep);
        if (TooLong(t))
            return false;
        // Goes on behind the inserted token, so the new text is not scanned again.
        i = i - 1 + rep.size();
    }
    return true;
}

// Callers keep n within 0..34. The product is a double because it soon leaves the range of int.
double Factorial(int n)
{
    double f = 1.0; // 0! is 1
    for (int k = 2; k <= n; ++k)
        f *= k;
    return f;
}

// Factorials are worked out in the text (single fields only).
bool WorkOutFactorials(EvaluationContext& ctx, bool show)
{
    std::string& t = ctx.WorkText;
    for (;;) {
        const std::size_t p = t.find('!');
        if (p == std::string::npos)
            return true;
        // A "!" at the very start has no operand.
        if (p == 0)
            return false;
        bool replaced = false;
        const int letter = FieldLetterIndex(t[p - 1]);
        if (letter >= 0) {
            // The letter's value is taken from FieldValues as it stands, so the field must have
            // been evaluated before the text is prepared.
            const double v = ctx.FieldValues[letter];
            // Only whole numbers have a factorial here. The finite test also keeps the cast to int
            // below defined, together with the range tests that follow.
            if (!std::isfinite(v) || v != std::floor(v))
                return false;
            if (v < 0.0) // no factorial of a negative number
                return false;
            if (v > 34.0) {
                ShowCode(ctx, show, 1);
                return false;
            }
            // Letter and "!" give way to the digits of the result: with A = 4, "A!" becomes "24".
            t.replace(p - 1, 2, FormatFixed(Factorial(static_cast<int>(v)), 0));
            replaced = true;
        } else {
            // One run through the text works out each factorial of a plain number, so "3!+4!"
            // becomes "6+24" in a single round.
            std::size_t q = 1;
            while (q < t.size()) {
                if (t[q] != '!') {
                    ++q;
                    continue;
                }
                std::size_t s = q;
                while (s > 0 && IsDigitChar(t[s - 1]))
                    --s;
                if (s == q) { // no digit directly before it
                    ++q;
                    continue;
                }
                // The digits are the fraction of a decimal number, as in "2.5!", which has no
                // factorial here.
                if (s > 0 && t[s - 1] == '.')
                    return false;
                // A double, so that a long run of digits grows past 34 and is refused instead of
                // overflowing an integer.
                double n = 0.0;
                for (std::size_t k = s; k < q; ++k)
                    n = n * 10.0 + (t[k] - '0');
                if (n > 34.0) {
                    ShowCode(ctx, show, 1);
                    return false;
                }
                const std::string f = FormatFixed(Factorial(static_cast<int>(n)), 0);
                t.replace(s, q + 1 - s, f);
                // Goes on right behind the result, where a second "!" may stand: "3!!" becomes
                // "6!" and then "720".
                q = s + f.size();
                replaced = true;
            }
        }
        // The "!" follows something that can not be worked out in the text, as in "(2+1)!".
        // Without this exit the loop would find the same "!" for ever.
        if (!replaced)
            return false;
        if (TooLong(t))
            return false;
        // A bare number holds no operation, and the reduction ends only at a temporary. So "3!",
        // by now "6", is written as 7 with six decimals and "-1", which reduces to 6 again.
        if (!t.empty() && std::all_of(t.begin(), t.end(), IsDigitChar))
            t = FormatFixed(TextToNumber(t) + 1.0, 6) + "-1";
    }
}

// Every field letter stands in brackets.
bool WrapFieldLetters(EvaluationContext& ctx)
{
    // The brackets serve the later steps: "2A" becomes "2(A)", which reads as an implied product,
    // and "sinA" becomes "sin(A)", which reads as a call.
    std::string& t = ctx.WorkText;
    std::string out;
    out.reserve(t.size() + 16);
    for (char c : t) {
        if (IsFieldLetter(c)) {
            out += '(';
            out += c;
            out += ')';
        } else {
            out += c;
        }
    }
    t.swap(out);
    return !TooLong(t);
}

// "sin30" becomes "sin(30)".
void WrapBareArguments(std::string& t)
{
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const char c = t[i];
        // "i" and "e" are left out because they end the constants pi and e, which take no
        // argument.
        if (!IsSmallLetter(c) || c == 'i' || c == 'e')
            continue;
        const char d = t[i + 1];
        if (!IsDigitChar(d) && !IsFieldLetter(d))
            continue;
        std::size_t j = i + 1;
        while (j < t.size()) {
            const char x = t[j];
            if (IsDigitChar(x) || IsFieldLetter(x) || x == '.') {
                ++j;
                continue;
            }
            // The sign belongs inside the call, so "sin30" with a degree sign and "+1" after it
            // closes its bracket before the "+".
            if (IsDegree(x))
                ++j; // a degree sign ends the argument
            break;
        }
        // The closing bracket goes in first; inserting the opening one earlier would shift j.
        t.insert(j, 1, ')');
        t.insert(i + 1, 1, '(');
        // After both insertions the new ")" stands at j + 1, and the search goes on behind it.
        i = j + 1;
    }
}

// "sin<2>(A)" becomes "sin(A)<2>".
void MoveFunctionPowers(std::string& t)
{
    // RecogniseCall expects "(" directly after a function name, so a power in between must move
    // behind the argument.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const char c = t[i];
        if (!IsSmallLetter(c) || c == 'i' || c == 'e' || t[i + 1] != '<')
            continue;
        const std::size_t gt = t.find('>', i + 2);
        if (gt == std::string::npos || gt + 1 >= t.size())
            continue;
        const std::size_t a = gt + 1;
        std::string arg;
        std::size_t argEnd = 0;
        if (t[a] == '(') {
            const std::size_t close = MatchParen(t, a);
            if (close == std::string::npos)
                continue;
            arg = t.substr(a, close + 1 - a);
            argEnd = close + 1;
        } else if (IsDigitChar(t[a]) || t[a] == 'p' || t[a] == 'i' || t[a] == 'e') {
            // A bare argument is still possible here, since WrapBareArguments saw "<" after the
            // name and passed it by. "sin<2>30" becomes "sin(30)<2>".
            std::size_t j = a;
            while (j < t.size() && (IsDigitChar(t[j]) || t[j] == 'p' || t[j] == 'i' || t[j] == 'e' ||
                                    t[j] == '.' || IsDegree(t[j])))
                ++j;
            arg = "(" + t.substr(a, j - a) + ")";
            argEnd = j;
        } else {
            continue;
        }
        // gt - i characters take in both angle brackets, so the exponent moves as a complete
        // "<2>".
        const std::string exponent = t.substr(i + 1, gt - i);
        t = t.substr(0, i + 1) + arg + exponent + t.substr(argEnd);
    }
}

// The length of the operand that a logarithm's argument starts with, when the
// argument's powers apply to it as a whole: a number, pi, e or a bracketed
// group. 0 otherwise.
std::size_t WholeBaseLength(std::string_view content)
{
    if (content.empty())
        return 0;
    const char c = content[0];
    if (c == '(') {
        const std::size_t close = MatchParen(content, 0);
        return close == std::string_view::npos ? 0 : close + 1;
    }
    if (content.substr(0, 2) == "pi")
        return 2;
    if (c == 'e')
        return 1;
    // Digits and points only. For "2pi<2>" the length is 1, the next character is "p" and not "<",
    // and so the caller leaves the logarithm alone.
    if (IsDigitChar(c) || c == '.') {
        std::size_t j = 0;
        while (j < content.size() && (IsDigitChar(content[j]) || content[j] == '.'))
            ++j;
        return j;
    }
    return 0;
}

// "log(100<10>)" becomes "(10)log(100)" (and so for ln). Only when the
// powers apply to the whole argument: "log(2pi<2>)" stays, as the power
// belongs to pi alone.
void ExtractLogPowers(std::string& t, std::string_view opener)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t pos = t.find(opener, from);
        if (pos == std::string::npos)
            return;
        // Set before the tests, so a call that is left alone is not found again. A rewritten call
        // is met once more, but no power is left in it then and it stays.
        from = pos + 1;
        const std::size_t open = pos + opener.size() - 1;
        const std::size_t close = MatchParen(t, open);
        if (close == std::string::npos)
            continue;
        const std::string content = t.substr(open + 1, close - open - 1);
        const std::size_t baseLen = WholeBaseLength(content);
        if (baseLen == 0)
            continue;
        std::string factors;
        std::size_t k = baseLen;
        // Without anything after the base there is no power to take out.
        bool ok = k < content.size();
        while (ok && k < content.size()) {
            if (content[k] != '<') {
                ok = false;
                break;
            }
            // Angle brackets are matched by depth, so an exponent may hold a power itself. Several
            // powers in a row become several factors: "log(5<2><3>)" gives "(2)(3)log(5)".
            const std::size_t e = MatchAngle(content, k);
            if (e == std::string::npos) {
                ok = false;
                break;
            }
            factors += '(';
            factors.append(content, k + 1, e - k - 1);
            factors += ')';
            k = e + 1;
        }
        if (!ok)
            continue;
        std::string out = factors;
        out.append(opener);
        out.append(content, 0, baseLen);
        out += ')';
        t.replace(pos, close + 1 - pos, out);
    }
}

bool RewriteFunctionNotation(EvaluationContext& ctx)
{
    std::string& t = ctx.WorkText;
    // Function names, pi and e are all in small letters, so a text without any has nothing to
    // rewrite.
    if (std::none_of(t.begin(), t.end(), IsSmallLetter))
        return true;
    // The order counts: the first two steps put arguments in brackets directly after the name, and
    // the logarithm step searches for the name together with its "(".
    WrapBareArguments(t);
    if (TooLong(t))
        return false;
    MoveFunctionPowers(t);
    if (TooLong(t))
        return false;
    ExtractLogPowers(t, "log(");
    ExtractLogPowers(t, "ln(");
    return !TooLong(t);
}

bool OnlyNumberChars(const std::string& t, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end; ++i)
        if (!IsDigitChar(t[i]) && t[i] != '.')
            return false;
    return true;
}

// The arguments of fmod that are expressions get brackets.
bool BracketFmodArguments(EvaluationContext& ctx)
{
    std::string& t = ctx.WorkText;
    for (;;) {
        const std::size_t pos = t.find("fmod(");
        if (pos == std::string::npos)
            break;
        const std::size_t start = pos + 5;
        std::size_t comma = t.find(',', start);
        if (comma != std::string::npos) {
            // RightContextAllowed accepts no "," after a sum, so "2+3" could not be added while it
            // stands bare before the comma. With brackets it reduces to one temporary, which
            // UnwrapTemporaries then frees for RecogniseCall.
            if (comma > start && t[start] != '(' && !OnlyNumberChars(t, start, comma)) {
                t.insert(comma, 1, ')');
                t.insert(start, 1, '(');
                // Both insertions lie at or before the comma and move it by two: "fmod(2+3,4)"
                // becomes "fmod((2+3),4)", with the comma at 10 instead of 8.
                comma += 2;
            }
            if (comma + 1 < t.size() && t[comma + 1] != '(') {
                const std::size_t close = MatchParen(t, pos + 4);
                if (close != std::string::npos && close > comma + 1 && !OnlyNumberChars(t, comma + 1, close)) {
                    t.insert(close, 1, ')');
                    t.insert(comma + 1, 1, '(');
                }
            }
        }
        // Hides this call from the next search; the "f" comes back after the loop.
        t[pos] = '?';
        if (TooLong(t))
            return false;
    }
    ReplaceAll(t, '?', 'f');
    return true;
}

// Percent, degree, pi and e become temporaries.
bool ReplaceSymbol(EvaluationContext& ctx, std::string_view symbol, double value, bool bracket, bool show)
{
    std::string& t = ctx.WorkText;
    std::size_t p = 0;
    while ((p = t.find(symbol, p)) != std::string::npos) {
        int slot = 0;
        if (!AllocTemp(ctx, value, show, slot))
            return false;
        // Percent and degree follow their number, so "50%" becomes "50*&0#". Pi and e may stand
        // alone or first, so they get brackets, and a product with a neighbour is written out
        // later.
        const std::string rep = bracket ? "(" + TempToken(slot) + ")" : "*" + TempToken(slot);
        t.replace(p, symbol.size(), rep);
        if (TooLong(t))
            return false;
        p += rep.size();
    }
    return true;
}

bool ReplaceConstants(EvaluationContext& ctx, bool show)
{
    const char degree[2] = {static_cast<char>(DegreeSign), 0};
    // The searches take no account of function names. None of the names in FunctionNames contains
    // "e" or "pi"; a new one that did would be cut apart here.
    return ReplaceSymbol(ctx, "%", 0.01, false, show) &&
           ReplaceSymbol(ctx, std::string_view(degree, 1), *ctx.PiValue / 180.0, false, show) &&
           ReplaceSymbol(ctx, "pi", *ctx.PiValue, true, show) && ReplaceSymbol(ctx, "e", *ctx.EValue, true, show);
}

// Implied multiplications are written out.
template <typename Pred>
void InsertTimes(std::string& t, Pred between)
{
    // The size is read again in each round because the text grows. An inserted "*" becomes the
    // left neighbour of the next pair, which none of the rules below accepts.
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (between(t[i], t[i + 1]))
            t.insert(i + 1, 1, '*');
}

bool MakeMultiplicationsExplicit(EvaluationContext& ctx)
{
    std::string& t = ctx.WorkText;
    // A number or bracket before a name: "2sin(1)" becomes "2*sin(1)".
    InsertTimes(t, [](char a, char b) { return (IsDigitChar(a) || a == ')') && IsAsciiLetter(b); });
    // PrepareFront already joined the typed ")(" pairs, but later steps made new ones, such as the
    // factors taken out of a logarithm. A power before a number or bracket is a product too.
    InsertTimes(t, [](char a, char b) { return (a == '>' || a == ')') && (IsDigitChar(b) || b == '('); });
    InsertTimes(t, [](char a, char b) { return (IsDigitChar(a) || a == ')') && b == '('; });
    return !TooLong(t);
}

// "(5)" loses its brackets unless it is a function's argument.
void UnbracketNumbers(std::string& t)
{
    std::size_t i = 0;
    while (i < t.size()) {
        // A small letter before the bracket marks a call, and RecogniseCall needs its brackets.
        if (t[i] == '(' && (i == 0 || !IsSmallLetter(t[i - 1]))) {
            std::size_t j = i + 1;
            while (j < t.size() && (IsDigitChar(t[j]) || t[j] == '.'))
                ++j;
            if (j > i + 1 && j < t.size() && t[j] == ')') {
                t.erase(j, 1);
                t.erase(i, 1);
                // One step back, as the number may now stand directly inside another pair: "((5))"
                // becomes "(5)" and then "5".
                i = i > 0 ? i - 1 : 0;
                continue;
            }
        }
        ++i;
    }
}

// A sign minus becomes a temporary -1 and "*".
bool ReplaceSignMinus(EvaluationContext& ctx, bool show)
{
    std::string& t = ctx.WorkText;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '-')
            continue;
        // A minus is a sign at the start of the text, or directly after "(" or "<". Any other one
        // is a subtraction and is only marked, to be put back below.
        const bool sign = (i == 0 && i + 1 < t.size() && (IsDigitChar(t[i + 1]) || t[i + 1] == '(')) ||
                          (i > 0 && (t[i - 1] == '(' || t[i - 1] == '<'));
        if (!sign) {
            t[i] = '?';
            continue;
        }
        int slot = 0;
        if (!AllocTemp(ctx, -1.0, show, slot))
            return false;
        // With the token a negative factor needs no special operand form: "2<-3>" becomes
        // "2<&0#*3>", the product reduces first and the power then finds a single exponent.
        const std::string rep = TempToken(slot) + "*";
        t.replace(i, 1, rep);
        if (TooLong(t))
            return false;
        i += rep.size() - 1;
    }
    ReplaceAll(t, '?', '-');
    return true;
}

enum class PrepKind { Single, Row };

// The preparation up to the constants, where a calculated column puts in the
// row's field values (a row has no target prefix, no target check of cell
// references and no factorials).
bool PrepareFront(EvaluationContext& ctx, const std::string& text, PrepKind kind, int field, bool show)
{
    const bool single = kind == PrepKind::Single;
    LoadText(ctx, text);
    // Must come before the prefix is read, or it would wipe out the new target.
    if (single && field >= 0)
        ClearOldTarget(ctx, field);
    if (single && !TakeTargetPrefix(ctx, field))
        return false;
    std::string& t = ctx.WorkText;
    if (TooLong(t))
        return false;
    // Spaces go before the comma step, which looks at the direct neighbours of a comma.
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    TurnDecimalCommas(ctx);
    // Written as a factor, the minus applies after a power: "-A<2>" is the negative of the square,
    // because powers reduce before products.
    if (!t.empty() && t[0] == '-')
        t = "(-1)*" + t.substr(1);
    for (char& c : t) {
        if (c == '[' || c == '{')
            c = '(';
        else if (c == ']' || c == '}')
            c = ')';
    }
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == ')' && t[i + 1] == '(')
            t.insert(i + 1, 1, '*');
    if (TooLong(t))
        return false;
    // From here on slots are handed out anew. This has to stand before the first step that
    // allocates one.
    ctx.TempCount = 0;
    if (!ReplaceCellReferences(ctx, single ? field : -1, show))
        return false;
    // Must run before the letters get brackets: it looks for the letter directly before the "!",
    // and would find ")" there afterwards.
    if (single && !WorkOutFactorials(ctx, show))
        return false;
    if (!WrapFieldLetters(ctx))
        return false;
    // Must run before the constants become tokens, because it recognises pi, e and the degree sign
    // by their characters.
    if (!RewriteFunctionNotation(ctx))
        return false;
    if (!BracketFmodArguments(ctx))
        return false;
    return ReplaceConstants(ctx, show);
}

// The rest of the preparation: implied products, bare numbers, sign minus.
bool PrepareBack(EvaluationContext& ctx, bool show)
{
    // Products come first: "2(3)" has to become "2*(3)" and then "2*3". Without the "*" the loss
    // of the brackets would leave "23".
    if (!MakeMultiplicationsExplicit(ctx))
        return false;
    UnbracketNumbers(ctx.WorkText);
    return ReplaceSignMinus(ctx, show);
}

// ---------------------------------------------------------------------------
// Operator passes

bool LeftOperand(const EvaluationContext& ctx, const std::string& t, std::size_t p, Operand& o)
{
    // p is the operator's index, and the operand has to end directly before it. A ")" there means
    // that a bracket is not reduced yet, and the operator waits for a later cycle.
    if (p == 0)
        return false;
    const std::size_t q = p - 1;
    const char c = t[q];
    if (IsDigitChar(c)) {
        std::size_t s = q;
        while (s > 0 && (IsDigitChar(t[s - 1]) || t[s - 1] == '.'))
            --s;
        o.slot = -1;
        o.begin = s;
        o.end = p;
        o.value = NumberValue(t, s, p);
        return true;
    }
    if (c == '#') {
        std::size_t s = q;
        while (s > 0 && IsDigitChar(t[s - 1]))
            --s;
        if (s == q || s == 0 || t[s - 1] != '&')
            return false;
        std::size_t end = 0;
        int slot = 0;
        // Found backwards but checked forwards, so the rule that the slot must be in use holds
        // here as well.
        if (!TempAt(ctx, t, s - 1, end, slot) || end != p)
            return false;
        o.slot = slot;
        o.begin = s - 1;
        o.end = p;
        o.value = ctx.TempValues[static_cast<std::size_t>(slot)];
        return true;
    }
    return false;
}

// p is the operand's first character. The end is exclusive, so RightContextAllowed can look at the
// character there.
bool RightOperand(const EvaluationContext& ctx, const std::string& t, std::size_t p, Operand& o)
{
    if (p >= t.size())
        return false;
    const char c = t[p];
    if (IsDigitChar(c)) {
        std::size_t e = p;
        while (e < t.size() && (IsDigitChar(t[e]) || t[e] == '.'))
            ++e;
        o.slot = -1;
        o.begin = p;
        o.end = e;
        o.value = NumberValue(t, p, e);
        return true;
    }
    if (c == '&') {
        std::size_t end = 0;
        int slot = 0;
        if (!TempAt(ctx, t, p, end, slot))
            return false;
        o.slot = slot;
        o.begin = p;
        o.end = end;
        o.value = ctx.TempValues[static_cast<std::size_t>(slot)];
        return true;
    }
    return false;
}

bool LeftContextAllowed(char op, const std::string& t, std::size_t begin)
{
    // Stops an operator from taking an operand that belongs to one before it. In "8-3+2" the "+"
    // is tried first but must not take the 3 after "-"; the "-" pass makes 5 of "8-3", and the
    // next cycle adds 2 to get 7.
    if (op == '<' || op == '*' || begin == 0)
        return true;
    const char c = t[begin - 1];
    if (op == '/')
        return c == '(' || c == '<' || c == '+' || c == '-';
    return c == '(' || c == '<';
}

bool RightContextAllowed(char op, const std::string& t, std::size_t end)
{
    // Most operators may end the text, but an exponent needs its closing ">".
    if (end >= t.size())
        return op != '<';
    const char c = t[end];
    switch (op) {
    case '<': return c == '>';
    // A power on the right operand goes first. In "2*3<1+1>" the exponent is not a single value
    // yet, so the product waits until the power has been worked out.
    case '*': return c != '<';
    case '/': return c == ')' || c == '>' || c == '+' || c == '-' || c == '/';
    // Before "*", "/" or "<" the right operand still belongs to the other operator, so "1+2*(3+4)"
    // does not start with 1+2.
    default: return c == ')' || c == '>' || c == '+' || c == '-';
    }
}

OpKind KindOf(char op)
{
    switch (op) {
    case '<': return OpKind::Power;
    case '*': return OpKind::Multiply;
    case '/': return OpKind::Divide;
    case '+': return OpKind::Add;
    default: return OpKind::Subtract;
    }
}

// A division's right operand of 0 is an error the moment it is read, whatever
// its left side holds.
bool ReadDivisor(EvaluationContext& ctx, const Operand& divisor, bool show)
{
    // While recording, a row-dependent divisor has no real value yet, so the tracer gets the check
    // instead of a verdict.
    if (ctx.Tracer && ctx.Tracer->isVariable(divisor)) {
        ctx.Tracer->divisorCheck(divisor);
        return true;
    }
    if (divisor.value == 0.0) {
        ShowCode(ctx, show, 5);
        return false;
    }
    return true;
}

} // namespace

bool ReduceOperators(EvaluationContext& ctx, bool showMessages)
{
    // One pass per operator, and the order of this list is the order in which operators get their
    // turn within a cycle.
    static constexpr char ops[] = {'<', '*', '/', '+', '-'};
    std::string& t = ctx.WorkText;
    for (char op : ops) {
        // Everything before `from` holds no unmarked op: the search for the
        // first occurrence can go on from there.
        std::size_t from = 0;
        for (;;) {
            const std::size_t p = t.find(op, from);
            if (p == std::string::npos)
                break;
            Operand left;
            Operand right;
            const bool hasLeft = LeftOperand(ctx, t, p, left) && LeftContextAllowed(op, t, left.begin);
            const bool hasRight = RightOperand(ctx, t, p + 1, right) && RightContextAllowed(op, t, right.end);
            // Covers a left side that is not ready: "(1+2)/0" fails here with code 5 before the
            // sum is formed. With both operands ready the division is left to ApplyOperation.
            if (op == '/' && hasRight && !hasLeft && !ReadDivisor(ctx, right, showMessages))
                return false;
            if (!hasLeft || !hasRight) {
                // Not ready in this pass; the mark is taken back at its end, so the next cycle
                // tries the operator again.
                t[p] = '?';
                from = p + 1;
                continue;
            }
            int slot = 0;
            if (!ApplyOperation(ctx, KindOf(op), 0, left, &right, false, showMessages, slot))
                return false;
            const std::size_t last = op == '<' ? right.end + 1 : right.end; // a power ends with its ">"
            t.replace(left.begin, last - left.begin, TempToken(slot));
            if (TooLong(t))
                return false;
            // The new token may be the left operand of the next operator, as in "2*3*4", which
            // becomes "&0#*4" and is taken up in the same pass.
            from = left.begin;
        }
        ReplaceAll(t, '?', op);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Function pass

namespace {

// The position in this list is the function id that ComputeOperation and the tracer receive, and
// FnSin, FnFmod and the others must match it.
constexpr std::string_view FunctionNames[FunctionIdCount] = {
    "log", "ln", "sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh", "tanh", "fabs", "fmod"};

// A temporary or a number that begins with a digit (an fmod operand).
bool FmodOperand(const EvaluationContext& ctx, const std::string& t, std::size_t p, Operand& o)
{
    if (p >= t.size())
        return false;
    if (t[p] == '&')
        return RightOperand(ctx, t, p, o);
    if (!IsDigitChar(t[p]))
        return false;
    return RightOperand(ctx, t, p, o);
}

// Recognises a call whose name ends before q (t[q] is expected to be "(").
bool RecogniseCall(const EvaluationContext& ctx, const std::string& t, int fn, std::size_t q, Operand& a,
                   Operand& b, bool& argIsTemp, std::size_t& close)
{
    if (q >= t.size() || t[q] != '(')
        return false;
    // Both operands must already be a number or a temporary, with nothing else between the
    // brackets; otherwise the call waits for a later cycle.
    if (fn == FnFmod) {
        if (!FmodOperand(ctx, t, q + 1, a))
            return false;
        std::size_t i = a.end;
        if (i >= t.size() || t[i] != ',')
            return false;
        if (!FmodOperand(ctx, t, i + 1, b))
            return false;
        i = b.end;
        if (i >= t.size() || t[i] != ')')
            return false;
        close = i;
        argIsTemp = false;
        return true;
    }
    if (t.size() - (q + 1) < 2) // at least two characters after "("
        return false;
    if (t[q + 1] == '&') {
        std::size_t end = 0;
        int slot = 0;
        if (!TempAt(ctx, t, q + 1, end, slot) || end >= t.size() || t[end] != ')')
            return false;
        a.slot = slot;
        a.value = ctx.TempValues[static_cast<std::size_t>(slot)];
        a.begin = q + 1;
        a.end = end;
        // Passed on to ComputeOperation and the tracer, which are told whether the argument came
        // from a slot or from typed digits.
        argIsTemp = true;
        close = end;
        return true;
    }
    std::size_t e = q + 1;
    while (e < t.size() && (IsDigitChar(t[e]) || t[e] == '.'))
        ++e;
    if (e >= t.size() || t[e] != ')')
        return false;
    a.slot = -1;
    a.value = NumberValue(t, q + 1, e);
    a.begin = q + 1;
    a.end = e;
    argIsTemp = false;
    close = e;
    return true;
}

} // namespace

bool ReduceFunctions(EvaluationContext& ctx, bool showMessages)
{
    std::string& t = ctx.WorkText;
    for (int fn = 0; fn < FunctionIdCount; ++fn) {
        const std::string_view name = FunctionNames[fn];
        std::size_t from = 0;
        for (;;) {
            const std::size_t p = t.find(name, from);
            if (p == std::string::npos)
                break;
            if (fn == FnSin || fn == FnCos || fn == FnTan) {
                // "sin" is also found inside "asin" and "sinh", and the same goes for cos and tan.
                // Such a hit is skipped, as the longer name has its own round later in the list.
                const bool inverse = p > 0 && t[p - 1] == 'a';
                const bool hyperbolic = p + 3 < t.size() && t[p + 3] == 'h';
                if (inverse || hyperbolic) {
                    t[p] = '?';
                    from = p + 1;
                    continue;
                }
            }
            Operand a;
            Operand b;
            bool argIsTemp = false;
            std::size_t close = 0;
            // The argument is not a single value yet. In "sin(cos(0))" the sin round passes by,
            // the cos round leaves "sin(&0#)", and the next cycle works out the sine.
            if (!RecogniseCall(ctx, t, fn, p + name.size(), a, b, argIsTemp, close)) {
                t[p] = '?';
                from = p + 1;
                continue;
            }
            int slot = 0;
            if (!ApplyOperation(ctx, OpKind::Function, fn, a, fn == FnFmod ? &b : nullptr, argIsTemp, showMessages,
                                slot))
                return false;
            t.replace(p, close + 1 - p, TempToken(slot));
            if (TooLong(t))
                return false;
            from = p;
        }
        // Each round marks the first letter of its own name, so it must be put back before the
        // next name is searched.
        ReplaceAll(t, '?', name[0]);
    }
    return true;
}

void UnwrapTemporaries(std::string& t)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = t.find("(&", from);
        if (p == std::string::npos)
            break;
        std::size_t j = p + 2;
        while (j < t.size() && IsDigitChar(t[j]))
            ++j;
        const bool fits = j > p + 2 && j + 1 < t.size() && t[j] == '#' && t[j + 1] == ')';
        // After a letter the brackets belong to a call and have to stay for RecogniseCall.
        const bool afterLetter = p > 0 && IsAsciiLetter(t[p - 1]);
        if (fits && !afterLetter) {
            // The closing bracket goes first, so that the index of the opening one stays valid.
            t.erase(j + 1, 1);
            t.erase(p, 1);
            from = p > 0 ? p - 1 : 0; // a "(" before may now enclose the temporary
        } else {
            t[p] = '?';
            from = p + 1;
        }
    }
    ReplaceAll(t, '?', '(');
}

namespace {

bool SingleTemporary(const EvaluationContext& ctx, const std::string& t, int& slot)
{
    // The shortest token, such as "&0#", has three characters.
    if (t.size() < 3)
        return false;
    std::size_t end = 0;
    return TempAt(ctx, t, 0, end, slot) && end == t.size();
}

} // namespace

bool ReduceToValue(EvaluationContext& ctx, bool showMessages, double& value)
{
    std::string previous;
    int unchanged = 0;
    // A cycle works out what is ready and frees the results from their brackets for the next one.
    // The limit is a second stop beside the test for unchanged text.
    for (int cycle = 0; cycle < 1000; ++cycle) {
        if (!ReduceFunctions(ctx, showMessages))
            return false;
        if (!ReduceOperators(ctx, showMessages))
            return false;
        UnwrapTemporaries(ctx.WorkText);
        int slot = 0;
        if (SingleTemporary(ctx, ctx.WorkText, slot)) {
            value = ctx.TempValues[static_cast<std::size_t>(slot)];
            // Tells the tracer which slot holds the result of the recorded program.
            if (ctx.Tracer)
                ctx.Tracer->result(slot);
            return true;
        }
        // A cycle that changes nothing will not get further by repetition, so the second such
        // cycle gives up. This failure shows no message code; it is the end of a text that holds
        // something unreadable, such as a letter without a value.
        if (ctx.WorkText == previous && ++unchanged >= 2)
            return false;
        previous = ctx.WorkText;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Preparation entry points

bool PrepareSingleText(EvaluationContext& ctx, const std::string& text, int field)
{
    // The field letters are still in the text, each in brackets. They must give way to values
    // before ReduceToValue, as no pass reads a letter as an operand.
    return PrepareFront(ctx, text, PrepKind::Single, field, true) && PrepareBack(ctx, true);
}

bool PrepareExpression(EvaluationContext& ctx, int source)
{
    if (source < -2 || source >= EvaluatorFieldCount)
        return false;
    if (source >= 0)
        return PrepareSingleText(ctx, ctx.FormulaTexts[source], source);
    if (source == -1) {
        // The edit box stands for the current field, so its prefix sets that field's target.
        const int field = *ctx.CurrentField;
        if (field < 0 || field >= EvaluatorFieldCount)
            return false;
        return PrepareSingleText(ctx, ctx.EditText ? ctx.EditText() : std::string(), field);
    }
    // Field -1 switches off the target handling, though a prefix is still dropped.
    return PrepareSingleText(ctx, *ctx.EquationSource, -1);
}

TargetPrefix ParseTargetPrefix(std::string_view prefix, int maxRows, int& column, int& gridRow)
{
    if (prefix.size() <= 2)
        return TargetPrefix::None;
    // Only the first "R" counts, with the small letter directly before it as the column. Other
    // text before that letter is ignored.
    const std::size_t r = prefix.find('R');
    if (r == std::string_view::npos || r < 1)
        return TargetPrefix::None;
    const char c = prefix[r - 1];
    if (c < 'a' || c > 'p')
        return TargetPrefix::None;
    // Written before the row is checked, so column is also set when the result is BadRow; gridRow
    // changes only for Cell.
    column = c - 'a';
    std::size_t j = r + 1;
    long number = 0;
    while (j < prefix.size() && IsDigitChar(prefix[j])) {
        // Stops adding digits once the number is too large, which prevents an overflow and still
        // ends as BadRow: with maxRows 100, "aR5000" stops at 500.
        if (number <= maxRows)
            number = number * 10 + (prefix[j] - '0');
        ++j;
    }
    if (j == r + 1)
        return TargetPrefix::ColumnOnly;
    if (number < 1 || number > maxRows)
        return TargetPrefix::BadRow;
    // Data row n is grid row n + 1: "bR3" gives column 1 and grid row 4.
    gridRow = static_cast<int>(number) + 1;
    return TargetPrefix::Cell;
}

bool IsFitCurveReference(std::string_view formula)
{
    // The first 19 characters are tested as the sheet id, and at least one more must follow them.
    return formula.size() > 19 && IsValidSheetID(FitCurvePrefix, formula.substr(0, 19), 0);
}

// ---------------------------------------------------------------------------
// Row evaluation of a calculated column

int ParseCellValueAt(EvaluationContext& ctx, int col, int row, double& value)
{
    // Set first, so that a caller sees 0 when the cell does not exist and the result is -1.
    value = 0.0;
    GridModel* g = ctx.Grid;
    if (!g || col < 0 || col >= GridModel::DataColumns || row < 0 || row >= g->rowCount())
        return -1;
    // Starts from the number the table already holds for this cell.
    double v = g->value(col, row);
    const int kind = ctx.ColumnKinds[col];
    const int code = ParseCellText(g->cell(col, row), kind, ctx.DataKinds[col], v);
    // With code 2, or code 0 in a column of kind 2, the table's stored number is left as it is;
    // otherwise the parsed one is written back. So reading a cell can change the grid.
    const bool keepsStored = code == 2 || (code == 0 && kind == 2);
    if (!keepsStored)
        g->setValue(col, row, v);
    value = v;
    return code;
}

bool RowFieldInput(EvaluationContext& ctx, int k, int row)
{
    const int kind = ctx.ColumnKinds[k];
    if (kind > 0) {
        // An empty cell gives the row no input, while a direct cell reference such as "aR3" reads
        // an empty cell as 0.
        if (!ctx.Grid || ctx.Grid->cell(k, row).empty())
            return false;
        if (kind == 1) {
            double v = 0.0;
            const int code = ParseCellValueAt(ctx, k, row, v);
            // Codes 0 and 2 are the ones that count as a usable number.
            if (code != 0 && code != 2)
                return false;
            ctx.FieldValues[k] = v;
            return true;
        }
        // Columns of the other kinds above 0 use the number stored in the table, without parsing
        // the cell's text.
        ctx.FieldValues[k] = ctx.Grid->value(k, row);
        return true;
    }
    // A single-value field already has its number in FieldValues, so only its presence is asked
    // for. Without a callback it counts as present.
    return !ctx.FieldHasResult || ctx.FieldHasResult(k);
}

RowOutcome EvaluateRowText(EvaluationContext& ctx, int field, int row, double& value)
{
    // Messages are off throughout a row evaluation; the caller learns of a failure from the
    // outcome alone.
    if (!PrepareFront(ctx, ctx.FormulaTexts[field], PrepKind::Row, field, false))
        return RowOutcome::Failed;
    std::string& t = ctx.WorkText;
    ExpressionTracer* tracer = ctx.Tracer;
    // Only earlier fields are put in. The letter of the field itself or of a later one stays in
    // the text, and the reduction then fails.
    for (int k = 0; k < field; ++k) {
        const char letter = static_cast<char>('A' + k);
        std::size_t p = 0;
        while ((p = t.find(letter, p)) != std::string::npos) {
            if (tracer) {
                // A recording does not read the row's input. When no slot is left it still reports
                // the field, with slot -1, because the branch below also checks the input before
                // it runs out of slots.
                if (ctx.TempCount >= MaxTemporaries) {
                    tracer->fieldInput(k, -1);
                    return RowOutcome::Failed;
                }
            } else if (!RowFieldInput(ctx, k, row)) {
                return RowOutcome::InputFailed;
            }
            int slot = 0;
            // RowFieldInput has just put this row's value into FieldValues. Each occurrence of the
            // letter gets a slot of its own.
            if (!AllocRowTemp(ctx, ctx.FieldValues[k], slot))
                return RowOutcome::Failed;
            if (tracer)
                tracer->fieldInput(k, slot);
            const std::string rep = "(" + TempToken(slot) + ")";
            t.replace(p, 1, rep);
            if (TooLong(t))
                return RowOutcome::Failed;
            p += rep.size();
        }
    }
    // Runs after the values are in, so that sign minuses and implied products are settled on the
    // complete text.
    if (!PrepareBack(ctx, false))
        return RowOutcome::Failed;
    if (!ReduceToValue(ctx, false, value))
        return RowOutcome::Failed;
    return RowOutcome::Value;
}

} // namespace numexa
