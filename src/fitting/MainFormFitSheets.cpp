// The sheets of the fitting mode on the main window: the fit curve and the
// application table are written when the user leaves them (a changed fit
// under a new ID), read back into the views, and deleted from the sheet
// panel; a fit curve that an application sheet uses is never deleted.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/Widgets.h"
#include "sheets/SheetId.h"
#include "sheets/SheetList.h"
#include "sheets/SheetNotices.h"
#include "sheets/SheetStore.h"
#include "sheets/ShortenedTexts.h"
#include "table/GridModel.h"

using namespace numexa;

// Moves the fit curve and the applied table between the window and the stored sheets. On leaving a
// view, a SaveOnLeave method decides whether to write and under which ID, and a Store method then
// gathers header and rows from the edits and the grid. The ID travels through FileIDEdit, so it
// has to be set before storing. Reading runs the other way: the view is cleared, the ID checked,
// the records fetched and the grid filled. The Loaded headers and RowStamps remember what was
// read, so that a later leave can tell an unchanged sheet from a new one.
ApplicationColumnSet TMainForm::AppColumns() const
{
    ApplicationColumnSet c;
    c.x = Fit.ApplicationColumns[0];
    c.y = Fit.ApplicationColumns[1];
    c.numbering = Fit.ApplicationColumns[2];
    c.time = Fit.ApplicationColumns[3];
    return c;
}

// Writes under the ID in FileIDEdit. With asNew the sheet goes through the writer for new sheets,
// which may settle on a different ID than the one offered.
StoreResult TMainForm::StoreFitCurveSheet(bool asNew)
{
    const std::string id = ToLatin1(FileIDEdit->text());
    if (!IsValidSheetID(FitCurvePrefix, id, 0))
        return StoreResult::Failure(StoreError::InvalidID, "nothing to store");
    ShortenedTexts cut;
    FitHeader.SheetID.setText(id);
    SetSheetTexts(FitHeader, ToLatin1(CalDataNEdit->text()), ToLatin1(UserNameEdit->text()),
                  ToLatin1(NoteEdit->text()), cut);
    const std::vector<TFitCurveRowRec> rows =
        BuildFitCurveRows(Grid(), FitHeader, Fit.FitPairs.data(), FitState::MaxPairs, &cut);
    // A true answer ends the save as a success without writing. The digest is passed as a
    // function, so it is computed only if asked for. The list of shortened texts is moved away
    // here and must not be used afterwards.
    if (RepeatsToldSave(std::move(cut), FitHeader.SheetID, [&] { return SheetContentDigest(FitHeader, rows); }))
        return StoreResult::Success();
    if (!asNew)
        return WriteFitCurveSheet(FitHeader, rows);
    const StoreResult written = WriteNewFitCurveSheet(FitHeader, rows);
    // The header holds the ID really written, so the edit is brought in line with it; later saves
    // take their ID from the edit.
    if (written && FitHeader.SheetID.text() != id)
        FileIDEdit->setText(FromLatin1(FitHeader.SheetID.text()));
    return written;
}

StoreResult TMainForm::StoreCalByFitCurveSheet(const std::string& fitCurveId, bool asNew)
{
    const StoreResult nothing = StoreResult::Failure(StoreError::InvalidID, "nothing to store");
    const std::string id = ToLatin1(FileIDEdit->text());
    if (!IsValidSheetID(CalByFitCurvePrefix, id, 0))
        return nothing;
    const ApplicationColumnSet cols = AppColumns();
    // The extent of the filled rows. It serves both as RowCount and as the number of rows built,
    // so the two agree.
    const int count = CalByFitCurveExtent(Grid(), cols);
    if (count == 0)
        return nothing;
    // Started afresh so that nothing of an earlier table remains, unlike FitHeader, which carries
    // the fit itself and is only updated.
    CalByFitCurveHeader = TCalByFitCurveHeaderRec();
    CalByFitCurveHeader.SheetID.setText(id);
    // Ties the table to the curve that produced its Y values.
    CalByFitCurveHeader.FitCurveID.setText(fitCurveId);
    ShortenedTexts cut;
    SetSheetTexts(CalByFitCurveHeader, ToLatin1(CalDataNEdit->text()), ToLatin1(UserNameEdit->text()),
                  ToLatin1(NoteEdit->text()), cut);
    CalByFitCurveHeader.RowCount = count;
    const std::vector<TCalByFitCurveRowRec> rows = BuildCalByFitCurveRows(Grid(), cols, count, &cut);
    if (RepeatsToldSave(std::move(cut), CalByFitCurveHeader.SheetID, [&] { return SheetContentDigest(CalByFitCurveHeader, rows); }))
        return StoreResult::Success();
    if (!asNew)
        return WriteCalByFitCurveSheet(CalByFitCurveHeader, rows);
    const StoreResult written = WriteNewCalByFitCurveSheet(CalByFitCurveHeader, rows);
    if (written && CalByFitCurveHeader.SheetID.text() != id)
        FileIDEdit->setText(FromLatin1(CalByFitCurveHeader.SheetID.text()));
    return written;
}

// Writes under the ID shown, never a new one, and reports the outcome to the user; 1 means stored.
std::uint8_t TMainForm::SaveFitCurveSheet()
{
    const StoreResult r = StoreFitCurveSheet(false);
    ReportSaveResult(r);
    return r.ok() ? 1 : 0;
}

std::uint8_t TMainForm::SaveCalByFitCurveSheet(const std::string& fitCurveId)
{
    const StoreResult r = StoreCalByFitCurveSheet(fitCurveId, false);
    ReportSaveResult(r);
    return r.ok() ? 1 : 0;
}

void TMainForm::SaveFitCurveOnLeave()
{
    // Compares the fit as loaded with the fit as it is now, together with the flag for edited
    // cells.
    const FitLeaveDecision d = DecideFitCurveLeave(LoadedFitHeader, FitHeader, ApplicationChanged == 1);
    if (d.action == FitLeaveAction::Nothing)
        return;
    // The flag is dropped before the test for a storable fit, so it is cleared even when nothing
    // gets written.
    if (d.clearChanged)
        ApplicationChanged = 0;
    const bool asNew = d.action == FitLeaveAction::NewID;
    // StoreFitCurveSheet reads its ID from the edit, so the new one must be there first.
    if (asNew)
        FileIDEdit->setText(FromLatin1(NewSheetID()));
    // The first cell of the F table and result label 6 show whether a fit exists. Both are passed
    // as text, and a missing table model counts as empty.
    const std::string first = FratioModel ? FratioModel->text(1, 1) : std::string();
    if (!FitIsStorable(first, ToLatin1(ResultLabels[6]->text())))
        return;
    ReportSaveResult(StoreFitCurveSheet(asNew));
}

void TMainForm::SaveCalByFitCurveOnLeave()
{
    // The time column decides, since a row is stamped when its Y is computed.
    if (!ApplicationTableHasData(Grid(), AppColumns().time))
        return;
    // Rows that still match the loaded sheet are written back under its ID; otherwise the table
    // becomes a new sheet.
    const bool asNew = !IsLoadedCalByFitCurveSheet();
    if (asNew)
        FileIDEdit->setText(FromLatin1(NewSheetID()));
    // The curve's ID comes from FitHeader, so the fit has to be stored first.
    // SelectUseFitRadioClick does that before it opens the application view.
    ReportSaveResult(StoreCalByFitCurveSheet(FitHeader.SheetID.text(), asNew));
}

// Recognises the loaded sheet by its header and by the time stamps kept in RowStamps, compared
// with the time column of the grid.
bool TMainForm::IsLoadedCalByFitCurveSheet() const
{
    return HoldsRowsOfLoadedSheet(LoadedCalByFitCurveHeader, RowStamps, *gridModel_, AppColumns().time);
}

void TMainForm::ClearFitCurveTable()
{
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    const int last = LastUsedRow(grid, 0, GridModel::DataColumns - 1);
    for (int r = GridModel::FirstDataRow; r <= last; ++r)
        for (int c = 0; c < GridModel::DataColumns; ++c) {
            // Text and number of a cell are held apart, so both have to be reset; clearing the
            // text alone would leave the old number behind.
            grid.clearCell(c, r);
            grid.setValue(c, r, 0.0);
        }
}

void TMainForm::ClearApplicationTable()
{
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    const ApplicationColumnSet a = AppColumns();
    // Just the four columns of the application view, so the pairs and results of the fit in the
    // same grid stay.
    const std::vector<int> cols{a.numbering, a.x, a.y, a.time};
    const int last = LastUsedRow(grid, cols);
    for (int r = GridModel::FirstDataRow; r <= last; ++r)
        for (int c : cols) {
            grid.clearCell(c, r);
            grid.setValue(c, r, 0.0);
        }
}

// Replaces the whole fitting view by a stored sheet. An invalid ID, such as an empty one, leaves
// the view cleared.
void TMainForm::ReadFitCurveSheet(const std::string& id)
{
    // 1. The view is cleared, whatever the ID.
    for (QLineEdit* e : {FileIDEdit, CalDataNEdit, UserNameEdit, NoteEdit})
        e->clear();
    ApplicationChanged = 0;
    // The shown fit (charts, F table, fields A to I), then the whole table.
    DiscardFit();
    ClearFitCurveTable();
    CellTextBefore.clear();

    if (!IsValidSheetID(FitCurvePrefix, id, 0))
        return;
    const StoredFitCurveSheet sheet = ReadFitCurveSheetRecords(id);
    // With no readable file the formula edit keeps its state; any other error still makes it
    // read-only before the return below.
    if (sheet.status.error == StoreError::NoFile || sheet.status.error == StoreError::ReadFailed)
        return;
    FormulaAEdit->setReadOnly(true);
    if (!sheet.status.ok())
        return;

    // Two copies: the first stays as it was read, the second changes with the work, and
    // DecideFitCurveLeave compares them on leaving.
    LoadedFitHeader = sheet.header;
    FitHeader = sheet.header;
    MessControlPanel->hide();
    FileMarkPanel->show();
    FileIDEdit->setText(FromLatin1(FitHeader.SheetID.text()));
    UserNameEdit->setText(FromLatin1(FitHeader.Operator.text()));
    CalDataNEdit->setText(FromLatin1(FitHeader.Entry.text()));
    NoteEdit->setText(FromLatin1(FitHeader.Note.text()));
    // Rows of the F table are one higher than the mode: FitMode 4 is row 5. ShowFit below is given
    // the row less one.
    SelectFratioCell(FitHeader.FitOrder, FitHeader.FitMode + 1);

    GridModel& grid = Grid();
    {
        GridModel::ColumnBatch batch(grid);
        // PairCount comes from the file, so it is clamped before it limits the writes to FitPairs.
        // Pair k fills slots 2k and 2k + 1: the fourth pair, k = 3, goes to 6 and 7. Rows beyond
        // the count are still shown as text.
        const int pairs = std::clamp<int>(FitHeader.PairCount, 0, FitState::MaxPairs);
        for (std::size_t k = 0; k < sheet.rows.size(); ++k) {
            const int row = static_cast<int>(k) + GridModel::FirstDataRow;
            if (row >= grid.rowCount())
                break;
            const TFitCurveRowRec& r = sheet.rows[k];
            grid.setCell(0, row, r.NumberCell.text());
            grid.setCell(1, row, r.XCell.text());
            grid.setCell(2, row, r.YCell.text());
            grid.setCell(6, row, r.TimeCell.text());
            if (static_cast<int>(k) < pairs) {
                Fit.FitPairs[2 * k] = r.X;
                Fit.FitPairs[2 * k + 1] = r.Y;
            }
        }
    }
    // Comes last, when the header, the selected cell, the table and the pairs are all in place.
    ShowFit(Fit.SelectedRow - 1, Fit.SelectedColumn);
    // More than 2 rows means at least the three pairs that the button asks for elsewhere.
    if (sheet.rows.size() > 2 && FitBtn)
        FitBtn->setEnabled(true);
}

void TMainForm::ReadCalByFitCurveSheet(const std::string& id)
{
    for (QLineEdit* e : {FileIDEdit, CalDataNEdit, UserNameEdit, NoteEdit})
        e->clear();
    // Only the application columns are emptied, because the fit being applied stays in the same
    // grid.
    ClearApplicationTable();
    CellTextBefore.clear();

    if (!IsValidSheetID(CalByFitCurvePrefix, id, 0))
        return;
    const StoredCalByFitCurveSheet sheet = ReadCalByFitCurveSheetRecords(id);
    if (sheet.status.error == StoreError::NoFile || sheet.status.error == StoreError::ReadFailed)
        return;
    FormulaAEdit->setReadOnly(true);
    if (!sheet.status.ok())
        return;

    LoadedCalByFitCurveHeader = sheet.header;
    if (!MessControlPanel->isHidden()) {
        FileMarkPanel->hide();
    } else {
        SaveReadControlPanel->resize(SaveReadPanelStartWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    }
    FileIDEdit->setText(FromLatin1(sheet.header.SheetID.text()));
    UserNameEdit->setText(FromLatin1(sheet.header.Operator.text()));
    CalDataNEdit->setText(FromLatin1(sheet.header.Entry.text()));
    NoteEdit->setText(FromLatin1(sheet.header.Note.text()));

    const ApplicationColumnSet a = AppColumns();
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    // The stamps must be those of this sheet alone, or the next leave would compare the table with
    // rows of an earlier one.
    RowStamps.clear();
    for (std::size_t k = 0; k < sheet.rows.size(); ++k) {
        const int row = static_cast<int>(k) + GridModel::FirstDataRow;
        if (row >= grid.rowCount())
            break;
        const TCalByFitCurveRowRec& r = sheet.rows[k];
        grid.setCell(a.numbering, row, r.NumberCell.text());
        grid.setCell(a.x, row, r.XCell.text());
        // X and Y get their stored numbers as well as their texts, so the full precision does not
        // depend on the text shown.
        grid.setValue(a.x, row, r.X);
        grid.setCell(a.y, row, r.YCell.text());
        grid.setValue(a.y, row, r.Y);
        grid.setCell(a.time, row, r.TimeCell.text());
        // A stamp such as 2008/06/22-124506 has 17 characters and fits whole into the 18 kept.
        // Only the first MaxRowStamps rows are remembered.
        if (static_cast<int>(k) < MaxRowStamps)
            RowStamps.push_back(r.TimeCell.text().substr(0, 18));
    }
}

// Returns 1 only if the sheet was removed; an invalid ID, a curve in use and a failed removal all
// give 0.
std::uint8_t TMainForm::DeleteFitCurveSheet(const std::string& id)
{
    if (!IsValidSheetID(FitCurvePrefix, id, 0))
        return 0;
    // Asked before anything is cleared, so a refusal leaves the view as it was.
    if (CountFitCurveUses(id) >= 1) {
        ShowMessageCode(13);
        return 0;
    }
    {
        GridModel& grid = Grid();
        GridModel::ColumnBatch batch(grid);
        const int last = LastUsedRow(grid, 0, 6);
        for (int r = GridModel::FirstDataRow; r <= last; ++r)
            for (int c = 0; c <= 6; ++c)
                grid.clearCell(c, r);
    }
    for (QLineEdit* e : {FileIDEdit, UserNameEdit, CalDataNEdit, NoteEdit})
        e->clear();
    const StoreResult removed = RemoveSheetFromMonthFile(SheetKind::FitCurve, id);
    // Only a failure of the file itself is told to the user; other outcomes show just in the
    // return value.
    if (IsFileFailure(removed))
        ShowNotice(this, FileFailureText("The sheet could not be deleted from", removed));
    return removed.ok() ? 1 : 0;
}

void TMainForm::DeleteCalByFitCurveSheet(const std::string& id)
{
    if (!IsValidSheetID(CalByFitCurvePrefix, id, 0))
        return;
    // Takes only the columns of the applied table, so the curve and its pairs remain on the
    // window.
    ClearApplicationTable();
    for (QLineEdit* e : {FileIDEdit, UserNameEdit, CalDataNEdit, NoteEdit})
        e->clear();
    const StoreResult removed = RemoveSheetFromMonthFile(SheetKind::CalByFitCurve, id);
    if (IsFileFailure(removed))
        ShowNotice(this, FileFailureText("The sheet could not be deleted from", removed));
}

// Stores the entry, user and note texts changed in the sheet panel. Which sheet that concerns
// depends on CalcMode, and modes without one return false.
bool TMainForm::RewritePanelSheetTexts()
{
    if (CalcMode == 10 && SubMode == 1)
        return SaveSpectrumSheet() == 1;
    if (CalcMode != 8)
        return false;
    // Held over all three ways of saving, which is why they share one exit below instead of
    // returning early.
    ChangeGuard = 1;
    bool written = false;
    if (ApplicationMode == 1) {
        written = SaveCalByFitCurveSheet(FitHeader.SheetID.text()) == 1;
    } else if (CompareFitHeaders(LoadedFitHeader, FitHeader, false) == -1) {
        // The fit differs from the stored one: its figures are not written
        // under the stored ID (it gets a new one when it is left).
        const std::string entry = ToLatin1(CalDataNEdit->text()), user = ToLatin1(UserNameEdit->text()),
                          note = ToLatin1(NoteEdit->text());
        ShortenedTexts cut;
        // Only the three texts of the stored header are replaced; the stored figures and rows stay
        // as they are.
        const StoreResult patched =
            PatchHeaderTexts(SheetKind::FitCurve, ToLatin1(FileIDEdit->text()), entry, user, note, &cut);
        ReportSaveResult(patched);
        TellPatchShortened(cut);
        // The working header takes the texts too, because SelectFitRadioClick refills the edits
        // from it on return to the fitting view.
        FitHeader.Entry.setText(entry);
        FitHeader.Operator.setText(user);
        FitHeader.Note.setText(note);
        written = patched.ok();
    } else {
        // The fit still equals the stored one, so the whole sheet can be written again under its
        // own ID.
        written = SaveFitCurveSheet() == 1;
    }
    ChangeGuard = 0;
    return written;
}
