// One run of the program through the modules in a row, each entered through
// the main menu's buttons and left by closing the window: on entering, every
// mode shows what it shows when it is the first mode after a fresh start,
// whatever the mode before it showed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/Chart.h"
#include "support/ModuleRoadTest.h"
#include "support/ShownWidgets.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class ModeWalkTest : public ModuleRoadTest {};

struct Stop {
    const char* name;
    QPushButton* TMainForm::*button; // none: the Calculation picture
    std::function<void(ModuleRoadTest&)> afterEntry; // what the user does there before leaving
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
        {"fitting with data", &TMainForm::FitRoutineBtn, [](ModuleRoadTest& t) { t.FitTenPairs(); }},
        {"polynomial equation", &TMainForm::PolyEquationBtn, nullptr},
        {"integration", &TMainForm::IntegrationBtn, [](ModuleRoadTest& t) { t.IntegrateSquare(); }},
        {"bank loan", &TMainForm::BankLoanBtn, [](ModuleRoadTest& t) { t.LoanToFieldE(); }},
        {"fitting and Read", &TMainForm::FitRoutineBtn, [](ModuleRoadTest& t) { t.ReadAndOk(); }, true},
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
            Enter(&TMainForm::FitRoutineBtn);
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
        for (const std::string& line : ShownWidgetDifferences(fresh[s], ShownWidgetsOf(form.get())))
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
            for (const std::string& line : ShownWidgetDifferences(freshAfterWork[s], ShownWidgetsOf(form.get())))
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
