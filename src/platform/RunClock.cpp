/*
 * Reads the run time from one shared timer unless a test has set a fixed reading, and runs Qt
 * events or sleeps while a caller waits.
 */
#include "platform/RunClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace numexa {

namespace {
QElapsedTimer& Clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// Start the clock when the program loads, not at its first reading.
const bool kStarted = (Clock(), true);
// Tested for presence, not value, so a held reading of 0 is still returned.
std::optional<std::int64_t> gTestClock;
} // namespace

std::int64_t RunClockMs()
{
    return gTestClock ? *gTestClock : Clock().elapsed();
}

void SetRunClockForTests(std::optional<std::int64_t> ms)
{
    gTestClock = ms;
}

void ProcessPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProcessAllMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace numexa
