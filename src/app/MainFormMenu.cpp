// The main menu's pointer handling: the pictures and the special-calculus
// buttons open and explain themselves once the pointer rests on them.

#include <QLabel>
#include <QPushButton>

#include "app/MainForm.h"
#include "guide/HoverGuides.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {
// Tells how long the pointer has rested by comparing the running clock with HoverClock, which
// LeaveHoverZone restarts on moves outside a control's inner zone. A move inside the zone leaves
// the clock alone, so a guide opens on the first move after the threshold has passed.
// MainMenuGuideId holds the guide now on view, with -1 for none, and keeps the handlers from
// asking for the same one again.
bool RestedLongerThan(std::int64_t clockMs, int thresholdMs)
{
    return RestLongerThan(RunClockMs(), clockMs, thresholdMs);
}
} // namespace

void TMainForm::LeaveHoverZone()
{
    MainMenuMessPanel->hide();
    MainMenuGuideId = -1;
    HoverClock = RunClockMs();
    resize(width(), MainMenuBounds[0]);
}

void TMainForm::CalculationImageMouseMove(int x, int y)
{
    CalculationImage->setCursor(Qt::ArrowCursor);
    SubMenuPanel->hide();
    if (MainMenuGuideId == 9)
        return;
    const int w = CalculationImage->width();
    const int h = CalculationImage->height();
    // A sixth is cut from each side in whole pixels and the limits themselves lie outside: a 120
    // by 60 picture reacts for x from 21 to 99 and y from 11 to 49.
    const bool inZone = w / 6 < x && x < w - w / 6 && h / 6 < y && y < h - h / 6;
    if (!inZone) {
        LeaveHoverZone();
        return;
    }
    if (RestedLongerThan(HoverClock, 200)) {
        MainMenuMessPanel->show();
        if (MainMenuGuideId != 0)
            ShowMainMenuGuide(0);
    }
}

void TMainForm::SpecialCalImageMouseMove(int x, int)
{
    SpecialCalImage->setCursor(Qt::ArrowCursor);
    if (x > CalculationImage->width() / 4) {
        if (RestedLongerThan(HoverClock, 300) && SubMenuPanel->isHidden()) {
            SubMenuPanel->move(RightOf(SpecialCalPanel) + MainMenuPanel->x() - SubMenuPanel->width(),
                               BottomOf(MainMenuPanel));
            SubMenuPanel->show();
            SubMenuPanel->raise();
        }
        // Returning here leaves HoverClock running; restarting it on these moves would hold the
        // submenu back for as long as the pointer moves.
        return;
    }
    if (MainMenuGuideId != 9) {
        SubMenuPanel->hide();
        LeaveHoverZone();
    }
}

void TMainForm::FitRoutineBtnMouseMove(QObject* sender, int x, int y)
{
    const int w = FitRoutineBtn->width();
    const int h = FitRoutineBtn->height();
    // The zone comes from FitRoutineBtn's size, whichever button sent the move; at 100 by 40 it is
    // x from 11 to 89 and y from 6 to 34.
    const bool inZone = w / 10 < x && x < w - w / 10 && h / 8 < y && y < h - h / 8;
    if (!inZone) {
        LeaveHoverZone();
        return;
    }
    if (!RestedLongerThan(HoverClock, 160))
        return;
    int page = -1;
    if (sender == FitRoutineBtn)
        page = 1;
    else if (sender == PolyEquationBtn)
        page = 2;
    else if (sender == GeneralEquationBtn)
        page = 3;
    else if (sender == IntegrationBtn)
        page = 4;
    else if (sender == SpectrumBtn)
        page = 5;
    else if (sender == BankLoanBtn)
        page = 6;
    else if (sender == MaxLoadingBtn)
        page = 9;
    else if (sender == MinSurfaceBtn)
        page = 10;
    MainMenuMessPanel->show();
    if (page != MainMenuGuideId)
        ShowMainMenuGuide(page);
}

void TMainForm::CalculationImageMouseDown()
{
    HideGuides();
    LeaveHoverZone();
}

void TMainForm::FitRoutineBtnMouseDown()
{
    HideGuides();
    LeaveHoverZone();
}

void TMainForm::InfoBtnMouseUp()
{
    if (MainMenuGuideId == 7)
        return;
    MainMenuMessPanel->show();
    ShowMainMenuGuide(7);
}
