#include "formula/ColumnProgram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "formula/Evaluator.h"
#include "formula/ExpressionInternal.h"
#include "formula/NumberText.h"
#include "formula/RowPool.h"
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

// The comma count as a part of a column's rows sees it: the count itself,
// from the start the part was given, and the moves made so far as one
// clamp(x + d, lo, hi) of the true start x (each move is of that form for
// counts of 0 to 100), so that the true count of every row can be told once
// the parts before have run.
struct CommaTrack {
    int count = 0;
    int d = 0;
    int lo = 0;
    int hi = 100;

    void compose(int md, int mlo, int mhi)
    {
        d += md;
        lo = std::clamp(lo + md, mlo, mhi);
        hi = std::clamp(hi + md, mlo, mhi);
    }
    // A decimal comma of the formula (up by one, to 100).
    void rise()
    {
        if (count < 100)
            ++count;
        compose(1, 0, 100);
    }
    // ApplyDecimalCommaMove(move, 1).
    void apply(int move)
    {
        if (move < 0) {
            if (count > 0)
                --count;
            compose(-1, 0, 100);
        } else if (move > 0) {
            if (count < 6)
                count = 6;
            else if (count < 100)
                ++count;
            compose(1, 6, 100);
        }
    }
    // Whether the comma of the count holds whatever the true start was.
    bool settled() const { return lo > 4 || hi <= 4; }
    int from(int start) const { return std::clamp(start + d, lo, hi); }
};

// What the rows of a column share while they run: read only.
struct ColumnRun {
    EvaluationContext* ctx = nullptr;
    GridModel* grid = nullptr;
    const std::vector<Instr>* ops = nullptr;
    const std::vector<double>* regs = nullptr; // the program's registers as recorded
    int field = 0;
    ValueLimits limits{};
    NumberDisplay display{};
    const int* charWidths = nullptr;
    const std::function<int(const std::string&)>* textWidth = nullptr;
    const std::string* stamp = nullptr;        // nullptr: stamps are left alone
    std::array<bool, EvaluatorFieldCount> hasResult{};
};

// A run of consecutive rows with effects of its own, taken into the
// context in row order afterwards (see RunRows).
struct alignas(64) RowPart {
    const ColumnRun* run = nullptr;
    int first = 0;
    int last = 0;
    bool exactStart = false;   // the comma count and ForceExponent given are the true ones
    int startCount = 0;
    bool startForce = false;
    // A text was written with a comma that hung on the start count given.
    bool guessedComma = false;
    // The first row whose text would take the exponent form if an earlier
    // part set ForceExponent (-1 none): from it on the part writes no texts
    // of its column until it runs again from its true start.
    int textsHeldFrom = -1;
    GridModel::RowWrites writes;
    std::array<double, EvaluatorFieldCount> fieldValues{};
    std::uint32_t written = 0; // bit k: fieldValues[k] was written
    CommaTrack comma;
    bool force = false;
    int maxWidth = 0;
    std::vector<double> regs;

    void setField(int k, double v)
    {
        fieldValues[static_cast<std::size_t>(k)] = v;
        written |= 1u << k;
    }
    void setForce() { force = true; }

    // RowFieldInput of field k on this row, the value of an input cell (not
    // a date-time one) taken from what the grid kept of its text: the same
    // value, the same write of ColumnValues and the same move of the comma
    // count as reading it again.
    bool input(int k, int row)
    {
        const EvaluationContext& ctx = *run->ctx;
        GridModel& grid = *run->grid;
        const int kind = ctx.ColumnKinds[k];
        if (kind == 0)
            return run->hasResult[static_cast<std::size_t>(k)];
        const std::string& text = grid.cell(k, row);
        if (text.empty())
            return false;
        if (kind != 1) {
            setField(k, grid.value(k, row));
            return true;
        }
        double v = 0.0;
        int move = 0;
        int code;
        if (ctx.DataKinds[k] != 2) {
            code = grid.parseInputCell(k, row, v, move);
            grid.setValue(writes, k, row, v);
        } else {
            v = grid.value(k, row);
            code = ParseCellText(text, 1, 2, v, move);
            if (code != 2)
                grid.setValue(writes, k, row, v);
            if (code == 2)
                code = 0;
        }
        comma.apply(move);
        if (code != 0)
            return false;
        setField(k, v);
        return true;
    }

    int width(std::string_view text) const
    {
        if (run->charWidths) {
            int w = 0;
            for (unsigned char ch : text)
                w += run->charWidths[ch];
            return w;
        }
        return *run->textWidth ? (*run->textWidth)(std::string(text)) : 0;
    }
};

// The replay. With Table the row's effects happen as in the text reduction;
// without it only the values are computed from the given field values.
template <bool Table>
RowOutcome Execute(const std::vector<Instr>& ops, double* R, RowPart* part, const ValueLimits& lim, int row,
                   const double* fieldValues, double& value, int* code = nullptr)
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
            if constexpr (Table)
                part->comma.rise();
            break;
        case Code::Input:
            if constexpr (Table) {
                if (!part->input(in.a, row))
                    return RowOutcome::InputFailed;
                if (in.r >= 0) {
                    const double v = part->fieldValues[static_cast<std::size_t>(in.a)];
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
                part->setForce();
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
                    part->setForce();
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

bool ColumnProgram::compute(const EvaluationContext& ctx, const double* fieldValues, double& value) const
{
    if (!valid_)
        return false;
    return Execute<false>(ops_, regs_.data(), nullptr, LimitsOf(ctx), 0, fieldValues, value) == RowOutcome::Value;
}

namespace {

// One row of the program on a part: every effect EvaluateFieldFormula(field,
// row) has, the text written with the comma and ForceExponent the part sees.
void RunRow(const ColumnRun& run, RowPart& part, int row)
{
    GridModel& grid = *run.grid;
    const int field = run.field;
    double value = 0.0;
    const RowOutcome outcome = Execute<true>(*run.ops, part.regs.data(), &part, run.limits, row, nullptr, value);
    if (outcome == RowOutcome::Value) {
        part.setField(field, value);
        grid.setValue(part.writes, field, row, value);
        NumberDisplay display = run.display;
        display.forceExponent = part.force;
        char buf[NumberTextCapacity];
        const std::string_view text(buf, FormatNumberInto(buf, value, display, part.comma.count > 4));
        if (!part.exactStart && part.textsHeldFrom < 0) {
            if (!part.force && ExponentFormForced(value, display))
                part.textsHeldFrom = row;
            else if (!part.comma.settled() && text.find_first_of(".,") != std::string_view::npos)
                part.guessedComma = true;
        }
        if (part.textsHeldFrom < 0) {
            grid.assignCell(part.writes, field, row, text);
            part.maxWidth = std::max(part.maxWidth, part.width(text));
        }
        if (run.stamp)
            grid.assignCell(part.writes, GridModel::StampColumn, row, *run.stamp);
    } else {
        if (outcome == RowOutcome::Failed)
            part.setField(field, 0.0);
        grid.setValue(part.writes, field, row, 0.0);
        if (part.textsHeldFrom < 0) {
            grid.assignCell(part.writes, field, row, std::string_view());
            part.maxWidth = std::max(part.maxWidth, part.width(std::string_view()));
        }
        if (run.stamp)
            grid.assignCell(part.writes, GridModel::StampColumn, row, std::string_view());
    }
}

void RunPart(RowPart& part)
{
    part.regs = *part.run->regs;
    part.comma = CommaTrack{part.startCount};
    part.force = part.startForce;
    part.maxWidth = 0;
    part.textsHeldFrom = -1;
    part.guessedComma = false;
    for (int r = part.first; r <= part.last; ++r)
        RunRow(*part.run, part, r);
}

// Runs the parts, on the row pool unless asked for one thread.
void RunParts(std::vector<RowPart*>& parts, bool oneThread)
{
    const std::function<void(int)> job = [&parts](int i) { RunPart(*parts[static_cast<std::size_t>(i)]); };
    if (oneThread || parts.size() == 1) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            job(static_cast<int>(i));
    } else {
        RowPool::Shared().run(static_cast<int>(parts.size()), job);
    }
}

// Rows first..last (data rows) of the program's column, split into parts
// that may run on several threads; their effects are then taken into the
// context, the grid and the counters in row order, as one run would leave
// them. Returns the widest text.
int RunRows(EvaluationContext& ctx, int field, const std::vector<Instr>& ops, const std::vector<double>& regs,
            int first, int last, const ColumnRunOptions& options, const std::string* stamp)
{
    ColumnRun run;
    run.ctx = &ctx;
    run.grid = ctx.Grid;
    run.ops = &ops;
    run.regs = &regs;
    run.field = field;
    run.limits = LimitsOf(ctx);
    run.display = ctx.Display();
    run.charWidths = options.charWidths;
    run.textWidth = &options.textWidth;
    run.stamp = stamp;
    // A field outside the table gives its value to every row or to none.
    for (int k = 0; k < field; ++k)
        if (ctx.ColumnKinds[k] == 0)
            run.hasResult[static_cast<std::size_t>(k)] = !ctx.FieldHasResult || ctx.FieldHasResult(k);
    const int rows = last - first + 1;

    // A text width from a function of the caller, or a comma count outside
    // what the parts can tell, keeps the rows in one part.
    const int threads = options.threads == 1 ? 1 : RowPool::Shared().threads();
    int partRows = options.chunkRows > 0 ? options.chunkRows : std::max(256, (rows + 2 * threads - 1) / (2 * threads));
    const bool divisible = (options.charWidths || !options.textWidth) && DecimalCommaCount >= 0 &&
                           DecimalCommaCount <= 100 && (threads > 1 || options.chunkRows > 0);
    if (!divisible || (options.chunkRows <= 0 && rows < 2 * 256))
        partRows = rows;
    const int count = (rows + partRows - 1) / partRows;

    std::vector<RowPart> parts(static_cast<std::size_t>(count));
    std::vector<RowPart*> toRun;
    const int startCount = DecimalCommaCount;
    const bool startForce = *ctx.ForceExponent != 0;
    for (int i = 0; i < count; ++i) {
        RowPart& part = parts[static_cast<std::size_t>(i)];
        part.run = &run;
        part.first = first + i * partRows;
        part.last = std::min(last, part.first + partRows - 1);
        part.exactStart = i == 0;
        part.startCount = startCount;
        part.startForce = startForce;
        for (int k = 0; k < EvaluatorFieldCount; ++k)
            part.fieldValues[static_cast<std::size_t>(k)] = ctx.FieldValues[k];
        toRun.push_back(&part);
    }
    RunParts(toRun, threads == 1);

    // The true start of every part follows from the parts before: a part's
    // moves of the count and its setting of ForceExponent do not hang on its
    // start. A part that held texts back, or wrote a comma under a start it
    // did not have, runs again from its true start (its values and reads are
    // the same again).
    toRun.clear();
    int trueCount = startCount;
    bool trueForce = startForce;
    for (RowPart& part : parts) {
        const int endCount = part.exactStart ? part.comma.count : part.comma.from(trueCount);
        if (part.textsHeldFrom >= 0 || (part.guessedComma && trueCount != part.startCount)) {
            part.exactStart = true;
            part.startCount = trueCount;
            part.startForce = trueForce;
            toRun.push_back(&part);
        }
        trueCount = endCount;
        trueForce = trueForce || part.force;
    }
    if (!toRun.empty())
        RunParts(toRun, threads == 1);

    GridModel& grid = *ctx.Grid;
    int widest = 0;
    for (RowPart& part : parts) {
        widest = std::max(widest, part.maxWidth);
        grid.commit(part.writes);
        for (int k = 0; k < EvaluatorFieldCount; ++k)
            if (part.written & (1u << k))
                ctx.FieldValues[k] = part.fieldValues[static_cast<std::size_t>(k)];
    }
    DecimalCommaCount = trueCount;
    if (trueForce && !startForce)
        *ctx.ForceExponent = 1;
    return widest;
}

} // namespace

const std::string& ColumnProgram::run(EvaluationContext& ctx, int row)
{
    static const std::string empty;
    if (!valid_ || !IsDataRowOf(ctx, row))
        return empty;
    ColumnRunOptions one;
    one.threads = 1;
    RunRows(ctx, field_, ops_, regs_, row, row, one, nullptr);
    return ctx.Grid->cell(field_, row);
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
    // Only data rows are computed.
    const int first = std::max(row == -1 ? GridModel::FirstDataRow : row, GridModel::FirstDataRow);
    const int last = std::min({row == -1 ? res.lastDataRow : row, *ctx.MaxRows + 1, grid.rowCount() - 1});
    if (first > last)
        return res;

    GridModel::ColumnBatch batch(grid);
    ColumnProgram program;
    res.replayed = !options.literal && program.build(ctx, field);
    if (res.replayed) {
        // One stamp text for every row the call gives a value.
        const std::string* stamp = options.stampText ? &options.stampText() : nullptr;
        res.maxTextWidth = std::max(res.maxTextWidth,
                                    RunRows(ctx, field, program.instructions(), program.registers(), first, last,
                                            options, stamp));
        return res;
    }
    const std::string* stamp = nullptr;
    for (int r = first; r <= last; ++r) {
        const std::string text = EvaluateFieldFormula(ctx, field, r);
        if (options.charWidths) {
            int w = 0;
            for (unsigned char ch : text)
                w += options.charWidths[ch];
            res.maxTextWidth = std::max(res.maxTextWidth, w);
        } else if (options.textWidth) {
            res.maxTextWidth = std::max(res.maxTextWidth, options.textWidth(text));
        }
        if (options.stampText) {
            if (!text.empty() && !stamp)
                stamp = &options.stampText();
            grid.assignCell(GridModel::StampColumn, r, text.empty() ? std::string_view() : std::string_view(*stamp));
        }
    }
    return res;
}

} // namespace numexa
