// The formula edit box: the one box that moves from field to field. Every
// change of its text stores the field's formula, draws it, decides whether the
// field is a plain number, a single value or a calculated column, and once the
// text is complete evaluates this field and every later one.

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "platform/Chart.h"
#include "platform/Latin1.h"
#include "formula/Expression.h"
#include "formula/FormulaEditRules.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {



// A number, or a number in round brackets ("(2.5)", "(-2.5)"); the number
// text itself. A number beyond the range of values ("1E400") is left to the
// evaluation, which reports the overflow.
bool PlainNumberText(const std::string& t, std::string& number)
{
    if (IsNumberText(t)) {
        number = t;
    } else if (t.size() > 2 && t.front() == '(' && t.back() == ')' && IsNumberText(t.substr(1, t.size() - 2))) {
        number = t.substr(1, t.size() - 2);
    } else {
        return false;
    }
    return std::isfinite(TextToNumber(number));
}

} // namespace

void TMainForm::DropFieldTarget(int field)
{
    if (field < 0 || field >= FieldCount)
        return;
    const int col = TargetColumns[field];
    const int row = TargetRows[field];
    if (row > 0 && col >= 0 && col < FieldCount && CalcSheetHeader.ColumnKinds[col] == 1) {
        Grid().clearCell(col, row);
        Grid().setValue(col, row, 0.0);
    }
    TargetColumns[field] = -1;
    TargetRows[field] = -1;
}

void TMainForm::ForgetDependants(int field)
{
    int list[16];
    const int count = CollectDependentFields(field, list);
    for (int n = 1; n < count; ++n) {
        const int j = list[n];
        if (CalcSheetHeader.ColumnKinds[j] == 2) {
            ClearColumn(j);
            continue;
        }
        if (CalcSheetHeader.ColumnKinds[j] > 0)
            continue;
        ResultLabels[j]->setText(QStringLiteral("?"));
        FieldValues[j] = 0;
        SubResultLabels[j]->clear();
        SubResultLabels[j]->hide();
    }
}

void TMainForm::DropFieldFromChart(int field)
{
    // The chart window closes at every change of the edit text, but it may
    // have been opened again while pending window messages were processed:
    // it then shows a field that is no table column any more.
    TX_YChartForm* w = ChartWindow;
    if (ChartFormCreated != 1 || !w || w->WindowShown != 1 || w->XColumnIndex < 0 || field < 0 ||
        field >= FieldCount)
        return;
    auto empty = [](ChartSeries* s) {
        s->setActive(false);
        s->clear();
    };
    if (w->XColumnIndex == field) {
        // The field was the plot's X column: nothing of the plot is left.
        for (int k = 0; k < FieldCount; ++k) {
            QCheckBox* box = w->ColumnChecks[static_cast<std::size_t>(k)];
            if (!box->isEnabled())
                continue;
            empty(w->XYChart->series(k));
            box->setEnabled(false);
        }
        empty(w->PieSeries1);
        empty(w->BarSeries1);
        w->XColumnIndex = -1;
        w->close();
        return;
    }
    QCheckBox* box = w->ColumnChecks[static_cast<std::size_t>(field)];
    if (!box->isEnabled())
        return;
    if (w->PlotKind == 1 && box->isChecked())
        empty(w->PieSeries1);
    else if (w->PlotKind == 0)
        empty(w->XYChart->series(field));
    box->setChecked(false);
    box->setEnabled(false);
}

void TMainForm::FormulaAEditChange()
{
    if (ChangeGuard == 1)
        return;
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);

    // Any change closes what the previous step left open.
    ColManagePanel->hide();
    CloseChartWindow();
    CloseSheetDataPanel(true);
    if (!MessControlPanel->isHidden())
        MessControlPanelClick();

    // A pasted NUL is dropped at once: the formula is stored as it is shown.
    DropNulCharacters(FormulaAEdit);

    if (CalcMode == 9 || CalcMode == 10) {
        ModuleFormulaEditChange();
        return;
    }

    const std::string edit = ToLatin1(FormulaAEdit->text());
    std::string t = edit;
    FormulaTexts[f] = t;
    ShowTableControlFor(f);

    if (CalcMode == 11 && LoanFormulaPreliminaries())
        return;

    // References to earlier table columns; a text column cannot be used.
    // A stored fit curve's reference uses only the field before it; the
    // letters of its text name nothing.
    const bool fitCurve = f > 0 && IsFitCurveReference(t);
    bool refersToTable = false;
    for (int k = fitCurve ? f - 1 : 0; k < f; ++k) {
        const char letter = LetterString[k];
        if ((!fitCurve && t.find(letter) == std::string::npos) || CalcSheetHeader.ColumnKinds[k] == 0)
            continue;
        if (CalcSheetHeader.DataKinds[k] == 1) {
            ShowMessageCode(10);
            std::string corrected = edit;
            const auto at = corrected.find(letter);
            if (at != std::string::npos)
                corrected.erase(at, 1);
            ChangeGuard = 1;
            FormulaAEdit->setText(FromLatin1(corrected));
            ChangeGuard = 0;
            return;
        }
        refersToTable = true;
    }

    ClearColumn(f);

    int dependants[16];
    if (refersToTable) {
        if (CalcSheetHeader.ColumnKinds[f] == 0) {
            CalcSheetHeader.ColumnKinds[f] = 2;
            if (CalcMode <= 7) {
                QLabel* label = CalcColumnLabels[f];
                label->move(FieldPanels[f]->width() - label->width() - 2, (FieldRowHeight - label->height()) / 2);
                label->show();
            }
            ResultPanels[f]->hide();
            const int count = CollectDependentFields(f, dependants);
            for (int n = 1; n < count; ++n) {
                const int j = dependants[n];
                CalcSheetHeader.ColumnKinds[j] = 2;
                ResultPanels[j]->hide();
                ResultLabels[j]->setText(QStringLiteral("?"));
                FieldValues[j] = 0;
                SubResultLabels[j]->clear();
                SubResultLabels[j]->hide();
            }
        }
    } else {
        if (CalcSheetHeader.ColumnKinds[f] > 0) {
            CalcSheetHeader.ColumnKinds[f] = 0;
            ResultPanels[f]->show();
            const int count = CollectDependentFields(f, dependants);
            for (int n = 1; n < count; ++n) {
                const int j = dependants[n];
                CalcSheetHeader.ColumnKinds[j] = 0;
                ResultPanels[j]->show();
                ResultLabels[j]->setText(QStringLiteral("?"));
                FieldValues[j] = 0;
                SubResultLabels[j]->clear();
                SubResultLabels[j]->hide();
                ClearColumn(j);
            }
        }
        CalcColumnLabels[f]->hide();
        InputColumnLabels[f]->hide();
    }

    // The target cell named at the start of the text.
    bool hasTargetText = false;
    if (CalcMode >= 0 && CalcMode <= 7) {
        if (TargetRows[f] > 0 && TargetColumns[f] >= 0) {
            // The cell the previous text named is emptied and forgotten
            // first, so that its row is recomputed without the old value.
            const int col = TargetColumns[f];
            const int row = TargetRows[f];
            DropFieldTarget(f);
            RecalculateFields(col, 15, row);
        }
        const EditTarget target = ParseEditTarget(t, MaxRows);
        if (target.hasEquals) {
            t = target.expression;
            if (target.hasTargetText) {
                TargetColumns[f] = target.column;
                TargetRows[f] = target.gridRow;
                hasTargetText = true;
            }
        }
    }

    std::string number;
    if (PlainNumberText(t, number)) {
        SetFontColor(ResultLabels[f], colors::Green);
        SetFontColor(SubResultLabels[f], colors::Green);
        ResultLabels[f]->setText(FromLatin1(number));
        SubResultLabels[f]->clear();
        SubResultLabels[f]->hide();
        SetResultFontSizes(f);
        ShowFieldFormula(f, edit);
        FitCalculatorResult(f);
        FieldValues[f] = TextToNumber(number);
        if (CalcMode >= 0 && CalcMode <= 7) {
            if (hasTargetText && TargetRows[f] > 0 && TargetColumns[f] >= 0) {
                const int col = TargetColumns[f];
                const int row = TargetRows[f];
                if (CalcSheetHeader.ColumnKinds[col] == 1) {
                    Grid().setCell(col, row, FormatNumber(FieldValues[f]));
                    Grid().setValue(col, row, FieldValues[f]);
                } else {
                    if (MessControlPanel->isHidden()) {
                        const QString letter(QChar::fromLatin1(ColumnLetters[col]));
                        if (CalcSheetHeader.ColumnKinds[col] == 2)
                            ShowErrorLines({QStringLiteral("Calculated data column ") + letter +
                                                QStringLiteral(" can not accept single data!"),
                                            QStringLiteral("Please use an inputted data column to receive single data.")});
                        else
                            ShowErrorLines({QStringLiteral("Column ") + letter +
                                            QStringLiteral(" has not been activated to be an inputted data column!")});
                    }
                    TargetColumns[f] = -1;
                    TargetRows[f] = -1;
                }
            }
            RecalculateFields(f + 1, 15, -1);
        }
        CalcSheetHeader.ColumnKinds[f] = 0;
        if (CalcMode == 11)
            LoanRecalculateForNumber();
    } else if (edit.empty()) {
        for (int i = 0; i < LabelsPerField; ++i) {
            FormulaLabels[f * LabelsPerField + i]->clear();
            FormulaLabels[f * LabelsPerField + i]->hide();
        }
        FieldValues[f] = 0;
        ResultLabels[f]->setText(QStringLiteral("?"));
        SetFontColor(ResultLabels[f], colors::Green);
        SetFontColor(SubResultLabels[f], colors::Green);
        SubResultLabels[f]->clear();
        SubResultLabels[f]->hide();
        FitCalculatorResult(f);
        DropFieldTarget(f);
        ForgetDependants(f);
        CalcSheetHeader.DataKinds[f] = 255;
    } else {
        const int drawn = ShowFieldFormula(f, edit);
        const int needed = drawn + LetterButtons[0]->width() + ResultPanels[f]->width() + 10 +
                           (LeftControlPanel->width() - CalculatorPanel->width());
        if (LeftControlPanel->width() < needed) {
            WidenLeftColumn(needed + 20 - LeftControlPanel->width());
            ProcessPendingMessages();
            PlaceResultBesideFormula(f);
        }
        if (IsFormulaComplete(edit)) {
            RecalculateFields(f, 15, -1);
        } else {
            ResultLabels[f]->setText(QStringLiteral("?"));
            SetFontColor(ResultLabels[f], colors::Green);
            SetFontColor(SubResultLabels[f], colors::Green);
            SubResultLabels[f]->clear();
            SubResultLabels[f]->hide();
            FieldValues[f] = 0;
            FitCalculatorResult(f);
            DropFieldTarget(f);
            ForgetDependants(f);
        }
        if (CalcMode == 11 && f == 2)
            LoanRecalculateForFormula();
    }

    if (CalcSheetHeader.ColumnKinds[f] < 1) {
        ColManagePanel->hide();
        DropFieldFromChart(f);
    } else if (CalcMode >= 0 && CalcMode <= 7) {
        UpdateColumnStatistics(f);
    }
}

void TMainForm::FormulaAEditKeyUp(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (CalcMode == 10) {
        if (SubMode == 0 && enter)
            NextBtnClick();
        return;
    }
    if (CalcMode == 9) {
        if (enter)
            NextBtnClick();
        return;
    }
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    if (CalcSheetHeader.ColumnKinds[f] == 1 || FormulaAEdit->isReadOnly()) {
        if (enter)
            NextBtnClick();
        return;
    }
    std::string text = ToLatin1(FormulaAEdit->text());
    if (text.empty())
        return;
    if (enter) {
        if (!ImageBtnPanel->isHidden() && !NextBtn->isHidden())
            NextBtnClick();
        return;
    }
    // Only a key that changed the text is checked: a caret move past a
    // character (into a fit-curve reference, say) deletes nothing.
    if (text == EditTextBefore)
        return;
    int caret = FormulaAEdit->cursorPosition();
    if (caret > 0 && MustDeleteBeforeCaret(text, caret, f)) {
        DeleteBeforeCaret(text, caret);
        FormulaAEdit->setText(FromLatin1(text));
        FormulaAEdit->setCursorPosition(caret);
    }
}

void TMainForm::FormulaAEditMouseDown()
{
    if (ListFormShown == 1)
        CloseSheetListWindow();
    if (CalcMode != 10)
        CloseSheetDataPanel(false);
}

void TMainForm::FormulaAEditEnter()
{
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    const int kind = CalcSheetHeader.DataKinds[f];
    if (kind == 2 || (kind >= 12 && kind <= 22))
        FormulaAEdit->setReadOnly(true);
}
