#pragma once
// The parts of the formula engine shared by the literal text reduction and the
// replayed column program. Not for use outside src/formula.

#include <cmath>
#include <cstdint>
#include <string>

#include "formula/Expression.h"

namespace numexa {

// The thirteen functions in the order the function pass handles them.
enum FunctionId : std::uint8_t {
    FnLog, FnLn, FnSin, FnCos, FnTan, FnAsin, FnAcos, FnAtan, FnSinh, FnCosh, FnTanh, FnFabs, FnFmod,
    FunctionIdCount
};

enum class OpKind : std::uint8_t { Power, Multiply, Divide, Add, Subtract, Function };

// An operand read from the working text: a temporary (slot >= 0) or a number
// written in the text (slot -1).
struct Operand {
    int slot = -1;
    double value = 0.0;
    std::size_t begin = 0; // first character in the text
    std::size_t end = 0;   // one past the last character
};

struct ValueLimits {
    double smallLimit;
    double largeLimit;
    double piValue;
    double eValue;
    int calcMode;
};

// The value of one operation, or the message code of its error.
struct OpResult {
    double value = 0.0;
    int error = -1;          // -1 none, else the message code
    bool setsForce = false;  // a power result that asks for exponent display
};

inline OpResult ErrorResult(int code)
{
    OpResult r;
    r.error = code;
    return r;
}

inline OpResult ValueResult(double v)
{
    OpResult r;
    if (!std::isfinite(v))
        r.error = 1; // no field or cell ever holds an infinity or a not-a-number
    else
        r.value = v;
    return r;
}

inline OpResult ComputePower(double b, double x, const ValueLimits& lim)
{
    if (b == 0.0) {
        if (x > 0.0)
            return ValueResult(0.0);
        return ErrorResult(6);
    }
    double v;
    if (b > 0.0 || std::fmod(x, 1.0) == 0.0) {
        const double ab = std::fabs(b);
        // log10(|b|) * x reaches 301 only beyond these bounds (log10 of at
        // most 1e100 is at most 100), so the logarithm is skipped within them.
        const bool small = x <= 3.0 && ab <= 1e100;
        if (!small && ab > 1.0 && std::log10(ab) * x >= 301.0)
            return ErrorResult(1);
        v = (b == lim.eValue) ? std::exp(x) : std::pow(b, x);
    } else {
        const double ax = std::fabs(x);
        bool oddRoot = false;
        if (ax > 0.01) {
            const double n = 1.0 / ax;
            oddRoot = std::fmod(n, 1.0) == 0.0 && std::fmod(n, 2.0) > 0.2;
        }
        if (!oddRoot)
            return ErrorResult(0);
        const double ab = std::fabs(b);
        v = (ab == lim.eValue) ? -std::exp(x) : -std::pow(ab, x);
    }
    OpResult r = ValueResult(v);
    if (r.error < 0)
        r.setsForce = !(v > lim.smallLimit) || v >= lim.largeLimit;
    return r;
}

inline OpResult ComputeFunction(int fn, double x, double y, bool argIsTemp, const ValueLimits& lim)
{
    switch (fn) {
    case FnLog:
        if (!(x > 0.0)) return ErrorResult(2);
        return ValueResult(std::log10(x));
    case FnLn:
        if (!(x > 0.0)) return ErrorResult(2);
        return ValueResult(std::log(x));
    case FnSin: return ValueResult(std::sin(x));
    case FnCos: return ValueResult(std::cos(x));
    case FnTan: {
        const double h = lim.piValue * 0.5;
        const double ax = std::fabs(x);
        if (std::fmod(ax, h) != 0.0)
            return ValueResult(std::tan(x));
        const double q = std::round(ax / h);
        if (std::fmod(q, 2.0) != 0.0)
            return ErrorResult(16);
        return ValueResult(argIsTemp ? 0.0 : std::tan(x));
    }
    case FnAsin:
        if (!(std::fabs(x) <= 1.0)) return ErrorResult(3);
        return ValueResult(std::asin(x));
    case FnAcos:
        if (!(std::fabs(x) <= 1.0)) return ErrorResult(3);
        return ValueResult(std::acos(x));
    case FnAtan: return ValueResult(std::atan(x));
    case FnSinh:
    case FnCosh: {
        const double limit = lim.calcMode == 9 ? 100.0 : 600.0;
        if (!(std::fabs(x) < limit)) return ErrorResult(1);
        return ValueResult(fn == FnSinh ? std::sinh(x) : std::cosh(x));
    }
    case FnTanh: return ValueResult(std::tanh(x));
    case FnFabs: return ValueResult(std::fabs(x));
    case FnFmod:
        if (y == 0.0) return ErrorResult(5); // the remainder of a division by zero
        return ValueResult(std::fmod(x, y));
    default: return ErrorResult(1);
    }
}

// One operation as both the literal reduction and the column program do it.
inline OpResult ComputeOperation(OpKind kind, int fn, double a, double b, bool argIsTemp, const ValueLimits& lim)
{
    switch (kind) {
    case OpKind::Power: return ComputePower(a, b, lim);
    case OpKind::Multiply: return ValueResult(a * b);
    case OpKind::Divide:
        if (b == 0.0) return ErrorResult(5);
        return ValueResult(a / b);
    case OpKind::Add: return ValueResult(a + b);
    case OpKind::Subtract: return ValueResult(a - b);
    case OpKind::Function: return ComputeFunction(fn, a, b, argIsTemp, lim);
    }
    return ErrorResult(1);
}

ValueLimits LimitsOf(const EvaluationContext& ctx);

// Receives what a row evaluation does, in order, while a column program is
// recorded. While a tracer is set the engine has no side effects outside the
// working text and the temporaries: it neither shows messages nor moves
// DecimalCommaCount or ForceExponent, reads no field input, and an error that
// depends on a row's values does not stop it (the program checks it per row).
class ExpressionTracer {
public:
    virtual ~ExpressionTracer() = default;
    // The preparation turned a decimal comma (DecimalCommaCount rises per row).
    virtual void commaTurned() = 0;
    // A cell of this column is read by a cell reference.
    virtual void cellReference(int column) = 0;
    // The letter of field k becomes the temporary of slot (-1: no slot was left).
    virtual void fieldInput(int field, int slot) = 0;
    // Whether an operand depends on the row.
    virtual bool isVariable(const Operand& o) const = 0;
    // A division's right operand was read (and is checked for 0) without the division.
    virtual void divisorCheck(const Operand& divisor) = 0;
    // A power of constant operands asked for exponent display.
    virtual void forceExponent() = 0;
    // An operation stored its result in slot; variable tells whether it depends on the row.
    virtual void operation(OpKind kind, int fn, const Operand& a, const Operand* b, bool argIsTemp, int slot,
                           bool variable) = 0;
    // The evaluation ended with the value of slot.
    virtual void result(int slot) = 0;
};

// "&" + slot + "#".
std::string TempToken(int slot);

// The value of a table cell (ParseCellValue): stores it in the table's values
// as the number rules say and returns the status -1, 0, 1 or 2.
int ParseCellValueAt(EvaluationContext& ctx, int col, int row, double& value);

// The per-row checks of a field letter in a calculated column: true when field
// k has a value for this row (then FieldValues[k] holds it).
bool RowFieldInput(EvaluationContext& ctx, int k, int row);

enum class RowOutcome { Value, Failed, InputFailed };

// The text reduction of a calculated column's formula for one row, up to the
// value (without writing the result anywhere).
RowOutcome EvaluateRowText(EvaluationContext& ctx, int field, int row, double& value);

// The preparation of a single field, the edit box or the module expression
// (the steps of PrepareExpression for a known text and field index).
bool PrepareSingleText(EvaluationContext& ctx, const std::string& text, int field);

// Allocates a temporary holding v; false when no slot is left or v is not a
// finite number (with message 1 when showMessages is set).
bool AllocTemp(EvaluationContext& ctx, double v, bool showMessages, int& slot);

// Reduction cycles until one temporary is left; false when the text fails or
// does not reduce.
bool ReduceToValue(EvaluationContext& ctx, bool showMessages, double& value);

inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace numexa
