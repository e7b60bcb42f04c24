// Reading a stored calculation sheet back into the main window: both header
// globals, the formulas and values of the fields, their result labels, the
// mode, the table with its values and stored texts, the kept matrices, the
// column widths and the window layout. Clearing the working sheet comes
// first, and is also what the sheet list window asks for after it deleted the
// last listed sheet.

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <QComboBox>

#include "app/MainForm.h"
#include "modules/Loan.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "formula/Expression.h"
#include "formula/FormulaEditRules.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/CalcSheetTable.h"
#include "table/ColumnStatistics.h"
#include "sheets/DBlistForm.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;


// Takes the main window from one calculation sheet to the next by emptying the grid, the fields
// and both header copies, then setting them from the records stored under an ID. Both read entries
// end in ShowCalcSheet, and the form's own members carry the data between its steps: header, mode,
// current field and formula texts are filled first, and the table, field and layout steps then
// work from them. Modes 9 and 10 branch off to RestoreEquationSheet, and modes above 7 skip the
// closing table steps. A sheet that cannot be read leaves the cleared screen, with a notice where
// the cause is damage or a failed read.
void TMainForm::ClearWorkSheet()
{
    CalcSheetHeader = TCalcSheetHeaderRec();
    LoadedCalcSheetHeader = TCalcSheetHeaderRec();

    // Every row from the headings down to the last one in use: data below a
    // gap of empty rows would otherwise be mixed into the next sheet.
    {
        GridModel& grid = Grid();
        GridModel::ColumnBatch batch(grid);
        int last = 0;
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            last = std::max(last, grid.lastNonEmptyRow(c, 1));
        // A second pass, because the depth must be known for the whole grid first: if one column
        // ends at row 12 and another at row 40, both are cleared from 1 to 40.
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            grid.clearRows(c, 1, last);
    }
    StoredCellTexts.clear();
    CellTextBefore.clear();
    // The emptied header holds no shape: the layer over the cells is painted
    // again at once, so no shape of the cleared sheet stays on screen.
    ErasedShapes = 0;
    CurrentShape = 0;
    RepaintGrid();

    StackFieldPanels();
    for (int f = 0; f < FieldCount; ++f) {
        SetFontColor(ResultLabels[f], colors::Black);
        EmptyField(f);
        InputColumnLabels[f]->hide();
        CalcColumnLabels[f]->hide();
    }
    for (QLabel* l : FormulaLabels) {
        l->clear();
        l->hide();
    }
    ColManagePanel->hide();

    Evaluation().WorkText.clear();
    // Clearing the box emits textChanged, and the handler of that signal closes the sheet list
    // window when ChangeGuard is 0. Without the guard, a sheet asked for from the list would close
    // the list.
    ChangeGuard = 1;
    FormulaAEdit->clear();
    ChangeGuard = 0;
    // This runs FileIDEditChange again if the box held text. It does nothing then only because
    // that handler puts its request flag back to 0 before it starts a read; a flag still set here
    // would start the request a second time.
    FileIDEdit->clear();
    UserNameEdit->clear();
    CalDataNEdit->clear();
    NoteEdit->clear();

    // The result chart of the equation and integration modules is emptied
    // with those modules.
    if (CalcMode == 8 || CalcMode == 9 || CalcMode == 10)
        return;

    // Back to the plain loan caption. The label is sized before it is moved, since its x is
    // counted back from its own width so that it ends just left of the first result panel.
    TwoTermLoan = 0;
    QLabel* e20 = LoanLabels[4];
    e20->setText(QStringLiteral("Gross interests"));
    e20->adjustSize();
    e20->move(ResultPanels[0]->x() - e20->width() - 1, e20->y());
    CurrentField = 0;
    LastFieldIndex = 0;
    if (CalcMode <= 7)
        ShowTableControlFor(0);
    ArrangeFieldPanels(15, 0);
    PlaceFieldA();
    FormulaAEdit->setReadOnly(false);
    // With the list window open it keeps the front, so the user can go on choosing sheets;
    // otherwise typing goes to the formula box.
    if (ListFormShown == 1 && SheetListWindow) {
        SheetListWindow->raise();
        SheetListWindow->activateWindow();
    } else {
        FormulaAEdit->setFocus();
    }
}

// Holds the result of one store read, so that the same records can be shown more than once without
// going back to the month file.
struct TMainForm::SheetRecordsRead {
    StoredCalcSheet sheet;
};

// The null pointer makes ShowCalcSheet read the records itself.
void TMainForm::ReadCalcSheet(const std::string& id)
{
    ShowCalcSheet(id, nullptr);
}

// Reads the records once and runs the whole display twice from them, with pending messages
// processed in between. The second pass thus starts from the window size, panels and column widths
// the first one left. FileIDEditChange uses it for the first sheet after the list window has
// opened.
void TMainForm::ReadCalcSheetShownTwice(const std::string& id)
{
    SheetRecordsRead read;
    // An invalid ID leaves the records empty, which does no harm: ShowCalcSheet makes the same
    // check and returns before it looks at them.
    if (IsValidSheetID(CalcSheetPrefix, id, 0))
        read.sheet = ReadCalcSheetRecords(id);
    // The notices of the read are told once.
    QuietSheetRead = true;
    // The quiet flag covers the first pass only, so a notice about a damaged or shortened sheet
    // appears after the second pass, when the final picture stands.
    ShowCalcSheet(id, &read);
    QuietSheetRead = false;
    ProcessPendingMessages();
    ShowCalcSheet(id, &read);
}

// Shows the sheet with this ID, from the records passed in or, when read is null, from the store.
// The records are only borrowed and must outlive the call.
void TMainForm::ShowCalcSheet(const std::string& id, const SheetRecordsRead* read)
{
    CloseChartWindow();
    // Clearing comes before the ID is checked or the store is read, so the old sheet is gone even
    // if nothing replaces it. CalcMode still holds the mode being left, and the early return in
    // ClearWorkSheet goes by that one.
    ClearWorkSheet();
    CurrentShape = 0;
    ShapesChanged = 0; // the shapes are now those read, unchanged
    ClearModuleResults();
    ColManagePanel->hide();
    FileIDEdit->clear();
    CalDataNEdit->clear();
    UserNameEdit->clear();
    NoteEdit->clear();

    // An ID of the wrong form ends here with the first field marked green as the current one.
    // CalcMode stays as it was, and none of the closing steps run.
    if (!IsValidSheetID(CalcSheetPrefix, id, 0)) {
        CurrentField = 0;
        ArrangeFieldPanels(15, 1);
        SetFontColor(ResultLabels[0], colors::Green);
        SetFontColor(SubResultLabels[0], colors::Green);
        for (int i = 0; i < LabelsPerField; ++i)
            SetFontColor(FormulaLabels[i], colors::Green);
        return;
    }

    const QRect screenRect = ScreenRect();
    StoredCalcSheet readHere;
    if (!read)
        readHere = ReadCalcSheetRecords(id);
    // Binds to one of the two without copying the records. For that, readHere has to be declared
    // out here, where it lives as long as the reference.
    const StoredCalcSheet& sheet = read ? read->sheet : readHere;

    // What the user must know of the stored sheet is told once the read is
    // done (the sheet, or what is left of it, then stands on screen).
    struct NoticeAtEnd {
        QWidget* parent;
        QString text;
        // Telling it from the destructor covers every way out below, including the early return
        // for modes above 7.
        ~NoticeAtEnd()
        {
            if (!text.isEmpty())
                ShowNotice(parent, text);
        }
    } notice{this, QString()};
    // A short table still counts as a good read: with 120 rows announced and 80 found, the 80 are
    // shown and the notice gives both numbers. Failures other than the two named here pass without
    // a notice.
    if (!QuietSheetRead) {
        const QString sheetName = QStringLiteral("The sheet ") + FromLatin1(id);
        if (sheet.status.ok() && static_cast<int>(sheet.rows.size()) < sheet.announcedRows)
            notice.text = sheetName + QStringLiteral(" has ") + QString::number(sheet.announcedRows) +
                          QStringLiteral(" table rows, but its month file holds only ") +
                          QString::number(sheet.rows.size()) + QStringLiteral(" of them: the others are lost.");
        else if (sheet.status.error == StoreError::Damaged)
            notice.text = sheetName + QStringLiteral(" is damaged and cannot be read (") +
                          FromLatin1(sheet.status.cause) + QStringLiteral("). It can be deleted from the list.");
        else if (sheet.status.error == StoreError::ReadFailed)
            notice.text = QStringLiteral("The month file\n") + FromLatin1(sheet.status.path) +
                          QStringLiteral("\ncould not be read: ") + FromLatin1(sheet.status.cause) +
                          QStringLiteral(".");
    }
    if (sheet.status.ok()) {
        // Two equal copies at this point: one keeps the header as loaded, the other is the working
        // header. The name h refers to the working one, so a later change to CalcSheetHeader is
        // seen through it.
        LoadedCalcSheetHeader = sheet.header;
        CalcSheetHeader = LoadedCalcSheetHeader;
        const TCalcSheetHeaderRec& h = CalcSheetHeader;

        // Shapes over the grid: the last one becomes current, and the shape
        // buttons follow as Draw leaves them.
        ErasedShapes = 0;
        if (h.ShapeCount > 0) {
            // With three shapes the index becomes 2, "prior" is enabled and "next" is not; with a
            // single shape both are disabled.
            CurrentShape = h.ShapeCount - 1;
            GpriorBtn->setEnabled(h.ShapeCount >= 2);
            GnextBtn->setEnabled(false);
            for (QWidget* w : {static_cast<QWidget*>(ClearGBtn), static_cast<QWidget*>(GpenCombo), Gleft, Gright,
                               Gtop, Gbottom, static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label8),
                               static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label7),
                               static_cast<QWidget*>(Label11)})
                w->show();
        }

        DecimalCommaCount = h.CommaCount;
        if (MessControlPanel->isHidden()) {
            SaveReadControlPanel->resize(SaveReadPanelStartWidth, SaveReadControlPanel->height());
            FileMarkPanel->show();
        } else {
            FileMarkPanel->hide();
        }
        FileIDEdit->setText(FromLatin1(h.SheetID.text()));
        UserNameEdit->setText(FromLatin1(h.Operator.text()));
        CalDataNEdit->setText(FromLatin1(h.Entry.text()));
        NoteEdit->setText(FromLatin1(h.Note.text()));
        // From here on the mode is that of the stored sheet, and all the branches below depend on
        // it. It must be set before the fields and the table are restored.
        CalcMode = static_cast<std::int8_t>(h.SavedMode);
        LastFieldIndex = h.SavedLastField;
        // Kept as stored, without a range check. Where it is used as an index further down, a
        // clamped copy takes its place.
        CurrentField = h.SavedCurrentField;
        const std::array<std::string, 16> formulas = h.PackedFormulas.unpack();
        for (int f = 0; f < FieldCount; ++f)
            FormulaTexts[f] = formulas[f];

        // Values and labels. The equation and integration sheets are solved
        // or plotted again by their modules.
        const bool moduleSheet = CalcMode == 9 || CalcMode == 10;
        if (!moduleSheet) {
            for (int f = 0; f < FieldCount; ++f) {
                InputColumnLabels[f]->hide();
                CalcColumnLabels[f]->hide();
                FieldValues[f] = h.StoredValues[f];
                // Kind 1 is an input column and kind 2 a calculated one: their values stand in the
                // table, so a small label replaces the result panel. The loan, mode 11, keeps its
                // result panels whatever the kind.
                const int kind = h.ColumnKinds[f];
                if ((kind == 1 || kind == 2) && CalcMode != 11) {
                    ResultPanels[f]->hide();
                    QLabel* label = kind == 1 ? InputColumnLabels[f] : CalcColumnLabels[f];
                    label->move(FieldPanels[f]->width() - label->width() - 2, (FieldRowHeight - label->height()) / 2);
                    label->show();
                } else {
                    ResultPanels[f]->show();
                    QLabel* result = ResultLabels[f];
                    QLabel* sub = SubResultLabels[f];
                    const std::string text = h.ValueLabelTexts[f].text();
                    result->setText(FromLatin1(text));
                    sub->setText(FromLatin1(h.SubLabelTexts[f].text()));
                    // Results of up to 16 characters get the large font; from 17 on the font
                    // shrinks to 8 and the panel is widened to 200. The text is Latin-1, so its
                    // size in bytes is its number of characters.
                    if (text.size() < 17) {
                        SetFontSize(result, 12);
                        SetFontSize(sub, 10);
                    } else {
                        SetFontSize(result, 8);
                        SetFontSize(sub, 8);
                        ResultPanels[f]->resize(200, ResultPanels[f]->height());
                    }
                    // The font has to be set before this, because the sub label is placed by the
                    // resulting width. It stands directly to the right and a third of its own
                    // height above the result's top, so a sub label 15 high is raised by 5.
                    result->adjustSize();
                    if (sub->text().isEmpty()) {
                        sub->hide();
                    } else {
                        sub->adjustSize();
                        sub->move(result->x() + result->width() + 1, result->y() - sub->height() / 3);
                        sub->show();
                    }
                    FitCalculatorResult(f);
                }
                const bool current = f == CurrentField;
                SetFontColor(LetterButtons[f], current ? colors::Blue : colors::Black);
                SetFontColor(EqualButtons[f], current ? colors::Blue : colors::Black);
                SetFontColor(ResultLabels[f], current ? colors::Green : colors::Black);
                SetFontColor(SubResultLabels[f], current ? colors::Green : colors::Black);
                for (int i = 0; i < LabelsPerField; ++i)
                    SetFontColor(FormulaLabels[f * LabelsPerField + i], current ? colors::Green : colors::Black);
            }
        }

        // The table.
        const bool rowsRead = !sheet.rows.empty();
        const bool listBeside = ListFormShown == 1 && SheetListWindow && (CalcMode <= 7 || CalcMode == 11);
        // Puts the window's right edge at the list's left edge, but not further left than 10, and
        // only ever moves it left. With the list at 900 and a width of 700 the goal is 200: a
        // window at 350 moves there, one at 100 stays. It uses the current width, so it has to be
        // called after resizing.
        auto moveLeftOfList = [&] {
            const int left = std::max(SheetListWindow->x() - width(), 10);
            if (left < x())
                move(left, y());
        };
        if (rowsRead && !moduleSheet) {
            // The rows must be in the grid before the two steps below, which are both given that
            // grid.
            RestoreCalcSheetRows(Grid(), StoredCellTexts, h, sheet.rows);
            ParseInputColumnsAhead(Grid(), h);
            if (CalcMode == 0)
                if (MtxDataKeepGrid)
                    MoveMatricesToKeep(Grid(), *MtxDataKeepGrid, h.DataKinds);

            int tableWidth = 60;
            const bool view = TableGrid->model() != nullptr;
            const QFontMetrics fm(TableGrid->font());
            // A loan with rows in both column 7 and column 10 is a two-term one. This is decided
            // before the width loop, which narrows columns 0 to 5 for it, and before the test of
            // which loan fields can be edited.
            if (CalcMode == 11)
                TwoTermLoan = h.ColumnRowCounts[7] >= 1 && h.ColumnRowCounts[10] >= 1 ? 1 : 0;
            for (int c = 0; c < FieldCount; ++c) {
                // The window is sized for the columns in use; a column
                // without data keeps the narrow width it had on the working
                // screen, so the table shows the columns it showed there
                // (the two-term loan puts its columns A to F aside).
                int w = 2;
                if (h.ColumnRowCounts[c] != 0) {
                    FitColumnWidth(c, -1, 0);
                    w = view ? TableGrid->columnWidth(c) : 0;
                } else if (h.ColumnKinds[c] == 1) {
                    // An input column without data gets room for a typical number, so that there
                    // is space to type in.
                    w = fm.horizontalAdvance(QStringLiteral("0.123456"));
                    if (view)
                        TableGrid->setColumnWidth(c, w);
                } else if (view) {
                    const bool putAside = CalcMode == 11 && TwoTermLoan == 1 && c <= 5;
                    TableGrid->setColumnWidth(c, putAside ? 2 : EmptyColumnWidth(c));
                }
                tableWidth += w;
            }

            Grid().setCell(GridModel::StampColumn, 1, "Last modification time");
            const int stampWidth = fm.horizontalAdvance(QStringLiteral("Last modification time"));
            if (view)
                TableGrid->setColumnWidth(GridModel::StampColumn, stampWidth);
            tableWidth += stampWidth;
            // The tool strip shows whole above the table, where the screen
            // allows: its buttons stay within reach of the pointer.
            if (CalcMode <= 7)
                tableWidth = std::max(tableWidth, TableToolsWidth());
            // The window is only widened, never narrowed, and stays 5 short of the screen width. A
            // table of 900 beside a panel of 420 needs 1320; on a 1920 screen the window is then
            // placed at 300.
            if (tableWidth + LeftControlPanel->width() > width()) {
                const int w = std::min(tableWidth + LeftControlPanel->width(), screenRect.width() - 5);
                setGeometry((screenRect.width() - w) / 2, y(), w, height());
            }
            // At least two thirds of the screen height: on a screen 1080 high, a lower window
            // becomes 720 high and starts at 180.
            if (height() < screenRect.height() * 2 / 3) {
                const int hgt = screenRect.height() * 2 / 3;
                setGeometry(x(), (screenRect.height() - hgt) / 2, width(), hgt);
            }
            if (listBeside)
                moveLeftOfList();
            if (CalcMode <= 7)
                TableBtnPanel->show();
            else
                TableBtnPanel->hide();
            if (h.RowNumbered == 1)
                NumberColumnA(Grid(), MaxRows);
        } else if (!moduleSheet) {
            // Without table rows the window shrinks to the left panel. If the list is not beside
            // it, it is brought back to the centre only when it lies to the right of it.
            resize(LeftControlPanel->width() + 10, height());
            if (listBeside)
                moveLeftOfList();
            else if (x() > (screenRect.width() - width()) / 2)
                move((screenRect.width() - width()) / 2, y());
        }

        // The fields.
        if (!moduleSheet) {
            const int c = std::clamp(CurrentField, 0, FieldCount - 1);
            ArrangeFieldPanels(15, 1);
            CalculatorPanel->resize(CalculatorPanel->width(), (LastFieldIndex + 1) * (FieldPanels[0]->height() + 10));
            // The height needed by the panels is capped at 15/16 of the screen, and the window
            // grows to it but does not shrink. On a 1080 screen the cap is 1012, which gives a top
            // of 34 - 16 = 18; the top is kept at 1 or more.
            const int wanted = std::min(CalculatorPanel->height() + EdittingPanel->height() +
                                            TotMessagePanel->height() + 50,
                                        screenRect.height() * 15 / 16);
            const int hgt = std::max(height(), wanted);
            setGeometry(x(), std::max(1, (screenRect.height() - hgt) / 2 - 16), width(), hgt);
            for (int f = 0; f < FieldCount; ++f) {
                if (f > LastFieldIndex) {
                    FieldPanels[f]->hide();
                    continue;
                }
                const QColor colour = f == c ? colors::White : colors::BtnFace;
                SetColor(FieldPanels[f], colour);
                SetColor(ResultPanels[f], colour);
                FieldPanels[f]->show();
                SetAlign(FieldPanels[f], Align::Top);
                ShowFieldFormula(f, ShownFieldFormula(CalcMode, f, h.ColumnKinds[f], h.DataKinds[f], FormulaTexts[f]));
            }
            // The panels were given their top alignment one by one in the loop; they are laid out
            // together here, once it is known which of them are shown.
            RealignChildren(CalculatorPanel);
            // Guarded for the same reason as in ClearWorkSheet: setting the text must not count as
            // the user typing.
            ChangeGuard = 1;
            // A result field of the loan shows its caption in the box.
            const std::string caption = CalcMode == 11 ? LoanEditCaption(c) : "";
            FormulaAEdit->setText(FromLatin1(caption.empty() ? FormulaTexts[c] : caption));
            ShowFieldFormula(c, ShownFieldFormula(CalcMode, c, h.ColumnKinds[c], h.DataKinds[c], FormulaTexts[c]));
            const int dataKind = static_cast<std::int8_t>(h.DataKinds[c]);
            // In modes up to 7 a formula can be edited unless its field is an input column or its
            // data kind is 2 or more. In the loan only fields 0 to 2 can, and also 5 and 6 when it
            // has two terms, so field 4 is read-only either way. Every other mode that gets here
            // is read-only.
            const bool writable = (CalcMode <= 7 && h.ColumnKinds[c] != 1 && dataKind < 2) ||
                                  (CalcMode == 11 && (c < 3 || (TwoTermLoan == 1 && (c == 5 || c == 6))));
            FormulaAEdit->setReadOnly(!writable);
            ChangeGuard = 0;
            // The loan's captions stand as its working screen had them.
            if (CalcMode == 11 && LastFieldIndex >= 3)
                ShowLoanDebitCaption();
        } else {
            // Takes no arguments, so the header, the mode and the formula texts have to be in
            // place before this call.
            RestoreEquationSheet();
        }
    }

    // What follows runs also when the sheet was not found.
    const int c = std::clamp(CurrentField, 0, FieldCount - 1);
    // After a failed read this looks at the header ClearWorkSheet emptied, which is why it goes
    // through the member and not through the stored records.
    const bool tableField = CalcSheetHeader.ColumnKinds[c] == 1 || CalcSheetHeader.ColumnKinds[c] == 2;
    if (CalcMode == 0 && tableField && GuideId != 0)
        ShowGuide(0);
    // The loan leaves here too: the rest serves the table modes 0 to 7.
    if (CalcMode > 7)
        return;

    ColumnNumberFormats(Grid(), ColumnDecimals, ExponentColumns);

    // A field formula that begins with a stored fit curve's ID uses that curve.
    for (int f = 1; f < FieldCount; ++f) {
        const std::string& t = FormulaTexts[f];
        // The ID is the first 19 characters and something must follow it, so a text of exactly 19
        // characters is passed over. The first field is not looked at.
        if (t.size() <= 19 || !IsValidSheetID(FitCurvePrefix, std::string_view(t).substr(0, 19), 0))
            continue;
        // The curve comes from the copy kept in this sheet's own header, not from a lookup by its
        // ID. There is one such copy, so the search stops at the first formula that matches.
        const UsedFitCurveRec& u = CalcSheetHeader.UsedFitCurve;
        FitHeader.SheetID.setText(t.substr(0, 19));
        FitHeader.NoXLogAxis = u.NoXLogAxis;
        FitHeader.NoYLogAxis = u.NoYLogAxis;
        FitHeader.FitMode = u.FitMode;
        FitHeader.CurveCoefficients = u.CurveCoefficients;
        FitHeader.FitXMin = u.XMin;
        FitHeader.FitXMax = u.XMax;
        FitHeader.FitXOffset = u.XOffset;
        FitHeader.FitYOffset = u.YOffset;
        FitHeader.FitYMin = u.YMin;
        FitHeader.FitYMax = u.YMax;
        break;
    }

    ShowTableControlFor(c);

    for (int f = 0; f < FieldCount; ++f) {
        // -1 means no target. It is set first for every field, so a formula without an equals sign
        // or without a target text cannot keep the cell of the sheet shown before.
        TargetColumns[f] = -1;
        TargetRows[f] = -1;
        const EditTarget target = ParseEditTarget(FormulaTexts[f], MaxRows);
        if (target.hasEquals && target.hasTargetText) {
            TargetColumns[f] = target.column;
            TargetRows[f] = target.gridRow;
        }
    }

    if (tableField) {
        if (TableGrid->model()) {
            // Only the column changes: the row stays where the cursor was. Without a current cell
            // the row is -1, and the first row is taken.
            const int row = std::max(TableGrid->currentIndex().row(), 0);
            TableGrid->setCurrentIndex(TableGrid->model()->index(row, c));
        }
        ProcessPendingMessages();
        if (LastFieldIndex > 0)
            UpdateColumnStatistics(c);
    }
    // Shapes come last, when column widths, window size and current cell are settled, because they
    // are drawn over the cells.
    if (CalcSheetHeader.ShapeCount > 0) {
        DrawGridShape(1);
        RepaintGrid();
        ProcessPendingMessages();
        RedrawGridShapes(0);
    }
}
