// The main window as a user first meets it: the main menu after start-up, and
// what a close request does on the menu and inside a mode.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"

namespace {

// Each test gets its own newly built main window, shown and exposed before the body runs; if
// exposure fails, the fatal assertion in SetUp keeps the body from running. The tests then set the
// form's public fields directly to reach a state, without clicking their way there.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    // Sends a close request as the window manager would; true when the window accepted it.
    bool RequestClose()
    {
        // A new event starts out accepted, so false means the form refused it. Sending it directly
        // delivers it before the next line, and the window is not hidden by Qt as QWidget::close()
        // would do.
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        return event.isAccepted();
    }

    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, OpensOnTheMainMenuWithItsDefaults)
{
    EXPECT_EQ(form->windowTitle().toStdString(), "Numexa 1.0  Advanced digital calculattions");
    EXPECT_EQ(form->CalcMode, -1);
    EXPECT_EQ(form->MaxRows, 8000);
    // Exact comparison works because both sides are expected to come from the same calculation; a
    // rounded literal in the form could fail here.
    EXPECT_EQ(form->SmallLimit, std::pow(10.0, -10.0));
    EXPECT_EQ(form->LargeLimit, std::pow(10.0, 10.0));
    EXPECT_EQ(form->PiValue, 2 * std::asin(1.0));
    EXPECT_EQ(form->EValue, std::exp(1.0));
    EXPECT_EQ(form->SignificantDigits, 12);
    EXPECT_EQ(form->FieldRowHeight, 28);
    EXPECT_EQ(form->FocusEditOnNext, 1);
    EXPECT_EQ(form->MainMenuGuideId, -1);
    EXPECT_EQ(form->GridMouseState[3], -1);
    EXPECT_EQ(form->LetterString, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(form->FormulaLabelCount, 96);
    EXPECT_EQ(DecimalCommaCount, 0);
    // Sixteen fields are named A to P, with six formula labels each, which makes the 96 counted
    // above. For f = 2 the names are "C" and "CBtn", and label 2 * 6 + 5 = 17 is "C5"; the first
    // label of each six is bold.
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(form->TargetColumns[f], -1);
        EXPECT_EQ(form->TargetRows[f], -1);
        EXPECT_EQ(form->ColumnDecimals[f], 2);
        EXPECT_EQ(form->FieldNames[f], std::string(1, char('A' + f)));
        EXPECT_TRUE(form->FormulaTexts[f].empty());
        EXPECT_EQ(CalcSheetHeader.ColumnKinds[f], 0);
        EXPECT_EQ(CalcSheetHeader.DataKinds[f], 255);
        EXPECT_EQ(form->LetterButtons[f]->objectName().toStdString(), std::string(1, char('A' + f)) + "Btn");
        EXPECT_EQ(form->FormulaLabels[f * 6 + 5]->objectName().toStdString(),
                  std::string(1, char('A' + f)) + "5");
        EXPECT_TRUE(form->FormulaLabels[f * 6]->font().bold());
    }
    // The decimals have one entry more than there are fields, and it shares their default.
    EXPECT_EQ(form->ColumnDecimals[16], 2);
    EXPECT_EQ(form->ResultLabels[15]->objectName(), QStringLiteral("Plabel"));
    EXPECT_EQ(form->FieldPanels[2]->objectName(), QStringLiteral("CalCPanel"));
    // Reads HOME from the environment, so the test needs that variable to be set.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(getenv("HOME")) / "Numexa101"));
}

TEST_F(MainFormTest, MainMenuIsLaidOutFromItsParts)
{
    using numexa::RightOf;
    EXPECT_EQ(form->InfoBtn->text(), QStringLiteral("?"));
    EXPECT_EQ(form->InfoBtn->pos(), QPoint(0, 0));
    // The expected places are worked out from the widgets' own sizes, not from fixed pixels, so
    // another font or style does not break the test. The three parts stand edge to edge from the
    // left.
    EXPECT_EQ(form->CalculationPanel->x(), form->InfoBtn->width());
    EXPECT_EQ(form->SpecialCalPanel->x(), RightOf(form->CalculationPanel));
    EXPECT_EQ(form->MainMenuPanel->width(),
              form->InfoBtn->width() + form->CalculationPanel->width() + form->SpecialCalPanel->width() + 1);

    const int h = form->FitRoutineBtn->height();
    // Seven buttons are stacked without gaps: with h = 25 the panel is 177 high, the sixth button
    // starts at 125 and the seventh at 150.
    EXPECT_EQ(form->SubMenuPanel->height(), 7 * h + 2);
    EXPECT_EQ(form->SubMenuPanel->width(), form->PolyEquationBtn->width() + 2);
    EXPECT_EQ(form->BankLoanBtn->y(), 6 * h);
    EXPECT_EQ(form->MinSurfaceBtn->y(), 5 * h);
    // isHidden() tells whether the widget itself was hidden, whatever its parents' state, so these
    // checks do not depend on an enclosing panel being visible.
    EXPECT_TRUE(form->SubMenuPanel->isHidden());
    EXPECT_TRUE(form->MaxLoadingBtn->isHidden());
    EXPECT_EQ(form->PolyEquationBtn->text(), QStringLiteral("Arithmetical solution of polynomial equation"));

    EXPECT_EQ(form->width(), RightOf(form->SpecialCalPanel) + 20);
    EXPECT_EQ(form->height(), form->SubMenuPanel->height() + 2 * form->MainMenuPanel->height() - 5);
    // Index 0 holds the height and index 1 the width; going back to the menu is checked against
    // these two later.
    EXPECT_EQ(form->MainMenuBounds[0], form->height());
    EXPECT_EQ(form->MainMenuBounds[1], form->width());
    EXPECT_EQ(form->LetterButtonWidth, form->LetterButtons[0]->width());

    EXPECT_FALSE(form->LogoPictureImage->isHidden());
    EXPECT_EQ(form->LogoPictureImage->x(), form->width() / 4);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Advanced"));
    EXPECT_EQ(form->Label2->x(), RightOf(form->LogoPictureImage) + 2);
    EXPECT_EQ(form->Label3->y(), numexa::BottomOf(form->Label2) + 2);
    EXPECT_TRUE(form->CalculatorPanel->isHidden());
    EXPECT_TRUE(form->EdittingPanel->isHidden());
}

TEST_F(MainFormTest, CloseOnTheMainMenuEndsTheProgram)
{
    EXPECT_TRUE(RequestClose());
}

TEST_F(MainFormTest, CloseInsideAModeGoesBackToTheMainMenu)
{
    const QRect menuGeometry = form->geometry();
    // The mode is imitated by setting the code, title and size. The added 100 and 50 pixels make
    // sure the size checks below fail unless the window is really set back.
    form->CalcMode = 0;
    form->setWindowTitle(QStringLiteral("Zorvo calculator"));
    form->resize(menuGeometry.width() + 100, menuGeometry.height() + 50);

    // The refused request does the work of leaving the mode, so the checks that follow depend on
    // this call.
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(form->CalcMode, -1);
    EXPECT_EQ(form->windowTitle().toStdString(), "Numexa 1.0  Advanced digital calculattions");
    EXPECT_EQ(form->width(), form->MainMenuBounds[1]);
    EXPECT_EQ(form->height(), form->MainMenuBounds[0]);
    EXPECT_FALSE(form->MainMenuPanel->isHidden());
    EXPECT_TRUE(form->LeftControlPanel->isHidden());
    EXPECT_TRUE(form->MessControlPanel->isHidden());

    // A second request, now on the main menu, ends the program.
    EXPECT_TRUE(RequestClose());
}

TEST_F(MainFormTest, CloseAtFullScreenWidthEndsTheProgramFromAMode)
{
    form->CalcMode = 0;
    // With the recorded width equal to the screen's, the request is accepted although CalcMode is
    // 0, where the test before sees it refused.
    form->RecordedWidth = form->screen()->geometry().width();
    EXPECT_TRUE(RequestClose());
}

TEST_F(MainFormTest, MessagesShowInTheErrorPanel)
{
    // A mode must be chosen first, since the display depends on it: modes 9 and 10 can record a
    // code without opening the panel.
    form->CalcMode = 0;
    form->ShowMessageCode(5);
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    EXPECT_TRUE(form->FileMarkPanel->isHidden());
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "Divided by zero !");

    form->ShowMessageCode(2);
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "No logarithm for zero or negative value !");

    // Checks that the message has two paragraphs, not their wording.
    form->ShowMessageCode(3);
    EXPECT_EQ(form->ErrorMemo->document()->blockCount(), 2);

    form->ShowMessageCode(9);
    // The 8000 matches the default of MaxRows.
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "Table grid contains maximum 8000 rows");

    // Code 6 leaves the panel open but without text, which also shows that the message of code 9
    // does not linger.
    form->ShowMessageCode(6);
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    EXPECT_TRUE(form->ErrorMemo->toPlainText().isEmpty());

    // A click on the panel closes it and brings the sheet-ID panel back.
    form->MessControlPanelClick();
    EXPECT_TRUE(form->MessControlPanel->isHidden());
    EXPECT_FALSE(form->FileMarkPanel->isHidden());
}

TEST_F(MainFormTest, EquationModulesOnlyRecordTheCode)
{
    struct Case {
        int mode;
        int subMode;
        bool shown;
        numexa::Align align;
    };
    // Mode 9 stays silent in both submodes, while mode 10 opens the panel at the right in submode
    // 1. Mode 11 fills the client area. The None entries belong to rows where the panel stays
    // closed, and their alignment is not compared.
    const Case cases[] = {
        {9, 0, false, numexa::Align::None},
        {9, 1, false, numexa::Align::None},
        {10, 0, false, numexa::Align::None},
        {10, 1, true, numexa::Align::Right},
        {11, 0, true, numexa::Align::Client},
    };
    for (const Case& c : cases) {
        // Gives each row its own number in a failure message: mode 10 with submode 1 reads 101.
        SCOPED_TRACE(c.mode * 10 + c.subMode);
        // All rows share one form, so the panel is closed and the code zeroed first; otherwise a
        // result left by the row before could pass for this one's.
        form->MessControlPanelClick();
        form->CalcMode = c.mode;
        form->SubMode = static_cast<std::uint8_t>(c.subMode);
        form->MessageCode = 0;
        form->ShowMessageCode(2);
        EXPECT_EQ(!form->MessControlPanel->isHidden(), c.shown);
        // The code is checked for modes 9 and 10, shown or not; for mode 11 just the panel and its
        // alignment are.
        if (c.mode == 9 || c.mode == 10)
            EXPECT_EQ(form->MessageCode, 2u);
        if (c.shown)
            EXPECT_EQ(numexa::AlignOf(form->MessControlPanel), c.align);
    }
}

} // namespace
