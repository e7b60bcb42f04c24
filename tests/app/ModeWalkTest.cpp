// One run of the program through the modules in a row, each entered through
// the main menu's buttons and left by closing the window: on entering, every
// mode shows what it shows when it is the first mode after a fresh start,
// whatever the mode before it showed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/Chart.h"
#include "platform/MessageBox.h"
#include "platform/RunClock.h"
#include "sheets/SheetPaths.h"
#include "support/ScreenWindowTest.h"
#include "support/ShownWidgets.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class ModeWalkTest : public ScreenWindowTest {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        CreateSheetDataRoot();
        previous = SetMessageResponder([](const MessageRequest&) { return MessageAnswer::Ok; });
        ScreenWindowTest::SetUp();
    }
    void TearDown() override
    {
        ScreenWindowTest::TearDown();
        SetMessageResponder(previous);
    }

    // The program starts afresh: a new main window on the main menu.
    void Restart()
    {
        form.reset();
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
    }

    // The pointer rests on `w` long enough for its drop-down or guide.
    void RestOn(QWidget* w)
    {
        form->HoverClock = RunClockMs() - 1000;
        const QPointF at(w->rect().center());
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    // Opens the special-calculus drop-down and clicks one of its buttons.
    void ChooseModule(QPushButton* button)
    {
        RestOn(form->SpecialCalImage);
        ASSERT_FALSE(form->SubMenuPanel->isHidden());
        RestOn(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The Calculation picture, or a module button of the drop-down.
    void Enter(QPushButton* TMainForm::*button)
    {
        if (!button) {
            RestOn(form->CalculationImage);
            QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
            ASSERT_EQ(form->CalcMode, 0);
            return;
        }
        ChooseModule(form.get()->*button);
    }

    // A close request: the mode is left and the main menu comes back. A
    // window as wide as the screen ends the program instead; the user then
    // starts it again.
    void Leave()
    {
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        if (event.isAccepted()) {
            ASSERT_GT(form->width(), ScreenRectOf(form.get()).width() - 5);
            Restart();
            return;
        }
        ASSERT_EQ(form->CalcMode, -1);
    }

    void Type(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }
    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }

public:
    // Ten X, Y pairs pasted into the fitting table with ctrl-V, then Fitting.
    void FitTenPairs()
    {
        QString text;
        for (int i = 1; i <= 10; ++i)
            text += QStringLiteral("%1\t%2\n").arg(i).arg(3 * i * i + 2);
        QApplication::clipboard()->setText(text);
        QTableView* grid = form->TableGrid;
        const QModelIndex cell = grid->model()->index(2, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClick(form->CellEditor ? form->CellEditor : grid, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(form->FitBtn->isEnabled());
        QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    }
    void IntegrateSquare()
    {
        Type(QStringLiteral("x<2>"));
        Next();
        Next();
        Type(QStringLiteral("0"));
        Next();
        Type(QStringLiteral("3"));
        QTest::mouseClick(form->LetterButtons[4], Qt::LeftButton);
    }
    void LoanToFieldE()
    {
        Type(QStringLiteral("28000"));
        Next();
        Type(QStringLiteral("120"));
        Next();
        Type(QStringLiteral("5.36%"));
        Next();
        if (form->CurrentField < 4)
            Next();
        ASSERT_EQ(form->CurrentField, 4);
    }
    void ReadAndOk()
    {
        QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        ASSERT_FALSE(form->AccessDBPanel->isHidden());
        QTest::mouseClick(form->dbOkBtn, Qt::LeftButton);
    }

protected:
    MessageResponder previous;
};

struct Stop {
    const char* name;
    QPushButton* TMainForm::*button; // none: the Calculation picture
    std::function<void(ModeWalkTest&)> afterEntry; // what the user does there before leaving
    bool compareAfterWork = false;                 // the screen after that work is compared too
};

// The controls each mode lays out, which must show whole on entering it.
std::vector<QWidget*> ControlsOf(TMainForm& f, const std::string& stop)
{
    const std::vector<QWidget*> resultChart{f.XYChart, f.XminChange, f.XmaxChange, f.YmaxChange, f.YminChange,
                                            f.ClearBtn, f.FormulaAEdit};
    if (stop.rfind("fitting", 0) == 0)
        return {f.FitChart,  f.FratioGrid,   f.FratioLabel,       f.SelectFitRadio, f.FitBtn,
                f.SelectUseFitRadio, f.XLogCheckBox, f.YLogCheckBox, f.ResidueChart, f.TableGrid, f.ClearBtn,
                f.AccessDBBtn};
    if (stop == "bank loan" || stop == "calculator")
        return {f.FormulaAEdit, f.NextBtn, f.AccessDBBtn, f.FileIDEdit};
    if (stop == "spectrum analysis")
        return {f.XYChart, f.XminChange, f.XmaxChange, f.YmaxChange, f.YminChange, f.TableGrid, f.ClearBtn};
    return resultChart;
}

TEST_P(ModeWalkTest, EachModeLooksAsAfterAFreshStartWhateverCameBefore)
{
    const Stop walk[] = {
        {"fitting with data", &TMainForm::FitRoutineBtn, [](ModeWalkTest& t) { t.FitTenPairs(); }},
        {"polynomial equation", &TMainForm::PolyEquationBtn, nullptr},
        {"integration", &TMainForm::IntegrationBtn, [](ModeWalkTest& t) { t.IntegrateSquare(); }},
        {"bank loan", &TMainForm::BankLoanBtn, [](ModeWalkTest& t) { t.LoanToFieldE(); }},
        {"fitting and Read", &TMainForm::FitRoutineBtn, [](ModeWalkTest& t) { t.ReadAndOk(); }, true},
        {"spectrum analysis", &TMainForm::SpectrumBtn, nullptr},
        {"integration again", &TMainForm::IntegrationBtn, nullptr},
        {"polynomial equation again", &TMainForm::PolyEquationBtn, nullptr},
        {"calculator", nullptr, nullptr},
        {"equation F(x)=0", &TMainForm::GeneralEquationBtn, nullptr},
    };
    constexpr int kStops = sizeof(walk) / sizeof(walk[0]);

    // What each mode shows when it comes first after a start (and, where
    // asked, after its work); the fit curve the fitting's Read finds is
    // stored by a run of its own first.
    ShownWidgets fresh[kStops], freshAfterWork[kStops];
    for (int s = 0; s < kStops; ++s) {
        SCOPED_TRACE(std::string("fresh start: ") + walk[s].name);
        Restart();
        Enter(walk[s].button);
        fresh[s] = ShownWidgetsOf(form.get());
        if (walk[s].compareAfterWork) {
            // The stored fit curve is made first, in a run of its own.
            Leave();
            Restart();
            ChooseModule(form->FitRoutineBtn);
            FitTenPairs();
            Leave();
            Restart();
            Enter(walk[s].button);
            walk[s].afterEntry(*this);
            freshAfterWork[s] = ShownWidgetsOf(form.get());
        }
        if (HasFatalFailure())
            return;
    }

    Restart();
    for (int s = 0; s < kStops; ++s) {
        SCOPED_TRACE(std::string("in the walk: ") + walk[s].name);
        Enter(walk[s].button);
        for (const std::string& line : ShownWidgetDifferences(fresh[s], ShownWidgetsOf(form.get()), false))
            ADD_FAILURE() << line;
        // Nothing another mode left behind lies over them. (How each mode's
        // own panels cut their controls is the layout's matter.)
        for (QWidget* w : ControlsOf(*form, walk[s].name)) {
            const std::string how = HowHidden(w);
            EXPECT_TRUE(how.find(" is cut by ") != std::string::npos || how.empty()) << how;
        }
        if (walk[s].afterEntry)
            walk[s].afterEntry(*this);
        if (walk[s].compareAfterWork)
            for (const std::string& line : ShownWidgetDifferences(freshAfterWork[s], ShownWidgetsOf(form.get()), false))
                ADD_FAILURE() << "after the work: " << line;
        if (HasFatalFailure())
            return;
        if (s + 1 < kStops)
            Leave();
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ModeWalkTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
