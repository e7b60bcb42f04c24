/*
 * Turns an exception thrown while an event is handled into a notice over the active window, and
 * reports that event as not handled.
 */
#include "app/Application.h"

#include <clocale>
#include <exception>

#include "platform/MessageBox.h"

// On Unix, constructing QApplication adopts the environment's locale, so the "C" setting must
// follow it.
NumexaApplication::NumexaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Numexa"));
    setApplicationVersion(QStringLiteral("1.0"));
    // Numbers are written and read the same way in every locale.
    std::setlocale(LC_NUMERIC, "C");
}

bool NumexaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        numexa::ShowNotice(activeWindow(), QString::fromLocal8Bit(e.what()), applicationName());
    } catch (...) {
        numexa::ShowNotice(activeWindow(), QString(), applicationName());
    }
    return false;
}
