// The guide panels of the main window. The guide pages themselves arrive with
// the guide texts; until then the panels open empty.

#include <QLabel>

#include "app/MainForm.h"
#include "platform/Widgets.h"

using namespace numexa;

void TMainForm::ShowGuide(int id)
{
    GuideId = id;
}

void TMainForm::ShowMainMenuGuide(int id)
{
    HideGuides();
    MainMenuMessPanel->move(MainMenuPanel->x(), BottomOf(MainMenuPanel));
    MainMenuMessPanel->show();
    MainMenuMessPanel->raise();
    MainMenuGuideId = id;
    setGeometry(MainMenuBounds[2], MainMenuBounds[3], MainMenuBounds[1], height());
}

void TMainForm::HideGuides()
{
    MainMenuMessPanel->hide();
    MainMenuGuideId = -1;
}
