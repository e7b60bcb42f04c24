#pragma once
// The small modal dialog of three modes: a confirmation message (0), the
// number format of a table column (1, "Change data format") and the input of
// an arithmetical series for a table column (2, "Arithmetical series").
//
// A caller creates one with the main window as owner, sets DialogMode (and
// MessText for mode 0, SeriesMaxItems for mode 2), calls ShowModal, acts only
// on DialogAnswer 1 (Ok), reads the chosen values and deletes the dialog.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace numexa {
class Panel;
}

class TYesNoOkMessForm : public QDialog {
    Q_OBJECT
public:
    explicit TYesNoOkMessForm(QWidget* owner = nullptr);
    ~TYesNoOkMessForm() override;

    enum Answer { Closed = -1, Cancel = 0, Ok = 1, Yes = 2, No = 3 };

    // FormShow, then the modal loop (or the responder); returns DialogAnswer.
    int ShowModal();

    // Copies a message into MessText, cut to fit (502 characters and the NUL).
    void SetMessText(std::string_view text);

    // The chosen number format (mode 1): 0 default, 1 fixed effective digits,
    // 2 fixed decimals; and the digit count (NumDigitsCombo's text).
    int ChosenFormat() const;
    int ChosenDigits() const;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose() {}
    void OkBtnClick();
    void CancelBtnClick();
    void YesBtnClick();
    void NoBtnClick();
    void ProperFormatRadioClick();
    void FixedEffDigitsRadioClick();
    void FixedDecimalsRadioClick();
    // A key released in EqdEdit, FirstItemEdit, LastItemEdit or NumItemsEdit.
    void EqdEditKeyUp(QLineEdit* sender, int key);
    void IntegerSBtnClick();
    // The number filter of the series boxes (see numexa::FilterNumberText).
    void FilterNumberText(const std::string& text, std::string& out) const;

    // Answers the dialog in place of the user (tests): called where the modal
    // loop would run, with the dialog shown. Returns the responder installed before.
    using Responder = std::function<void(TYesNoOkMessForm&)>;
    static Responder SetResponder(Responder responder);

    // ---- state -------------------------------------------------------------
    int DialogMode = 0;
    int DialogAnswer = -1;
    char MessText[503] = {};
    int SeriesMaxItems = 5000;
    std::uint8_t OneToNUsed = 0;

    // ---- controls ----------------------------------------------------------
    numexa::Panel* ButtonPanel = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;
    QPlainTextEdit* MessMemo = nullptr;

    numexa::Panel* SetFormatPanel = nullptr;
    QRadioButton* ProperFormatRadio = nullptr;
    QRadioButton* FixedEffDigitsRadio = nullptr;
    QRadioButton* FixedDecimalsRadio = nullptr;
    QComboBox* NumDigitsCombo = nullptr;

    numexa::Panel* InputEQDPanel = nullptr;
    QLineEdit* EqdEdit = nullptr;       // the increment
    QLineEdit* FirstItemEdit = nullptr;
    QLineEdit* LastItemEdit = nullptr;  // the end item
    QLineEdit* NumItemsEdit = nullptr;  // the item count (read-only)
    QLineEdit* PrefixEdit = nullptr;
    QLineEdit* EndStrEdit = nullptr;
    QLabel* EqdLabel = nullptr;
    QLabel* FirstItemLabel = nullptr;
    QLabel* LastItemLabel = nullptr;
    QLabel* NumItemsLabel = nullptr;
    QLabel* PrefixLabel = nullptr;
    QLabel* EndStrLabel = nullptr;
    QPushButton* IntegerSBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(int answer);
    void ShowDigitsBeside(QRadioButton* radio);
};
