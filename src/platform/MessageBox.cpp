/*
 * Opens a modal box, or passes the same texts to the responder when one is installed.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>

namespace numexa {

namespace {
// A function-local static is built on first use, so a responder can be installed even during
// static initialisation.
MessageResponder& Responder()
{
    static MessageResponder responder;
    return responder;
}
} // namespace

MessageResponder SetMessageResponder(MessageResponder responder)
{
    MessageResponder before = std::move(Responder());
    Responder() = std::move(responder);
    return before;
}

void ShowNotice(QWidget* parent, const QString& text, const QString& caption)
{
    if (Responder()) {
        Responder()(MessageRequest{text, caption, false});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskOkCancel(QWidget* parent, const QString& text, const QString& caption)
{
    if (Responder())
        return Responder()(MessageRequest{text, caption, true}) == MessageAnswer::Ok;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Escape or closing the window counts as Cancel, so both return false.
    return box.exec() == QMessageBox::Ok;
}

} // namespace numexa
