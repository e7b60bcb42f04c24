// The sheets of the fitting mode on the real main window, with the month
// files under the test home: a fit kept on Clear and read back from the
// sheet panel, the application view's table kept on switching back, a curve
// in use refused for deletion, and the header edits of a listed fit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "platform/MessageBox.h"
#include "sheets/DBlistForm.h"
#include "sheets/SheetId.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "support/MainWindowTest.h"
#include "FitSheetFixture.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

class FitSheetWindowTest : public test::SheetNoticeTest<test::MainWindowTest> {
protected:
    std::string Cell(int col, int row) { return form->Grid().cell(col, row); }
    std::string Id() { return form->FileIDEdit->text().toStdString(); }
    std::string PanelId(int row) { return form->PanelCell(row, 0).toStdString(); }
    void Paste(const QString& text, int col, int row)
    {
        QApplication::clipboard()->setText(text);
        form->SetGridCurrentCell(col, row, true);
        form->PasteClick();
    }
    // Enters the fitting mode and fits Y = 2X on five rows; the fit's new ID.
    std::string FitALine()
    {
        form->FitRoutineBtnClick();
        EXPECT_EQ(form->CalcMode, 8);
        Paste(QStringLiteral("10\t20\n20\t40\n30\t60\n40\t80\n50\t100\n"), 1, 2);
        QTest::mouseClick(form->FitBtn, Qt::LeftButton);
        EXPECT_EQ(form->FormulaTexts[0], "Y = C1*X+C0");
        return Id();
    }
    // The application sheets stored in the month of an MS ID: leaving a
    // table typed from scratch stores it under an ID made at the leave.
    static std::vector<std::string> StoredMs(const std::string& msShown)
    {
        return StoredHeaderIDs(SheetKind::CalByFitCurve, msShown.substr(2, 4), msShown.substr(7, 2));
    }
    static std::filesystem::file_time_type Written(SheetKind kind, const std::string& id)
    {
        return std::filesystem::last_write_time(SheetFilePathOfID(kind, id));
    }
};

} // namespace

TEST_F(FitSheetWindowTest, AFitIsKeptOnClearAndReadBackFromThePanel)
{
    const std::string id = FitALine();
    ASSERT_TRUE(IsValidSheetID(FitCurvePrefix, id, 0));
    form->NoteEdit->setText(QStringLiteral("calibration"));
    form->NoteEditKeyUp(); // not listed yet: the note goes into the fit
    form->ClearBtnClick();

    const StoredFitCurveSheet stored = ReadFitCurveSheetRecords(id);
    ASSERT_TRUE(stored.status.ok());
    EXPECT_EQ(stored.rows.size(), 5u);
    EXPECT_EQ(stored.header.FitMode, 0);
    EXPECT_EQ(stored.header.FitOrder, 1);
    EXPECT_EQ(stored.header.Note.text(), "calibration");
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(form->ResultLabels[2]->text(), QStringLiteral("?"));

    // Read lists the fit curves of the period and shows the newest at once.
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    EXPECT_FALSE(form->AccessDBPanel->isHidden());
    EXPECT_TRUE(form->TotMessagePanel->isHidden());
    EXPECT_EQ(PanelId(1), id);
    EXPECT_EQ(form->NumFilesLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(Id(), id);
    EXPECT_EQ(form->NoteEdit->text(), QStringLiteral("calibration"));
    EXPECT_EQ(Cell(1, 6), "50");
    EXPECT_EQ(Cell(0, 2), "001");
    EXPECT_EQ(form->FormulaTexts[0], "Y = C1*X+C0");
    EXPECT_EQ(form->ResultLabels[2]->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Fit.SelectedColumn, 1);
    EXPECT_EQ(form->Fit.SelectedRow, 1);
    EXPECT_TRUE(form->FitBtn->isEnabled());

    // Left unchanged, the sheet read is not written again.
    const auto before = Written(SheetKind::FitCurve, id);
    form->ClearBtnClick();
    EXPECT_EQ(Written(SheetKind::FitCurve, id), before);
    EXPECT_TRUE(form->AccessDBPanel->isHidden());

    // A changed fit is kept under a new ID; the old sheet stays.
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(Id(), id);
    Paste(QStringLiteral("60\t121\n"), 1, 7);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    form->ClearBtnClick();
    const std::vector<std::string> ids = StoredHeaderIDs(SheetKind::FitCurve, id.substr(2, 4), id.substr(7, 2));
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(ReadFitCurveSheetRecords(id).rows.size(), 5u);
}

TEST_F(FitSheetWindowTest, ApplicationTableIsKeptOnSwitchingBack)
{
    // Without a fit the switch is refused and the view stays at fitting.
    form->FitRoutineBtnClick();
    form->SelectUseFitRadio->setChecked(true);
    EXPECT_TRUE(form->SelectFitRadio->isChecked());
    EXPECT_EQ(form->ApplicationMode, 0);
    EXPECT_TRUE(form->ErrorMemo->toPlainText().contains(QStringLiteral("There is no fitting data!")));
    // The notice does not hold the window; it closes by itself after 2 s.
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(form->MessControlPanel->isHidden(), 3000);

    const std::string ft = FitALine();
    form->SelectUseFitRadio->setChecked(true);
    ASSERT_EQ(form->ApplicationMode, 1);
    // The fit never saved is stored as it is left.
    EXPECT_TRUE(ReadFitCurveSheetRecords(ft).status.ok());
    EXPECT_TRUE(Id().rfind("MS", 0) == 0);
    EXPECT_EQ(Cell(10, 1), "Xm");
    EXPECT_EQ(Cell(11, 1), "Ym");

    form->SetGridCurrentCell(10, 2, true);
    form->Grid().setCell(10, 2, "25");
    form->ApplicationCellInput(10, 2);
    EXPECT_EQ(Cell(11, 2), "50.00000000");
    Paste(QStringLiteral("30\n40\n"), 10, 3);
    EXPECT_EQ(Cell(11, 4), "80.00000000");
    EXPECT_EQ(Cell(9, 4), "003");

    form->SelectFitRadio->setChecked(true);
    EXPECT_EQ(form->ApplicationMode, 0);
    EXPECT_EQ(Id(), ft);
    const std::vector<std::string> kept = StoredMs(ft);
    ASSERT_EQ(kept.size(), 1u);
    const std::string ms = kept[0];
    const StoredCalByFitCurveSheet stored = ReadCalByFitCurveSheetRecords(ms);
    ASSERT_TRUE(stored.status.ok());
    EXPECT_EQ(stored.header.FitCurveID.text(), ft);
    ASSERT_EQ(stored.rows.size(), 3u);
    EXPECT_EQ(stored.rows[2].Y, 80.0);
    EXPECT_EQ(Cell(10, 2), ""); // the stored rows left with the view

    // Back in the application view, Read lists the sheets of this curve and
    // reads the oldest; reading it back and leaving keeps its ID.
    form->SelectUseFitRadio->setChecked(true);
    ASSERT_EQ(form->ApplicationMode, 1);
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    EXPECT_EQ(PanelId(1), ms);
    EXPECT_EQ(Id(), ms);
    EXPECT_EQ(Cell(10, 3), "30");
    EXPECT_TRUE(form->IsLoadedCalByFitCurveSheet());
    form->ClearBtnClick();
    EXPECT_EQ(StoredMs(ms).size(), 1u);
}

TEST_F(FitSheetWindowTest, ACurveInUseIsNotDeleted)
{
    const std::string ft = FitALine();
    form->SelectUseFitRadio->setChecked(true);
    form->Grid().setCell(10, 2, "25");
    form->ApplicationCellInput(10, 2);
    form->SelectFitRadio->setChecked(true);
    ASSERT_EQ(StoredMs(ft).size(), 1u);
    const std::string ms = StoredMs(ft)[0];

    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(PanelId(1), ft);
    QTest::mouseClick(form->DeleteSheetBtn, Qt::LeftButton);
    EXPECT_TRUE(form->ErrorMemo->toPlainText().contains(
        QStringLiteral("Do not delete a calibration which has been used by some application sheet(s)")));
    EXPECT_TRUE(ReadFitCurveSheetRecords(ft).status.ok());
    EXPECT_EQ(Cell(1, 2), "10"); // the view stays

    // The application sheet goes first; then the curve can go.
    QTest::mouseClick(form->dbOkBtn, Qt::LeftButton);
    form->SelectUseFitRadio->setChecked(true);
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(PanelId(1), ms);
    QTest::mouseClick(form->DeleteSheetBtn, Qt::LeftButton);
    EXPECT_FALSE(ReadCalByFitCurveSheetRecords(ms).status.ok());
    EXPECT_EQ(PanelId(1), "");
    EXPECT_EQ(Cell(10, 2), "");
    QTest::mouseClick(form->dbOkBtn, Qt::LeftButton);
    form->SelectFitRadio->setChecked(true);
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(PanelId(1), ft);
    QTest::mouseClick(form->DeleteSheetBtn, Qt::LeftButton);
    EXPECT_FALSE(ReadFitCurveSheetRecords(ft).status.ok());
    EXPECT_EQ(PanelId(1), "");
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(Id(), "");
}

TEST_F(FitSheetWindowTest, HeaderEditsRewriteTheListedFit)
{
    const std::string ft = FitALine();
    form->ClearBtnClick();
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(Id(), ft);

    form->NoteEdit->setFocus();
    QTest::keyClicks(form->NoteEdit, QStringLiteral("ab"));
    EXPECT_EQ(ReadFitCurveSheetRecords(ft).header.Note.text(), "ab");
    EXPECT_EQ(form->PanelCell(1, 3), QStringLiteral("ab"));
    const auto written = Written(SheetKind::FitCurve, ft);
    QTest::keyClick(form->NoteEdit, Qt::Key_Left);
    EXPECT_EQ(Written(SheetKind::FitCurve, ft), written);

    // A fit changed since it was read keeps its stored figures: only the
    // texts are written under the old ID.
    Paste(QStringLiteral("60\t121\n"), 1, 7);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    form->UserNameEdit->setFocus();
    QTest::keyClicks(form->UserNameEdit, QStringLiteral("Bo"));
    const StoredFitCurveSheet stored = ReadFitCurveSheetRecords(ft);
    EXPECT_EQ(stored.header.Operator.text(), "Bo");
    EXPECT_EQ(stored.header.PairCount, 5);
    EXPECT_EQ(stored.rows.size(), 5u);
}

TEST_F(FitSheetWindowTest, ThePanelFollowsRowsAndKeepsTheFitListAside)
{
    const std::string first = FitALine();
    form->ClearBtnClick();
    Paste(QStringLiteral("1\t3\n2\t6\n3\t9\n4\t12\n"), 1, 2);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    const std::string second = Id();
    ASSERT_NE(second, first);
    form->ClearBtnClick();

    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    EXPECT_EQ(Id(), second); // the newest
    EXPECT_TRUE(form->SelectUseFitRadio->isEnabled());
    // Picking another row reads it; Read again while open does nothing more.
    form->SetPanelCurrentRow(1);
    EXPECT_EQ(Id(), first);
    EXPECT_EQ(Cell(1, 2), "10");
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    EXPECT_EQ(Id(), first);
    EXPECT_EQ(form->PanelCurrentRow(), 1);

    // A filter key that leaves the text alone reads nothing; one that
    // changes it relists.
    form->FilterDataNEdit->setFocus();
    QTest::keyClick(form->FilterDataNEdit, Qt::Key_Left);
    EXPECT_EQ(Id(), first);
    QTest::keyClick(form->FilterDataNEdit, 'z');
    EXPECT_EQ(form->NumFilesLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(Id(), "");
    QTest::keyClick(form->FilterDataNEdit, Qt::Key_Backspace);
    EXPECT_EQ(form->NumFilesLabel->text(), QStringLiteral("2"));
    form->SetPanelCurrentRow(1);
    ASSERT_EQ(Id(), first);

    // The application view lists its own sheets; the fit list and its row
    // come back with the fitting view.
    form->SelectUseFitRadio->setChecked(true);
    ASSERT_EQ(form->ApplicationMode, 1);
    EXPECT_TRUE(form->AccessDBPanel->isHidden());
    EXPECT_EQ(PanelId(1), "");
    EXPECT_TRUE(form->YearCombo->isHidden());
    EXPECT_FALSE(form->UseFit_YearCombo->isHidden());
    form->SelectFitRadio->setChecked(true);
    EXPECT_EQ(PanelId(1), first);
    EXPECT_EQ(PanelId(2), second);
    EXPECT_EQ(form->PanelCurrentRow(), 1);
    EXPECT_FALSE(form->YearCombo->isHidden());
}

TEST_F(FitSheetWindowTest, AFailedSaveIsToldAndTheFitStaysOnScreen)
{
    const std::string id = FitALine();
    // A file where the year folder of fit curves should be.
    std::string folder = SheetYearFolder(SheetKind::FitCurve, id.substr(2, 4));
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    { std::ofstream(folder) << "x"; }

    form->ClearBtnClick();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("The sheet could not be saved into the month file"), std::string::npos);
    EXPECT_TRUE(form->SaveHeldWork);
    EXPECT_EQ(Cell(1, 2), "10");
    EXPECT_EQ(Id(), id);
    EXPECT_EQ(form->FormulaTexts[0], "Y = C1*X+C0");

    // The switch to the application view stays at fitting as well.
    notices.clear();
    form->SelectUseFitRadio->setChecked(true);
    EXPECT_EQ(form->ApplicationMode, 0);
    EXPECT_TRUE(form->SelectFitRadio->isChecked());
    EXPECT_EQ(notices.size(), 1u);

    std::filesystem::remove(folder);
    form->ClearBtnClick();
    EXPECT_TRUE(ReadFitCurveSheetRecords(id).status.ok());
}
