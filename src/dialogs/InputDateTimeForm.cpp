/*
 * A modal dialog in which the user picks a date and a time, kept both as a value and as text. The
 * time picker holds the full moment; the date picker only feeds its date into it. A change in
 * either runs through DateTimePicker1Change, which derives ChosenDateTime, the Year to Second
 * fields and the hidden edit's text from that one moment. ShowModal prepares the form, runs it and
 * reports whether it ended with Ok. Return works in two steps: the press picks a button and the
 * release clicks it.
 */
#include "dialogs/InputDateTimeForm.h"
#include "platform/ModalDialog.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <initializer_list>

#include "app/MainForm.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"

using namespace numexa;

namespace {

// One responder shared by all instances, empty until SetResponder stores one; ShowModal hands it
// to ExecOrRespond.
TInputDateTimeForm::Responder& CurrentResponder()
{
    static TInputDateTimeForm::Responder responder;
    return responder;
}

QPushButton* MakeBoldButton(QWidget* parent, const char* name, const QString& caption, const QColor& colour,
                            const QRect& geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setFont(DesignFont(12, true));
    SetFontColor(b, colour);
    return b;
}

QLabel* MakeBoldLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setFont(DesignFont(13, true));
    return l;
}

// The pickers hold wall-clock moments; UTC has no daylight-saving gaps, so
// every moment the user can pick exists.
QDateTime WallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

TInputDateTimeForm::TInputDateTimeForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("InputDateTimeForm"));

    InputTimePanel = new Panel(this, QStringLiteral("InputTimePanel"));
    InputTimePanel->setGeometry(0, 0, 380, 140);

    DateLabel = MakeBoldLabel(InputTimePanel, "DateLabel", QStringLiteral("Date"), QRect(10, 12, 56, 22));
    TimeLabel = MakeBoldLabel(InputTimePanel, "TimeLabel", QStringLiteral("Time"), QRect(10, 50, 56, 22));

    // The date: short date format with up-down buttons, no calendar.
    DateTimePicker2 = new QDateEdit(InputTimePanel);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setGeometry(70, 8, 150, 30);
    DateTimePicker2->setFont(DesignFont(19));
    DateTimePicker2->setCalendarPopup(false);
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DateTimePicker2->setTimeSpec(Qt::UTC);
    DateTimePicker2->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));

    // The time; it keeps a date of its own, which the date picker sets.
    DateTimePicker1 = new QDateTimeEdit(InputTimePanel);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setGeometry(70, 46, 150, 30);
    DateTimePicker1->setFont(DesignFont(19));
    DateTimePicker1->setTimeSpec(Qt::UTC);
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // A format without date sections pins the date range to the date held;
    // open it again so the date picker can move it.
    DateTimePicker1->setDateTimeRange(WallClock(QDate(1601, 1, 1), QTime(0, 0, 0)),
                                      WallClock(QDate(9999, 12, 31), QTime(23, 59, 59)));

    CTMBtn = MakeBoldButton(InputTimePanel, "CTMBtn", QStringLiteral("Set current time"), colors::Blue,
                            QRect(230, 8, 140, 30));
    InputTimeOkBtn =
        MakeBoldButton(InputTimePanel, "InputTimeOkBtn", QStringLiteral("Ok"), colors::Green, QRect(230, 46, 66, 30));
    CancelInputTimeBtn = MakeBoldButton(InputTimePanel, "CancelInputTimeBtn", QStringLiteral("Cancel"), colors::Red,
                                        QRect(304, 46, 66, 30));
    InputTimeOkBtn->setDefault(true);

    // Kept hidden: it carries the text of the moment, and ShowModal takes an empty text as no
    // result.
    ReadDateTimeEdit = new QLineEdit(this);
    ReadDateTimeEdit->setObjectName(QStringLiteral("ReadDateTimeEdit"));
    ReadDateTimeEdit->hide();

    // Connected after the ranges are set, so setting up the pickers does not run the handlers.
    // FormCreate below does run them, and they need the hidden edit to exist.
    connect(DateTimePicker1, &QDateTimeEdit::dateTimeChanged, this, [this] { DateTimePicker1Change(); });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { DateTimePicker2Change(); });
    connect(CTMBtn, &QPushButton::clicked, this, [this] { CTMBtnClick(); });
    connect(InputTimeOkBtn, &QPushButton::clicked, this, [this] { InputTimeOkBtnClick(); });
    connect(CancelInputTimeBtn, &QPushButton::clicked, this, [this] { CancelInputTimeBtnClick(); });

    for (QWidget* w : std::initializer_list<QWidget*>{CTMBtn, InputTimeOkBtn, CancelInputTimeBtn, DateTimePicker1,
                                                      DateTimePicker2})
        w->installEventFilter(this);

    ChosenDateTime = 0;
    DateTimeAccepted = 0;
    FormCreate();
}

// Turns a Return press and its release into one click. True means the key was consumed, false that
// it is another key. A null button stands for Ok.
bool TInputDateTimeForm::ReturnKey(QKeyEvent* event, QPushButton* button)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (!event->isAutoRepeat())
            returnTarget_ = button ? button : InputTimeOkBtn;
        return true;
    }
    // A release whose press was not seen here, such as one left over from opening the dialog with
    // Return, finds no target and clicks nothing.
    if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat() && returnTarget_) {
        QPushButton* target = returnTarget_;
        // Cleared before the click, which may close the dialog.
        returnTarget_ = nullptr;
        if (target->isVisible() && target->isEnabled())
            target->click();
    }
    return true;
}

bool TInputDateTimeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // A focused button is its own target, so Return on Cancel cancels and does not fall to Ok.
        for (QPushButton* b : {CTMBtn, InputTimeOkBtn, CancelInputTimeBtn})
            if (watched == b && ReturnKey(static_cast<QKeyEvent*>(event), b))
                return true;
        // A picker reads its text at the press, which then comes to the
        // dialog; it keeps the release to itself, so the release is taken here.
        if ((watched == DateTimePicker1 || watched == DateTimePicker2) && event->type() == QEvent::KeyRelease &&
            ReturnKey(static_cast<QKeyEvent*>(event), nullptr))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TInputDateTimeForm::keyPressEvent(QKeyEvent* event)
{
    // A Return in a picker comes here once the picker has read its text.
    if (ReturnKey(event, nullptr)) {
        event->accept();
        return;
    }
    // Escape goes on to QDialog, which rejects; DateTimeAccepted is still 0 then, so ShowModal
    // gives false although the text stays.
    QDialog::keyPressEvent(event);
}

void TInputDateTimeForm::keyReleaseEvent(QKeyEvent* event)
{
    if (ReturnKey(event, nullptr)) {
        event->accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

TInputDateTimeForm::~TInputDateTimeForm()
{
    if (InputDateTimeForm == this)
        InputDateTimeForm = nullptr;
}

// Returns the responder it replaces, so the caller can put it back.
TInputDateTimeForm::Responder TInputDateTimeForm::SetResponder(Responder responder)
{
    Responder previous = std::move(CurrentResponder());
    CurrentResponder() = std::move(responder);
    return previous;
}

DateTimeParts TInputDateTimeForm::PickerMoment() const
{
    const QDateTime dt = DateTimePicker1->dateTime();
    DateTimeParts p;
    p.year = dt.date().year();
    p.month = dt.date().month();
    p.day = dt.date().day();
    p.hour = dt.time().hour();
    p.minute = dt.time().minute();
    p.second = dt.time().second();
    return p;
}

std::string TInputDateTimeForm::MomentText() const
{
    DateTimeParts p;
    p.year = Year;
    p.month = Month;
    p.day = Day;
    p.hour = Hour;
    p.minute = Minute;
    p.second = Second;
    // Qualified because the member of the same name hides the free function.
    return numexa::MomentText(p);
}

void TInputDateTimeForm::RebuildText()
{
    const DateTimeParts p = PickerMoment();
    // The fields come first: MomentText reads them, not the pickers. The pickers' years, 1601 to
    // 9999, fit 16 bits.
    Year = static_cast<std::uint16_t>(p.year);
    Month = static_cast<std::uint16_t>(p.month);
    Day = static_cast<std::uint16_t>(p.day);
    Hour = static_cast<std::uint16_t>(p.hour);
    Minute = static_cast<std::uint16_t>(p.minute);
    Second = static_cast<std::uint16_t>(p.second);
    const std::string text = MomentText();
    ReadDateTimeEdit->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

void TInputDateTimeForm::SetPickerDateTime(const QDateTime& dt)
{
    // Whole seconds only: the value must be the moment its text shows.
    const QTime t(dt.time().hour(), dt.time().minute(), dt.time().second());
    // Going from 2016/05/03 14:05:09 to 2020/01/02 06:00:00 passes through 2020/01/02 14:05:09.
    // The time picker is given the date as well, since a date picker that already holds it sends
    // no signal.
    DateTimePicker2->setDate(dt.date());           // the time picker follows (DateTimePicker2Change)
    DateTimePicker1->setDateTime(WallClock(dt.date(), t)); // ChosenDateTime and the text follow
}

void TInputDateTimeForm::SetPickers(const DateTimeParts& moment)
{
    // An invalid moment is ignored and the pickers keep what they hold.
    if (!IsValidDateTime(moment))
        return;
    SetPickerDateTime(WallClock(QDate(moment.year, moment.month, moment.day),
                                QTime(moment.hour, moment.minute, moment.second)));
}

void TInputDateTimeForm::FormCreate()
{
    CTMBtnClick();
}

void TInputDateTimeForm::FormShow()
{
    // Forgets a Return press left from an earlier showing, so that a later release cannot click
    // its button.
    returnTarget_ = nullptr;
    setWindowTitle(QStringLiteral("Input date and time"));
    // Sized from the buttons: 230 + 140 + 20 = 390 wide and 46 + 2 * 30 + 30 = 136 high.
    // PlaceAtScreenCorner passes this size on, so it runs afterwards.
    resize(CTMBtn->x() + CTMBtn->width() + 20, CancelInputTimeBtn->y() + 2 * CancelInputTimeBtn->height() + 30);
    InputTimePanel->setGeometry(0, 0, width(), height());
    SetAlign(InputTimePanel, Align::Client);
    PlaceAtScreenCorner();
    DateTimePicker2->setFocus();
}

void TInputDateTimeForm::PlaceAtScreenCorner()
{
    PlaceWindow(this, ScreenRectOf(this).topLeft() + QPoint(5, 5), size());
}

// A spontaneous show, such as a restore from the minimised state, leaves the window where the user
// moved it.
void TInputDateTimeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed again once shown, where the frame round it is known.
    if (!event->spontaneous())
        PlaceAtScreenCorner();
}

// Starts a new run from the moment the pickers still hold. Cancel empties the text without
// changing the pickers, so without this rebuild a following Ok on the same moment would count as
// no result.
void TInputDateTimeForm::FormActivate()
{
    DateTimeAccepted = 0;
    ChosenDateTime = DateTimeToDays(PickerMoment());
    RebuildText();
}

void TInputDateTimeForm::DateTimePicker1Change()
{
    ChosenDateTime = DateTimeToDays(PickerMoment());
    RebuildText();
}

void TInputDateTimeForm::DateTimePicker2Change()
{
    // The time picker takes the new date and keeps its time of day.
    const QTime t = DateTimePicker1->time();
    DateTimePicker1->setDateTime(WallClock(DateTimePicker2->date(), t));
    // Also covers the case where the time picker already held this moment and sent no signal;
    // running twice gives the same result.
    DateTimePicker1Change();
}

void TInputDateTimeForm::CTMBtnClick()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Takes over the digits of the local clock as UTC without converting them, so the pickers show
    // local time.
    SetPickerDateTime(WallClock(now.date(), now.time()));
    // If the pickers already hold this second no signal comes, so the value and the text are
    // refreshed here.
    DateTimePicker1Change();
}

void TInputDateTimeForm::InputTimeOkBtnClick()
{
    DateTimeAccepted = 1;
    accept();
}

void TInputDateTimeForm::CancelInputTimeBtnClick()
{
    ReadDateTimeEdit->clear();
    DateTimeAccepted = 0;
    reject();
}

bool TInputDateTimeForm::ShowModal()
{
    // Both steps come before the dialog runs: FormActivate clears the answer of the last run,
    // which is tested at the end.
    FormShow();
    FormActivate();
    ExecOrRespond(*this, CurrentResponder());
    return DateTimeAccepted == 1 && !ReadDateTimeEdit->text().isEmpty();
}

void CreateInputDateTimeForm()
{
    // Later calls keep the existing form. MainForm is read below, so it has to exist by then for
    // the form to have an owner.
    if (InputDateTimeForm)
        return;
    // Owned by the main window, so it goes with it; its destructor empties
    // the pointer.
    InputDateTimeForm = new TInputDateTimeForm(MainForm);
}
