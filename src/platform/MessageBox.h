#pragma once
// Modal notices and the OK/Cancel question.
//
// Tests (and any caller that must not block) can install a responder, which
// then answers in place of the user and sees the texts.

#include <QString>
#include <functional>

class QWidget;

namespace numexa {

enum class MessageAnswer { Ok, Cancel };

struct MessageRequest {
    QString text;
    QString caption;
    bool question = false; // OK/Cancel when true, a plain notice otherwise
};

// A plain notice with an OK button.
void ShowNotice(QWidget* parent, const QString& text, const QString& caption = QString());
// An OK/Cancel question; true for OK.
bool AskOkCancel(QWidget* parent, const QString& text, const QString& caption = QString());

using MessageResponder = std::function<MessageAnswer(const MessageRequest&)>;
// Installs a responder; returns the one installed before. Pass {} to go back to real boxes.
MessageResponder SetMessageResponder(MessageResponder responder);

} // namespace numexa
