#pragma once
// The real main window on screens of given sizes: the fixture sets the
// screen rectangle the window reads before the window is made. Two screens
// are tried, a large one with a desktop panel along its bottom and a low one
// (1366 x 768) with a panel along its top.

#include <gtest/gtest.h>

#include <QRect>
#include <string>

#include "platform/Widgets.h"
#include "support/MainWindowTest.h"

namespace numexa::test {

struct TriedScreen {
    const char* name;
    QRect screen;
    QRect available;
    QPoint mainMenu; // where the main menu's frame opens
};

inline const TriedScreen kTriedScreens[] = {
    // The main menu (910 x 535, a 2-pixel frame) is centred and lifted by a third of its height.
    {"Large1920x1080", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), QPoint(505, 94)},
    // There the lift would put its top at -62: it stays under the panel.
    {"Low1366x768", QRect(0, 0, 1366, 768), QRect(0, 27, 1366, 741), QPoint(228, 27)},
};

inline void PrintTo(const TriedScreen& s, std::ostream* os)
{
    *os << s.name;
}

inline std::string TriedScreenName(const ::testing::TestParamInfo<TriedScreen>& info)
{
    return info.param.name;
}

// The window's frame keeps its top and left on the available area and, when
// it fits there, lies inside it whole.
inline ::testing::AssertionResult InsideAvailableArea(const QWidget* window, const QRect& area)
{
    const QRect f = window->frameGeometry();
    const bool topLeft = f.left() >= area.left() && f.top() >= area.top();
    const bool rightFits = f.width() > area.width() || f.right() <= area.right();
    const bool bottomFits = f.height() > area.height() || f.bottom() <= area.bottom();
    if (topLeft && rightFits && bottomFits)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height()
                                         << " outside " << area.x() << "," << area.y() << " " << area.width() << "x"
                                         << area.height();
}

class ScreenWindowTest : public MainWindowTest, public ::testing::WithParamInterface<TriedScreen> {
protected:
    void SetUp() override
    {
        SetScreenRectOverride(GetParam().screen, GetParam().available);
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetScreenRectOverride(QRect());
    }
    ::testing::AssertionResult Inside() const { return InsideAvailableArea(form.get(), GetParam().available); }
};

} // namespace numexa::test
