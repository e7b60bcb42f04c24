#pragma once
#include <QApplication>

// The application object: sets the number locale to "C" once it exists, and
// shows any exception that reaches the event loop in a message box instead of
// ending the program.
class NumexaApplication : public QApplication {
public:
    NumexaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
