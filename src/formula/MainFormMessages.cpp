// The message routine: numbered messages shown in the error panel, which takes
// the place of the sheet-ID panel until it is clicked away.

#include <QPlainTextEdit>

#include "app/MainForm.h"
#include "formula/Messages.h"
#include "platform/Widgets.h"

using namespace numexa;

void TMainForm::ShowMessageCode(unsigned code)
{
    // The mode decides between recording and showing. MessageCode keeps its former value for a
    // plain Show, while RecordOnly leaves the panels untouched.
    const MessageAction action = MessageActionFor(CalcMode, SubMode);
    if (action != MessageAction::Show)
        MessageCode = code;
    if (action == MessageAction::RecordOnly)
        return;

    QStringList lines;
    for (const std::string& line : MessageLines(code, MaxRows))
        lines << QString::fromLatin1(line.data(), static_cast<int>(line.size()));
    FileMarkPanel->hide();
    SetAlign(MessControlPanel, action == MessageAction::RecordAndShowRight ? Align::Right : Align::Client);
    MessControlPanel->show();
    MessControlPanel->raise();
    ErrorMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMainForm::ShowErrorLines(const QStringList& lines)
{
    // The two panels share one place, so the sheet mark must go before the error panel fills it;
    // MessControlPanelClick reverses this.
    FileMarkPanel->hide();
    SetAlign(MessControlPanel, Align::Client);
    MessControlPanel->show();
    MessControlPanel->raise();
    ErrorMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMainForm::MessControlPanelClick()
{
    // Makes the call harmless when no message is shown, which MatrixBtnClick relies on by calling
    // it without a test.
    if (MessControlPanel->isHidden())
        return;
    MessControlPanel->hide();
    SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
    FileMarkPanel->show();
}
