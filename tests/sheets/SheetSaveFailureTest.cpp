// The real window when a save fails: the message names the month file and
// the cause, and the action that asked for the save keeps the work; texts
// with NULs and long formulas are stored as they are shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "SheetTestFiles.h"
#include "support/MainWindowTest.h"
#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/FileSystem.h"
#include "platform/Widgets.h"
#include "platform/MessageBox.h"
#include "sheets/DBlistForm.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"

#include <sys/stat.h>

namespace {

using numexa::MessageAnswer;
using numexa::MessageRequest;
using numexa::SheetKind;

// Drives the calculator window against an emptied data folder and collects the messages it raises
// instead of showing them. Tests type work, make the save fail, then check the messages, the work
// still in the window and the number of sheets stored.
class SheetSaveFailureTest : public numexa::test::CalculatorWindowTest {
protected:
    void SetUp() override
    {
        std::error_code ec;
        // Sheets left by an earlier test would upset the stored counts. The error code is not
        // looked at, since the folder may not exist yet.
        std::filesystem::remove_all(numexa::SheetDataRoot(), ec);
        ASSERT_TRUE(numexa::CreateSheetDataRoot().ok);
        // Installed before the base class sets up, so a message raised during that step is caught
        // as well. The lambda holds this, so TearDown must put the previous responder back before
        // the fixture is gone.
        previous = numexa::SetMessageResponder([this](const MessageRequest& r) {
            messages.push_back(r);
            // The chosen answer goes to questions; plain notices are answered with Ok. It is read
            // at the time of the message, so a test can change it between two actions.
            return r.question ? answer : MessageAnswer::Ok;
        });
        CalculatorWindowTest::SetUp();
    }
    void TearDown() override
    {
        CalculatorWindowTest::TearDown();
        numexa::SetMessageResponder(previous);
    }

    // Makes field `field` current with the edit box in its panel, as Next would.
    void MoveTo(int field)
    {
        // setText emits textChanged, so the guard is up while the box is filled and down again
        // before the next typing.
        form->ChangeGuard = 1;
        form->CurrentField = field;
        // Grows but never shrinks, so going back to an earlier field does not drop the later ones.
        form->LastFieldIndex = std::max(form->LastFieldIndex, field);
        form->FormulaAEdit->setText(QString::fromLatin1(form->FormulaTexts[field].c_str()));
        form->ChangeGuard = 0;
    }
    // Field A = 2+3, B = A*2.
    void TypeWork()
    {
        Type(QStringLiteral("2+3"));
        MoveTo(1);
        Type(QStringLiteral("A*2"));
        // 2+3 gives 5 and A*2 gives 10. A failed ASSERT here leaves the helper, not the test that
        // called it.
        ASSERT_EQ(Result(1), "10");
    }
    void ExpectWorkKept()
    {
        EXPECT_EQ(form->CalcMode, 0);
        EXPECT_EQ(form->FormulaTexts[0], "2+3");
        EXPECT_EQ(form->FormulaTexts[1], "A*2");
        EXPECT_EQ(Result(1), "10");
        EXPECT_EQ(form->LastFieldIndex, 1);
    }
    std::string Result(int field) const { return form->ResultLabels[field]->text().toStdString(); }
    // The month file a save made now would go into.
    std::string MonthFile() const
    {
        // Built from the local clock at each call, with the same ID format a sheet gets, so the
        // path follows the current month.
        return numexa::SheetFilePathOfID(SheetKind::Calc, numexa::FormatSheetID("CL", numexa::LocalSheetDateTime()));
    }
    std::size_t StoredCount() const
    {
        const numexa::SheetDateTime now = numexa::LocalSheetDateTime();
        char y[8], m[8];
        // The year is written plainly and the month with two digits, so March is "03".
        std::snprintf(y, sizeof y, "%d", now.year);
        std::snprintf(m, sizeof m, "%02d", now.month);
        return numexa::StoredHeaderIDs(SheetKind::Calc, y, m).size();
    }

    std::vector<MessageRequest> messages;
    MessageAnswer answer = MessageAnswer::Ok;
    numexa::MessageResponder previous;
};

TEST_F(SheetSaveFailureTest, ResetOnAFullDiskTellsTheMonthFileAndTheCauseAndKeepsTheWork)
{
    TypeWork();
    {
        // The full disk lasts as long as this object, so the inner block limits it to the one
        // click.
        numexa::test::FullDisk full;
        QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    }
    // An ASSERT, because the lines below read messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].question);
    const QString text = messages[0].text;
    EXPECT_TRUE(text.contains(QString::fromStdString(MonthFile()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No space left on device"))) << text.toStdString();
    ExpectWorkKept();
    EXPECT_EQ(StoredCount(), 0u);

    // Room again: the same Reset saves the work and clears it.
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    // Still the one message from the failed try: the second save raised none.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(StoredCount(), 1u);
    EXPECT_EQ(form->FormulaTexts[0], "");
    EXPECT_EQ(form->FormulaTexts[1], "");
}

TEST_F(SheetSaveFailureTest, AReadOnlyMonthFileKeepsTheWorkWhenADemonstrationIsChosenTheModeIsLeftOrClearIsPressed)
{
    TypeWork();
    // The month file is made read-only before the save (root is bound by
    // it too).
    ASSERT_TRUE(numexa::MakeDirectories(std::filesystem::path(MonthFile()).parent_path().string()).ok);
    ASSERT_TRUE(numexa::WriteWholeFile(MonthFile(), std::vector<std::uint8_t>(8, 0)).ok);
    ASSERT_EQ(::chmod(MonthFile().c_str(), 0444), 0);

    // A demonstration: the switch does not happen, the radio goes back.
    form->ExampleRadios[2]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("the file is read-only"))) << messages[0].text.toStdString();
    // The save comes before the switch, so its failure has to leave mode, formulas and results as
    // they were.
    ExpectWorkKept();
    EXPECT_TRUE(form->NormalUseRadio->isChecked());
    EXPECT_FALSE(form->ExampleRadios[2]->isChecked());

    // Leaving the calculator for the main menu (the window is not at full width).
    form->RecordedWidth = 0;
    form->close();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(messages[1].question);
    ExpectWorkKept();
    EXPECT_TRUE(form->isVisible());

    // Clear in a module that keeps calculation sheets: the equations.
    form->CalcMode = 9;
    form->SubMode = 0;
    form->ClearBtnClick();
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(form->FormulaTexts[0], "2+3");
    form->CalcMode = 0;

    // With the file writable again the same click saves and switches: the radio at index 2 gives
    // mode 3, and no fourth message comes.
    ASSERT_EQ(::chmod(MonthFile().c_str(), 0644), 0);
    form->ExampleRadios[2]->click();
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(form->CalcMode, 3);
    EXPECT_EQ(StoredCount(), 1u);
}

TEST_F(SheetSaveFailureTest, AtTheProgramsEndAFailedSaveAsksWhetherToQuitWithoutSaving)
{
    TypeWork();
    form->RecordedWidth = 1 << 20; // at full width the close ends the program
    // Lives to the end of the test, so both closes meet a save that fails.
    numexa::test::FullDisk full;

    answer = MessageAnswer::Cancel;
    form->close();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].question);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Quit without saving?")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("No space left on device")));
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the program and the work";
    ExpectWorkKept();

    answer = MessageAnswer::Ok;
    // Set again so the second close takes the program-ending path whatever the first one left
    // here.
    form->RecordedWidth = 1 << 20;
    form->close();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(StoredCount(), 0u);
}

TEST_F(SheetSaveFailureTest, TheReadButtonDoesNotOpenTheListOverWorkThatCouldNotBeSaved)
{
    TypeWork();
    {
        numexa::test::FullDisk full;
        QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    }
    EXPECT_EQ(messages.size(), 1u);
    // Opening the list could lead to reading another sheet over the unsaved work, so the failed
    // save has to stop it.
    EXPECT_EQ(form->ListFormShown, 0);
    ExpectWorkKept();
}

TEST_F(SheetSaveFailureTest, ANulInAFormulaIsDroppedAndTheSheetReadsBackAsShown)
{
    using namespace std::string_literals;
    Type(QStringLiteral("2+3"));
    MoveTo(1);
    // A pasted formula with a NUL inside it.
    form->FormulaAEdit->insert(QString::fromLatin1("A*\0" "2", 4));
    EXPECT_EQ(form->FormulaAEdit->text(), QStringLiteral("A*2"));
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
    EXPECT_EQ(Result(1), "10");
    MoveTo(2);
    Type(QStringLiteral("B+1"));
    form->NoteEdit->setText(QString::fromLatin1("a\0note", 6));
    EXPECT_EQ(form->NoteEdit->text(), QStringLiteral("anote"));
    // Reset saves and then clears, so what is read back below comes from the stored sheet and not
    // from what was left in the window.
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    ASSERT_EQ(StoredCount(), 1u);

    const numexa::SheetDateTime now = numexa::LocalSheetDateTime();
    char y[8], m[8];
    std::snprintf(y, sizeof y, "%d", now.year);
    std::snprintf(m, sizeof m, "%02d", now.month);
    const std::string id = numexa::StoredHeaderIDs(SheetKind::Calc, y, m).front();
    form->ReadCalcSheet(id);
    EXPECT_EQ(form->FormulaTexts[0], "2+3");
    EXPECT_EQ(form->FormulaTexts[1], "A*2");
    EXPECT_EQ(form->FormulaTexts[2], "B+1");
    EXPECT_EQ(form->NoteEdit->text(), QStringLiteral("anote"));
    // B is 10 again after reading, so B+1 gives 11: results are restored along with the formula
    // texts.
    EXPECT_EQ(Result(2), "11");
}

TEST_F(SheetSaveFailureTest, AFormulaOfFiveThousandAndOneCharactersStaysWholeAndShowsAQuestionMark)
{
    QString formula = QStringLiteral("1");
    // Starts at one character and adds two each time, so 2500 rounds give 1 + 5000 = 5001.
    while (formula.size() < 5001)
        formula += QStringLiteral("+1");
    ASSERT_EQ(formula.size(), 5001);
    form->FormulaAEdit->setFocus();
    form->FormulaAEdit->insert(formula);
    EXPECT_EQ(form->FormulaAEdit->text().size(), 5001);
    EXPECT_EQ(form->FormulaTexts[0].size(), 5001u);
    // The result shows the refusal; the formula text itself is neither cut nor emptied.
    EXPECT_EQ(Result(0), "?");
}

TEST_F(SheetSaveFailureTest, ADamagedSheetIsListedToBeDeletedAndRowsLostAreTold)
{
    // Two sheets of this month; the first loses its rows, the second its
    // header's counts.
    const std::string lost = numexa::FormatSheetID("CL", numexa::LocalSheetDateTime());
    std::string damagedId = lost;
    // Index 18 is the last digit of the seconds in an ID such as CL2024/03/15-142530. It moves up
    // by one, or from 9 to 8, so the second ID differs but stays in the same month file.
    damagedId[18] = damagedId[18] == '9' ? '8' : char(damagedId[18] + 1);
    numexa::TCalcSheetHeaderRec h = numexa::TCalcSheetHeaderRec::Cleared();
    h.SheetID.setText(lost);
    h.SavedLastField = 0;
    std::array<std::string, 16> formulas{"7"};
    h.PackedFormulas.pack(formulas);
    // The header promises five rows while two are written, which is the mismatch the first message
    // has to tell.
    h.TableRowCount = 5;
    ASSERT_TRUE(numexa::WriteCalcSheet(h, std::vector<numexa::TCalcSheetRowRec>(2)).ok());
    numexa::TCalcSheetHeaderRec bad = h;
    bad.SheetID.setText(damagedId);
    // Field indexes end at 15, so 200 makes the header damaged although the sheet can still be
    // written.
    bad.SavedCurrentField = 200;
    ASSERT_TRUE(numexa::WriteCalcSheet(bad, {}).ok());

    form->ReadCalcSheet(lost);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("5 table rows"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("only 2"))) << messages[0].text.toStdString();
    // The formulas are loaded despite the lost rows, so the rest of the sheet stays usable.
    EXPECT_EQ(form->FormulaTexts[0], "7");

    form->ReadCalcSheet(damagedId);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("damaged"))) << messages[1].text.toStdString();

    // The list window shows it; its Delete removes it.
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(form->ListFormShown, 1);
    TDBlistForm& list = *SheetListWindow;
    int row = 0;
    // Rows are searched from 1, which leaves 0 free to mean that the sheet was not found.
    for (int r = 1; r <= 3; ++r)
        if (list.CellText(r, list.ListIdCol).toStdString() == damagedId)
            row = r;
    ASSERT_GT(row, 0) << "the damaged sheet is listed";
    list.SetCurrentRow(row);
    QTest::mouseClick(list.DeleteSheetBtn, Qt::LeftButton);
    // The sheet that remains is the one with lost rows, so Delete took the selected one alone and
    // the Reset above added no further sheet.
    EXPECT_EQ(StoredCount(), 1u);
    EXPECT_EQ(numexa::ReadCalcSheetRecords(damagedId).status.error, numexa::StoreError::NotFound);
}

} // namespace
