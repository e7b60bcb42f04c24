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
    // Under the menu bar, beside the drop-down of module buttons: the panel
    // never lies over a button the user may click.
    MainMenuMessPanel->setGeometry(0, BottomOf(MainMenuPanel) + 1,
                                   RightOf(SpecialCalPanel) - SubMenuPanel->width(), MainMenuMessPanel->height());
    MainMenuMessPanel->show();
    MainMenuMessPanel->raise();
    SubMenuPanel->raise();
    MainMenuGuideId = id;
    setGeometry(MainMenuBounds[2], MainMenuBounds[3], MainMenuBounds[1], height());
}

void TMainForm::HideGuides()
{
    MainMenuMessPanel->hide();
    MainMenuGuideId = -1;
}
