// The window's side of evaluation: the evaluator's view of the window's
// members, the result labels of a field, and the recalculation of fields and
// calculated table columns.

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <array>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnClassify.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {


// The advances of the 256 Latin-1 characters in a font, measured once per font.
const int* CharacterWidths(const QFont& font)
{
    // The cache holds one font at a time. The returned pointer stays valid for the whole run, but
    // a call with another font overwrites the widths behind it, so a caller must not keep it
    // across such a call.
    static QFont measured;
    static bool filled = false;
    static std::array<int, 256> advance{};
    // The flag is needed besides the font comparison: a default-constructed font can equal the one
    // asked for, and the array of zeros would then pass as measured.
    if (!filled || font != measured) {
        const QFontMetrics metrics(font);
        for (int c = 0; c < 256; ++c)
            advance[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar::fromLatin1(static_cast<char>(c)));
        measured = font;
        filled = true;
    }
    return advance.data();
}

std::vector<QString> ToQStrings(const std::vector<std::string>& lines)
{
    std::vector<QString> out;
    for (const std::string& l : lines)
        out.push_back(FromLatin1(l));
    return out;
}

} // namespace

// The context receives pointers into the window's members, not copies, so the evaluator sees each
// later change at once. The grid model must exist before this runs, the arrays must not move
// afterwards, and the evaluation methods below dereference the context without a check.
void TMainForm::ConnectEvaluation()
{
    evaluation_ = std::make_unique<EvaluationContext>();
    EvaluationContext& ctx = *evaluation_;
    ctx.FormulaTexts = FormulaTexts.data();
    ctx.FieldValues = FieldValues.data();
    ctx.ColumnKinds = CalcSheetHeader.ColumnKinds.data();
    ctx.DataKinds = CalcSheetHeader.DataKinds.data();
    ctx.TargetColumns = TargetColumns.data();
    ctx.TargetRows = TargetRows.data();
    ctx.Grid = gridModel_.get();
    ctx.CalcMode = &CalcMode;
    ctx.SubMode = &SubMode;
    ctx.CurrentField = &CurrentField;
    ctx.LastFieldIndex = &LastFieldIndex;
    ctx.ForceExponent = &ForceExponent;
    ctx.SmallLimit = &SmallLimit;
    ctx.LargeLimit = &LargeLimit;
    ctx.PiValue = &PiValue;
    ctx.EValue = &EValue;
    ctx.MaxRows = &MaxRows;
    ctx.EquationSource = &EquationSource;
    ctx.PreparedEquation = &PreparedEquation;
    ctx.PreparedTempCount = &PreparedTempCount;
    ctx.EquationValue = &EquationValue;
    ctx.ShowMessageCode = [this](unsigned code) { ShowMessageCode(code); };
    // The label's text doubles as state here: an empty text or one with "?" means the field has no
    // usable value. Code that writes "?" into a result label therefore also withdraws the result.
    ctx.FieldHasResult = [this](int field) {
        if (field < 0 || field >= FieldCount)
            return false;
        const QString text = ResultLabels[field]->text();
        return !text.isEmpty() && !text.contains(QLatin1Char('?'));
    };
    ctx.EditText = [this] {
        const QByteArray b = FormulaAEdit->text().toLatin1();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    };
    // A message already on view is kept; later lines are dropped rather than replacing it.
    ctx.ShowLinesIfPanelClosed = [this](const std::vector<std::string>& lines) {
        if (!MessControlPanel->isHidden())
            return;
        QStringList list;
        for (const QString& l : ToQStrings(lines))
            list << l;
        ShowErrorLines(list);
    };
    ctx.ApplyFitCurve = [this](int col, int row) { ApplyFitCurve(col, row); };
}

std::string TMainForm::CurrentDateTimeText() const
{
    // The qualified name reaches the free function; unqualified, the method would call itself
    // without end. The same holds for the wrappers below.
    return numexa::CurrentDateTimeText();
}

void TMainForm::ShowFieldEvaluation(const FieldEvaluation& r)
{
    const int f = r.field;
    if (f < 0 || f >= FieldCount || r.display == FieldDisplay::None)
        return;
    QLabel* result = ResultLabels[f];
    QLabel* sub = SubResultLabels[f];
    const bool edit = r.source == -1;
    if (edit) {
        SetFontColor(result, colors::Green);
        SetFontColor(sub, colors::Green);
    }
    switch (r.display) {
    case FieldDisplay::Failed:
        result->setText(QStringLiteral("?"));
        sub->clear();
        sub->hide();
        break;
    // The exponent label is emptied but not hidden. FitResultLabelToText ignores an empty one, so
    // it takes up no width.
    case FieldDisplay::MissingInput:
        result->setText(QStringLiteral("?"));
        sub->clear();
        break;
    case FieldDisplay::PlainNumber:
        result->setText(FromLatin1(r.resultText));
        sub->clear();
        sub->hide();
        break;
    case FieldDisplay::Value: {
        result->setText(FromLatin1(r.resultText));
        if (edit)
            SetResultFontSizes(f);
        // The label must have its final width before the exponent is placed. With x 4, y 12 and
        // width 50, an exponent label 15 high goes to x 55, y 7.
        result->adjustSize();
        if (r.exponentText.empty()) {
            sub->clear();
            sub->hide();
        } else {
            if (!edit)
                SetFontColor(sub, colors::Black);
            sub->setText(FromLatin1(r.exponentText));
            sub->adjustSize();
            sub->move(result->x() + result->width() + 1, result->y() - sub->height() / 3);
            sub->show();
        }
        break;
    }
    case FieldDisplay::None:
        break;
    }
    // Runs after the texts are set because it measures them; outside modes 0 to 7 it does nothing.
    FitCalculatorResult(f);
    if (!r.targetLines.empty() && MessControlPanel->isHidden()) {
        QStringList list;
        for (const QString& l : ToQStrings(r.targetLines))
            list << l;
        ShowErrorLines(list);
    }
    if (edit && r.reductionRan) {
        EqualButtons[f]->setEnabled(true);
        FormulaAEdit->setFocus();
    }
}

// The outcome is drawn whether or not the evaluation succeeded; the return value alone tells the
// caller which it was.
bool TMainForm::EvaluateField(int source)
{
    const FieldEvaluation r = numexa::EvaluateField(*evaluation_, source);
    ShowFieldEvaluation(r);
    return r.ok;
}

std::string TMainForm::EvaluateFieldFormula(int field, int row)
{
    // A fit curve's reference uses the field before it, so field 0 cannot hold one. With its label
    // emptied, the field counts as having no result until a new text is set.
    if (field > 0 && field < FieldCount && IsFitCurveReference(FormulaTexts[field]))
        ResultLabels[field]->clear();
    return numexa::EvaluateFieldFormula(*evaluation_, field, row);
}

// The caller supplies the array. The callers in the edit code pass 16 ints and read from index 1,
// skipping the first entry.
int TMainForm::CollectDependentFields(int field, int* list)
{
    return numexa::CollectDependentFields(*evaluation_, field, list);
}

// One pass in rising order is enough because a formula refers only to earlier fields. The edit
// code passes row -1 after a formula change and a grid row when only that row is affected. Both
// limits are clamped, so starting behind the last field does nothing.
void TMainForm::RecalculateFields(int first, int last, int row)
{
    first = std::max(first, 0);
    last = std::min(last, FieldCount - 1);
    ForceExponent = 0;
    GridModel& grid = Grid();
    bool metInputColumn = false;
    const bool gridShown = TableGrid->model() != nullptr;
    // Cell texts are measured character by character with the grid's font.
    const int* charWidths = CharacterWidths(TableGrid->font());
    // One stamp for the whole call: every row it touches changes now.
    std::string stamp;
    // The clock is read when the first row asks for a stamp; later rows reuse that text.
    auto stampText = [&]() -> const std::string& {
        if (stamp.empty())
            stamp = CurrentDateTimeText();
        return stamp;
    };

    for (int f = first; f <= last; ++f) {
        // This test comes before the column kind, so even an input column is passed over while its
        // text is empty.
        if (FormulaTexts[f].empty())
            continue;
        if (CalcSheetHeader.ColumnKinds[f] == 1) {
            UpdateColumnStatistics(f);
            // An emptied cell empties the row's stamp as well; with row -1 no stamp is touched.
            if (row > 1)
                grid.setCell(GridModel::StampColumn, row, grid.cell(f, row).empty() ? std::string() : stampText());
            metInputColumn = true;
            continue;
        }

        const int source = FindReferencedTableColumn(*evaluation_, f);
        if (source >= 0) {
            ColumnRunOptions options;
            options.charWidths = charWidths;
            options.stampText = stampText;
            const ColumnRunResult run = RecalculateColumnRows(*evaluation_, f, source, row, options);
            const int w = run.maxTextWidth;
            if (gridShown && TableGrid->columnWidth(f) < w + 4)
                TableGrid->setColumnWidth(f, w + 4);
            // Everything below the data, down to the last cell in use, except
            // statistics rows; the notes row stays. Cleared before the
            // statistics, so stale rows are not counted.
            {
                GridModel::ColumnBatch batch(grid);
                const int lastUsed = grid.lastNonEmptyRow(f, GridModel::FirstDataRow);
                // With data ending at row 20 and the last used cell in row 25, rows 21 to 25 are
                // visited. The lower bound protects the rows above the data when the run found
                // none.
                for (int r = std::max(run.lastDataRow + 1, GridModel::FirstDataRow); r <= lastUsed; ++r) {
                    if (IsStatisticsRowText(grid.cell(f, r)))
                        continue;
                    grid.clearCell(f, r);
                    grid.setValue(f, r, 0.0);
                }
            }
            UpdateColumnStatistics(f);
            ResultPanels[f]->hide();
            QLabel* label = CalcColumnLabels[f];
            label->move(FieldPanels[f]->width() - label->width() - 2, (FieldRowHeight - label->height()) / 2);
            label->show();
            // For a text 60 wide, a column of 66 leaves 58 and is set to 68. Columns are only ever
            // widened here.
            if (gridShown && TableGrid->columnWidth(f) - 8 < w)
                TableGrid->setColumnWidth(f, w + 8);
            // Other window handlers can run in this call, so members may have changed when the
            // loop goes on. Single-row updates skip it.
            if (row == -1) ProcessPendingMessages();
            continue;
        }

        // A single value: its column is not in the table.
        {
            // Unlike a calculated column, this one is emptied from row 1, notes included.
            GridModel::ColumnBatch batch(grid);
            const int lastUsed = grid.lastNonEmptyRow(f, 1);
            for (int r = 1; r <= lastUsed; ++r)
                grid.clearCell(f, r);
        }
        // Set before the evaluation, which reads the kinds through the context.
        CalcSheetHeader.ColumnKinds[f] = 0;
        EvaluateField(f);
        CalcColumnLabels[f]->hide();
        InputColumnLabels[f]->hide();
        ResultPanels[f]->show();
        QLabel* result = ResultLabels[f];
        QLabel* sub = SubResultLabels[f];
        const QColor colour = f == CurrentField ? colors::Green : colors::Black;
        SetFontColor(result, colour);
        SetFontColor(sub, colour);
        // Value and exponent count together: 15 and 3 characters keep size 12, 16 and 3 get size
        // 8.
        const int size = result->text().size() + sub->text().size() > 18 ? 8 : 12;
        SetFontSize(result, size);
        SetFontSize(sub, size);
        // The new font changes the width, so the exponent is moved again and the panel fitted once
        // more; its height above the value stays as it was.
        result->adjustSize();
        sub->move(result->x() + result->width() + 1, sub->y());
        FitCalculatorResult(f);
    }

    // The window only grows. With a left column of 400 and table columns adding up to 700, it
    // needs 1180.
    if (metInputColumn && gridShown) {
        int sum = 0;
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            sum += TableGrid->columnWidth(c);
        const int needed = 80 + sum;
        if (LeftControlPanel->width() + needed > width())
            resize(LeftControlPanel->width() + needed, height());
    }
}
