/*
 * Builds one modal dialog that serves three purposes, picked by DialogMode: a question (0), the
 * choice of a number format (1) and the input of an arithmetical series (2). The constructor
 * creates the controls for all of them and sets the defaults. The caller then sets the mode and,
 * for a question, its text before ShowModal, because FormShow reads both to fill and size the
 * window. Every button ends in Answer, which records the result and closes the dialog. The chosen
 * format and the series texts stay in the controls, to be read while the dialog object lives.
 */
#include "dialogs/YesNoOkMessForm.h"
#include "platform/ModalDialog.h"
#include "platform/Latin1.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstring>

#include "dialogs/SeriesRules.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {

// The designed sizes of the dialog's panels; the window is sized from them,
// whatever size an aligned panel was stretched to before.
constexpr int kButtonPanelHeight = 32;
constexpr int kFormatPanelWidth = 353, kFormatPanelHeight = 145;
constexpr int kSeriesPanelWidth = 371, kSeriesPanelHeight = 168;

TYesNoOkMessForm::Responder& CurrentResponder()
{
    // One responder is shared by all instances of the dialog. As a function-local static it is
    // constructed on the first call, so it does not depend on the order in which other static
    // objects start.
    static TYesNoOkMessForm::Responder responder;
    return responder;
}


Panel* MakePanel(QWidget* parent, const char* name, int width, int height)
{
    auto* p = new Panel(parent, QString::fromLatin1(name));
    p->setGeometry(0, 0, width, height);
    return p;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(geometry);
    return e;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, top);
    l->adjustSize(); // as wide as its caption
    return l;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(geometry);
    return r;
}

} // namespace

TYesNoOkMessForm::TYesNoOkMessForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("YesNoOkMessForm"));
    // No close button of its own: the buttons answer.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The height is the memo's 451 plus the button panel's 32. FormShow replaces this size in
    // modes 0 to 2.
    resize(569, 483);

    ButtonPanel = MakePanel(this, "ButtonPanel", 569, kButtonPanelHeight);
    SetAlign(ButtonPanel, Align::Bottom);
    OkBtn = MakeButton(ButtonPanel, "OkBtn", QStringLiteral("Ok"), QRect(8, 4, 75, 24));
    OkBtn->setFont(DesignFont(11, true));
    SetFontColor(OkBtn, colors::Green);
    CancelBtn = MakeButton(ButtonPanel, "CancelBtn", QStringLiteral("Cancel"), QRect(90, 4, 75, 24));
    YesBtn = MakeButton(ButtonPanel, "YesBtn", QStringLiteral("Yes"), QRect(172, 4, 75, 24));
    NoBtn = MakeButton(ButtonPanel, "NoBtn", QStringLiteral("No"), QRect(254, 4, 75, 24));
    // FormShow brings back Ok and Cancel but not these two.
    YesBtn->hide();
    NoBtn->hide();
    // Enter answers Ok only where the dialog asks or offers a choice (modes 0
    // and 1, see FormShow); in the series boxes it only ends the input.
    for (QPushButton* b : {OkBtn, CancelBtn, YesBtn, NoBtn})
        b->setAutoDefault(false);

    MessMemo = new QPlainTextEdit(this);
    MessMemo->setObjectName(QStringLiteral("MessMemo"));
    MessMemo->setReadOnly(true);
    MessMemo->setGeometry(0, 0, 569, 451);
    SetAlign(MessMemo, Align::Client);

    // Mode 1: the number format.
    SetFormatPanel = MakePanel(this, "SetFormatPanel", kFormatPanelWidth, kFormatPanelHeight);
    ProperFormatRadio = MakeRadio(SetFormatPanel, "ProperFormatRadio",
                                  QStringLiteral("default: maximum 12 decimal places"), QRect(10, 12, 260, 20));
    FixedEffDigitsRadio = MakeRadio(SetFormatPanel, "FixedEffDigitsRadio",
                                    QStringLiteral("To fixed places of effective digits "), QRect(10, 56, 250, 20));
    FixedDecimalsRadio = MakeRadio(SetFormatPanel, "FixedDecimalsRadio", QStringLiteral("To fixed places of decimals"),
                                   QRect(10, 100, 250, 20));
    // The mark is set before toggled is connected, so ProperFormatRadioClick does not run here. It
    // would need NumDigitsCombo, which is created only on the next line; the combo is therefore
    // hidden by hand below.
    ProperFormatRadio->setChecked(true);
    NumDigitsCombo = new QComboBox(SetFormatPanel);
    NumDigitsCombo->setObjectName(QStringLiteral("NumDigitsCombo"));
    for (int i = 1; i <= 12; ++i)
        NumDigitsCombo->addItem(QString::number(i));
    NumDigitsCombo->setCurrentIndex(1); // "2"
    NumDigitsCombo->setGeometry(264, 53, 60, 24);
    NumDigitsCombo->hide();
    SetFormatPanel->hide();

    // Mode 2: the arithmetical series.
    InputEQDPanel = MakePanel(this, "InputEQDPanel", kSeriesPanelWidth, kSeriesPanelHeight);
    EqdEdit = MakeEdit(InputEQDPanel, "EqdEdit", QRect(110, 10, 120, 22));
    FirstItemEdit = MakeEdit(InputEQDPanel, "FirstItemEdit", QRect(110, 42, 120, 22));
    LastItemEdit = MakeEdit(InputEQDPanel, "LastItemEdit", QRect(110, 74, 120, 22));
    NumItemsEdit = MakeEdit(InputEQDPanel, "NumItemsEdit", QRect(110, 106, 120, 22));
    PrefixEdit = MakeEdit(InputEQDPanel, "PrefixEdit", QRect(242, 28, 120, 22));
    EndStrEdit = MakeEdit(InputEQDPanel, "EndStrEdit", QRect(242, 76, 120, 22));
    // The filtered boxes take a number text of bounded length.
    for (QLineEdit* e : {EqdEdit, FirstItemEdit, LastItemEdit})
        e->setMaxLength(SeriesEditMaxLength);
    NumItemsEdit->setReadOnly(true);
    NumItemsEdit->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    SetFontColor(NumItemsEdit, colors::Red);
    EqdLabel = MakeLabel(InputEQDPanel, "EqdLabel", QStringLiteral(" Increment "), 4, 12);
    FirstItemLabel = MakeLabel(InputEQDPanel, "FirstItemLabel", QStringLiteral("The first item"), 4, 44);
    LastItemLabel = MakeLabel(InputEQDPanel, "LastItemLabel", QStringLiteral(" The end item"), 4, 76);
    NumItemsLabel = MakeLabel(InputEQDPanel, "NumItemsLabel", QStringLiteral(" Items count"), 4, 108);
    PrefixLabel = MakeLabel(InputEQDPanel, "PrefixLabel", QStringLiteral("Prefix"), 242, 10);
    EndStrLabel = MakeLabel(InputEQDPanel, "EndStrLabel", QStringLiteral("End string"), 242, 58);
    IntegerSBtn = MakeButton(InputEQDPanel, "IntegerSBtn", QString(), QRect(242, 112, 120, 26));
    // Push buttons in a QDialog are auto-default unless told otherwise. Without this, Enter in one
    // of the edit boxes could press this button, which overwrites the typed series and closes the
    // dialog with Ok.
    IntegerSBtn->setAutoDefault(false);
    InputEQDPanel->hide();

    // Installed only after all four boxes exist, since eventFilter compares the watched object
    // with each of them.
    for (QLineEdit* e : {EqdEdit, FirstItemEdit, LastItemEdit, NumItemsEdit})
        e->installEventFilter(this);

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(YesBtn, &QPushButton::clicked, this, [this] { YesBtnClick(); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { NoBtnClick(); });
    connect(IntegerSBtn, &QPushButton::clicked, this, [this] { IntegerSBtnClick(); });
    // A radio button's click handler runs when it becomes checked.
    connect(ProperFormatRadio, &QRadioButton::toggled, this, [this] { ProperFormatRadioClick(); });
    // The signal also comes from the radio button that loses its mark, so only the one gaining it
    // moves the combo.
    connect(FixedEffDigitsRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FixedEffDigitsRadioClick();
    });
    connect(FixedDecimalsRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FixedDecimalsRadioClick();
    });

    FormCreate();
}

// The controls are children of the window or of its panels, so Qt's parent ownership deletes them.
TYesNoOkMessForm::~TYesNoOkMessForm() = default;

TYesNoOkMessForm::Responder TYesNoOkMessForm::SetResponder(Responder responder)
{
    // The old responder is moved out before the new one is stored, so a caller can put it back
    // later by passing the returned value in again.
    Responder previous = std::move(CurrentResponder());
    CurrentResponder() = std::move(responder);
    return previous;
}

void TYesNoOkMessForm::SetMessText(std::string_view text)
{
    // MessText is a fixed array: a longer text is cut so that one byte remains for the terminator.
    // FormShow reads the array as a C string, so it relies on that zero byte.
    const std::size_t n = std::min(text.size(), sizeof MessText - 1);
    std::memcpy(MessText, text.data(), n);
    MessText[n] = '\0';
}

int TYesNoOkMessForm::ChosenFormat() const
{
    // Radio buttons under one parent exclude each other, so at most one test holds; 0 stands for
    // the default format.
    if (FixedEffDigitsRadio->isChecked())
        return 1;
    if (FixedDecimalsRadio->isChecked())
        return 2;
    return 0;
}

int TYesNoOkMessForm::ChosenDigits() const
{
    // The combo is not editable and holds "1" to "12", so the result lies in that range. It keeps
    // its value while hidden, and so has a meaning only when ChosenFormat is not 0.
    return NumDigitsCombo->currentText().toInt();
}

void TYesNoOkMessForm::FormCreate()
{
    // These are starting values for a new dialog. ShowModal resets only DialogAnswer, so a mode,
    // text or item limit set by the caller after construction is still there when FormShow runs.
    DialogMode = 0;
    DialogAnswer = Closed;
    MessText[0] = '\0';
    SeriesMaxItems = 5000;
    OneToNUsed = 0;
}

void TYesNoOkMessForm::FormShow()
{
    // The caption is made at each showing rather than in the constructor, so that it follows a
    // SeriesMaxItems changed in between; 5000 gives "1->5000".
    IntegerSBtn->setText(QStringLiteral("1->") + QString::number(SeriesMaxItems));
    ButtonPanel->show();
    OkBtn->show();
    CancelBtn->show();
    OkBtn->setDefault(DialogMode == 0 || DialogMode == 1);

    switch (DialogMode) {
    case 0:
        setWindowTitle(QStringLiteral("Clear current field"));
        // The question borrows the format panel's measures: 353 + 10 wide and 32 + 145 + 40 high,
        // that is 363 by 217.
        resize(kFormatPanelWidth + 10, kButtonPanelHeight + kFormatPanelHeight + 40);
        SetFormatPanel->hide();
        InputEQDPanel->hide();
        MessMemo->show();
        SetAlign(MessMemo, Align::Client);
        MessMemo->clear();
        MessMemo->appendPlainText(QStringLiteral("   "));
        MessMemo->appendPlainText(QString::fromLatin1(MessText));
        break;
    case 1:
        setWindowTitle(QStringLiteral("Change data format"));
        MessMemo->hide();
        resize(kFormatPanelWidth + 10, kButtonPanelHeight + kFormatPanelHeight + 40);
        SetFormatPanel->show();
        SetAlign(SetFormatPanel, Align::Client);
        InputEQDPanel->hide();
        break;
    case 2: {
        setWindowTitle(QStringLiteral("Arithmetical series"));
        MessMemo->hide();
        SetFormatPanel->hide();
        InputEQDPanel->show();
        SetAlign(InputEQDPanel, Align::Client);
        resize(kSeriesPanelWidth + 10, kButtonPanelHeight + kSeriesPanelHeight + 40);
        const std::pair<QLabel*, QLineEdit*> pairs[] = {
            {EqdLabel, EqdEdit}, {FirstItemLabel, FirstItemEdit}, {LastItemLabel, LastItemEdit}, {NumItemsLabel, NumItemsEdit}};
        // Puts each label's right edge just left of its box, whatever width the font gave the
        // caption. With the box at x 110, y 10, a label 70 wide goes to x 39, y 12.
        for (const auto& [label, edit] : pairs)
            label->move(edit->x() - label->width() - 1, edit->y() + 2);
        break;
    }
    default:
        break; // the designed size and caption
    }
    // Comes last, after the mode has settled which panels are visible, how they are aligned and
    // how large the window is.
    RealignChildren(this);
}

void TYesNoOkMessForm::Answer(int answer)
{
    // The answer is stored separately because the QDialog result only tells Ok from the rest,
    // while ShowModal has to return which button was pressed.
    DialogAnswer = answer;
    done(answer == Ok ? QDialog::Accepted : QDialog::Rejected);
}

void TYesNoOkMessForm::OkBtnClick()
{
    Answer(Ok);
}

void TYesNoOkMessForm::CancelBtnClick()
{
    Answer(Cancel);
}

void TYesNoOkMessForm::YesBtnClick()
{
    Answer(Yes);
}

void TYesNoOkMessForm::NoBtnClick()
{
    Answer(No);
}

void TYesNoOkMessForm::ProperFormatRadioClick()
{
    // Runs on both changes of the mark: gaining it hides the combo, losing it to another radio
    // button shows it.
    NumDigitsCombo->setVisible(!ProperFormatRadio->isChecked());
}

void TYesNoOkMessForm::ShowDigitsBeside(QRadioButton* radio)
{
    if (!radio->isChecked())
        return;
    // For the effective digits button at x 10, y 56, width 250, the combo lands at x 262, y 53;
    // for the decimals button it moves down to y 97.
    NumDigitsCombo->move(radio->x() + radio->width() + 2, radio->y() - 3);
    NumDigitsCombo->show();
}

void TYesNoOkMessForm::FixedEffDigitsRadioClick()
{
    ShowDigitsBeside(FixedEffDigitsRadio);
}

void TYesNoOkMessForm::FixedDecimalsRadioClick()
{
    ShowDigitsBeside(FixedDecimalsRadio);
}

void TYesNoOkMessForm::FilterNumberText(const std::string& text, std::string& out) const
{
    // The qualified name is needed: inside the class the plain name finds this member and hides
    // the free function.
    out = numexa::FilterNumberText(text);
}

void TYesNoOkMessForm::EqdEditKeyUp(QLineEdit* sender, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && (sender == EqdEdit || sender == FirstItemEdit || sender == LastItemEdit)) {
        // setText moves the caret to the end, so its position is kept and limited to the new
        // length: "12x" with the caret at 3 becomes "12" with the caret at 2.
        const int caret = sender->cursorPosition();
        std::string filtered;
        FilterNumberText(ToLatin1(sender->text()), filtered);
        sender->setText(FromLatin1(filtered));
        sender->setCursorPosition(std::min(caret, static_cast<int>(filtered.size())));
    }
    // Recounted after Enter too, though that key skips the filter. Increment 0.5, first item 1 and
    // end item 3 give (3 - 1) / 0.5 + 1 = 5; a negative count means no valid series and empties
    // the count box.
    const int count = SeriesItemCount(ToLatin1(EqdEdit->text()), ToLatin1(FirstItemEdit->text()),
                                      ToLatin1(LastItemEdit->text()));
    if (count < 0) {
        NumItemsEdit->clear();
    } else {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", count);
        NumItemsEdit->setText(QString::fromLatin1(buffer));
    }
}

void TYesNoOkMessForm::IntegerSBtnClick()
{
    const QString max = QString::number(SeriesMaxItems);
    EqdEdit->setText(QStringLiteral("1"));
    FirstItemEdit->setText(QStringLiteral("1"));
    LastItemEdit->setText(max);
    // Setting texts from code sends no key release, so the count is written directly. It agrees
    // with SeriesItemCount: (5000 - 1) / 1 + 1 = 5000.
    NumItemsEdit->setText(max);
    OneToNUsed = 1;
    OkBtnClick();
}

bool TYesNoOkMessForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        for (QLineEdit* e : {EqdEdit, FirstItemEdit, LastItemEdit, NumItemsEdit})
            if (watched == e) {
                // A held key sends repeated releases; only the real one filters and counts. The
                // event still goes on to the base class, so the box handles it as usual.
                if (!ke->isAutoRepeat())
                    EqdEditKeyUp(e, ke->key());
                break;
            }
    }
    return QDialog::eventFilter(watched, event);
}

int TYesNoOkMessForm::ShowModal()
{
    // Reset before every showing, so that a window dismissed without passing through Answer
    // returns Closed and not the answer of an earlier run.
    DialogAnswer = Closed;
    FormShow();
    ExecOrRespond(*this, CurrentResponder());
    return DialogAnswer;
}
