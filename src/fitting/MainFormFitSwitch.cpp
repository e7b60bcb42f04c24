// The two views of the fitting mode: fitting a curve and applying it to new
// X values ("Application"). Switching stores the sheet of the view left
// (the fit as an FT sheet, the applied table as an MS sheet), swaps the sheet
// panel's filters and keeps the fit-curve list aside while the application
// view lists its own sheets.

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "fitting/FitInput.h"
#include "formula/NumberText.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/DBlistForm.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// The rows of a list model from row 1 down to the 11th row in a run whose
// ID cell is empty.
std::vector<SheetListRow> TakeListRows(SheetListGridModel& model)
{
    std::vector<SheetListRow> rows;
    int empty = 0;
    for (int r = 1; r <= model.rowCount(); ++r) {
        SheetListRow row{ToLatin1(model.cell(r, 0)), ToLatin1(model.cell(r, 1)), ToLatin1(model.cell(r, 2)),
                         ToLatin1(model.cell(r, 3))};
        if (row.sheetId.empty()) {
            if (++empty >= 11)
                break;
        } else {
            empty = 0;
        }
        rows.push_back(std::move(row));
    }
    while (!rows.empty() && rows.back().sheetId.empty() && rows.back().entry.empty())
        rows.pop_back();
    return rows;
}

} // namespace

void TMainForm::SelectUseFitRadioClick()
{
    if (!IsNumberText(ToLatin1(ResultLabels[1]->text()))) {
        // No fit: the notice stands for two seconds without holding the
        // window, and the view stays at fitting.
        FileMarkPanel->hide();
        ShowErrorLines({QStringLiteral("There is no fitting data!")});
        {
            // Back at once, its handler (which closes the notice) later.
            const QSignalBlocker blocker(SelectFitRadio);
            SelectFitRadio->setChecked(true);
        }
        QTimer::singleShot(2000, this, [this] {
            if (ErrorMemo->toPlainText() == QStringLiteral("There is no fitting data!") &&
                SelectFitRadio->isChecked())
                SelectFitRadioClick();
        });
        return;
    }
    if (!SelectUseFitRadio->isChecked() || ApplicationMode != 0)
        return;

    // The fit is stored as its leave would store it.
    SaveHeldWork = false;
    SaveFitCurveOnLeave();
    if (SaveHeldWork) {
        SelectFitRadio->setChecked(true);
        return;
    }

    CloseSheetListWindow();
    if (!AccessDBPanel->isHidden()) {
        AccessDBPanel->hide();
        TotMessagePanel->show();
    }
    ApplicationChanged = 0;
    FitBtn->setEnabled(false);
    ApplicationMode = 1;
    CreateSheetPanel();
    FitListRow = PanelCurrentRow();
    dbDataKeepGrid = TakeListRows(*dbGridModel);
    ChangeGuard = 1;
    dbGridModel->setRows({});
    ChangeGuard = 0;
    ProcessPendingMessages();

    for (QLineEdit* e : {UserNameEdit, CalDataNEdit, NoteEdit})
        e->clear();
    FileIDEdit->setText(FromLatin1(NewSheetID()));

    const ApplicationColumnSet a = AppColumns();
    GridModel& grid = Grid();
    SetFontColor(TableGrid, colors::Black);
    TableGrid->setColumnWidth(6, 2);
    const int w3 = TableGrid->columnWidth(3);
    for (int c : {a.numbering, a.x, a.y})
        TableGrid->setColumnWidth(c, w3);
    TableGrid->setColumnWidth(a.time, 2 * w3);
    {
        GridModel::ColumnBatch batch(grid);
        grid.setCell(a.numbering, 1, "N\xB0");
        grid.setCell(a.x, 1, "Xm");
        grid.setCell(a.y, 1, "Ym");
        grid.setCell(a.time, 1, "time");
        grid.setCell(a.numbering, 2, "001");
    }
    CalcSheetHeader.ColumnKinds[a.x] = 2;
    CalcSheetHeader.ColumnKinds[a.y] = 2;

    for (QComboBox* c : {YearCombo, MonCombo, EndMonCombo, FilterDataNCombo, FilterUserCombo})
        c->hide();
    for (QComboBox* c : {UseFit_YearCombo, UseFit_MonCombo, UseFit_EndMonCombo, UseFit_FilterDataNCombo,
                         UseFit_FilterUserCombo})
        c->show();
    UseFit_YearCombo->clear();
    for (int i = std::max(YearCombo->currentIndex(), 0); i < YearCombo->count(); ++i)
        UseFit_YearCombo->addItem(YearCombo->itemText(i));
    if (UseFit_YearCombo->count() == 0)
        UseFit_YearCombo->addItem(QString::number(QDate::currentDate().year()));
    UseFit_YearCombo->setCurrentIndex(UseFit_YearCombo->count() - 1);
    UseFit_MonCombo->setCurrentIndex(0);
    UseFit_EndMonCombo->setCurrentIndex(11);

    SetGridCurrentCell(a.x, 2, true);
    TableGrid->setFocus();
    SetFontColor(FratioGrid, colors::Gray);
    FratioGrid->setEnabled(false);
    {
        const QRect screen = ScreenRect();
        const int w = std::min(width() + 4 * w3, screen.width() - 10);
        setGeometry((screen.width() - w) / 2, y(), w, height());
    }
    RealignChildren(TablePanel);
    LayoutFitPanel();
    SaveReadControlPanel->show();
    TotMessagePanel->show();
    ShowGuide(8);
}

void TMainForm::SelectFitRadioClick()
{
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    }
    if (!SelectFitRadio || !SelectFitRadio->isChecked())
        return;
    if (ApplicationMode == 1) {
        SaveHeldWork = false;
        SaveCalByFitCurveOnLeave();
        if (SaveHeldWork) {
            SelectUseFitRadio->setChecked(true);
            return;
        }
        // The stored rows leave the view with it: kept in the hidden columns
        // they would be stored again under a new ID at the next visit.
        ClearApplicationTable();
        LoadedCalByFitCurveHeader = TCalByFitCurveHeaderRec();
        RowStamps.clear();
        ApplicationMode = 0;
        CreateSheetPanel();
        for (QComboBox* c : {UseFit_YearCombo, UseFit_MonCombo, UseFit_EndMonCombo, UseFit_FilterDataNCombo,
                             UseFit_FilterUserCombo})
            c->hide();
        for (QComboBox* c : {YearCombo, MonCombo, EndMonCombo, FilterDataNCombo, FilterUserCombo})
            c->show();
        ChangeGuard = 1;
        dbGridModel->setRows(dbDataKeepGrid);
        dbDataKeepGrid.clear();
        SetPanelCurrentRow(FitListRow);
        ChangeGuard = 0;

        FratioGrid->setEnabled(true);
        SetFontColor(FratioGrid, colors::Black);
        SetFontColor(TableGrid, colors::Black);
        UserNameEdit->setText(FromLatin1(FitHeader.Operator.text()));
        CalDataNEdit->setText(FromLatin1(FitHeader.Entry.text()));
        NoteEdit->setText(FromLatin1(FitHeader.Note.text()));
        FileIDEdit->setText(FromLatin1(FitHeader.SheetID.text()));
        const ApplicationColumnSet a = AppColumns();
        TableGrid->setColumnWidth(6, 2 * TableGrid->columnWidth(3));
        for (int c : {a.numbering, a.x, a.y, a.time})
            TableGrid->setColumnWidth(c, 2);
        {
            const QRect screen = ScreenRect();
            const int w = std::min(FormWidthBeforeModule > 0 ? FormWidthBeforeModule : width(), screen.width());
            setGeometry((screen.width() - w) / 2, y(), w, height());
        }
        RealignChildren(TablePanel);
        LayoutFitPanel();
        // The headings and the first rows come back into view.
        TableGrid->scrollToTop();
        TableGrid->horizontalScrollBar()->setValue(0);
        CloseSheetListWindow();
        AccessDBPanel->hide();
        TotMessagePanel->show();
        ShowGuide(8);
    }
    if (FitBtn)
        FitBtn->setEnabled(CountFitButtonPairs(Grid()) >= 3);
}
