// The date-time dialog, the message/format/series dialog, the "time" key and
// the back key on the real window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/MainForm.h"
#include "dialogs/DateTimeValue.h"
#include "dialogs/InputDateTimeForm.h"
#include "dialogs/YesNoOkMessForm.h"
#include "formula/NumberText.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace {

using numexa::DateTimeParts;

// 14:05:09 is 50709 / 86400 = 0.5869097 of a day, so this moment is 42493.5869097 wherever a test
// compares its value or its cell text.
const DateTimeParts kExample{2016, 5, 3, 14, 5, 9};
const char* const kExampleText = "2016/05/03 14:05:09 ";

// Builds a fresh main form for a test and plays the user. The dialogs are answered by static
// responders, which run while a click on a key of the form is still being handled, so a test can
// check the outcome on the line after the click.
class DialogsUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A global outlives the form, so it is put back before the new form is built and no test
        // inherits it from the one before.
        DecimalCommaCount = 0;
        form = std::make_unique<TMainForm>();
        CreateInputDateTimeForm();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The click on the image takes the form to calculation mode 0. The tests start from there,
        // so the assertion below stops a test whose form did not get that far.
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        ASSERT_EQ(form->CalcMode, 0);
    }
    void TearDown() override
    {
        // The responders are static and hold the fixture's this. They are dropped before the
        // fixture dies, or a dialog in a later test would call into a dead object.
        TInputDateTimeForm::SetResponder({});
        TYesNoOkMessForm::SetResponder({});
        form.reset();
    }

    // The date-time dialog answers with this moment (Ok) or is cancelled.
    void AnswerMoments(std::vector<DateTimeParts> moments)
    {
        // A new list starts from its first moment, while dateTimeShown runs on through the whole
        // test. Tests therefore compare it with a running total.
        nextMoment = 0;
        TInputDateTimeForm::SetResponder([this, moments](TInputDateTimeForm& d) {
            ++dateTimeShown;
            // Once the list is used up the dialog is cancelled, so an empty list means that it is
            // cancelled at the first showing.
            if (nextMoment < moments.size()) {
                d.SetPickers(moments[nextMoment++]);
                QTest::mouseClick(d.InputTimeOkBtn, Qt::LeftButton);
            } else {
                QTest::mouseClick(d.CancelInputTimeBtn, Qt::LeftButton);
            }
        });
    }
    // The message dialog answers Ok or Cancel and records what it asked.
    void AnswerQuestions(bool ok)
    {
        TYesNoOkMessForm::SetResponder([this, ok](TYesNoOkMessForm& d) {
            // The text is copied into a string here, because the dialog may be given another
            // message later.
            questions.push_back(d.MessText);
            // Mode 0 is the plain message; a question put in the format or series mode fails here.
            EXPECT_EQ(d.DialogMode, 0);
            QTest::mouseClick(ok ? d.OkBtn : d.CancelBtn, Qt::LeftButton);
        });
    }

    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Sends real key events, so the form's handlers run for the keys as they do for a user. Text
    // already in the field is not cleared first.
    void TypeFormula(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }
    void ActivateColumn() { Click(form->TableControlBtn); }
    std::string Edit() const { return form->FormulaAEdit->text().toStdString(); }
    std::string Result(int f) const { return form->ResultLabels[f]->text().toStdString(); }
    std::string Cell(int col, int row) const { return form->Grid().cell(col, row); }
    int CurrentRow() const { return form->TableGrid->currentIndex().row(); }
    // Takes the column first like Cell, whereas the model's index takes the row first.
    void SelectRow(int col, int row)
    {
        form->TableGrid->setCurrentIndex(form->TableGrid->model()->index(row, col));
    }
    // The moment's text already ends in a space and one more is added, so two spaces stand before
    // the number: "2016/05/04 08:30:00  " and then the value.
    std::string TimeCell(const DateTimeParts& p) const
    {
        return numexa::MomentText(p) + " " + form->FormatNumber(numexa::DateTimeToDays(p));
    }

    std::unique_ptr<TMainForm> form;
    int dateTimeShown = 0;
    // Index into the list given to AnswerMoments; it moves only when a moment is used, not when
    // the dialog is cancelled.
    std::size_t nextMoment = 0;
    std::vector<std::string> questions;
};

// ---------------------------------------------------------------------------
// The date-time dialog

TEST_F(DialogsUiTest, DateTimeDialogKeepsValueAndTextTogether)
{
    TInputDateTimeForm* d = InputDateTimeForm;
    ASSERT_NE(d, nullptr);
    d->SetPickers(kExample);
    // The literal is rounded to seven decimals, hence the tolerance of half a unit in the last
    // one. A second is about 1.2e-5 of a day, so a moment wrong by one second still fails.
    EXPECT_NEAR(d->ChosenDateTime, 42493.5869097, 5e-8);
    EXPECT_EQ(d->ReadDateTimeEdit->text().toStdString(), kExampleText);
    // The edit carries the text for the code that reads it and is not shown to the user.
    EXPECT_TRUE(d->ReadDateTimeEdit->isHidden());

    // The date picker moves the date and keeps the time of day.
    d->DateTimePicker2->setDate(QDate(2020, 1, 2));
    EXPECT_EQ(d->ReadDateTimeEdit->text().toStdString(), "2020/01/02 14:05:09 ");
    EXPECT_DOUBLE_EQ(d->ChosenDateTime, numexa::DateTimeToDays({2020, 1, 2, 14, 5, 9}));
    // The time picker moves the time and keeps the date.
    d->DateTimePicker1->setTime(QTime(23, 0, 1));
    EXPECT_EQ(d->ReadDateTimeEdit->text().toStdString(), "2020/01/02 23:00:01 ");
    EXPECT_DOUBLE_EQ(d->ChosenDateTime, numexa::DateTimeToDays({2020, 1, 2, 23, 0, 1}));

    // "Set current time": value and text agree to the second.
    d->CTMBtnClick();
    // The clock's reading can't be known beforehand, so value and text are compared with one
    // another.
    DateTimeParts shown;
    ASSERT_TRUE(numexa::DaysToDateTime(d->ChosenDateTime, shown));
    EXPECT_EQ(numexa::MomentText(shown), d->ReadDateTimeEdit->text().toStdString());

    // Cancel empties the text; the pickers keep their moment for the next use.
    d->SetPickers(kExample);
    // The empty list cancels the dialog. The pickers were set to the example just before, and the
    // Ok at the end of this test relies on their still holding it.
    AnswerMoments({});
    EXPECT_FALSE(d->ShowModal());
    EXPECT_EQ(d->DateTimeAccepted, 0);
    EXPECT_TRUE(d->ReadDateTimeEdit->text().isEmpty());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Input date and time"));
    EXPECT_EQ(d->width(), d->CTMBtn->x() + d->CTMBtn->width() + 20);
    // With no responder set, ShowModal has to run its own event loop. The click must be queued
    // before that call, since the call does not return until the dialog is answered.
    TInputDateTimeForm::SetResponder({});

    // The real modal loop, answered by a click on Ok.
    QTimer::singleShot(0, d, [d] { QTest::mouseClick(d->InputTimeOkBtn, Qt::LeftButton); });
    EXPECT_TRUE(d->ShowModal());
    EXPECT_EQ(d->ReadDateTimeEdit->text().toStdString(), kExampleText);
    EXPECT_NEAR(d->ChosenDateTime, 42493.5869097, 5e-8);
}

// ---------------------------------------------------------------------------
// The "time" key

TEST_F(DialogsUiTest, TimeKeyPutsAMomentIntoAField)
{
    const DateTimeParts noon{2016, 5, 3, 12, 0, 0};
    AnswerMoments({noon});
    Click(form->ConstantTimeBtn);
    ASSERT_EQ(dateTimeShown, 1);
    // Noon is exactly half a day, which a double holds without rounding, so the value 42493.5 can
    // be compared with plain equality.
    const double expected = numexa::DaysSinceEpoch(2016, 5, 3) + 0.5;
    EXPECT_EQ(form->FieldValues[0], expected);
    EXPECT_EQ(CalcSheetHeader.FieldDateTimes[0], expected);
    // Data kind 2 marks a field that holds a date-time; the checks further down expect 255 for a
    // typed formula and for a cleared field.
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 2);
    EXPECT_EQ(Edit(), "2016/05/03 12:00:00 ");
    EXPECT_EQ(form->FormulaTexts[0], "2016/05/03 12:00:00 ");
    // The text is a moment, not a formula, so typing into it is barred until the back key clears
    // the field.
    EXPECT_TRUE(form->FormulaAEdit->isReadOnly());
    EXPECT_EQ(Result(0), "42493.5");
    EXPECT_TRUE(InputDateTimeForm->InputTimePanel->isHidden());

    // Later fields use the value.
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    TypeFormula(QStringLiteral("A+1"));
    EXPECT_EQ(Result(1), "42494.5");

    // A cancelled dialog changes nothing.
    AnswerMoments({});
    Click(form->ConstantTimeBtn);
    // The count rises although nothing was taken, which shows that the dialog did open and was
    // cancelled.
    EXPECT_EQ(dateTimeShown, 2);
    EXPECT_EQ(Edit(), "A+1");
    EXPECT_EQ(CalcSheetHeader.DataKinds[1], 255);

    // The back key clears a date-time field.
    Click(form->PriorBtn);
    ASSERT_EQ(form->CurrentField, 0);
    Click(form->BackBtn);
    EXPECT_EQ(Edit(), "");
    EXPECT_FALSE(form->FormulaAEdit->isReadOnly());
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 255);
    EXPECT_EQ(Result(0), "?");
}

TEST_F(DialogsUiTest, TimeKeyMakesAnEmptyInputColumnATimeColumn)
{
    ActivateColumn();
    // Column kind 1 is an input column and 2 a calculated one; 0 is a field that is no column.
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    ASSERT_NE(form->TableGrid->model(), nullptr);

    const DateTimeParts second{2016, 5, 4, 8, 30, 0};
    const DateTimeParts third{2016, 5, 5, 9, 0, 0};
    // Three moments for three presses of the key, used in this order.
    AnswerMoments({kExample, second, third});
    Click(form->ConstantTimeBtn);
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 2);
    EXPECT_EQ(Edit(), "A(time)");
    // Row 1 is the notes row and takes the mark "TIME"; the data start at row 2.
    EXPECT_EQ(Cell(0, 1), "TIME");
    EXPECT_EQ(Cell(0, 2), std::string(kExampleText) + " 42493.5869097");
    EXPECT_NEAR(form->Grid().value(0, 2), 42493.5869097, 5e-8);
    // Taking a moment also stamps its row, as the stamp column shows.
    EXPECT_FALSE(Cell(numexa::GridModel::StampColumn, 2).empty());
    EXPECT_EQ(CurrentRow(), 3);

    // Each further press fills the selected row and moves one row down.
    Click(form->ConstantTimeBtn);
    Click(form->ConstantTimeBtn);
    EXPECT_EQ(Cell(0, 3), TimeCell(second));
    EXPECT_EQ(Cell(0, 4), TimeCell(third));
    EXPECT_DOUBLE_EQ(form->Grid().value(0, 4), numexa::DateTimeToDays(third));
    EXPECT_EQ(CurrentRow(), 5);
    EXPECT_EQ(dateTimeShown, 3);

    // A cancelled dialog still moves the selection on; the notes row takes no time.
    AnswerMoments({});
    Click(form->ConstantTimeBtn);
    EXPECT_TRUE(Cell(0, 5).empty());
    EXPECT_EQ(CurrentRow(), 6);
    // A moment is kept ready so that a dialog opened by mistake on the notes row would both raise
    // the count and overwrite "TIME".
    AnswerMoments({kExample});
    SelectRow(0, 1);
    const int shownBefore = dateTimeShown;
    Click(form->ConstantTimeBtn);
    EXPECT_EQ(dateTimeShown, shownBefore);
    EXPECT_EQ(Cell(0, 1), "TIME");

    // The back key asks before the time column loses its data.
    AnswerQuestions(false);
    Click(form->BackBtn);
    ASSERT_EQ(questions.size(), 1u);
    // Field 0 is named by its letter, A. The answer is Cancel, so the cells and both kinds must be
    // as before.
    EXPECT_EQ(questions[0], "Are you sure you want to clear the inputted data in column A");
    EXPECT_EQ(Cell(0, 2), std::string(kExampleText) + " 42493.5869097");
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 2);
}

TEST_F(DialogsUiTest, TimeKeyOnAColumnWithDataAsksFirst)
{
    ActivateColumn();
    for (int row = 2; row <= 4; ++row) {
        // Fills rows 2 to 4 with 20, 30 and 40. setCell is handed the text, and ParseCellValue
        // then reads the number from it; v itself is not used.
        form->Grid().setCell(0, row, std::to_string(row * 10));
        double v = 0;
        form->ParseCellValue(0, row, v);
    }
    // Field B: a calculated column on A.
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    TypeFormula(QStringLiteral("A*2"));
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    // Row 4 holds 40, so A*2 gives 80. This cell later tells whether the calculated column was
    // cleared along with its source.
    ASSERT_EQ(Cell(1, 4), "80");
    Click(form->PriorBtn);
    ASSERT_EQ(form->CurrentField, 0);

    // Cancel: nothing changes and no date-time is asked for.
    AnswerQuestions(false);
    AnswerMoments({kExample});
    Click(form->ConstantTimeBtn);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "The column holds data: clear it for date-time input?");
    // The question comes before the date-time dialog, so a Cancel here means that the second
    // dialog is not shown at all.
    EXPECT_EQ(dateTimeShown, 0);
    EXPECT_EQ(Cell(0, 3), "30");
    EXPECT_EQ(Cell(1, 4), "80");
    EXPECT_NE(CalcSheetHeader.DataKinds[0], 2);

    // Ok: the column and its calculated column are cleared, then the time goes in.
    AnswerQuestions(true);
    // The moment handed over above is still unused, because the cancelled press never reached the
    // date-time dialog.
    Click(form->ConstantTimeBtn);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(dateTimeShown, 1);
    EXPECT_EQ(Cell(0, 2), std::string(kExampleText) + " 42493.5869097");
    EXPECT_TRUE(Cell(0, 3).empty());
    EXPECT_TRUE(Cell(0, 4).empty());
    // The stored number has to go as well as the text, or formulas could go on using the old 30.
    EXPECT_EQ(form->Grid().value(0, 3), 0.0);
    EXPECT_TRUE(Cell(1, 4).empty());
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 2);
    EXPECT_EQ(Edit(), "A(time)");
}

TEST_F(DialogsUiTest, TimeKeyLeavesCalculatedColumnsAndModulesAlone)
{
    ActivateColumn();
    Click(form->NextBtn);
    TypeFormula(QStringLiteral("A+1"));
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    AnswerMoments({kExample});
    Click(form->ConstantTimeBtn);
    // A calculated column gets its cells from its formula, so the key must not even open the
    // dialog, and the formula stays.
    EXPECT_EQ(dateTimeShown, 0);
    EXPECT_EQ(Edit(), "A+1");

    form->CalcMode = 8;
    Click(form->ConstantTimeBtn);
    EXPECT_EQ(dateTimeShown, 0);
}

// ---------------------------------------------------------------------------
// The back key

TEST_F(DialogsUiTest, BackKeyClearsAFieldAndAConfirmedColumn)
{
    TypeFormula(QStringLiteral("12"));
    ASSERT_EQ(Result(0), "12");
    Click(form->BackBtn);
    EXPECT_EQ(Edit(), "");
    EXPECT_EQ(Result(0), "?");
    EXPECT_TRUE(form->FormulaTexts[0].empty());

    // An input column holding only a note asks; Cancel keeps everything.
    ActivateColumn();
    // The note sits in row 1, above the data rows, yet it counts as content worth a question.
    form->Grid().setCell(0, 1, "weights");
    AnswerQuestions(false);
    Click(form->BackBtn);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    EXPECT_EQ(Cell(0, 1), "weights");

    // Ok empties the column, its stamps and the field.
    form->Grid().setCell(0, 900, "5"); // far below a long run of empty cells
    // Row 900 gets a stamp too. Clearing must reach it, so a scan that ends at the first empty
    // cell, or after a run of them, fails below.
    form->Grid().setCell(numexa::GridModel::StampColumn, 900, "2008/06/22-124506");
    AnswerQuestions(true);
    Click(form->BackBtn);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 0);
    EXPECT_TRUE(Cell(0, 1).empty());
    EXPECT_TRUE(Cell(0, 900).empty());
    EXPECT_TRUE(Cell(numexa::GridModel::StampColumn, 900).empty());
    // The stamps are cleared but the heading of their column, in row 1, stays.
    EXPECT_EQ(Cell(numexa::GridModel::StampColumn, 1), "Last modification time");
    EXPECT_EQ(Edit(), "");
    EXPECT_FALSE(form->FormulaAEdit->isReadOnly());
    EXPECT_TRUE(form->FormulaTexts[0].empty());

    // An empty input column goes back without a question.
    ActivateColumn();
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    Click(form->BackBtn);
    // Still two questions in all: with nothing to lose, the key turns the column back into a plain
    // field at once.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 0);
    EXPECT_EQ(Edit(), "");
}

// ---------------------------------------------------------------------------
// The message, format and series dialog

class MessageDialogTest : public DialogsUiTest {
protected:
    void SetUp() override
    {
        DialogsUiTest::SetUp();
        // Built after the base has made the form, which it is given as its parent.
        dialog = std::make_unique<TYesNoOkMessForm>(form.get());
    }
    void TearDown() override
    {
        // The dialog goes before the form: a Qt parent deletes its children, and this pointer
        // would then free the dialog a second time.
        dialog.reset();
        DialogsUiTest::TearDown();
    }
    // The mode is set before FormShow, which arranges the dialog by it. show() does not block, so
    // the test can work the controls directly.
    void ShowMode(int mode)
    {
        dialog->DialogMode = mode;
        dialog->FormShow();
        dialog->show();
    }
    std::string Text(QLineEdit* e) const { return e->text().toStdString(); }

    std::unique_ptr<TYesNoOkMessForm> dialog;
};

TEST_F(MessageDialogTest, StartsEmptyAndShowsItsMessage)
{
    EXPECT_EQ(dialog->DialogMode, 0);
    // -1 stands for no answer yet, apart from Cancel's 0.
    EXPECT_EQ(dialog->DialogAnswer, -1);
    EXPECT_EQ(dialog->SeriesMaxItems, 5000);
    EXPECT_EQ(dialog->OneToNUsed, 0);
    EXPECT_STREQ(dialog->MessText, "");
    EXPECT_TRUE(dialog->YesBtn->isHidden());
    EXPECT_TRUE(dialog->NoBtn->isHidden());

    // A message longer than the dialog holds is cut, never overrun.
    dialog->SetMessText(std::string(700, 'x'));
    // Of the 700 characters 502 remain.
    EXPECT_EQ(std::strlen(dialog->MessText), 502u);
    dialog->SetMessText("Clear column B?");
    ShowMode(0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clear current field"));
    // The memo shows the message below a first line of three spaces.
    EXPECT_EQ(dialog->MessMemo->toPlainText(), QStringLiteral("   \nClear column B?"));
    EXPECT_EQ(dialog->width(), 353 + 10);
    EXPECT_EQ(dialog->height(), 32 + 145 + 40);
    EXPECT_TRUE(dialog->SetFormatPanel->isHidden());
    EXPECT_TRUE(dialog->InputEQDPanel->isHidden());
    EXPECT_EQ(dialog->IntegerSBtn->text(), QStringLiteral("1->5000"));

    // The answers: Ok 1, Cancel 0, and -1 when the window closes without a button.
    struct Case {
        // A null button stands for closing the window with Escape.
        QPushButton* button;
        int answer;
    };
    for (const Case& c : {Case{dialog->OkBtn, 1}, Case{dialog->CancelBtn, 0}, Case{nullptr, -1}}) {
        // The case is captured by reference, which holds only because ShowModal runs within the
        // same pass of the loop.
        TYesNoOkMessForm::SetResponder([&c](TYesNoOkMessForm& d) {
            if (c.button)
                QTest::mouseClick(c.button, Qt::LeftButton);
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog->ShowModal(), c.answer);
        // The Escape case follows Cancel, so its -1 also shows that an earlier answer, here 0,
        // does not linger into the next showing.
        EXPECT_EQ(dialog->DialogAnswer, c.answer);
        EXPECT_FALSE(dialog->isVisible());
    }
    // The last responder refers to a loop variable that is gone, and it would also keep the real
    // loop from being tried.
    TYesNoOkMessForm::SetResponder({});
    // The real modal loop.
    QTimer::singleShot(0, dialog.get(), [this] { QTest::mouseClick(dialog->OkBtn, Qt::LeftButton); });
    EXPECT_EQ(dialog->ShowModal(), 1);
}

TEST_F(MessageDialogTest, FormatModeShowsTheDigitsBesideTheChosenRadio)
{
    ShowMode(1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change data format"));
    EXPECT_FALSE(dialog->SetFormatPanel->isHidden());
    EXPECT_TRUE(dialog->MessMemo->isHidden());
    EXPECT_TRUE(dialog->ProperFormatRadio->isChecked());
    EXPECT_TRUE(dialog->NumDigitsCombo->isHidden());
    EXPECT_EQ(dialog->NumDigitsCombo->count(), 12);
    EXPECT_EQ(dialog->ChosenFormat(), 0);

    for (QRadioButton* radio : {dialog->FixedEffDigitsRadio, dialog->FixedDecimalsRadio}) {
        radio->click();
        EXPECT_FALSE(dialog->NumDigitsCombo->isHidden());
        // The one combo box serves both radios and moves beside whichever was chosen: 3 pixels
        // above its top and 2 past its right edge.
        EXPECT_EQ(dialog->NumDigitsCombo->y(), radio->y() - 3);
        EXPECT_EQ(dialog->NumDigitsCombo->x(), radio->x() + radio->width() + 2);
    }
    // The loop ended on the fixed decimals radio, so that is the format in force.
    EXPECT_EQ(dialog->ChosenFormat(), 2);
    EXPECT_EQ(dialog->ChosenDigits(), 2);
    dialog->NumDigitsCombo->setCurrentIndex(6);
    // The digits are the index plus one: index 6 gives 7.
    EXPECT_EQ(dialog->ChosenDigits(), 7);
    dialog->ProperFormatRadio->click();
    EXPECT_TRUE(dialog->NumDigitsCombo->isHidden());
    EXPECT_EQ(dialog->ChosenFormat(), 0);
}

TEST_F(MessageDialogTest, SeriesModeFiltersAndCountsAsTheUserTypes)
{
    // Set before the dialog is shown, because the caption "1->8000" is made from it.
    dialog->SeriesMaxItems = 8000;
    ShowMode(2);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Arithmetical series"));
    EXPECT_EQ(dialog->width(), 371 + 10);
    EXPECT_EQ(dialog->height(), 32 + 168 + 40);
    EXPECT_EQ(dialog->IntegerSBtn->text(), QStringLiteral("1->8000"));
    EXPECT_EQ(numexa::RightOf(dialog->EqdLabel), dialog->EqdEdit->x() - 1);
    EXPECT_EQ(dialog->NumItemsLabel->y(), dialog->NumItemsEdit->y() + 2);
    EXPECT_TRUE(dialog->NumItemsEdit->isReadOnly());
    // Click focus lets the user select the count with the mouse while Tab passes over it.
    EXPECT_EQ(dialog->NumItemsEdit->focusPolicy(), Qt::ClickFocus);

    // Each released key filters the box it was typed in: a pasted text at
    // once, a typed one key by key.
    dialog->EqdEdit->setText(QStringLiteral("a-1.2.3,4"));
    dialog->EqdEdit->setCursorPosition(3);
    QTest::keyClick(dialog->EqdEdit, Qt::Key_Right);
    // The letter goes, the minus goes because it is not the first character, and the second point
    // and the comma go: "a-1.2.3,4" becomes "1.234". The Right key moved the cursor from 3 to 4,
    // and it keeps that position in the shorter text.
    EXPECT_EQ(Text(dialog->EqdEdit), "1.234");
    EXPECT_EQ(dialog->EqdEdit->cursorPosition(), 4);
    dialog->EqdEdit->clear();
    QTest::keyClicks(dialog->EqdEdit, QStringLiteral("-5x.2.,"));
    // Here the minus was typed first and stays; the x, the second point and the comma are dropped
    // as they come.
    EXPECT_EQ(Text(dialog->EqdEdit), "-5.2");
    EXPECT_TRUE(dialog->NumItemsEdit->text().isEmpty());

    struct Case {
        const char* increment;
        const char* first;
        const char* end;
        const char* count;
    };
    // The count is (end - first) / increment + 1, rounded to the nearest whole number: 9 / 2 + 1 =
    // 5.5 gives 6, and 11 / 10 + 1 = 2.1 gives 2. An end below the first item or a zero increment
    // gives an empty count, and a huge one stops at 2147483647.
    const Case cases[] = {
        {"2", "1", "10", "6"}, {"3", "1", "10", "4"}, {"10", "1", "12", "2"}, {"1", "10", "1", ""},
        {"0", "1", "10", ""},  {"1", "1", "100000", "100000"}, {"1", "0", "99999999999999999999", "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.increment << " " << c.first << " " << c.end);
        for (QLineEdit* e : {dialog->EqdEdit, dialog->FirstItemEdit, dialog->LastItemEdit})
            e->clear();
        QTest::keyClicks(dialog->FirstItemEdit, QString::fromLatin1(c.first));
        QTest::keyClicks(dialog->LastItemEdit, QString::fromLatin1(c.end));
        // The increment comes last, so the count is complete only after its final key. Where no
        // count is due, the one left by the case before must have been erased.
        QTest::keyClicks(dialog->EqdEdit, QString::fromLatin1(c.increment));
        EXPECT_EQ(Text(dialog->NumItemsEdit), c.count);
    }
    // Emptying one of the three empties the count.
    dialog->FirstItemEdit->clear();
    // Clearing by code is no key event, so a Backspace in the already empty box is sent to make
    // the dialog count again.
    QTest::keyClick(dialog->FirstItemEdit, Qt::Key_Backspace);
    EXPECT_TRUE(dialog->NumItemsEdit->text().isEmpty());
    // Texts are bounded.
    QTest::keyClicks(dialog->LastItemEdit, QString(80, QLatin1Char('9')));
    EXPECT_LE(dialog->LastItemEdit->text().size(), 51);

    // The series button fills 1, 1, N, N and answers Ok.
    TYesNoOkMessForm::SetResponder([](TYesNoOkMessForm& d) { QTest::mouseClick(d.IntegerSBtn, Qt::LeftButton); });
    EXPECT_EQ(dialog->ShowModal(), 1);
    // The answer is 1 as for Ok, so this flag is what tells the caller that the series button was
    // used.
    EXPECT_EQ(dialog->OneToNUsed, 1);
    EXPECT_EQ(Text(dialog->EqdEdit), "1");
    EXPECT_EQ(Text(dialog->FirstItemEdit), "1");
    EXPECT_EQ(Text(dialog->LastItemEdit), "8000");
    // N is SeriesMaxItems, set to 8000 above, and it replaces the long row of nines typed before.
    EXPECT_EQ(Text(dialog->NumItemsEdit), "8000");
}

} // namespace
