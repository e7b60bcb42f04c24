// The main window's side of the sheet storage: the working calculation sheet
// is saved when the user leaves it (there is no save command), under its own
// ID while it is the unchanged sheet read last and under a new ID otherwise;
// the entry, operator and note of a stored sheet are patched in place, and a
// stored sheet is deleted on behalf of the sheet list window.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "formula/NumberText.h"
#include "sheets/CalcSheetTable.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetNotices.h"
#include "sheets/SheetStore.h"
#include "sheets/ShortenedTexts.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace numexa {

bool IsFileFailure(const StoreResult& r)
{
    return !r.ok() && (r.error == StoreError::WriteFailed || r.error == StoreError::ReadFailed);
}

QString FileFailureText(const char* what, const StoreResult& r)
{
    QString text = QString::fromLatin1(what) + QStringLiteral(" the month file\n") +
                   FromLatin1(r.path.empty() ? std::string("?") : r.path) + QStringLiteral("\n");
    if (!r.faultPath.empty())
        text += QStringLiteral("because of ") + FromLatin1(r.faultRole) + QStringLiteral("\n") +
                FromLatin1(r.faultPath) + QStringLiteral("\n");
    return text + FromLatin1(r.cause) + QStringLiteral(".");
}

bool IsWrongKindFailure(const StoreResult& r)
{
    return r.cause.rfind("It is ", 0) == 0;
}

QString SaveFailureAdvice(const StoreResult& r, const char* again)
{
    const QString then = QStringLiteral(", then ") + QString::fromLatin1(again) + QStringLiteral(".");
    if (IsWrongKindFailure(r))
        return QStringLiteral("move what stands at that path out of the way") + then;
    return QStringLiteral("free some room or make the file writable") + then;
}

void TellListedFileProblems(QWidget* parent, const std::vector<ListedFileProblem>& problems, const char* recordWord,
                            std::set<std::string>& told)
{
    std::vector<ListedFileProblem> fresh;
    for (const ListedFileProblem& p : problems) {
        if (told.insert(p.path + '\n' + p.cause + '\n' + std::to_string(p.leftOut)).second)
            fresh.push_back(p);
    }
    if (!fresh.empty())
        ShowNotice(parent, FromLatin1(ListedFileProblemsNotice(fresh, recordWord)));
}

} // namespace numexa

bool TMainForm::IsCalcSheetMode() const
{
    return CalcMode < 8 || CalcMode == 9 || CalcMode == 11 || (CalcMode == 10 && SubMode == 0);
}

std::string TMainForm::NewSheetID()
{
    return numexa::NewSheetID(numexa::SheetKindPrefixForMode(CalcMode, ApplicationMode, SubMode));
}

bool TMainForm::RepeatsToldSave(ShortenedTexts cut, TextField<22>& headerID,
                                const std::function<std::uint64_t()>& digest)
{
    SaveShortened = std::move(cut);
    if (SaveShortened.empty() && !ToldSaveHeld)
        return false;
    const std::uint64_t now = digest();
    if (ToldSaveHeld && now == ToldSaveDigest) {
        // The work held after the last notice is stored as it stands: the
        // action goes on under the stored sheet's ID.
        ToldSaveHeld = false;
        SaveShortened.clear();
        headerID.setText(ToldSaveID);
        FileIDEdit->setText(FromLatin1(ToldSaveID));
        return true;
    }
    ToldSaveHeld = false;
    SaveShortenedDigest = now;
    return false;
}

bool TMainForm::ReportSaveResult(const StoreResult& result)
{
    ShortenedTexts cut = std::move(SaveShortened);
    SaveShortened.clear();
    if (result.ok() && !cut.empty()) {
        // The sheet is stored; the texts that did not fit are told, and the
        // action that asked for the save stops once, so that the whole texts
        // stay on screen. Asking again stores nothing more and goes on.
        if (ProgramEnding) {
            ShowNotice(this, FromLatin1(ShortenedTextsNotice(cut)));
            return true;
        }
        ShowNotice(this, FromLatin1(ShortenedTextsNotice(
                             cut, "Do the same once more to go on with the sheet as stored, or shorten first.")));
        ToldSaveHeld = true;
        ToldSaveDigest = SaveShortenedDigest;
        ToldSaveID = ToLatin1(FileIDEdit->text());
        SaveHeldWork = true;
        return false;
    }
    if (!IsFileFailure(result))
        return true;
    const QString text = FileFailureText("The sheet could not be saved into", result);
    if (ProgramEnding) {
        if (AskOkCancel(this, text + QStringLiteral("\n\nQuit without saving?")))
            return true;
    } else {
        ShowNotice(this,
                   text + QStringLiteral("\n\nThe work stays on screen: ") + SaveFailureAdvice(result, "try again"));
    }
    SaveHeldWork = true;
    return false;
}

bool TMainForm::SaveSheetIfChanged()
{
    SaveHeldWork = false;
    if (CalcMode == 8)
        return true; // the fitting stores its own sheets
    const std::array<std::string, 16> formulas = FieldFormulas(FormulaTexts);
    if (!CalcSheetHasContent(formulas, CalcSheetHeader, Grid(), LastFieldIndex))
        return true;

    CalcSheetChangeInput in;
    in.calcMode = CalcMode;
    in.loaded = &LoadedCalcSheetHeader;
    in.formulas = &formulas;
    // The polynomial module's function choice; another choice is a new sheet.
    in.functionIndex = FunctionSelectCombo ? FunctionSelectCombo->currentIndex()
                                           : static_cast<std::int8_t>(LoadedCalcSheetHeader.FunctionIndex);
    in.grid = &Grid();
    in.stored = &StoredCellTexts;
    in.shapesChanged = ShapesChanged == 1;
    const CalcSheetChangeResult decision = DecideCalcSheetChanged(in);
    ShapesChanged = 0; // every save starts the shapes' record afresh
    if (decision.changed)
        FileIDEdit->setText(QString::fromLatin1(NewSheetID().c_str()));
    return ReportSaveResult(StoreCalcSheet(decision.changed));
}

std::uint8_t TMainForm::SaveCalcSheet()
{
    const bool written = StoreCalcSheet(false).ok();
    SaveShortened.clear();
    return written ? 1 : 0;
}

StoreResult TMainForm::StoreCalcSheet(bool asNew)
{
    const bool generalEquation = CalcMode == 9 && SubMode == 1;
    const bool integration = CalcMode == 10 && SubMode == 0;
    const StoreResult nothing = StoreResult::Failure(StoreError::InvalidID, "nothing to store");
    if (generalEquation && !GeneralEquationComplete())
        return nothing;
    const std::string id = ToLatin1(FileIDEdit->text());
    if (!IsValidSheetID(CalcSheetPrefix, id, 0))
        return nothing;

    TCalcSheetHeaderRec& h = CalcSheetHeader;
    ShortenedTexts cut;
    h.CommaCount = static_cast<std::uint8_t>(DecimalCommaCount & 0xFF);
    h.SheetID.setText(id);
    SetSheetTexts(h, ToLatin1(CalDataNEdit->text()), ToLatin1(UserNameEdit->text()), ToLatin1(NoteEdit->text()),
                  cut);
    h.SavedMode = static_cast<std::uint8_t>(CalcMode & 0xFF);
    h.SavedLastField = static_cast<std::uint8_t>(LastFieldIndex & 0xFF);
    h.SavedCurrentField = static_cast<std::uint8_t>(CurrentField & 0xFF);
    // The polynomial equation's choice of U = f(x), as its box shows it, in
    // every mode (the box starts at the first function when it is made).
    h.FunctionIndex = static_cast<std::uint8_t>(FunctionSelectCombo ? FunctionSelectCombo->currentIndex() : 0);
    h.SavedSubMode = SubMode;
    h.PackedFormulas.pack(FieldFormulas(FormulaTexts), cut, FormulaTextName);

    // Values and labels; F(x)=0 keeps its solutions, and both modules the
    // range of F their run met.
    if (generalEquation) {
        for (int i = 0; i < std::clamp(RootCount, 0, 9); ++i)
            h.StoredValues[i] = Roots[static_cast<std::size_t>(i)];
    } else {
        for (int i = 0; i < FieldCount; ++i) {
            const auto field = static_cast<std::size_t>(i);
            h.ValueLabelTexts[i].setText(ToLatin1(ResultLabels[i]->text()), cut, [&] { return ResultTextName(field); });
            h.SubLabelTexts[i].setText(ToLatin1(SubResultLabels[i]->text()), cut,
                                       [&] { return SecondResultTextName(field); });
            h.StoredValues[i] = FieldValues[i];
        }
    }
    if (generalEquation || integration) {
        h.StoredValues[14] = ResultYMin;
        h.StoredValues[15] = ResultYMax;
    }

    // Matrix cells are kept outside the table while the user works; they are
    // stored with the table rows (calculator mode only).
    KeptMatrices matrices;
    matrices.dataKinds = h.DataKinds;
    matrices.keep = CalcMode == 0 ? MtxDataKeepGrid.get() : nullptr;

    h.RowNumbered = 0;
    if (CalcMode <= 7 && IsRowNumberedColumnA(Grid(), MaxRows))
        h.RowNumbered = 1;

    int rowCount = 0;
    if (CalcMode <= 8 || CalcMode == 11) {
        const CalcSheetTableCount count = CountCalcSheetTable(Grid(), matrices, h.RowNumbered == 1 ? 1 : 0);
        h.ColumnRowCounts = count.columnCounts;
        h.TableRowCount = count.lastRow;
        rowCount = count.lastRow;
    }
    if (generalEquation || integration) {
        SpectrumPointCount = 0;
        h.TableRowCount = 0;
        h.ColumnRowCounts[0] = 0;
        // [1] is carried from the sheet read last; [2] holds the number of
        // solutions of F(x)=0.
        h.ColumnRowCounts[1] = LoadedCalcSheetHeader.ColumnRowCounts[1];
        h.ColumnRowCounts[2] = generalEquation ? std::clamp(RootCount, 0, 9) : 0;
        rowCount = 0;
    }

    std::vector<TCalcSheetRowRec> rows;
    if (rowCount > 0 && (CalcMode <= 8 || CalcMode == 11)) {
        h.PackedHeadings.pack(GridHeadings(Grid()), cut, HeadingTextName);
        rows = BuildCalcSheetRows(Grid(), matrices, rowCount, RowSheetID(id), &cut);
    }
    if (RepeatsToldSave(std::move(cut), h.SheetID, [&] { return SheetContentDigest(h, rows); }))
        return StoreResult::Success();
    if (!asNew)
        return WriteCalcSheet(h, rows);
    // A new sheet takes its ID under the month file's lock: another copy of
    // the program may have stored a sheet under the same second meanwhile.
    const StoreResult written = WriteNewCalcSheet(h, rows);
    if (written && h.SheetID.text() != id)
        FileIDEdit->setText(FromLatin1(h.SheetID.text()));
    return written;
}

void TMainForm::SaveOnLeave()
{
    if (CalcMode != 8) {
        SaveSheetIfChanged();
        return;
    }
    if (ApplicationMode == 1)
        SaveCalByFitCurveOnLeave();
    else
        SaveFitCurveOnLeave();
}

void TMainForm::TellPatchShortened(const ShortenedTexts& cut)
{
    const std::string notice = ShortenedTextsNotice(cut);
    if (notice.empty() || notice == LastPatchShortened) {
        LastPatchShortened = notice;
        return;
    }
    LastPatchShortened = notice;
    ShowNotice(this, FromLatin1(notice));
}

void TMainForm::RewriteSheetHeaderTexts(const std::string& id)
{
    if (!IsValidSheetID(CalcSheetPrefix, id, 0))
        return;
    ShortenedTexts cut;
    const StoreResult patched = PatchHeaderTexts(SheetKind::Calc, id, ToLatin1(CalDataNEdit->text()),
                                                 ToLatin1(UserNameEdit->text()), ToLatin1(NoteEdit->text()), &cut);
    TellPatchShortened(cut);
    // The patch runs whenever the window loses the focus; a failure is told
    // once, not again at each loss of the focus its own notice brings.
    if (!IsFileFailure(patched)) {
        LastPatchFailure.clear();
        return;
    }
    const std::string failure = patched.path + "\n" + patched.cause;
    if (failure == LastPatchFailure)
        return;
    LastPatchFailure = failure;
    ShowNotice(this, FileFailureText("The entry, operator and note could not be written into", patched));
}

std::uint8_t TMainForm::DeleteCalcSheet(const std::string& id)
{
    if (!IsValidSheetID(CalcSheetPrefix, id, 0))
        return 0;
    CloseChartWindow();
    FileIDEdit->clear();
    UserNameEdit->clear();
    CalDataNEdit->clear();
    NoteEdit->clear();
    const StoreResult removed = RemoveSheetFromMonthFile(SheetKind::Calc, id);
    if (IsFileFailure(removed))
        ShowNotice(this, FileFailureText("The sheet could not be deleted from", removed));
    return removed.ok() ? 1 : 0;
}
