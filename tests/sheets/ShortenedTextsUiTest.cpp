// A formula too long for the sheet's record, saved on the real window by
// Reset in the calculator and by Clear in F(x)=0: the notice names the text
// and the characters it kept, the screen keeps the whole formula, and doing
// the same again goes on without storing the sheet twice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "app/MainForm.h"
#include "platform/MessageBox.h"
#include "sheets/SheetId.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"
#include "sheets/WorkingSheet.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class ShortenedFormulaTest : public ScreenWindowTest {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        previous = SetMessageResponder([this](const MessageRequest& r) {
            messages.push_back(r);
            return MessageAnswer::Ok;
        });
        ScreenWindowTest::SetUp();
    }
    void TearDown() override
    {
        ScreenWindowTest::TearDown();
        SetMessageResponder(previous);
    }

    // Pastes text into the formula box with Ctrl+V.
    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        form->FormulaAEdit->setFocus();
        QTest::keyClick(form->FormulaAEdit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(form->FormulaAEdit->text(), text);
    }
    std::vector<std::string> StoredIDs() const
    {
        const SheetDateTime now = LocalSheetDateTime();
        char y[8], m[8];
        std::snprintf(y, sizeof y, "%d", now.year);
        std::snprintf(m, sizeof m, "%02d", now.month);
        return StoredHeaderIDs(SheetKind::Calc, y, m);
    }
    // The controls show whole.
    void ExpectShown(std::initializer_list<const QWidget*> controls)
    {
        for (const QWidget* w : controls)
            EXPECT_EQ(HowHidden(w), "");
    }
    // The notice of one cut formula A: its length and what the field kept.
    void ExpectOneNoticeOfFormulaA(std::size_t length, std::size_t kept)
    {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(messages[0].question);
        const std::string text = messages[0].text.toStdString();
        EXPECT_NE(text.find("formula A: " + std::to_string(length) + " characters, shortened to " +
                            std::to_string(kept)),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("The screen keeps the whole text."), std::string::npos) << text;
    }

    std::vector<MessageRequest> messages;
    MessageResponder previous;
};

// Sixteen formulas share the packed field, each closed by its NUL.
constexpr std::size_t FormulaRoom = decltype(TCalcSheetHeaderRec::PackedFormulas)::Width - 16;

QString SumOfOnes(int length)
{
    QString f = QStringLiteral("1");
    while (f.size() < length)
        f += QStringLiteral("+1");
    return f.left(length);
}

TEST_P(ShortenedFormulaTest, ResetInTheCalculatorTellsTheCutFormulaAndKeepsItOnScreen)
{
    EnterCalculator();
    const QString formula = SumOfOnes(1301);
    ASSERT_GT(static_cast<std::size_t>(formula.size()), FormulaRoom);
    Paste(formula);
    const std::string whole = formula.toStdString();

    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    ExpectOneNoticeOfFormulaA(whole.size(), FormulaRoom);
    EXPECT_EQ(form->CalcMode, 0);
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), whole);
    EXPECT_EQ(form->FormulaTexts[0], whole);
    // Its drawing is cut before the result with a mark that it goes on.
    const QString drawn = form->FormulaLabels[0]->text();
    ASSERT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
    EXPECT_TRUE(formula.startsWith(drawn.chopped(1))) << drawn.toStdString();
    // (The field's panel and letter button lie a pixel beyond the calculator
    // panel on both screens, as they do before the paste.)
    ExpectShown({form->ResetBtn, form->CalculatorPanel});
    const std::vector<std::string> ids = StoredIDs();
    ASSERT_EQ(ids.size(), 1u);
    const StoredCalcSheet stored = ReadCalcSheetRecords(ids[0]);
    ASSERT_TRUE(stored.status.ok());
    EXPECT_EQ(stored.header.PackedFormulas.unpack()[0], whole.substr(0, FormulaRoom));

    // Reset again: the sheet is stored already; the work is cleared.
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(StoredIDs().size(), 1u);
    EXPECT_EQ(form->FormulaTexts[0], "");
    EXPECT_EQ(form->FormulaAEdit->text(), QString());
}

TEST_P(ShortenedFormulaTest, AFormulaShortenedAfterTheNoticeIsStoredAnewAndWhole)
{
    EnterCalculator();
    Paste(SumOfOnes(static_cast<int>(FormulaRoom) + 3));
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(StoredIDs().size(), 1u);

    // The user takes the last four characters off and resets again.
    form->FormulaAEdit->setFocus();
    form->FormulaAEdit->end(false);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Backspace);
    const std::string shortened = form->FormulaAEdit->text().toStdString();
    ASSERT_EQ(shortened.size(), FormulaRoom - 1);
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1u);
    const std::vector<std::string> ids = StoredIDs();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ReadCalcSheetRecords(ids[1]).header.PackedFormulas.unpack()[0], shortened);
    EXPECT_EQ(form->FormulaTexts[0], "");
}

TEST_P(ShortenedFormulaTest, ClearInTheGeneralEquationTellsTheCutFormulaAndKeepsItOnScreen)
{
    EnterModuleByMenu(form.get(), form->GeneralEquationBtn);
    ASSERT_EQ(form->CalcMode, 9);
    ASSERT_EQ(form->SubMode, 1);
    QString formula = QStringLiteral("x-1");
    while (formula.size() < 1300)
        formula += QStringLiteral("+x-x");
    Paste(formula);
    const std::string whole = formula.toStdString();

    QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
    ExpectOneNoticeOfFormulaA(whole.size(), FormulaRoom);
    EXPECT_EQ(form->CalcMode, 9);
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), whole);
    EXPECT_EQ(form->FormulaTexts[0], whole);
    // (The Clear button lies beyond its button panel, as it does before the paste.)
    ExpectShown({form->FieldPanels[0], form->LetterButtons[0], form->CalculatorPanel});
    ASSERT_EQ(StoredIDs().size(), 1u);

    QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(StoredIDs().size(), 1u);
    EXPECT_EQ(form->FormulaTexts[0], "");
}

TEST_P(ShortenedFormulaTest, AFormulaThatFitsIsStoredWithoutANotice)
{
    EnterCalculator();
    const QString formula = SumOfOnes(static_cast<int>(FormulaRoom));
    Paste(formula);
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(StoredIDs().size(), 1u);
    EXPECT_EQ(ReadCalcSheetRecords(StoredIDs()[0]).header.PackedFormulas.unpack()[0], formula.toStdString());
    EXPECT_EQ(form->FormulaTexts[0], "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ShortenedFormulaTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
