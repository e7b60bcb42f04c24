#include "platform/HoldArrows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "platform/RunClock.h"

namespace numexa {
namespace {

TEST(HoldArrowsTest, PressedHalfSplitsTheControlAroundItsMiddle)
{
    struct Case {
        int at, length, half;
    } cases[] = {
        // length 40: half 20; first half 2..18, second 22..39.
        {0, 40, -1},  {1, 40, -1}, {2, 40, 0},   {18, 40, 0},  {19, 40, -1}, {20, 40, -1},
        {21, 40, -1}, {22, 40, 1}, {39, 40, 1},  {40, 40, -1}, {-3, 40, -1},
        // odd length 41: half 20, the last pixel (40) is beyond twice the half.
        {39, 41, 1},  {40, 41, -1},
        // too small to have halves.
        {1, 4, -1},   {2, 4, -1},  {3, 4, -1},
        // length 8: half 4; first half is 2 only, second 6 and 7.
        {2, 8, 0},    {3, 8, -1},  {5, 8, -1},   {6, 8, 1},    {7, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " of " << c.length);
        EXPECT_EQ(HoldArrows::PressedHalf(c.at, c.length), c.half);
    }
}

// A shown window holding one arrow control, and the flag of a hold.
class HoldLoopTest : public ::testing::Test {
public:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        button = new HoldArrows(Qt::Horizontal, window.get());
        button->setGeometry(10, 10, 40, 20);
        other = new QWidget(window.get());
        other->setGeometry(100, 10, 40, 40);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Runs a hold whose passes note their times; `whenHeld` runs from a timer
    // after the given delay, while the loop is running.
    int Hold(int afterMs, const std::function<void()>& whenHeld, int maxPasses = 100000)
    {
        QTimer act, safety; // the safety timer ends a loop that the action failed to end
        act.setSingleShot(true);
        safety.setSingleShot(true);
        QObject::connect(&act, &QTimer::timeout, whenHeld);
        QObject::connect(&safety, &QTimer::timeout, [&] { flag = 0; });
        act.start(afterMs);
        safety.start(afterMs + 5000);
        flag = 1;
        times.clear();
        return RunHoldLoop(
            button, flag,
            [&](int) {
                times.push_back(RunClockMs());
                return static_cast<int>(times.size()) < maxPasses;
            },
            [](int) { return 10; });
    }
    std::unique_ptr<QWidget> window;
    HoldArrows* button = nullptr;
    QWidget* other = nullptr;
    std::uint8_t flag = 0;
    std::vector<std::int64_t> times;
};

TEST_F(HoldLoopTest, TheLoopRunsUntilItsFlagIsCleared)
{
    const int passes = Hold(80, [&] { flag = 0; });
    EXPECT_GE(passes, 1);
    EXPECT_EQ(flag, 0);
    // Passes are paced: never two within the pace of each other. The loop
    // paces from a clock reading just before each pass, the pass reads the
    // clock again in whole milliseconds, so one tick may fall between them.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 10 - 1) << "pass " << i;
}

TEST_F(HoldLoopTest, AStopRuleEndsTheLoopWithTheFlagStillSet)
{
    const int passes = Hold(5000, [&] { flag = 0; }, 3);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(flag, 1); // the release clears it later
}

TEST_F(HoldLoopTest, NoLoopOutlivesItsButton)
{
    struct Case {
        const char* name;
        std::function<void(HoldLoopTest&)> act;
    } cases[] = {
        {"a release over another widget",
         [](HoldLoopTest& t) { QTest::mouseRelease(t.other, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"the window losing the focus",
         [](HoldLoopTest& t) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(t.window.get(), &deactivate);
         }},
        {"the program losing the focus",
         [](HoldLoopTest&) {
             QEvent deactivate(QEvent::ApplicationDeactivate);
             QApplication::sendEvent(qApp, &deactivate);
         }},
        {"the button hidden", [](HoldLoopTest& t) { t.button->hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->show();
        const std::int64_t start = RunClockMs();
        Hold(40, [&] { c.act(*this); });
        EXPECT_EQ(flag, 0);
        EXPECT_LT(RunClockMs() - start, 4000); // it ended, and not by the safety timer
    }
}

TEST_F(HoldLoopTest, ADestroyedButtonEndsTheLoop)
{
    QTimer::singleShot(40, window.get(), [&] { delete button; });
    flag = 1;
    int passes = 0;
    RunHoldLoop(button, flag, [&](int) { return ++passes < 100000; }, [](int) { return 10; });
    button = nullptr;
    EXPECT_EQ(flag, 0);
    EXPECT_GE(passes, 1);
}

} // namespace
} // namespace numexa
