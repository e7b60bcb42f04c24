#pragma once
// Shows a dialog modally, or, when a responder is installed (tests), shows it
// and lets the responder answer in place of the user.

#include <functional>

namespace numexa {

template <class Dialog>
void ExecOrRespond(Dialog& dialog, const std::function<void(Dialog&)>& responder)
{
    if (!responder) {
        dialog.exec();
        return;
    }
    dialog.show();
    const std::function<void(Dialog&)> answer = responder; // it may replace itself
    answer(dialog);
    if (dialog.isVisible())
        dialog.hide(); // the window closed without a button
}

} // namespace numexa
