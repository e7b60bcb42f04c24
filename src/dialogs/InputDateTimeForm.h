#pragma once
// The date-time dialog, created once at start-up and kept for the whole run:
// a date picker, a time picker (which also carries the date), a button that
// sets both to the present moment, and Ok and Cancel. The chosen moment is
// ChosenDateTime (days since 1899-12-30) and its text ReadDateTimeEdit's.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/DateTimeValue.h"

class QDateEdit;
class QDateTime;
class QDateTimeEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace numexa {
class Panel;
}

class TInputDateTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputDateTimeForm(QWidget* owner = nullptr);
    ~TInputDateTimeForm() override;

    // Shows the dialog modally (FormShow, FormActivate, then the user's
    // answer). Returns true when a moment was chosen: Ok closed the window
    // and ReadDateTimeEdit holds its text.
    bool ShowModal();

    // The moment of the time picker as parts and as its text.
    numexa::DateTimeParts PickerMoment() const;
    std::string MomentText() const;
    // Sets both pickers to a moment, as the user would (their change
    // handlers run, so ChosenDateTime and the text follow).
    void SetPickers(const numexa::DateTimeParts& moment);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void DateTimePicker1Change();
    void DateTimePicker2Change();
    void CTMBtnClick();
    void InputTimeOkBtnClick();
    void CancelInputTimeBtnClick();

    // Answers the dialog in place of the user (tests): called where the
    // modal loop would run, with the dialog shown; it sets the pickers and
    // clicks Ok or Cancel. Returns the responder installed before.
    using Responder = std::function<void(TInputDateTimeForm&)>;
    static Responder SetResponder(Responder responder);

    // ---- state -------------------------------------------------------------
    double ChosenDateTime = 0;
    std::uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    std::uint8_t DateTimeAccepted = 0;

    // ---- controls ----------------------------------------------------------
    numexa::Panel* InputTimePanel = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;     // the date
    QDateTimeEdit* DateTimePicker1 = nullptr; // the time, carrying the date too
    QPushButton* InputTimeOkBtn = nullptr;
    QPushButton* CancelInputTimeBtn = nullptr;
    QPushButton* CTMBtn = nullptr;
    QLineEdit* ReadDateTimeEdit = nullptr; // never shown

protected:
    // Return and Enter act on their release, so that no release of the key
    // is left to reach the main window once the dialog has closed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A Return or Enter key event meant for button (or, when null, for the
    // default button Ok); true when it was taken.
    bool ReturnKey(QKeyEvent* event, QPushButton* button);
    // Its frame, title bar included, at left 5, top 5 of the screen, kept on
    // the part of it left to windows.
    void PlaceAtScreenCorner();
    // Decodes the time picker into Year .. Second and rebuilds the text.
    void RebuildText();
    void SetPickerDateTime(const QDateTime& dt);

    bool settingPickers_ = false;
    QPushButton* returnTarget_ = nullptr; // the button a pressed Return clicks on its release
};

extern TInputDateTimeForm* InputDateTimeForm;

// Creates the one date-time dialog (once; later calls keep the first).
void CreateInputDateTimeForm();
