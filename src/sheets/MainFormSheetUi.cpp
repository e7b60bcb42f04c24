// The sheet controls of the main window: the sheet-ID, entry, operator and
// note boxes, the Read button that opens the sheet list window, the change
// handler of the sheet-ID box through which that window asks for a sheet to
// be read or deleted, and the edits of a stored sheet's entry, operator and
// note, which are written back into the stored header when a box is left.

#include <QAbstractItemModel>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/DBlistForm.h"

using namespace numexa;


void TMainForm::CreateSheetComponents()
{
    // The sheet-ID box and, below it, the entry, operator and note of the sheet.
    constexpr int kRow = 24;
    const int w = SaveReadControlPanel->width();
    FileMarkPanel->setGeometry(0, 0, w, 4 * kRow + 4);
    FileIDEdit->setGeometry(4, 2, 170, 22);
    QLineEdit* boxes[3] = {CalDataNEdit, UserNameEdit, NoteEdit};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setGeometry(4, 2 + (i + 1) * kRow, w - 8, 22);
        boxes[i]->show();
        boxes[i]->installEventFilter(this);
    }

    connect(FileIDEdit, &QLineEdit::textChanged, this, [this] { FileIDEditChange(); });
    for (QLineEdit* box : boxes)
        connect(box, &QLineEdit::textChanged, this, [this, box] { DropNulCharacters(box); });
    connect(AccessDBBtn, &QPushButton::clicked, this, [this] { AccessDBBtnClick(); });
    // Typing into a formula goes on working in the main window: the list
    // window closes, so another listed sheet is not read over the edit.
    connect(FormulaAEdit, &QLineEdit::textChanged, this, [this] {
        if (ChangeGuard == 0 && ListFormShown == 1)
            CloseSheetList();
    });
}

bool TMainForm::DropNulCharacters(QLineEdit* edit)
{
    QString text = edit->text();
    if (!text.contains(QChar(0)))
        return false;
    const int caret = edit->cursorPosition();
    const int before = static_cast<int>(text.left(caret).count(QChar(0)));
    text.remove(QChar(0));
    const std::uint8_t guard = ChangeGuard;
    ChangeGuard = 1;
    {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
        edit->setCursorPosition(caret - before);
    }
    ChangeGuard = guard;
    return true;
}

bool TMainForm::SheetEventFilter(QObject* watched, QEvent* event)
{
    // The sheet panel's filter boxes relist at a key that changed their text.
    if ((watched == FilterDataNEdit || watched == FilterUserEdit) && watched && !IsCalcSheetMode()) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress)
            EditTextBefore = ToLatin1(edit->text());
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            PanelFilterKeyUp(edit);
        return false;
    }
    const int which = watched == CalDataNEdit ? 0 : watched == UserNameEdit ? 1 : watched == NoteEdit ? 2 : -1;
    if (which < 0)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (which == 0)
            CalDataNEditKeyDown();
        else if (which == 1)
            UserNameEditKeyDown();
        else
            NoteEditKeyDown();
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            break;
        if (which == 0)
            CalDataNEditKeyUp();
        else if (which == 1)
            UserNameEditKeyUp();
        else
            NoteEditKeyUp();
        break;
    case QEvent::FocusOut:
        CalDataNEditExit();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The Read button and the requests of the sheet list window

void TMainForm::AccessDBBtnClick()
{
    ChangeGuard = 1;
    if (!MatrixPanel->isHidden())
        MatrixPanel->hide();
    CloseChartWindow();
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
        ProcessPendingMessages();
    }
    if (!IsCalcSheetMode()) {
        // Fitting and the spectrum analysis list their sheets in the main
        // window's sheet panel.
        OpenSheetPanel();
        ChangeGuard = 0;
        return;
    }
    TableControlBtn->hide();
    if (ListFormShown == 1) {
        ChangeGuard = 0;
        return;
    }

    // The list window reads another sheet over the work: not while the work
    // could not be saved.
    if (!SaveSheetIfChanged()) {
        ChangeGuard = 0;
        return;
    }
    if (ListFormCreated == 0 || !SheetListWindow) {
        SheetListWindow = new TDBlistForm(this);
        ListFormCreated = 1;
    }
    FileIDEdit->clear();
    ListJustOpened = 1;
    SheetListWindow->ListMode = CalcMode;
    SheetListWindow->ListSubMode = SubMode;
    SheetListWindow->show(); // its show handler lists and asks for the newest sheet

    if (CalcMode == 11) {
        const QRect screenRect = ScreenRect();
        const int h = std::max(height(), screenRect.height() * 9 / 10);
        setGeometry(x(), (screenRect.height() - h) / 2, width(), h);
    }
    ChangeGuard = 0;
}

void TMainForm::FileIDEditChange()
{
    const bool listMode = CalcMode < 8 || CalcMode == 9 || CalcMode == 11 || (CalcMode == 10 && SubMode == 0);
    if (!listMode)
        return;
    if (ListPushing == 1) {
        ListPushing = 0;
        const std::string id = ToLatin1(FileIDEdit->text());
        if (ListJustOpened == 1) {
            ReadCalcSheetShownTwice(id);
            ListJustOpened = 0;
        } else {
            ReadCalcSheet(id);
        }
        if (CalcMode == 11) {
            QLabel* e20 = LoanLabels[4];
            if ((LastFieldIndex >= 5 && !FormulaTexts[5].empty()) || FormulaTexts[0].empty()) {
                e20->setText(QStringLiteral("Interest of the first month"));
                TwiDebitBtn->hide();
            } else {
                e20->setText(QStringLiteral("Gross interests"));
                TwiDebitBtn->move(SaveReadControlPanel->x() - TwiDebitBtn->width() - PlusBtn->width(),
                                  TwiDebitBtn->y());
                TwiDebitBtn->show();
            }
            e20->adjustSize();
            e20->move(ResultPanels[0]->x() - e20->width() - 1, e20->y());
            e20->show();
        }
        return;
    }
    if (ListDeleteRequest == 1) {
        ListDeleteRequest = 0;
        ListDeleteResult = DeleteCalcSheet(ToLatin1(FileIDEdit->text()));
    }
}

void TMainForm::CloseSheetList()
{
    if (ListFormShown == 1 && SheetListWindow)
        SheetListWindow->close();
    ListFormShown = 0;
}

void TMainForm::FreeSheetList()
{
    if (ListFormCreated == 1 && SheetListWindow) {
        CloseSheetList();
        delete SheetListWindow; // clears SheetListWindow
    }
    SheetListWindow = nullptr;
    ListFormCreated = 0;
}

// ---------------------------------------------------------------------------
// The entry, operator and note of the sheet shown

void TMainForm::CalDataNEditKeyDown()
{
    EditTextBefore = ToLatin1(CalDataNEdit->text());
}

void TMainForm::UserNameEditKeyDown()
{
    EditTextBefore = ToLatin1(UserNameEdit->text());
}

void TMainForm::NoteEditKeyDown()
{
    EditTextBefore = ToLatin1(NoteEdit->text());
}

void TMainForm::CalDataNEditKeyUp()
{
    SheetTextEditKeyUp(0);
}

void TMainForm::UserNameEditKeyUp()
{
    SheetTextEditKeyUp(1);
}

void TMainForm::NoteEditKeyUp()
{
    SheetTextEditKeyUp(2);
}

void TMainForm::SheetTextEditKeyUp(int which)
{
    QLineEdit* box = which == 0 ? CalDataNEdit : which == 1 ? UserNameEdit : NoteEdit;
    const QString text = box->text();
    const std::string latin = ToLatin1(text);
    const bool fitting = CalcMode == 8 && ApplicationMode == 0;
    if (latin != EditTextBefore) {
        // A calculation sheet is a stored, listed one while the list window
        // is open. (The sheets listed in the main window's sheet panel, fit
        // curves, application sheets and spectra, are rewritten here once
        // the panel comes with those modules.)
        const bool listed = !FileIDEdit->text().isEmpty() && IsCalcSheetMode() && ListFormShown == 1 && SheetListWindow;
        const bool panelListed = !FileIDEdit->text().isEmpty() && !IsCalcSheetMode() && dbGridModel &&
                                 PanelCell(PanelCurrentRow(), SheetListColumns[0]) == FileIDEdit->text();
        if (panelListed) {
            if (RewritePanelSheetTexts())
                dbGridModel->setCell(PanelCurrentRow(), SheetListColumns[static_cast<std::size_t>(which + 1)], text);
        } else if (listed) {
            // The list row shows the new text at once; the stored header is
            // patched when the box is left.
            ChangeGuard = 1;
            const int row = SheetListWindow->CurrentRow();
            if (SheetListWindow->CellText(row, SheetListWindow->ListIdCol) == FileIDEdit->text()) {
                const int col = which == 0   ? SheetListWindow->ListEntryCol
                                : which == 1 ? SheetListWindow->ListOperatorCol
                                             : SheetListWindow->ListNoteCol;
                SheetListWindow->SetCellText(row, col, text);
            }
            ChangeGuard = 0;
        } else if (CalcMode == 10 && SubMode == 1 && !FileIDEdit->text().isEmpty()) {
            // A spectrum listed in the sheet panel is rewritten at once.
            QAbstractItemModel* list = dbGrid ? dbGrid->model() : nullptr;
            const int row = list && dbGrid->currentIndex().isValid() ? dbGrid->currentIndex().row() : -1;
            if (row >= 0 && list->index(row, 0).data().toString() == FileIDEdit->text()) {
                ChangeGuard = 1;
                if (SaveSpectrumSheet() == 1)
                    list->setData(list->index(row, 1 + which), text);
                ChangeGuard = 0;
            }
        } else if (fitting) {
            // A fit not stored yet carries the text into its next save.
            if (which == 0)
                FitHeader.Entry.setText(latin);
            else if (which == 1)
                FitHeader.Operator.setText(latin);
            else
                FitHeader.Note.setText(latin);
        }
    }
    if (which == 2 && fitting)
        FitHeader.Note.setText(latin);
}

void TMainForm::CalDataNEditExit()
{
    if (!IsCalcSheetMode() || ListFormShown != 1 || !SheetListWindow)
        return;
    const int row = SheetListWindow->CurrentRow();
    const QString id = SheetListWindow->CellText(row, SheetListWindow->ListIdCol);
    if (!id.isEmpty() && id == FileIDEdit->text())
        RewriteSheetHeaderTexts(ToLatin1(id));
}

void TMainForm::FormDeactivate()
{
    CalDataNEditExit();
}
