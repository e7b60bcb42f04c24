// Calculation sheets through the real window: saved when the user leaves
// them, listed in the sheet list window, read back, patched and deleted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "app/MainForm.h"
#include "formula/MatrixInput.h"
#include "formula/NumberText.h"
#include "platform/FileSystem.h"
#include "platform/Widgets.h"
#include "sheets/CalcSheetTable.h"
#include "sheets/DBlistForm.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace {

using numexa::GridModel;
using numexa::SheetKind;

// Every calculation sheet stored below the data root: its ID and month file.
struct StoredSheetRef {
    // The ID as it stands at the start of the sheet's header record, and below it the file that
    // record was found in. Both are strings of their own, so they outlive the file image they were
    // read from.
    std::string id;
    std::string path;
};

// Looks at the files themselves and not through the list window, so a test can compare what the
// window shows with what is on disk. The result is ordered by path, and within one file by the
// order of the headers in the scan; tests that use stored[0] or stored[1] lean on this order.
std::vector<StoredSheetRef> StoredCalcSheets()
{
    std::vector<StoredSheetRef> out;
    const std::filesystem::path kindFolder = numexa::SheetKindFolder(SheetKind::Calc);
    std::error_code ec;
    // No kind folder counts as no sheets, so a test can ask before anything has been saved.
    if (!std::filesystem::exists(kindFolder, ec))
        return out;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kindFolder, ec))
        if (e.is_regular_file() && e.path().extension() == ".nmx")
            files.push_back(e.path().string());
    // A directory iterator promises no order, so the paths are sorted to give the same result on
    // every run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        std::vector<std::uint8_t> image;
        numexa::ReadWholeFile(f, image);
        // The span only points into image, so it must not be used beyond this round of the loop.
        const numexa::ConstByteSpan span(image);
        // The scan gives byte offsets of headers; the subspan from such an offset runs on to the
        // end of the file, and the ID is taken from its start.
        for (std::size_t off : numexa::ScanMonthFile(span, numexa::KindInfo(SheetKind::Calc)).headers)
            out.push_back({numexa::RecordID(span.subspan(off)), f});
    }
    return out;
}

// Gives the whole image of a file, so that two images taken around a save show whether any byte
// changed.
std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    numexa::ReadWholeFile(path, bytes);
    return bytes;
}

// With the error code given, a file that can't be measured yields the largest uintmax_t instead of
// an exception, so a comparison with a real size fails.
std::uintmax_t FileSize(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::file_size(path, ec);
}

// Gives each test an empty data root and a fresh main window that already shows the calculation
// page. The helpers drive the form as a user would, by typing, Reset and Read. Not all state lives
// in the form: CalcSheetHeader, LoadedCalcSheetHeader, DecimalCommaCount and SheetListWindow are
// reached without it, so a new form alone is no promise that they are fresh.
class SheetUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ec;
        // The data root is emptied and made again before the form exists, so the form never meets
        // sheets of an earlier test.
        std::filesystem::remove_all(numexa::SheetDataRoot(), ec);
        ASSERT_TRUE(numexa::CreateSheetDataRoot().ok);
        // This counter is not part of the form and would carry over from a test that set it, as
        // ValuesAndLabelsComeBack does.
        DecimalCommaCount = 0;
        form = std::make_unique<TMainForm>();
        form->show();
        // The mouse click that follows needs a window that is really on screen. A failed ASSERT in
        // SetUp skips the test body, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        // Mode 0 is normal use; choosing an example turns it to 1, and sheets of the two modes are
        // listed apart.
        ASSERT_EQ(form->CalcMode, 0);
    }
    void TearDown() override { form.reset(); }

    // Sends real key events, so the form reacts to each character as it does to a user. The text
    // goes in at the cursor and replaces nothing: a caller that wants a new formula in place of
    // the old one calls selectAll first.
    void Type(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }

    // Makes field `field` current with the edit box in its panel, as Next would.
    void MoveTo(int field)
    {
        // setText emits textChanged just as typing does, so the guard stays up until the box holds
        // the field's stored formula.
        form->ChangeGuard = 1;
        form->CurrentField = field;
        // The last field only ever grows here: going from field 1 back to 0 leaves it at 1, so the
        // later field still counts as part of the work.
        form->LastFieldIndex = std::max(form->LastFieldIndex, field);
        form->FormulaAEdit->setText(QString::fromLatin1(form->FormulaTexts[field].c_str()));
        form->ChangeGuard = 0;
    }

    // An input column with numbers typed into grid rows 2, 3, ... (or the given rows).
    void MakeInputColumn(int col, const std::vector<std::pair<int, std::string>>& cells)
    {
        // Kind 1 marks an input column, kind 2 a column calculated by a formula. Data kind 0
        // stands for plain numbers; a matrix field carries MatrixDataKind of its size instead.
        CalcSheetHeader.ColumnKinds[col] = 1;
        CalcSheetHeader.DataKinds[col] = 0;
        form->FormulaTexts[col] = "Column-" + std::string(1, char('A' + col)) + "-Control";
        for (const auto& [row, text] : cells) {
            form->Grid().setCell(col, row, text);
            double v = 0;
            // The number in v is dropped; the call is made for what it does to the form with the
            // cell's text.
            form->ParseCellValue(col, row, v);
        }
    }

    // Column A with 1 .. 5 and field B = A*2.
    void TypeTableWork()
    {
        // Grid row r holds r - 1, so the last value, 5, stands in row 6.
        MakeInputColumn(0, {{2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}});
        MoveTo(1);
        Type(QStringLiteral("A*2"));
        // Since A is a column, the formula makes B a calculated column too, and B6 becomes 5 * 2 =
        // 10. An ASSERT that fails here ends this helper and marks the test failed, but does not
        // by itself stop the test that called it.
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
        ASSERT_EQ(Cell(1, 6), "10");
    }

    // Field A = 2+3 and B = A*2, no table.
    void TypeValueWork(const QString& b = QStringLiteral("A*2"))
    {
        // Goes into whichever field is current, so the form must be fresh or just reset, with
        // field A current and empty. With the default B the results are 5 and 10.
        Type(QStringLiteral("2+3"));
        MoveTo(1);
        Type(b);
    }

    void PressReset()
    {
        // This one click both stores the working sheet, if there is one, and clears it from the
        // screen.
        QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
        // Reset frees the list window (through FreeOtherWindows).
        if (form->ListFormCreated == 1)
            form->FreeSheetList();
    }

    // Opens the list window, which at once reads a listed sheet into the form, so whatever was on
    // screen is replaced. A list still on show is closed first, so that the checks below speak of
    // this opening and not of an earlier one.
    void PressRead()
    {
        if (form->ListFormShown == 1)
            form->CloseSheetList();
        QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        ASSERT_EQ(form->ListFormShown, 1);
        ASSERT_NE(SheetListWindow, nullptr);
    }

    // Valid only between PressRead and the next PressReset, which frees the window; don't keep the
    // reference across a reset.
    TDBlistForm& List() { return *SheetListWindow; }
    // List rows count from 1, and a row below the last listed sheet gives an empty text, which the
    // tests use to see where the list ends.
    std::string ListId(int row) { return List().CellText(row, List().ListIdCol).toStdString(); }
    // Column first, then row: the other way round from CellText of the list window.
    std::string Cell(int col, int row) const { return form->Grid().cell(col, row); }
    // A field without a result shows "?", as it does after a reset.
    std::string Result(int field) const { return form->ResultLabels[field]->text().toStdString(); }
    std::string FileId() const { return form->FileIDEdit->text().toStdString(); }

    std::unique_ptr<TMainForm> form;
};

TEST_F(SheetUiTest, TheRoadOfAPieceOfWork)
{
    TypeTableWork();
    PressReset();
    // Blank cells and formulas after the reset make sure that what is seen after PressRead came
    // from the file.
    EXPECT_EQ(Cell(1, 6), "");
    EXPECT_TRUE(form->FormulaTexts[1].empty());

    // The sheet went into the month file of its ID: the header and the rows
    // of grid rows 1 to 6.
    const std::vector<StoredSheetRef> stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 1u);
    const std::string id = stored[0].id;
    EXPECT_TRUE(numexa::IsValidSheetID("CL", id, 0));
    // The path is worked out from the ID alone, so an ID is enough to find its month file again.
    EXPECT_EQ(stored[0].path, numexa::SheetFilePathOfID(SheetKind::Calc, id));
    // Six row records and not five, since grid row 1 above the typed values is stored as well: 8 +
    // 3488 + 3216 = 6712 bytes.
    EXPECT_EQ(FileSize(stored[0].path), 8u + 3488u + 6u * 536u);

    // Read: the list opens at the right of the screen, lists the sheet and
    // reads it at once.
    PressRead();
    EXPECT_EQ(List().windowTitle().toStdString(), "Numexa file list");
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "1");
    EXPECT_EQ(ListId(1), id);
    EXPECT_EQ(List().CurrentRow(), 1);
    // QRect::right() is left + width - 1, so on a screen 1920 wide a window at the edge gives
    // 1919, and the 1 makes up for it.
    EXPECT_EQ(List().frameGeometry().right() + 1, form->screen()->geometry().width()); // its frame at the edge
    EXPECT_EQ(form->ListJustOpened, 0);

    EXPECT_EQ(FileId(), id);
    EXPECT_EQ(form->CalcMode, 0);
    EXPECT_EQ(form->LastFieldIndex, 1);
    EXPECT_EQ(form->CurrentField, 1);
    EXPECT_EQ(form->FormulaTexts[0], "Column-A-Control");
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "A*2");
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    EXPECT_EQ(LoadedCalcSheetHeader.SheetID.text(), id);
    // B is a table column now, so its column label stands in for the single result. isHidden asks
    // for the widget's own state and does not depend on whether its parents are visible.
    EXPECT_TRUE(form->ResultPanels[1]->isHidden());
    EXPECT_FALSE(form->CalcColumnLabels[1]->isHidden());
    EXPECT_FALSE(form->InputColumnLabels[0]->isHidden());
    for (int row = 2; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(0, row), std::to_string(row - 1));
        EXPECT_EQ(Cell(1, row), std::to_string(2 * (row - 1)));
        // The text and the number of a cell are kept apart in the grid, so both are checked: row 6
        // must show "10" and hold 10.0.
        EXPECT_EQ(form->Grid().value(1, row), 2.0 * (row - 1));
        EXPECT_FALSE(Cell(GridModel::StampColumn, row).empty());
        // Next to the grid the form keeps the texts as they were stored; right after a read the
        // two must agree.
        EXPECT_EQ(numexa::StoredText(form->StoredCellTexts, 1, row), Cell(1, row));
    }
    // The formula of a field still works on the table read back.
    MoveTo(1);
    // Without the selection the keys would be added to the old formula, giving "A*2A*3".
    form->FormulaAEdit->selectAll();
    Type(QStringLiteral("A*3"));
    EXPECT_EQ(Cell(1, 6), "15");
    EXPECT_EQ(form->ListFormShown, 0) << "working in a formula closes the list window";
}

TEST_F(SheetUiTest, ValuesAndLabelsComeBack)
{
    TypeValueWork();
    ASSERT_EQ(Result(1), "10");
    // Set before the reset so that it is saved, and put back to 0 before the read so that the 3
    // can only come from the file.
    DecimalCommaCount = 3;
    PressReset();
    EXPECT_EQ(Result(0), "?");
    DecimalCommaCount = 0;
    PressRead();
    EXPECT_EQ(DecimalCommaCount, 3) << "the decimal-comma counter is stored with the sheet";
    EXPECT_EQ(Result(0), "5");
    EXPECT_EQ(Result(1), "10");
    EXPECT_EQ(form->FieldValues[0], 5);
    EXPECT_EQ(form->FieldValues[1], 10);
    EXPECT_FALSE(form->ResultPanels[0]->isHidden());
    EXPECT_FALSE(form->FieldPanels[1]->isHidden());
    // The sheet ends at field 1, so the panel of field 2 stays hidden and the edit box moves into
    // the panel of field 1, ready for more typing.
    EXPECT_TRUE(form->FieldPanels[2]->isHidden());
    EXPECT_EQ(form->FormulaAEdit->parentWidget(), static_cast<QWidget*>(form->FieldPanels[1]));
    EXPECT_FALSE(form->FormulaAEdit->isReadOnly());
}

TEST_F(SheetUiTest, NothingIsSavedForAnEmptySheet)
{
    PressReset();
    form->close(); // the program's end saves the working sheet, here none
    // Covers both ways of leaving a sheet, the reset and the closing of the window.
    EXPECT_TRUE(StoredCalcSheets().empty());

    // Closing left the calculation page, so it is entered again as in SetUp before the list can be
    // opened.
    QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
    PressRead();
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "0");
    EXPECT_EQ(ListId(1), "");
    EXPECT_EQ(FileId(), "");
}

TEST_F(SheetUiTest, TheProgramsEndSavesTheWorkingSheet)
{
    TypeValueWork();
    form->close();
    ASSERT_EQ(StoredCalcSheets().size(), 1u);
}

// Walks through what decides between the old ID and a new one. A changed note alone keeps the ID,
// while a changed formula or enough changed cells make a second sheet and leave the first
// untouched. A sheet that was read and not changed at all is not written.
TEST_F(SheetUiTest, AnUnchangedSheetKeepsItsIdAChangedOneGetsANewOne)
{
    TypeTableWork();
    PressReset();
    PressRead();
    const std::string first = FileId();
    const std::uintmax_t size = FileSize(StoredCalcSheets()[0].path);

    // Unchanged, with a new note: written again in place under its own ID.
    form->NoteEdit->setText(QStringLiteral("checked"));
    PressReset();
    std::vector<StoredSheetRef> stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, first);
    // The records have a fixed size, so a longer note does not make the file grow.
    EXPECT_EQ(FileSize(stored[0].path), size);
    EXPECT_EQ(numexa::ReadCalcSheetRecords(first).header.Note.text(), "checked");

    // Two of five stored cells retyped: more than a third, so a new sheet.
    PressRead();
    ASSERT_EQ(FileId(), first);
    form->Grid().setCell(0, 2, "7");
    form->Grid().setCell(0, 3, "8");
    // Two of five is 0.4, above the limit of a third.
    PressReset();
    stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id, first);
    EXPECT_NE(stored[1].id, first);
    // Record k holds grid row k + 1, so rows[1] is grid row 2, where the 1 was retyped as 7; text
    // 0 is column A.
    EXPECT_EQ(numexa::ReadCalcSheetRecords(first).rows[1].PackedCellTexts.unpack()[0], "1")
        << "the sheet read stays as it was";

    // A changed formula: a new sheet again.
    PressRead();
    const std::string newest = FileId();
    EXPECT_EQ(newest, stored[1].id) << "the newest sheet is read when the list opens";
    MoveTo(1);
    form->FormulaAEdit->selectAll();
    Type(QStringLiteral("A*3"));
    PressReset();
    EXPECT_EQ(StoredCalcSheets().size(), 3u);

    // The first sheet read and left as it was: the month file is not written
    // again (its rows stay before the others').
    const std::vector<std::uint8_t> before = FileBytes(StoredCalcSheets()[0].path);
    // Read by its ID and not through the list, since opening the list would read the newest sheet
    // instead.
    form->ReadCalcSheet(first);
    ASSERT_EQ(FileId(), first);
    PressReset();
    EXPECT_EQ(FileBytes(StoredCalcSheets()[0].path), before);
    EXPECT_EQ(numexa::ReadCalcSheetRecords(first).rows.size(), 6u);
}

TEST_F(SheetUiTest, TheListWindowReadsTheRowClickedAndFilters)
{
    const char* entries[] = {"alpha", "beta", "beta"};
    const char* operators[] = {"Ann", "Bob", "Ann"};
    for (int i = 0; i < 3; ++i) {
        // The three sheets get the formulas A*2, A*3 and A*4, so the formula on screen tells which
        // of them was read.
        TypeValueWork(QStringLiteral("A*%1").arg(i + 2));
        form->CalDataNEdit->setText(QString::fromLatin1(entries[i]));
        form->UserNameEdit->setText(QString::fromLatin1(operators[i]));
        PressReset();
    }
    const std::vector<StoredSheetRef> stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 3u);

    PressRead();
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "3");
    EXPECT_EQ(List().CurrentRow(), 3);
    EXPECT_EQ(FileId(), stored[2].id);
    EXPECT_EQ(form->FormulaTexts[1], "A*4");
    EXPECT_EQ(form->CalDataNEdit->text().toStdString(), "beta");
    // "beta" was used twice but is offered once, so each box holds "All" and two names.
    EXPECT_EQ(List().FilterDataNCombo->count(), 3); // All, alpha, beta
    EXPECT_EQ(List().FilterUserCombo->count(), 3);  // All, Ann, Bob

    // A click on the first row reads its sheet.
    QTableView* grid = List().dbGrid;
    // The model counts rows from 0 where CurrentRow counts from 1. visualRect is in viewport
    // coordinates, which is why the click goes to the viewport and not to the table itself.
    const QRect first = grid->visualRect(List().ListModel().index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(List().CurrentRow(), 1);
    EXPECT_EQ(FileId(), stored[0].id);
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
    EXPECT_EQ(Result(1), "10");
    EXPECT_EQ(form->UserNameEdit->text().toStdString(), "Ann");

    // A sheet ID written without a request reads nothing.
    form->FileIDEdit->setText(QString::fromLatin1(stored[1].id.c_str()));
    EXPECT_EQ(form->FormulaTexts[1], "A*2");

    // Typing into the entry filter lists the matching sheets only.
    QTest::keyClicks(List().FilterDataNEdit, QStringLiteral("bet"));
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "2");
    // "bet" leaves out the alpha sheet, so the second stored sheet moves up to row 1.
    EXPECT_EQ(ListId(1), stored[1].id);
    EXPECT_EQ(ListId(3), "");

    // The operator box narrows to exact operators and makes row 1 current.
    List().FilterDataNEdit->clear();
    // Lists everything again after the entry filter was emptied, so that the operator box starts
    // from the full list.
    List().ListCalcSheets();
    List().FilterUserCombo->setCurrentIndex(1); // Ann
    // Qt sends its activated signal for a user's choice and not for setCurrentIndex, so the
    // handler is called by hand.
    List().FilterDataNComboSelect();
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "2");
    EXPECT_EQ(ListId(1), stored[0].id);
    EXPECT_EQ(ListId(2), stored[2].id);
    // Filtering makes the first row current, unlike opening the list, which makes the last one
    // current.
    EXPECT_EQ(List().CurrentRow(), 1);
    EXPECT_EQ(FileId(), stored[0].id);

    // An empty month range lists nothing and clears the working sheet.
    List().MonCombo->setCurrentIndex(0);
    List().EndMonCombo->setCurrentIndex(0);
    const int thisMonth = numexa::LocalSheetDateTime().month;
    // In January the range still takes in the sheets just saved, so an empty list can be expected
    // only from February on.
    if (thisMonth > 1) {
        List().EndMonComboSelect();
        EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "0");
        EXPECT_EQ(FileId(), "");
        EXPECT_TRUE(form->FormulaTexts[1].empty());
    }
}

TEST_F(SheetUiTest, ADemonstrationListsOnlyItsOwnSheets)
{
    TypeValueWork();
    PressReset();
    ASSERT_EQ(StoredCalcSheets().size(), 1u);
    form->ExampleRadios[0]->setChecked(true);
    ASSERT_EQ(form->CalcMode, 1);
    PressRead();
    EXPECT_EQ(List().ListMode, 1);
    // One sheet is on disk, but it was saved in normal use and so is not listed here.
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "0");

    TypeValueWork(QStringLiteral("A*7"));
    PressReset(); // back to normal use, saving the demonstration's sheet
    ASSERT_EQ(StoredCalcSheets().size(), 2u);
    // The mode is stored in the header, and it is what keeps the two groups apart.
    EXPECT_EQ(numexa::ReadCalcSheetRecords(StoredCalcSheets()[1].id).header.SavedMode, 1);
    PressRead();
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "1");
    // The demonstration's sheet is the newer one, yet the sheet with A*2 is read, as reading
    // follows the filtered list.
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
}

TEST_F(SheetUiTest, EntryOperatorAndNoteEditsAreWrittenIntoTheStoredSheet)
{
    TypeValueWork();
    PressReset();
    PressRead();
    const std::string id = FileId();
    const std::string path = StoredCalcSheets()[0].path;
    const std::uintmax_t size = FileSize(path);

    struct Case {
        QLineEdit* box;
        int column;
        const char* typed;
    };
    // The column numbers come from the list window, so the window must be open before this table
    // is built.
    const Case cases[] = {
        {form->CalDataNEdit, List().ListEntryCol, "run 7"},
        {form->UserNameEdit, List().ListOperatorCol, "Ann"},
        {form->NoteEdit, List().ListNoteCol, "checked twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        // The list row shows the text at once; the file waits for the box to be left.
        EXPECT_EQ(List().CellText(1, c.column).toStdString(), c.typed);
        // The event is sent straight to the box, so the test does not depend on which window the
        // desktop has made active. sendEvent returns after delivery and does not take ownership,
        // so an event on the stack will do.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c.box, &out);
    }
    const numexa::StoredCalcSheet sheet = numexa::ReadCalcSheetRecords(id);
    ASSERT_TRUE(sheet.status.ok());
    EXPECT_EQ(sheet.header.Entry.text(), "run 7");
    EXPECT_EQ(sheet.header.Operator.text(), "Ann");
    EXPECT_EQ(sheet.header.Note.text(), "checked twice");
    // The formulas and the file size stay as they were: the edits are patched into the stored
    // header and make no second sheet.
    EXPECT_EQ(sheet.header.PackedFormulas.unpack()[1], "A*2");
    EXPECT_EQ(FileSize(path), size);
    EXPECT_EQ(StoredCalcSheets().size(), 1u);

    // With the list window closed, typing and leaving the box store nothing.
    form->CloseSheetList();
    QTest::keyClicks(form->NoteEdit, QStringLiteral("!"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form->NoteEdit, &out);
    // The "!" is in the box on screen but not in the file.
    EXPECT_EQ(numexa::ReadCalcSheetRecords(id).header.Note.text(), "checked twice");
}

TEST_F(SheetUiTest, DeletingSheetsFromTheList)
{
    for (int i = 0; i < 2; ++i) {
        TypeValueWork(QStringLiteral("A*%1").arg(i + 2));
        PressReset();
    }
    const std::vector<StoredSheetRef> stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 2u);
    PressRead();
    ASSERT_EQ(List().CurrentRow(), 2);

    // The last listed sheet goes: the row above becomes current and is read.
    QTest::mouseClick(List().DeleteSheetBtn, Qt::LeftButton);
    // 1 reports a sheet deleted; the end of the test uses this to see that no deletion took place.
    EXPECT_EQ(form->ListDeleteResult, 1);
    ASSERT_EQ(StoredCalcSheets().size(), 1u);
    EXPECT_EQ(StoredCalcSheets()[0].id, stored[0].id);
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "1");
    EXPECT_EQ(List().CurrentRow(), 1);
    EXPECT_EQ(ListId(2), "");
    EXPECT_EQ(FileId(), stored[0].id);
    EXPECT_EQ(form->FormulaTexts[1], "A*2");

    // The only one goes: an empty list and a cleared working sheet.
    QTest::mouseClick(List().DeleteSheetBtn, Qt::LeftButton);
    EXPECT_TRUE(StoredCalcSheets().empty());
    EXPECT_EQ(List().NumFilesLabel->text().toStdString(), "0");
    EXPECT_EQ(FileId(), "");
    EXPECT_TRUE(form->FormulaTexts[0].empty());
    EXPECT_TRUE(form->FormulaTexts[1].empty());
    EXPECT_EQ(Result(0), "?");

    // Nothing left to delete.
    form->ListDeleteResult = 7;
    QTest::mouseClick(List().DeleteSheetBtn, Qt::LeftButton);
    // 7 was put there as a mark. It would have been overwritten if the click on an empty list had
    // run a deletion.
    EXPECT_EQ(form->ListDeleteResult, 7);
}

TEST_F(SheetUiTest, AValueBelowAGapOfEmptyRowsIsStoredAndReadBack)
{
    MakeInputColumn(0, {{2, "1"}, {23, "7"}}); // rows 3 to 22 empty
    MoveTo(1);
    Type(QStringLiteral("A*2"));
    ASSERT_EQ(Cell(1, 23), "14");
    PressReset();
    ASSERT_EQ(Cell(0, 23), "");
    const std::vector<StoredSheetRef> stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 1u);
    // The count reaches down to the last filled row and is not the number of filled rows, which
    // would be 2. That is why the value in row 23 survives the gap.
    EXPECT_EQ(numexa::ReadCalcSheetRecords(stored[0].id).header.TableRowCount, 23);

    PressRead();
    EXPECT_EQ(Cell(0, 23), "7");
    EXPECT_EQ(Cell(1, 23), "14");
    EXPECT_EQ(form->Grid().value(1, 23), 14.0);
}

TEST_F(SheetUiTest, AKeptMatrixIsStoredWithTheRowsAndKeptAgainWhenRead)
{
    // Field B holds a 2 x 2 matrix, as the matrix input leaves it.
    Type(QStringLiteral("1"));
    MoveTo(1);
    form->FormulaTexts[1] = numexa::MatrixCaption(2);
    // Caption and data kind must name the same size, here 2, as together they mark the field as a
    // matrix.
    CalcSheetHeader.DataKinds[1] = static_cast<std::uint8_t>(numexa::MatrixDataKind(2));
    ASSERT_NE(form->MtxDataKeepGrid, nullptr);
    numexa::StoreMatrixCells(*form->MtxDataKeepGrid, 1, 2, {"1", "2", "3", "4.5"});
    PressReset();

    const std::vector<StoredSheetRef> stored = StoredCalcSheets();
    ASSERT_EQ(stored.size(), 1u);
    const numexa::StoredCalcSheet sheet = numexa::ReadCalcSheetRecords(stored[0].id);
    // The four cells lie below each other in column B from grid row 2 to 5, which are records 1 to
    // 4, so at least five records are needed.
    ASSERT_GE(sheet.rows.size(), 5u);
    EXPECT_EQ(sheet.rows[1].PackedCellTexts.unpack()[1], "1");
    EXPECT_EQ(sheet.rows[4].PackedCellTexts.unpack()[1], "4.5");

    // Emptied by hand, so that the cells found after the read must come from the file.
    numexa::ClearMatrixCells(*form->MtxDataKeepGrid, 1);
    PressRead();
    // The matrix shares the row records with the table but goes back to the keep grid, so the
    // table must not show its cells.
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(Cell(1, r), "") << "grid row " << r;
    // The parentheses around the vector keep the macro from splitting it at its commas.
    EXPECT_EQ(numexa::LoadMatrixCells(*form->MtxDataKeepGrid, 1, 2), (std::vector<std::string>{"1", "2", "3", "4.5"}));
    EXPECT_EQ(form->FormulaTexts[1], numexa::MatrixCaption(2));
}

TEST_F(SheetUiTest, ReadingClearsWhatTheTableHeldBefore)
{
    TypeValueWork();
    PressReset();
    // Left-over cells far down (below a long gap) must not mix into the sheet read.
    form->Grid().setCell(4, 300, "stale");
    PressRead();
    // The sheet read has no table that reaches row 300, so this shows that the read clears cells
    // beyond its own rows too.
    EXPECT_EQ(Cell(4, 300), "");
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
}

} // namespace

namespace {

TEST_F(SheetUiTest, ShapesAreStoredWithTheSheetAndDrawnAgainWhenRead)
{
    TypeTableWork();
    form->DrawBtnClick();
    form->DrawBtnClick();
    // A copy by value, because the reset clears the shared header along with the shapes.
    const numexa::TCalcSheetHeaderRec drawn = CalcSheetHeader;
    PressReset();
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 0);

    PressRead();
    ASSERT_EQ(CalcSheetHeader.ShapeCount, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CalcSheetHeader.ShapeLeft[i], drawn.ShapeLeft[i]);
        EXPECT_EQ(CalcSheetHeader.ShapeBottom[i], drawn.ShapeBottom[i]);
        EXPECT_EQ(CalcSheetHeader.ShapeAnchorRows[i], drawn.ShapeAnchorRows[i]);
    }
    // Shapes count from 0, so of two shapes the last one, 1, is current: there is one to go back
    // to and none to go on to.
    EXPECT_EQ(form->CurrentShape, 1);
    EXPECT_TRUE(form->GpriorBtn->isEnabled());
    EXPECT_FALSE(form->GnextBtn->isEnabled());
    EXPECT_FALSE(form->ClearGBtn->isHidden());
    EXPECT_EQ(form->ErasedShapes, 0);
}

} // namespace
