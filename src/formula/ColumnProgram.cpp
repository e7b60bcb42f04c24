#include "formula/ColumnProgram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "formula/Evaluator.h"
#include "formula/ExpressionInternal.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa {

namespace {

using Code = ColumnProgram::Code;
using Instr = ColumnProgram::Instr;

// Receives the operations of one traced row evaluation.
class Recorder final : public ExpressionTracer {
public:
    explicit Recorder(int field) : field_(field) { variable_.fill(0); }

    bool aborted = false;
    std::vector<Instr> ops;
    std::vector<double> constants;

    void commaTurned() override { ops.push_back(Instr{Code::CommaRise}); }

    void cellReference(int column) override
    {
        if (column == field_)
            aborted = true; // its values change while the column is computed
    }

    void fieldInput(int field, int slot) override
    {
        Instr in{Code::Input};
        in.a = field;
        in.r = slot;
        ops.push_back(in);
        if (slot >= 0)
            variable_[static_cast<std::size_t>(slot)] = 1;
    }

    bool isVariable(const Operand& o) const override
    {
        return o.slot >= 0 && o.slot < MaxTemporaries && variable_[static_cast<std::size_t>(o.slot)] != 0;
    }

    void divisorCheck(const Operand& divisor) override
    {
        Instr in{Code::NonZero};
        in.a = reg(divisor);
        ops.push_back(in);
    }

    void forceExponent() override { ops.push_back(Instr{Code::SetForce}); }

    void operation(OpKind kind, int fn, const Operand& a, const Operand* b, bool argIsTemp, int slot,
                   bool variable) override
    {
        if (!variable)
            return; // a constant: its value stays in its temporary
        variable_[static_cast<std::size_t>(slot)] = 1;
        Instr in{CodeOf(kind)};
        in.fn = static_cast<std::uint8_t>(fn);
        in.argIsTemp = argIsTemp;
        in.a = reg(a);
        in.b = b ? reg(*b) : in.a;
        in.r = slot;
        ops.push_back(in);
    }

    void result(int slot) override
    {
        Instr in{Code::End};
        in.a = slot;
        ops.push_back(in);
    }

    bool variableSlot(int slot) const { return variable_[static_cast<std::size_t>(slot)] != 0; }

private:
    static Code CodeOf(OpKind kind)
    {
        switch (kind) {
        case OpKind::Power: return Code::Pow;
        case OpKind::Multiply: return Code::Mul;
        case OpKind::Divide: return Code::Div;
        case OpKind::Add: return Code::Add;
        case OpKind::Subtract: return Code::Sub;
        case OpKind::Function: return Code::Func;
        }
        return Code::Fail;
    }

    // A temporary's register is its slot; a number written in the text gets
    // a constant register, numbered -1, -2, ... until the program is laid out.
    int reg(const Operand& o)
    {
        if (o.slot >= 0)
            return o.slot;
        constants.push_back(o.value);
        return -static_cast<int>(constants.size());
    }

    int field_;
    std::array<std::uint8_t, MaxTemporaries> variable_{};
};

// RowFieldInput, with the value of an input cell (not a date-time one)
// taken from what the grid kept of its text: the same value, the same write
// of ColumnValues and the same move of DecimalCommaCount as reading it again.
bool KeptRowFieldInput(EvaluationContext& ctx, int k, int row)
{
    GridModel* grid = ctx.Grid;
    if (!grid || ctx.ColumnKinds[k] != 1 || ctx.DataKinds[k] == 2 || k < 0 || k >= GridModel::DataColumns ||
        row < 0 || row >= grid->rowCount())
        return RowFieldInput(ctx, k, row);
    if (grid->cell(k, row).empty())
        return false;
    double v = 0.0;
    const int code = grid->parseInputCell(k, row, v);
    grid->setValue(k, row, v);
    if (code != 0)
        return false;
    ctx.FieldValues[k] = v;
    return true;
}

// The replay. With Table the row's effects happen as in the text reduction;
// without it only the values are computed from the given field values.
template <bool Table>
RowOutcome Execute(const std::vector<Instr>& ops, double* R, EvaluationContext* ctx, const ValueLimits& lim,
                   int row, const double* fieldValues, double& value, int* code = nullptr)
{
    // The message code of a failure, as the text reduction gives it.
    auto fail = [&](int c) {
        if (code)
            *code = c;
        return RowOutcome::Failed;
    };
    auto failedOp = [&](OpKind kind, const Instr& in) {
        return fail(ComputeOperation(kind, 0, R[in.a], R[in.b], false, lim).error);
    };
    for (const Instr& in : ops) {
        switch (in.code) {
        case Code::CommaRise:
            if constexpr (Table) {
                if (DecimalCommaCount < 100)
                    ++DecimalCommaCount;
            }
            break;
        case Code::Input:
            if constexpr (Table) {
                if (!KeptRowFieldInput(*ctx, in.a, row))
                    return RowOutcome::InputFailed;
                if (in.r >= 0) {
                    const double v = ctx->FieldValues[in.a];
                    if (!std::isfinite(v))
                        return fail(1);
                    R[in.r] = v;
                }
            } else {
                if (in.r >= 0)
                    R[in.r] = fieldValues[in.a];
            }
            break;
        case Code::Fail:
            return RowOutcome::Failed;
        case Code::SetForce:
            if constexpr (Table)
                *ctx->ForceExponent = 1;
            break;
        case Code::NonZero:
            if (R[in.a] == 0.0)
                return fail(5);
            break;
        case Code::Mul: {
            const double v = R[in.a] * R[in.b];
            if (!std::isfinite(v))
                return failedOp(OpKind::Multiply, in);
            R[in.r] = v;
            break;
        }
        case Code::Div: {
            const double d = R[in.b];
            if (d == 0.0)
                return failedOp(OpKind::Divide, in);
            const double v = R[in.a] / d;
            if (!std::isfinite(v))
                return failedOp(OpKind::Divide, in);
            R[in.r] = v;
            break;
        }
        case Code::Add: {
            const double v = R[in.a] + R[in.b];
            if (!std::isfinite(v))
                return failedOp(OpKind::Add, in);
            R[in.r] = v;
            break;
        }
        case Code::Sub: {
            const double v = R[in.a] - R[in.b];
            if (!std::isfinite(v))
                return failedOp(OpKind::Subtract, in);
            R[in.r] = v;
            break;
        }
        case Code::Pow: {
            const OpResult p = ComputePower(R[in.a], R[in.b], lim);
            if (p.error >= 0)
                return fail(p.error);
            if constexpr (Table) {
                if (p.setsForce)
                    *ctx->ForceExponent = 1;
            }
            R[in.r] = p.value;
            break;
        }
        case Code::Func: {
            const OpResult f = ComputeFunction(in.fn, R[in.a], R[in.b], in.argIsTemp, lim);
            if (f.error >= 0)
                return fail(f.error);
            R[in.r] = f.value;
            break;
        }
        case Code::End:
            value = R[in.a];
            return RowOutcome::Value;
        }
    }
    return RowOutcome::Failed;
}

// Registers: the temporaries 0..T-1 (constants keep the value the recording
// gave them), then the numbers written in the text.
void LayOutRegisters(const EvaluationContext& ctx, Recorder& rec, std::vector<double>& regs)
{
    const int temps = std::clamp(ctx.TempCount, 0, MaxTemporaries);
    regs.assign(static_cast<std::size_t>(temps) + rec.constants.size(), 0.0);
    for (int s = 0; s < temps; ++s)
        if (!rec.variableSlot(s))
            regs[static_cast<std::size_t>(s)] = ctx.TempValues[static_cast<std::size_t>(s)];
    for (std::size_t c = 0; c < rec.constants.size(); ++c)
        regs[static_cast<std::size_t>(temps) + c] = rec.constants[c];
    auto layout = [temps](int r) { return r < 0 ? temps + (-r - 1) : r; };
    for (Instr& in : rec.ops) {
        if (in.code == Code::NonZero || in.code == Code::End || (in.code >= Code::Mul && in.code <= Code::Func)) {
            in.a = layout(in.a);
            in.b = layout(in.b);
        }
    }
}

bool IsDataRowOf(const EvaluationContext& ctx, int row)
{
    if (!ctx.Grid)
        return false;
    const int last = std::min(*ctx.MaxRows + 1, ctx.Grid->rowCount() - 1);
    return row >= GridModel::FirstDataRow && row <= last;
}

} // namespace

bool ColumnProgram::build(EvaluationContext& ctx, int field)
{
    valid_ = false;
    field_ = field;
    ops_.clear();
    regs_.clear();
    if (field < 0 || field >= EvaluatorFieldCount)
        return false;
    if (field > 0 && IsFitCurveReference(ctx.FormulaTexts[field]))
        return false;

    Recorder rec(field);
    ExpressionTracer* saved = ctx.Tracer;
    ctx.Tracer = &rec;
    double ignored = 0.0;
    const RowOutcome outcome = EvaluateRowText(ctx, field, GridModel::FirstDataRow, ignored);
    ctx.Tracer = saved;
    if (rec.aborted)
        return false;
    if (outcome != RowOutcome::Value)
        rec.ops.push_back(Instr{Code::Fail});

    LayOutRegisters(ctx, rec, regs_);
    ops_ = std::move(rec.ops);
    valid_ = true;
    return true;
}

bool ModuleProgram::build(EvaluationContext& ctx)
{
    valid_ = false;
    ops_.clear();
    regs_.clear();
    Recorder rec(-1);
    ExpressionTracer* saved = ctx.Tracer;
    ctx.Tracer = &rec;
    const FieldEvaluation r = EvaluateField(ctx, -2);
    ctx.Tracer = saved;
    // A text that does not reduce whatever x is stays with the literal path.
    if (!r.ok || rec.aborted)
        return false;
    LayOutRegisters(ctx, rec, regs_);
    ops_ = std::move(rec.ops);
    valid_ = true;
    return true;
}

bool ModuleProgram::compute(const EvaluationContext& ctx, double x, double& value, int& code) const
{
    if (!valid_)
        return false;
    double fieldValues[EvaluatorFieldCount] = {x};
    code = 0;
    return Execute<false>(ops_, regs_.data(), nullptr, LimitsOf(ctx), 0, fieldValues, value, &code) ==
           RowOutcome::Value;
}

const std::string& ColumnProgram::run(EvaluationContext& ctx, int row)
{
    static const std::string empty;
    if (!valid_ || !IsDataRowOf(ctx, row))
        return empty;
    GridModel& grid = *ctx.Grid;
    double value = 0.0;
    const RowOutcome outcome =
        Execute<true>(ops_, regs_.data(), &ctx, LimitsOf(ctx), row, nullptr, value);
    if (outcome == RowOutcome::Value) {
        ctx.FieldValues[field_] = value;
        grid.setValue(field_, row, value);
        char text[NumberTextCapacity];
        grid.assignCell(field_, row, std::string_view(text, FormatNumberInto(text, value, ctx.Display())));
        return grid.cell(field_, row);
    }
    if (outcome == RowOutcome::Failed)
        ctx.FieldValues[field_] = 0.0;
    grid.setValue(field_, row, 0.0);
    grid.clearCell(field_, row);
    return empty;
}

bool ColumnProgram::compute(const EvaluationContext& ctx, const double* fieldValues, double& value) const
{
    if (!valid_)
        return false;
    return Execute<false>(ops_, regs_.data(), nullptr, LimitsOf(ctx), 0, fieldValues, value) == RowOutcome::Value;
}

ColumnRunResult RecalculateColumnRows(EvaluationContext& ctx, int field, int sourceColumn, int row,
                                      const ColumnRunOptions& options)
{
    ColumnRunResult res;
    if (!ctx.Grid || field < 0 || field >= EvaluatorFieldCount)
        return res;
    GridModel& grid = *ctx.Grid;
    ctx.ColumnKinds[field] = 2;
    if (sourceColumn >= 0 && sourceColumn < EvaluatorFieldCount)
        res.lastDataRow = LastDataRow(grid, sourceColumn);
    const int first = row == -1 ? GridModel::FirstDataRow : row;
    const int last = row == -1 ? res.lastDataRow : row;
    if (first > last)
        return res;

    GridModel::ColumnBatch batch(grid);
    ColumnProgram program;
    res.replayed = !options.literal && program.build(ctx, field);
    std::string literalText;
    for (int r = first; r <= last; ++r) {
        if (!IsDataRowOf(ctx, r))
            continue;
        const std::string* text;
        if (res.replayed) {
            text = &program.run(ctx, r);
        } else {
            literalText = EvaluateFieldFormula(ctx, field, r);
            text = &literalText;
        }
        if (options.textWidth)
            res.maxTextWidth = std::max(res.maxTextWidth, options.textWidth(*text));
        if (options.stampText) {
            static const std::string none;
            const std::string& stamp = text->empty() ? none : options.stampText();
            grid.assignCell(GridModel::StampColumn, r, stamp);
        }
    }
    return res;
}

} // namespace numexa
