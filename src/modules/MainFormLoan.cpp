// The bank loan module of the main window: its set-up, the switch to two
// partial terms, the computations written into the fields and the month
// table, and the loan's steps of the formula edit box.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/MainForm.h"
#include "formula/FieldNavigation.h"
#include "formula/NumberText.h"
#include "modules/Loan.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Fields of the loan: A amount, B term, C yearly rate, D single debit,
// E gross interests or first month's interest, F first-term debit,
// G first term, H second-term debit, I gross interests of both terms.
constexpr int kAmount = 0, kTerm = 1, kRate = 2, kDebit = 3, kInterest = 4, kFirstDebit = 5, kFirstTerm = 6,
              kSecondDebit = 7, kTotalInterest = 8;

// Table columns: the single term in B, D to G; the two terms in G to K.
constexpr int kSingleColumns[5] = {1, 3, 4, 5, 6};
// Column 6 belongs to both layouts: it takes the rest of the capital for a single term and the
// month for two terms. When one layout replaces the other, its heading is therefore overwritten
// and not cleared.
constexpr int kTwoTermColumns[5] = {6, 7, 8, 9, 10};

} // namespace

// Gathers the fields for the validity checks. The amount and the first-term debit go in as formula
// texts, the remaining fields as values already evaluated, so FieldValues must be up to date
// before a check is made.
numexa::LoanInputs TMainForm::CurrentLoanInputs() const
{
    LoanInputs in;
    in.amountFormula = FormulaTexts[kAmount];
    in.term = FieldValues[kTerm];
    in.rate = FieldValues[kRate];
    // The number in FieldValues cannot tell a rate of 0 from a rate not yet worked out, so the
    // text of the result label decides.
    in.rateHasResult = !ResultLabels[kRate]->text().contains(QLatin1Char('?'));
    in.firstDebitFormula = FormulaTexts[kFirstDebit];
    in.singleDebit = FieldValues[kDebit];
    in.firstInterest = FieldValues[kInterest];
    in.firstDebit = FieldValues[kFirstDebit];
    in.firstTerm = FieldValues[kFirstTerm];
    return in;
}

// The value of field C alone does not fix the monthly rate: a formula text that starts with a
// bracket sets a flag. "(0.05)" and "0.05" are both 0.05 as values, yet they are passed on as
// different cases.
double TMainForm::LoanMonthlyRate() const
{
    const std::string& rateText = FormulaTexts[kRate];
    // The qualifier is needed, because inside this member the plain name would find the member
    // itself and not the function of the namespace.
    return numexa::LoanMonthlyRate(FieldValues[kRate], !rateText.empty() && rateText[0] == '(');
}

// Writes FieldValues into the label, so the value must be stored before the call. A null color
// leaves the label's font color as it is.
void TMainForm::ShowLoanMoney(int field, const QColor* color)
{
    ResultLabels[field]->setText(FromLatin1(LoanMoneyText(FieldValues[field])));
    if (color)
        SetFontColor(ResultLabels[field], *color);
    ResultLabels[field]->adjustSize();
}

// Headings go to row 1 and rows[0] to row 2, in the five columns of the caller's layout. With 13
// entries the table fills rows 2 to 14 and the clearing starts at row 15. Entries that would pass
// the last grid row are left out.
void TMainForm::WriteLoanTable(const std::vector<numexa::LoanMonth>& rows, const int (&columns)[5],
                               const char* restHeading)
{
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    const char* headings[5] = {"Month", "Debit", "Interests", "Amortization", restHeading};
    for (int k = 0; k < 5; ++k)
        grid.setCell(columns[k], 1, headings[k]);

    for (std::size_t k = 0; k < rows.size() && static_cast<int>(k) + 2 < grid.rowCount(); ++k) {
        const LoanMonth& m = rows[k];
        const int row = static_cast<int>(k) + 2;
        const LoanRowTexts t = LoanMonthTexts(m);
        grid.setCell(columns[0], row, t.month);
        grid.setCell(columns[1], row, t.debit);
        grid.setCell(columns[2], row, t.interest);
        grid.setCell(columns[3], row, t.amortization);
        grid.setCell(columns[4], row, t.rest);
        // Month 0's month and debit are texts only.
        if (k > 0) {
            grid.setValue(columns[0], row, m.month);
            grid.setValue(columns[1], row, m.debit);
        }
        grid.setValue(columns[2], row, m.interest);
        grid.setValue(columns[3], row, m.amortization);
        grid.setValue(columns[4], row, m.rest);
    }

    // Everything below the last month goes.
    const int firstEmpty = static_cast<int>(rows.size()) + 2;
    // The clearing covers every column, not just the five written, so that the tail of a longer
    // earlier loan goes in either layout.
    for (int col = 0; col < GridModel::ColumnCount; ++col) {
        const int last = grid.lastNonEmptyRow(col, firstEmpty);
        for (int row = firstEmpty; row <= last; ++row)
            if (!grid.cell(col, row).empty())
                grid.clearCell(col, row);
    }

    // The four figure columns are calculated columns of numbers.
    for (int k = 1; k < 5; ++k) {
        // The loop starts at 1 because columns[0] holds the month, whose column kind is left
        // alone.
        CalcSheetHeader.ColumnKinds[columns[k]] = 2;
        CalcSheetHeader.DataKinds[columns[k]] = 0;
    }
}

// Works out the monthly debit of a loan with one term. With withTable 0 it only stores the debit,
// and the caller shows it; otherwise the month table is written as well. Invalid inputs leave
// value and table untouched.
void TMainForm::LoanSingleTerm(int withTable)
{
    if (!LoanInputsValid(CurrentLoanInputs()))
        return;
    const SingleTermLoanResult r =
        ComputeSingleTermLoan(FieldValues[kAmount], FieldValues[kTerm], LoanMonthlyRate(), withTable != 0);
    FieldValues[kDebit] = r.debit;
    if (!withTable)
        return;
    WriteLoanTable(r.rows, kSingleColumns, "Capital rest");
    // WriteLoanTable writes row 1 only in its own five columns, so headings left in H to K by a
    // loan of two terms have to be removed separately.
    GridModel::ColumnBatch batch(Grid());
    for (int col = 7; col <= 10; ++col)
        Grid().clearCell(col, 1);
}

// Needs the first-term debit and the first term besides amount, term and rate. The second-term
// debit is stored and shown on each valid call, the total interest only when the table is asked
// for.
void TMainForm::LoanTwoTerms(int withTable)
{
    if (!TwoTermInputsValid(CurrentLoanInputs()))
        return;
    const TwoTermLoanResult r = ComputeTwoTermLoan(FieldValues[kAmount], FieldValues[kTerm], LoanMonthlyRate(),
                                                   FieldValues[kFirstDebit], FieldValues[kFirstTerm], withTable != 0);
    FieldValues[kSecondDebit] = r.secondDebit;
    ShowLoanMoney(kSecondDebit, &colors::Green);
    if (!withTable)
        return;
    FieldValues[kTotalInterest] = r.totalInterest;
    // Green marks the field being edited, black a result that was merely brought up to date.
    ShowLoanMoney(kTotalInterest, CurrentField == kTotalInterest ? &colors::Green : &colors::Black);
    WriteLoanTable(r.rows, kTwoTermColumns, "Rest loan");
    GridModel::ColumnBatch batch(Grid());
    // Column 6 is missing from this list on purpose: it is the month column of the new layout and
    // has just received its heading.
    for (int col : {1, 3, 4, 5})
        Grid().clearCell(col, 1);
}

// Returns true only for field E of a single-term loan, which is evaluated and shown completely
// here. In each other case the result is false, after the dependent results have been reset where
// an input field is current.
bool TMainForm::LoanFormulaPreliminaries()
{
    const int f = CurrentField;
    const bool twoTerms = TwoTermLoan != 0;
    auto unknown = [this](int field) {
        ResultLabels[field]->setText(QStringLiteral("?"));
        SetFontColor(ResultLabels[field], colors::Black);
        FieldValues[field] = 0;
    };
    switch (f) {
    case kAmount:
    case kTerm:
    case kRate:
    case kFirstDebit:
    case kFirstTerm:
        // Each of these five fields feeds the month table, so a change to one of them makes the
        // rows already written out of date.
        EmptyRowsUntilBlankRun(2, 13, {3, 6});
        // The single debit and the interest in E follow from amount, term and rate alone. Editing
        // F or G therefore leaves them standing.
        if (f <= kRate) {
            unknown(kDebit);
            unknown(kInterest);
        }
        // The second-term debit and the total interest depend on all five inputs, so they become
        // unknown whichever of these was edited.
        if (twoTerms) {
            unknown(kSecondDebit);
            unknown(kTotalInterest);
        }
        return false;
    case kInterest:
        if (twoTerms)
            return false;
        // Whatever is typed is drawn; the field keeps its formula.
        ShowFieldFormula(kInterest, ToLatin1(FormulaAEdit->text()));
        // Term times debit less amount. An amount of 12000 over 12 months with a debit of 1050
        // gives 12 * 1050 - 12000 = 600. It is stored after the typed text is drawn, so the
        // evaluation does not use what was typed.
        FormulaTexts[kInterest] = "BD-A";
        EvaluateField(kInterest);
        ShowLoanMoney(kInterest, &colors::Green);
        return true;
    default:
        return false;
    }
}

// Brings the results up to date as far as the user has come. For a single term, LastFieldIndex 3
// gives the debit alone, while 4 adds the interest and the table. For two terms the debit, the
// first month's interest and the two-term table follow.
void TMainForm::LoanRecomputeAfterInput()
{
    const bool twoTerms = TwoTermLoan != 0;
    if (!LoanInputsValid(CurrentLoanInputs()))
        return;
    auto debit = [this](bool green) {
        LoanSingleTerm(0);
        ShowLoanMoney(kDebit, green ? &colors::Green : nullptr);
        SubResultLabels[kDebit]->hide();
    };
    if (!twoTerms) {
        if (LastFieldIndex == 3) {
            debit(true);
        } else if (LastFieldIndex == 4) {
            debit(false);
            // The formula "BD-A" reads the debit, so the debit must be worked out before field E
            // is evaluated.
            EvaluateField(kInterest);
            ShowLoanMoney(kInterest, &colors::Black);
            LoanSingleTerm(1);
            for (int col : kSingleColumns)
                FitColumnWidth(col, -1, 1);
            ShowTableColumnsUpTo(kSingleColumns[4]);
        }
        return;
    }
    debit(false);
    // Interest of the first month, when the whole amount is still owed: 12000 at a monthly rate of
    // 0.005 gives 60.
    FieldValues[kInterest] = FieldValues[kAmount] * LoanMonthlyRate();
    ShowLoanMoney(kInterest, &colors::Black);
    if (TwoTermInputsValid(CurrentLoanInputs()))
        LoanTwoTermTable();
    else
        ShowMessageCode(22);
}

void TMainForm::LoanTwoTermTable()
{
    // The table comes first because the widths are fitted to its texts, and the widths come before
    // the last call because that one measures the columns.
    LoanTwoTerms(1);
    // The columns take the widths of the new figures.
    for (int col : kTwoTermColumns)
        FitColumnWidth(col, -1, 0);
    ShowTableColumnsUpTo(kTwoTermColumns[4]);
}

// A number in A to C renews all results. A later field matters only for two terms, and only once
// LastFieldIndex has reached the total interest.
void TMainForm::LoanRecalculateForNumber()
{
    const int f = CurrentField;
    if (f <= kRate) {
        LoanRecomputeAfterInput();
        return;
    }
    if (TwoTermLoan != 0 && LastFieldIndex == kTotalInterest) {
        if (TwoTermInputsValid(CurrentLoanInputs()))
            LoanTwoTermTable();
        else
            ShowMessageCode(22);
    }
}

void TMainForm::LoanRecalculateForFormula()
{
    // Field C written as a formula, such as "(0.05)" for the compound rate.
    if (CurrentField != kRate || LastFieldIndex <= 3)
        return;
    // Two terms are recomputed for any LastFieldIndex above 3, a single term only when it is
    // exactly 4.
    if (TwoTermLoan != 0 || LastFieldIndex == 4)
        LoanRecomputeAfterInput();
}

void TMainForm::ShowLoanDebitCaption()
{
    // Field D keeps the text its edit box showed, beside its value like the
    // captions of the other fields.
    QLabel* caption = LoanLabels[3];
    caption->setText(QString::fromLatin1(LoanEditCaption(kDebit)));
    caption->adjustSize();
    // The right edge of the caption meets the left edge of the value panel. With the panel at 300
    // and a caption 80 wide, the caption starts at 220, so adjustSize has to run first.
    caption->move(ResultPanels[0]->x() - caption->width(), 3);
    caption->show();
}

// Turns a finished single-term loan into one of two terms: walks on to field E, gives it the
// interest of the first month, and moves to the field after it. It acts only while LastFieldIndex
// is 4.
void TMainForm::TwiDebitBtnClick()
{
    if (LastFieldIndex != 4)
        return;
    QLabel* caption = LoanLabels[kInterest];
    caption->setText(QStringLiteral("Interest of the first month"));
    caption->adjustSize();
    caption->move(ResultPanels[0]->x() - caption->width() - 1, caption->y());
    caption->show();
    if (GuideId != 11) {
        HideGuides();
        ShowGuide(11);
    }
    // NextBtnClick may leave the field unchanged. Comparing with the former field ends the loop
    // then, which would otherwise run forever.
    while (CurrentField < kInterest) {
        const int before = CurrentField;
        NextBtnClick();
        if (CurrentField == before)
            break;
    }
    // The flag is set after the walk, so loan steps that run during the walk still treat the loan
    // as one with a single term.
    TwoTermLoan = 1;
    EmptyRowsUntilBlankRun(2, 13, {3});

    FormulaTexts[kInterest] = "AC/12";
    // QLineEdit reports a text change for setText too, so the guard is raised for exactly this
    // call.
    ChangeGuard = 1;
    FormulaAEdit->setText(QStringLiteral("AC/12"));
    ChangeGuard = 0;
    ShowFieldFormula(kInterest, FormulaTexts[kInterest]); // not the single term's "BD-A" any more
    const bool atInterest = CurrentField == kInterest;
    if (atInterest)
        FormulaAEdit->setReadOnly(true);
    // The value is taken from LoanMonthlyRate and not from evaluating "AC/12", so that a rate in
    // brackets goes through its own case.
    FieldValues[kInterest] = FieldValues[kAmount] * LoanMonthlyRate();
    ShowLoanMoney(kInterest, atInterest ? &colors::Green : &colors::Black);
    // The switch is made once; a sheet of two terms read back has no button either.
    TwiDebitBtn->hide();
    NextBtnClick();
}

// The frame is prepared on every call, but inputs, sheet number and captions are renewed only when
// another module was active. Calling it with a loan already open keeps that loan.
void TMainForm::SetupLoan()
{
    PrepareModuleFrame();
    setWindowTitle(QStringLiteral("Bank loan"));
    SetKeypadVisible(0, 1);
    Example1Panel->hide();
    ProcessPendingMessages();

    PercentBtn->setGeometry(LeftP0Btn->x(), LeftP0Btn->y() + LeftP0Btn->height(), BackBtn->width(),
                            2 * BackBtn->height());
    TwiDebitBtn->hide();
    ClearBtn->show();

    if (CalcMode != 11) {
        ResetBtnClick();
        TwoTermLoan = 0;
        HideGuides();
        CalcMode = 11;
        CalcSheetHeader.SavedMode = 11;
        ShowGuide(11);
        TableControlBtn->hide();
        Example1Panel->hide();
        SetKeypadVisible(0, 1);
        FileIDEdit->setText(FromLatin1(NewSheetID()));
        static const char* const captions[7] = {"Amount",
                                                "Term (in month)",
                                                "Annual interest rate",
                                                nullptr,
                                                "Gross interests",
                                                "Monthly debit you want in the first partial term",
                                                "Input the first partial term (in month)"};
        // The values move right until the widest caption fits between the
        // typed input and the value.
        int widest = 0;
        for (int i = 0; i < 7; ++i)
            if (captions[i])
                widest = std::max(widest, LoanLabels[i]->fontMetrics().horizontalAdvance(QString::fromLatin1(captions[i])));
        // The fourth caption is null in the list because its text comes from LoanEditCaption. It
        // is measured all the same, so that it fits when ShowLoanDebitCaption shows it later.
        widest = std::max(widest, LoanLabels[3]->fontMetrics().horizontalAdvance(QString::fromLatin1(LoanEditCaption(kDebit))));
        // One and a half times the width of a 13-character number: 91 pixels give 136 in whole
        // numbers.
        const int inputRoom = FormulaLabels[0]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000.00")) * 3 / 2;
        // The captions below are placed from the x of ResultPanels[0], so the panels must stand in
        // their final place first.
        PlaceResultPanels(LetterButtons[0]->width() + 4 + inputRoom + widest + 4);
        for (int i = 0; i < 7; ++i) {
            if (!captions[i])
                continue;
            QLabel* label = LoanLabels[i];
            label->setText(QString::fromLatin1(captions[i]));
            label->adjustSize();
            label->move(ResultPanels[0]->x() - label->width() - (i == kInterest ? 1 : 0), 3);
            label->show();
        }
    }
    SaveReadPanelWidth = SaveReadControlPanel->width();
}
