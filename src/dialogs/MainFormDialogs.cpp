// The main window's side of the dialogs: the keypad's "time" key with the
// date-time dialog, the back key "<---" with its confirmation, and the
// creation of the matrix input's controls.

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "dialogs/InputDateTimeForm.h"
#include "dialogs/YesNoOkMessForm.h"
#include "formula/MatrixInput.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/ColumnClassify.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {



// The question asked before an input column that holds data takes date-times.
constexpr const char* kClearForTimeQuestion = "The column holds data: clear it for date-time input?";
// The widest date-time cell, against which a time column is widened.
constexpr const char* kTimeCellSample = "2013/08/22 12:32:25  1456665";

// Text widths in the grid's font at the size 8.
int TimeTextWidth(const QTableView* grid, const std::string& text)
{
    QFont font = grid->font();
    font.setPointSize(8);
    return QFontMetrics(font).horizontalAdvance(FromLatin1(text));
}

void WidenColumnTo(QTableView* grid, int col, int width)
{
    if (grid->model() && grid->columnWidth(col) < width)
        grid->setColumnWidth(col, width);
}

} // namespace

void TMainForm::CreateDialogComponents()
{
    MtxDataKeepGrid = std::make_unique<GridModel>(MatrixKeepGridMaxRows());
    CreateMatrixComponents();
    // The window's own keypad handler leaves these three keys alone.
    connect(ConstantTimeBtn, &QPushButton::clicked, this, [this] { ConstantTimeBtnClick(); });
    connect(BackBtn, &QPushButton::clicked, this, [this] { BackBtnClick(); });
    connect(MatrixBtn, &QPushButton::clicked, this, [this] { MatrixBtnClick(); });
}

bool TMainForm::DialogEventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        // Entering the matrix grid: the focus arrives at it or at its cell editor.
        auto* w = static_cast<QWidget*>(watched);
        if (MtxGrid && (w == MtxGrid || MtxGrid->isAncestorOf(w)))
            MtxGridEnter();
        return false;
    }
    if (watched == MtxGrid && event->type() == QEvent::KeyRelease) {
        // Releases reach the grid from its cell editor too.
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (!ke->isAutoRepeat())
            MtxGridKeyUp(ke->key());
        return true;
    }
    return false;
}

bool TMainForm::AskInMessageDialog(const std::string& message)
{
    TYesNoOkMessForm dialog(this);
    dialog.DialogMode = 0;
    dialog.SetMessText(message);
    return dialog.ShowModal() == TYesNoOkMessForm::Ok;
}

// ---------------------------------------------------------------------------
// The "time" key

void TMainForm::ConstantTimeBtnClick()
{
    MessControlPanelClick(); // a shown error panel gives way to the sheet mark
    if (CalcMode > 7)
        return;
    if (GuideId >= FirstButtonGuide || GuideId == -1)
        ShowGuide(CalcMode);

    CreateInputDateTimeForm();
    TInputDateTimeForm* dialog = InputDateTimeForm;
    if (!dialog)
        return;
    const auto askMoment = [dialog] {
        dialog->InputTimePanel->show();
        dialog->InputTimePanel->raise();
        SetAlign(dialog->InputTimePanel, Align::Client);
        return dialog->ShowModal();
    };

    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    GridModel& grid = Grid();
    const int columnKind = CalcSheetHeader.ColumnKinds[f];
    const bool timeColumn = columnKind == 1 && FormulaAEdit->text().contains(QStringLiteral("(time)"));

    if (timeColumn) {
        // The moment goes into the selected row of the column.
        QAbstractItemModel* model = TableGrid->model();
        if (!model)
            return;
        if (TableGrid->currentIndex().column() != f) {
            ChangeGuard = 1;
            TableGrid->setCurrentIndex(model->index(std::max(TableGrid->currentIndex().row(), 0), f));
            ChangeGuard = 0;
        }
        const int row = TableGrid->currentIndex().row();
        if (row < GridModel::FirstDataRow)
            return; // no data row selected
        if (askMoment()) {
            const double value = dialog->ChosenDateTime;
            const std::string moment = ToLatin1(dialog->ReadDateTimeEdit->text());
            grid.setCell(f, 1, "TIME");
            grid.setValue(f, row, value);
            grid.setCell(f, row, moment + " " + FormatNumber(value));
            WidenColumnTo(TableGrid, f, TimeTextWidth(TableGrid, moment) + 20);
            FitColumnWidth(f, row, 0); // the whole cell as the grid draws it
            if (!grid.cell(f, row).empty())
                grid.setCell(GridModel::StampColumn, row, CurrentDateTimeText());
            RecalculateFields(f, 15, row);
        }
        WidenColumnTo(TableGrid, f, TimeTextWidth(TableGrid, kTimeCellSample));
        if (row + 1 < grid.rowCount() - 20)
            TableGrid->setCurrentIndex(model->index(row + 1, f));
        TableGrid->setFocus();
        dialog->InputTimePanel->hide();
        return;
    }

    if (columnKind == 1) {
        // An input column becomes a time column; one that holds data is
        // cleared first, once the user agrees.
        if (CountColumnData(f) > 0) {
            if (!AskInMessageDialog(kClearForTimeQuestion))
                return;
            int dependants[16];
            const int count = CollectDependentFields(f, dependants);
            ClearColumn(f);
            for (int k = 1; k < count; ++k)
                if (CalcSheetHeader.ColumnKinds[dependants[k]] == 2)
                    ClearColumn(dependants[k]);
        }
        if (askMoment()) {
            const double value = dialog->ChosenDateTime;
            const std::string moment = ToLatin1(dialog->ReadDateTimeEdit->text());
            const int row = GridModel::FirstDataRow;
            CalcSheetHeader.DataKinds[f] = 2;
            const std::string caption = std::string(1, ColumnLetters[f]) + "(time)";
            ChangeGuard = 1;
            FormulaAEdit->setText(FromLatin1(caption));
            ShowFieldFormula(f, caption);
            ChangeGuard = 0;
            TableGrid->setFocus();
            grid.setValue(f, row, value);
            grid.setCell(f, row, moment + " " + FormatNumber(value));
            if (!grid.cell(f, row).empty())
                grid.setCell(GridModel::StampColumn, row, CurrentDateTimeText());
            RecalculateFields(f, 15, row);
            grid.setCell(f, 1, "TIME");
            if (QAbstractItemModel* model = TableGrid->model())
                TableGrid->setCurrentIndex(model->index(row + 1, f));
            WidenColumnTo(TableGrid, f, TimeTextWidth(TableGrid, "2013/08/22 12:32:25 1456665"));
            FitColumnWidth(f, row, 0); // the whole cell as the grid draws it
            TableGrid->setFocus();
        }
        dialog->InputTimePanel->hide();
        return;
    }

    if (columnKind == 2)
        return; // a calculated column takes no time

    // A field of its own: the moment becomes its single value.
    if (askMoment()) {
        const double value = dialog->ChosenDateTime;
        const std::string moment = ToLatin1(dialog->ReadDateTimeEdit->text());
        FormulaTexts[f].clear();
        CalcSheetHeader.DataKinds[f] = 2;
        CalcSheetHeader.FieldDateTimes[f] = value;
        FieldValues[f] = value;
        ChangeGuard = 1;
        FormulaAEdit->setText(FromLatin1(moment));
        FormulaAEdit->setReadOnly(true);
        FormulaTexts[f] = moment;
        ShowFieldFormula(f, moment);
        SetFontColor(ResultLabels[f], colors::Green);
        SetFontColor(SubResultLabels[f], colors::Green);
        ResultLabels[f]->setText(FromLatin1(FormatNumber(value)));
        FormulaAEdit->setCursorPosition(FormulaAEdit->text().size());
        FormulaAEdit->setFocus();
        ChangeGuard = 0;
        RecalculateFields(f, 15, -1);
    }
    dialog->InputTimePanel->hide();
}

// ---------------------------------------------------------------------------
// The back key

void TMainForm::BackBtnClick()
{
    HoverClock = RunClockMs();
    if (GuideId >= FirstButtonGuide || GuideId == -1)
        ShowGuide(CalcMode);
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    const int dataKind = CalcSheetHeader.DataKinds[f];

    if (CalcMode == 0 && MatrixSizeOfKind(dataKind) > 0) {
        ResultLabels[f]->setText(QStringLiteral("?"));
        SubResultLabels[f]->clear();
        FormulaTexts[f].clear();
        FieldValues[f] = 0;
        FormulaAEdit->setText(QString()); // the change handler empties the field
        ShowFieldFormula(f, std::string());
        FormulaAEdit->setFocus();
        FormulaAEdit->setReadOnly(false);
        ClearMatrixCells(*MtxDataKeepGrid, f);
        return;
    }

    // The field's own text goes. An input column's edit box is left to the
    // confirmation below: emptying it would clear the column's data at once.
    const bool inputColumn = CalcSheetHeader.ColumnKinds[f] == 1;
    if ((!FormulaAEdit->isReadOnly() || dataKind == 2) && !inputColumn) {
        CalcSheetHeader.DataKinds[f] = 255;
        FormulaAEdit->setText(QString());
        FormulaAEdit->setFocus();
        FormulaAEdit->setReadOnly(false);
    }
    if (CalcMode > 7)
        return;
    if (!inputColumn) {
        ColManagePanel->hide();
        return;
    }

    GridModel& grid = Grid();
    const auto deactivate = [this, f] {
        CalcSheetHeader.ColumnKinds[f] = 0;
        FormulaAEdit->setReadOnly(false);
        FormulaAEdit->setText(QString()); // the change handler treats the field as emptied
        ShowFieldFormula(f, std::string());
        FormulaTexts[f].clear();
        ChangeGuard = 1;
        FormulaAEdit->setFocus();
        ChangeGuard = 0;
    };
    // Anything in the column from the notes row down counts, however far
    // below a run of empty cells it lies.
    const int lastFilled = grid.lastNonEmptyRow(f, 1);
    if (lastFilled < 1) {
        deactivate();
    } else {
        const std::string question =
            "Are you sure you want to clear the inputted data in column " + std::string(1, ColumnLetters[f]);
        if (AskInMessageDialog(question)) {
            {
                GridModel::ColumnBatch batch(grid);
                for (int row = 1; row <= lastFilled; ++row) {
                    if (grid.cell(f, row).empty())
                        continue;
                    grid.clearCell(f, row);
                    grid.setValue(f, row, 0.0);
                }
            }
            ClearStampsOfEmptyRows(grid, grid.rowCount() - 1);
            deactivate();
        }
    }
    UpdateColumnStatistics(f);
}
