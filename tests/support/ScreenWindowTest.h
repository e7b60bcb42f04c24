#pragma once
// The real main window on screens of given sizes: the fixture sets the
// screen rectangle the window reads before the window is made. Two screens
// are tried, a large one with a desktop panel along its bottom and a low one
// (1366 x 768) with a panel along its top.
//
// On a real X desktop with a window manager (the xcb platform) the windows
// read the real screen, and the manager draws a frame and a title bar round
// each: there only the tried screen of the real screen's size runs (the
// others are skipped), with the area the manager leaves to windows, and a
// window's frame is looked at once the manager has drawn it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Widgets.h"
#include "platform/WindowFrame.h"
#include "support/MainWindowTest.h"

namespace numexa::test {

struct TriedScreen {
    const char* name;
    QRect screen;
    QRect available;
    QPoint mainMenu; // where the main menu's frame opens
    QPoint mainMenuOnDesktop; // the same on the test desktop, whose manager leaves the whole screen to windows
};

inline const TriedScreen kBothTriedScreens[] = {
    // The main menu (910 x 535, a 2-pixel frame) is centred and lifted by a third of its height.
    {"Large1920x1080", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), QPoint(505, 94), QPoint(505, 94)},
    // There the lift would put its top at -62: it stays under the panel (on
    // the test desktop, its title bar on the screen's top).
    {"Low1366x768", QRect(0, 0, 1366, 768), QRect(0, 27, 1366, 741), QPoint(228, 27), QPoint(228, 0)},
};

// The tried screens of this run. On the test desktop (tools/on-desktop names
// its size in NUMEXA_DESKTOP_SIZE, "1366x768") only the screen of that size
// is tried, so no test of the other size is made there at all; elsewhere both.
inline std::vector<TriedScreen> TriedScreensOfThisRun()
{
    std::vector<TriedScreen> screens;
    const char* size = std::getenv("NUMEXA_DESKTOP_SIZE");
    for (const TriedScreen& s : kBothTriedScreens) {
        const std::string name = std::to_string(s.screen.width()) + "x" + std::to_string(s.screen.height());
        if (size && name == size)
            screens.push_back(s);
    }
    if (screens.empty())
        screens.assign(std::begin(kBothTriedScreens), std::end(kBothTriedScreens));
    return screens;
}

inline const std::vector<TriedScreen> kTriedScreens = TriedScreensOfThisRun();

// A real X desktop: windows there read the real screen and are framed by the window manager.
inline bool OnRealDesktop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A window's frame as the manager draws it: the client where the window
// system puts it, with the border and title bar the manager reports round it
// (the widget's own frame geometry follows only after the system moves it).
inline QRect DrawnFrame(const QWidget* window)
{
    if (!window->isVisible())
        return window->frameGeometry();
    return window->geometry().marginsAdded(FrameMarginsOf(window));
}

// Waits until the window manager has framed every shown window of the
// program and each stands by its frame (at once where no manager draws frames).
inline void AwaitFrames()
{
    if (!OnRealDesktop())
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        (void)QTest::qWaitForWindowExposed(w);
        (void)QTest::qWaitFor([w] { return !FramePending(w); });
    }
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

// The tried screen as the windows see it. On the offscreen platform they are
// given it (the screen override is set); on a real desktop they read the real
// screen, which is tried only when it is of the tried size: `seen` then holds
// the real screen and the area the manager leaves to windows, and the main
// menu's place there. False, with the reason, when the screen is not tried.
inline bool TryScreen(const TriedScreen& tried, TriedScreen& seen, std::string& why)
{
    seen = tried;
    if (!OnRealDesktop()) {
        SetScreenRectOverride(tried.screen, tried.available);
        return true;
    }
    SetScreenRectOverride(QRect());
    const QScreen* real = QGuiApplication::primaryScreen();
    if (!real || real->geometry().size() != tried.screen.size()) {
        const QSize size = real ? real->geometry().size() : QSize();
        why = std::string("the desktop's screen is ") + std::to_string(size.width()) + "x" +
              std::to_string(size.height()) + ", not the tried " + tried.name;
        return false;
    }
    seen.screen = real->geometry();
    seen.available = real->availableGeometry();
    seen.mainMenu = tried.mainMenuOnDesktop;
    return true;
}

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
    AwaitFrames();
    const QRect f = DrawnFrame(window);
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
        std::string why;
        if (!TryScreen(GetParam(), tried_, why))
            GTEST_SKIP() << why;
        MainWindowTest::SetUp();
        AwaitFrames();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetScreenRectOverride(QRect());
    }
    // The tried screen as the windows see it.
    const TriedScreen& Tried() const { return tried_; }
    ::testing::AssertionResult Inside() const { return InsideAvailableArea(form.get(), tried_.available); }

private:
    TriedScreen tried_{};
};

} // namespace numexa::test
