// The main window's form design: every component with its name, parent,
// designed size and caption. Handlers are connected at the end.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <limits>
#include <memory>

#include "app/MainForm.h"
#include "platform/Pictures.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {

// Builds a panel with its object name and its place in the parent's coordinates. The Make helpers
// share this contract: the name is copied into a QString, so a caller may pass the c_str() of a
// temporary string, and the result comes back visible unless the caller hides it.
Panel* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* p = new Panel(parent, QString::fromLatin1(name));
    p->setGeometry(left, top, width, height);
    return p;
}

// The label belongs to its parent as a Qt child, so the form keeps a plain pointer and must not
// delete it separately. A width of 0 is allowed when the caller follows with adjustSize(), as the
// column labels and Label13 do.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(left, top, width, height);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                        int width, int height)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, width, height);
    // With TabFocus a button takes the keyboard focus by Tab but not by a mouse click. A click on
    // a keypad key therefore leaves the focus, and with it the text cursor, in the formula line.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QTableView* MakeGrid(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(left, top, width, height);
    // Both header strips are hidden, so a grid shows nothing but its cells. Any titles a table
    // needs have to come from the cells of its model.
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    return g;
}

// Designed sizes of the main menu. The drop-down of module buttons hangs at
// the right end of the Special calculus picture; the guide panel fills the
// room left of it, which holds the widest line of every page.
constexpr int kInfoBtnSize = 30;
// Both menu pictures share this size, and the menu panel's width follows from it: 2 * 430 + 30 + 1
// = 891. The message panel below the menu uses the same sum without the last pixel.
constexpr int kPictureWidth = 430;
constexpr int kPictureHeight = 164;
constexpr int kMenuButtonWidth = 262;
constexpr int kMenuButtonHeight = 30;

// Designed sizes of the calculator.
constexpr int kFieldPanelWidth = 430;
constexpr int kLetterButtonWidth = 28;
// The parts of a result panel are placed by fixed numbers that add up to this width: the equal
// button at 0 to 20, the result label at 24 to 124, the sub-result label at 126 to 150. Changing
// the width means placing them anew.
constexpr int kResultPanelWidth = 150;
constexpr int kEditingWidth = 430;
// Shared between the symbol panel, which takes the top 60, and the picture and button panel, which
// gets the remaining 150.
constexpr int kEditingHeight = 210;

} // namespace

// Builds the form from top to bottom of its dependencies, and must run once: the keypad lists are
// appended to, so a second run would enter a second set of buttons. CreateCalculator has to
// precede CreateEditingPanel, which hangs its panels in LeftControlPanel. ConnectHandlers comes
// last because it dereferences the pointers the other steps have set.
void TMainForm::CreateComponents()
{
    // Set before any child exists, because children inherit it and several of them are measured
    // while being created, with adjustSize() or sizeHint(). Those widths would be wrong for a font
    // set afterwards.
    setFont(DesignFont(11));
    SetColor(this, colors::BtnFace);
    CreateMainMenu();
    CreateCalculator();
    CreateGuideComponents();
    CreateEditingPanel();
    CreateTablePanels();
    CreateTableComponents();
    CreateDialogComponents();
    CreateSheetComponents();
    CreateSearchComponents();
    CreateShapeComponents();
    CreateColumnOpsComponents();
    CreateResultChartComponents();
    ConnectHandlers();
}

// Lays the menu out from left to right: the info button at 0 to 30, the first picture panel at 30
// to 460, the second at 460 to 890. The drop-down, the message panel and the logo parts are
// children of the form itself, not of the menu panel.
void TMainForm::CreateMainMenu()
{
    MainMenuPanel = MakePanel(this, "MainMenuPanel", 0, 0, 2 * kPictureWidth + kInfoBtnSize + 1, kPictureHeight);
    InfoBtn = MakeButton(MainMenuPanel, "InfoBtn", QStringLiteral("?"), 0, 0, kInfoBtnSize, kInfoBtnSize);

    CalculationPanel = MakePanel(MainMenuPanel, "CalculationPanel", kInfoBtnSize, 0, kPictureWidth, kPictureHeight);
    CalculationImage = new ClickLabel(CalculationPanel);
    CalculationImage->setObjectName(QStringLiteral("CalculationImage"));
    // The picture is inset by 2 pixels on each side so that the panel's edge stays visible: 430 -
    // 4 = 426 by 164 - 4 = 160. The pixmap is drawn at that same size, so label and drawing must
    // change together.
    CalculationImage->setGeometry(2, 2, kPictureWidth - 4, kPictureHeight - 4);
    CalculationImage->setPixmap(DrawCalculationPicture(kPictureWidth - 4, kPictureHeight - 4));
    // Without tracking, Qt sends move events only while a mouse button is held. The form's event
    // filter, installed in ConnectHandlers, needs them for plain hovering too.
    CalculationImage->setMouseTracking(true);

    SpecialCalPanel = MakePanel(MainMenuPanel, "SpecialCalPanel", kInfoBtnSize + kPictureWidth, 0, kPictureWidth,
                                kPictureHeight);
    SpecialCalImage = new ClickLabel(SpecialCalPanel);
    SpecialCalImage->setObjectName(QStringLiteral("SpecialCalImage"));
    SpecialCalImage->setGeometry(2, 2, kPictureWidth - 4, kPictureHeight - 4);
    SpecialCalImage->setPixmap(DrawSpecialCalPicture(kPictureWidth - 4, kPictureHeight - 4));
    SpecialCalImage->setMouseTracking(true);

    // The parent is the form, since Qt clips a child to its parent: at 7 * 30 + 2 = 212 pixels the
    // drop-down is taller than the menu panel's 164 and would be cut off inside it.
    SubMenuPanel = MakePanel(this, "SubMenuPanel", 0, 0, kMenuButtonWidth + 2, 7 * kMenuButtonHeight + 2);
    // One row for each button. The member is held by address, so the loop can store the new button
    // straight into the form's own pointer.
    struct MenuButton {
        QPushButton** member;
        const char* name;
        const char* caption;
    };
    const MenuButton buttons[] = {
        {&FitRoutineBtn, "FitRoutineBtn", "Advanced polynomial fitting"},
        {&PolyEquationBtn, "PolyEquationBtn", "Arithmetical solution of polynomial equation"},
        {&GeneralEquationBtn, "GeneralEquationBtn", "Arithmetical solution of equation F(x)=0"},
        {&SpectrumBtn, "SpectrumBtn", "Experimental spectrum analysis"},
        {&IntegrationBtn, "IntegrationBtn", "Digital integration"},
        {&MaxLoadingBtn, "MaxLoadingBtn", "Maximum loading pattern "},
        {&MinSurfaceBtn, "MinSurfaceBtn", "Minimum container surface"},
        {&BankLoanBtn, "BankLoanBtn", "Bank loan simulation"},
    };
    int top = 0;
    for (const MenuButton& b : buttons) {
        *b.member = MakeButton(SubMenuPanel, b.name, QString::fromLatin1(b.caption), 0, top, kMenuButtonWidth,
                               kMenuButtonHeight);
        (*b.member)->setMouseTracking(true);
        top += kMenuButtonHeight;
    }
    // The button is hidden, not left out: ConnectHandlers still installs a filter on it and
    // connects its click, so the pointer has to be valid.
    MaxLoadingBtn->hide();
    SubMenuPanel->hide();

    MainMenuMessPanel = MakePanel(this, "MainMenuMessPanel", 0, kPictureHeight, 2 * kPictureWidth + kInfoBtnSize,
                                  320);
    SetColor(MainMenuMessPanel, colors::Info);
    MainMenuMessPanel->hide();

    LogoPictureImage = new QLabel(this);
    LogoPictureImage->setObjectName(QStringLiteral("LogoPictureImage"));
    LogoPictureImage->setGeometry(0, 0, 64, 64);
    LogoPictureImage->setPixmap(DrawLogoPicture(64, 64));
    LogoPictureImage->hide();
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Advanced"), 0, 0, 260, 30);
    Label2->setFont(DesignFont(24, true));
    SetFontColor(Label2, colors::Navy);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("digital calculations"), 0, 0, 300, 30);
    Label3->setFont(DesignFont(20, true));
    SetFontColor(Label3, colors::Navy);
}

// Creates the left column: the message panel, one row for each field with its letter, formula
// labels and result, the formula line, and the data access panel. Nearly all the alternative
// contents of a row are created here on top of each other and hidden, so that other code only has
// to show the set it needs.
void TMainForm::CreateCalculator()
{
    LeftControlPanel = MakePanel(this, "LeftControlPanel", 0, 0, kEditingWidth + 12, 600);
    LeftControlPanel->hide();

    TotMessagePanel = MakePanel(LeftControlPanel, "TotMessagePanel", 1, 400, kEditingWidth, 150);
    MessagePanel = MakePanel(TotMessagePanel, "MessagePanel", 0, 0, kEditingWidth, 150);
    SetColor(MessagePanel, colors::Info);

    CalculatorPanel = MakePanel(LeftControlPanel, "CalculatorPanel", 1, 1, kFieldPanelWidth, 16 * 30);
    // The field panels fill it edge to edge: a frame of its own would cut
    // the last one's bottom line.
    CalculatorPanel->setFrameStyle(QFrame::NoFrame);
    // Indexed by field number, so FieldCount must not exceed these sixteen letters. The calculator
    // panel's height of 16 * 30 rests on the same count.
    static const char* const letters = "ABCDEFGHIJKLMNOP";
    for (int f = 0; f < FieldCount; ++f) {
        const char c = letters[f];
        const std::string L(1, c);
        // Rows repeat every 30 pixels and are 28 high, which leaves a gap of 2. Field A starts at
        // 1, B at 31, and the sixteenth, P, at 451, ending at 479 within the panel's 480.
        auto* panel = MakePanel(CalculatorPanel, ("Cal" + L + "Panel").c_str(), 1, 1 + f * 30, kFieldPanelWidth - 2, 28);
        // Field A's row is white because the formula line is placed in it; the other rows keep the
        // button face colour. Its result panel is coloured to match further down.
        SetColor(panel, f == 0 ? colors::White : colors::BtnFace);
        FieldPanels[f] = panel;

        auto* letter = MakeButton(panel, (L + "Btn").c_str(), QString(QChar::fromLatin1(c)), 0, 0,
                                  kLetterButtonWidth, 28);
        letter->setFont(DesignFont(18, true));
        LetterButtons[f] = letter;

        for (int i = 0; i < 6; ++i) {
            // Six labels of 40 pixels start right of the letter button, at 28 + 4 = 32. The last
            // one ends at 32 + 6 * 40 = 272, just short of the result panel at 276.
            auto* fl = MakeLabel(panel, (L + std::to_string(i)).c_str(), QString(), kLetterButtonWidth + 4 + i * 40, 6,
                                 40, 16);
            fl->hide();
            // The labels of all fields lie in one flat array, six to a field: label 3 of field C,
            // whose number is 2, is at 2 * 6 + 3 = 15. ConnectHandlers indexes it the same way.
            FormulaLabels[f * 6 + i] = fl;
        }

        // The left edge is 430 - 2 - 150 - 2 = 276, which leaves 2 pixels free at the right of the
        // row. DesignedResultPanelLeft repeats this expression, so the two must be changed
        // together.
        auto* rp = MakePanel(panel, (L + "RPanel").c_str(), kFieldPanelWidth - 2 - kResultPanelWidth - 2, 2,
                             kResultPanelWidth, 24);
        SetColor(rp, f == 0 ? colors::White : colors::BtnFace);
        rp->setFrameStyle(QFrame::NoFrame);
        ResultPanels[f] = rp;
        EqualButtons[f] = MakeButton(rp, (L + "equalBtn").c_str(), QStringLiteral("="), 0, 2, 20, 20);
        ResultLabels[f] = MakeLabel(rp, (L + "label").c_str(), QStringLiteral("?"), 24, 2, 100, 20);
        ResultLabels[f]->setFont(DesignFont(16));
        SubResultLabels[f] = MakeLabel(rp, ("Sub" + L + "Label").c_str(), QString(), 126, 0, 24, 14);
        SubResultLabels[f]->hide();

        // The column labels take the width of their captions.
        InputColumnLabels[f] = MakeLabel(panel, (L + "18").c_str(),
                                         QString::fromLatin1(("Inputted data column " + L).c_str()), 0, 6, 0, 16);
        InputColumnLabels[f]->adjustSize();
        // Aligns the label to the right, which is possible only after adjustSize() has replaced
        // the width of 0. A caption 150 wide goes to 430 - 4 - 150 = 276 and ends at 426.
        InputColumnLabels[f]->move(kFieldPanelWidth - 4 - InputColumnLabels[f]->width(), 6);
        InputColumnLabels[f]->hide();
        CalcColumnLabels[f] = MakeLabel(panel, (L + "19").c_str(),
                                        QString::fromLatin1(("Calculated data comumn " + L).c_str()), 0, 6, 0, 16);
        CalcColumnLabels[f]->adjustSize();
        CalcColumnLabels[f]->move(kFieldPanelWidth - 4 - CalcColumnLabels[f]->width(), 6);
        CalcColumnLabels[f]->hide();
    }
    // Field D has four labels more, D6 to D9, which carry on its row at the same pitch: the first
    // stands at 32 + 6 * 40 = 272, where D5 ends. They are kept outside FormulaLabels, so a loop
    // over that array does not reach them.
    for (int i = 0; i < 4; ++i) {
        DExtraLabels[i] = MakeLabel(FieldPanels[3], ("D" + std::to_string(6 + i)).c_str(), QString(),
                                    kLetterButtonWidth + 4 + (6 + i) * 40, 6, 40, 16);
        DExtraLabels[i]->hide();
    }
    // Fields A to G each get one wide label in the place of their first four formula labels, 4 *
    // 40 = 160 pixels. The two kinds overlap, so only one of them should be shown at a time.
    for (int i = 0; i < 7; ++i) {
        const std::string L(1, letters[i]);
        LoanLabels[i] = MakeLabel(FieldPanels[i], (L + "20").c_str(), QString(), kLetterButtonWidth + 4, 6, 160, 16);
        LoanLabels[i]->hide();
    }

    FormulaAEdit = new QLineEdit(FieldPanels[0]);
    FormulaAEdit->setObjectName(QStringLiteral("FormulaAEdit"));
    // Starts 3 pixels right of the letter button and runs to the row's right edge: 31 + 397 = 428.
    // As a later sibling it is stacked above the labels and the result panel of field A that lie
    // in that stretch.
    FormulaAEdit->setGeometry(kLetterButtonWidth + 3, 28 - 22 - 2, kFieldPanelWidth - 2 - kLetterButtonWidth - 3, 22);
    // QLineEdit's own default would cut the text at 32767 characters.
    FormulaAEdit->setMaxLength(std::numeric_limits<int>::max()); // a formula has no length limit

    // A child of the calculator panel, not of row A. Created after the rows, it is stacked above
    // them and can stand over the end of the first one.
    XBtn = MakeButton(CalculatorPanel, "XBtn", QStringLiteral("x"), kFieldPanelWidth - 24, 0, 22, 22);
    XBtn->hide();

    // Has the same origin and width as the calculator panel and is created later, so once shown it
    // covers the upper rows. It starts hidden for that reason.
    AccessDBPanel = MakePanel(LeftControlPanel, "AccessDBPanel", 1, 1, kFieldPanelWidth, 300);
    FilterPanel = MakePanel(AccessDBPanel, "FilterPanel", 0, 0, kFieldPanelWidth, 60);
    FilterDataNEdit = new QLineEdit(FilterPanel);
    FilterDataNEdit->setObjectName(QStringLiteral("FilterDataNEdit"));
    FilterDataNEdit->setGeometry(4, 4, 160, 22);
    dbGrid = MakeGrid(AccessDBPanel, "dbGrid", 0, 60, kFieldPanelWidth, 240);
    AccessDBPanel->hide();
}

// Nests the editing area: the symbol panel on top, the picture and button panel under it. The
// order of creation matters in two ways: CreateKeypad needs both of these panels as parents, and
// later siblings are stacked above earlier ones.
void TMainForm::CreateEditingPanel()
{
    EdittingPanel = MakePanel(LeftControlPanel, "EdittingPanel", 1, 180, kEditingWidth, kEditingHeight);
    ControlPanel = MakePanel(EdittingPanel, "ControlPanel", 0, 0, kEditingWidth, kEditingHeight);
    SymbolPanel = MakePanel(ControlPanel, "SymbolPanel", 0, 0, kEditingWidth, 60);
    Example1Panel = MakePanel(SymbolPanel, "Example1Panel", 0, 0, 440, 36);
    // This button and the seven example radios share one parent, which makes them a single
    // exclusive group in Qt: checking one unchecks the others. Moving one to another panel would
    // break that.
    NormalUseRadio = new QRadioButton(QStringLiteral("Normal operation"), Example1Panel);
    NormalUseRadio->setObjectName(QStringLiteral("NormalUseRadio"));
    NormalUseRadio->setGeometry(4, 6, 130, 22);
    // Checked before ConnectHandlers runs, so this first change does not call NormalUseRadioClick
    // while the form is still being built.
    NormalUseRadio->setChecked(true);
    DemostrationLabel = new ClickLabel(QStringLiteral("Demostration"), Example1Panel);
    DemostrationLabel->setObjectName(QStringLiteral("DemostrationLabel"));
    DemostrationLabel->setGeometry(140, 8, 90, 18);
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(QString::number(i + 1), Example1Panel);
        r->setObjectName(QStringLiteral("Example%1Radio").arg(i + 1));
        r->setGeometry(232 + i * 29, 6, 29, 22);
        // The index counts from 0 while the caption and the object name count from 1:
        // ExampleRadios[0] is Example1Radio.
        ExampleRadios[i] = r;
    }
    FratioGrid = MakeGrid(SymbolPanel, "FratioGrid", 0, 0, 200, 60);
    FratioGrid->hide();

    SaveReadControlPanel = MakePanel(SymbolPanel, "SaveReadControlPanel", 200, 0, 230, 60);
    FileMarkPanel = MakePanel(SaveReadControlPanel, "FileMarkPanel", 0, 0, 230, 30);
    FileIDEdit = new QLineEdit(FileMarkPanel);
    FileIDEdit->setObjectName(QStringLiteral("FileIDEdit"));
    FileIDEdit->setGeometry(4, 4, 170, 22);
    FileIDEdit->setReadOnly(true);
    // Makes an entry box that starts hidden. The callers place the boxes 104 apart, at 176, 280
    // and 384, which is the width of 100 and a gap of 4.
    auto makeEdit = [](QWidget* parent, const char* name, const QString& placeholder, int left) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(placeholder);
        e->setGeometry(left, 4, 100, 22);
        e->hide();
        return e;
    };
    CalDataNEdit = makeEdit(FileMarkPanel, "CalDataNEdit", QStringLiteral("Entry"), 176);
    UserNameEdit = makeEdit(FileMarkPanel, "UserNameEdit", QStringLiteral("Operator"), 280);
    NoteEdit = makeEdit(FileMarkPanel, "NoteEdit", QStringLiteral("Note"), 384);
    // The buttons stand along the panel's bottom: the message panel, aligned
    // to fill what is left, then takes the sheet-mark boxes' place only. They
    // sit at the top of their own panel, which the modules make as high as
    // a button.
    SaveReadButtonPanel = MakePanel(SaveReadControlPanel, "SaveReadButtonPanel", 0, 30, 230, 30);
    SetAlign(SaveReadButtonPanel, Align::Bottom);
    ResetBtn = MakeButton(SaveReadButtonPanel, "ResetBtn", QStringLiteral("Reset"), 2, 0, 60, 26);
    ClearBtn = MakeButton(SaveReadButtonPanel, "ClearBtn", QStringLiteral("Clear"), 64, 0, 60, 26);
    ClearBtn->hide();
    AccessDBBtn = MakeButton(SaveReadButtonPanel, "AccessDBBtn", QStringLiteral("Read"), 126, 0, 60, 26);

    // Covers the whole save and read area, 230 by 60, and is created after its contents, so
    // showing it puts the message in front of them and hiding it uncovers them again.
    MessControlPanel = MakePanel(SaveReadControlPanel, "MessControlPanel", 0, 0, 230, 60);
    ErrorMessPanel = MakePanel(MessControlPanel, "ErrorMessPanel", 0, 0, 230, 60);
    ErrorMessDispPanel = MakePanel(ErrorMessPanel, "ErrorMessDispPanel", 0, 0, 230, 60);
    ErrorMemo = new QPlainTextEdit(ErrorMessDispPanel);
    ErrorMemo->setObjectName(QStringLiteral("ErrorMemo"));
    ErrorMemo->setReadOnly(true);
    ErrorMemo->setGeometry(0, 0, 230, 60);
    SetFontColor(ErrorMemo, colors::Red);
    // The two inner panels and the memo each fill their parent, so the message text follows
    // whatever size the outermost panel is given.
    SetAlign(ErrorMessPanel, Align::Client);
    SetAlign(ErrorMessDispPanel, Align::Client);
    SetAlign(ErrorMemo, Align::Client);
    MessControlPanel->hide();

    ImageBtnPanel = MakePanel(ControlPanel, "ImageBtnPanel", 0, 60, kEditingWidth, kEditingHeight - 60);
    BtnPanel = MakePanel(ImageBtnPanel, "BtnPanel", kEditingWidth - 176, 0, 176, 30);
    TableControlBtn = MakeButton(BtnPanel, "TableControlBtn", QStringLiteral("Activate table column A"), 2, 2, 170, 24);
    // The panel around Next and Prior is their height + 3: tall enough for the
    // Font label and, under it, the Font button with its caption whole.
    FontBtn = MakeButton(ImageBtnPanel, "FontBtn", QStringLiteral("Standard"), 1, 15, 60, 19);
    FontBtn->setFont(DesignFont(9));
    Label13 = MakeLabel(ImageBtnPanel, "Label13", QStringLiteral("Font"), 20, 1, 0, 13);
    Label13->setFont(DesignFont(9));
    Label13->adjustSize(); // as wide as its caption, so that it stands clear of Prior
    PriorBtn = MakeButton(ImageBtnPanel, "PriorBtn", QStringLiteral("Prior"), 64, 2, 60, 32);
    NextBtn = MakeButton(ImageBtnPanel, "NextBtn", QStringLiteral("Next"), 126, 2, 60, 32);

    // It stands in the keypad's bottom row, left of the sheet panel.
    TwiDebitBtn = MakeButton(SymbolPanel, "TwiDebitBtn", QStringLiteral("Two partial terms amortization"), 304, 2, 80, 24);
    // The designed width of 80 is replaced by the width the caption needs in the current font and
    // style; the height stays at 24.
    TwiDebitBtn->resize(TwiDebitBtn->sizeHint().width(), TwiDebitBtn->height());
    TwiDebitBtn->hide();
    CreateKeypad();

    // Created after the keypad and therefore stacked above the keys it crosses when it is shown.
    ProgressBar1 = new QProgressBar(SymbolPanel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 40, 200, 16);
    ProgressBar1->hide();
}

// Creates the keys from one table, digits first. Each row gives the member to fill, the name, the
// caption and the list the button goes into. ConnectHandlers connects whatever is in the two
// lists, so a new key needs only a row here and its member.
void TMainForm::CreateKeypad()
{
    struct Key {
        QPushButton** member;
        const char* name;
        const char* caption; // Latin-1
        // Chooses the list: true puts the button into BasicKeypadButtons, false into
        // MainKeypadButtons. Within a list the buttons keep the order of the table.
        bool basic;
    };
    static const char* const digitNames[] = {"d0Btn", "d1Btn", "d2Btn", "d3Btn", "d4Btn",
                                             "d5Btn", "d6Btn", "d7Btn", "d8Btn", "d9Btn"};
    std::vector<Key> keys;
    for (int d = 0; d < 10; ++d) {
        static const char* const digitCaptions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        keys.push_back({&DigitButtons[d], digitNames[d], digitCaptions[d], true});
    }
    const Key rest[] = {
        {&DecimalBtn, "DecimalBtn", ".", true},       {&ComaBtn, "ComaBtn", ",", true},
        {&BackBtn, "BackBtn", "<---", true},          {&CursorLeftBtn, "CursorLeftBtn", "<-", true},
        {&CursorRightBtn, "CursorRightBtn", "->", true}, {&LeftP0Btn, "LeftP0Btn", "(", true},
        {&RightP0Btn, "RightP0Btn", ")", true},       {&PercentBtn, "PercentBtn", "%", true},
        {&PlusBtn, "PlusBtn", "+", false},            {&MinusBtn, "MinusBtn", "-", false},
        {&MultiBtn, "MultiBtn", "*", false},          {&DivBtn, "DivBtn", "/", false},
        {&BegPowBtn, "BegPowBtn", "<", false},        {&EndPowBtn, "EndPowBtn", ">", false},
        {&PowerBtn, "PowerBtn", "Power", false},      {&RootBtn, "RootBtn", "Root", false},
        {&StairMultiBtn, "StairMultiBtn", "!", false}, {&LeftP1Btn, "LeftP1Btn", "[", false},
        {&RightP1Btn, "RightP1Btn", "]", false},      {&PiBtn, "PiBtn", "pi", false},
        {&DegreeBtn, "DegreeBtn", "\xB0", false},     {&ExpBtn, "ExpBtn", "e", false},
        {&SinBtn, "SinBtn", "sin", false},            {&CosBtn, "CosBtn", "cos", false},
        {&TanBtn, "TanBtn", "tan", false},            {&AsinBtn, "AsinBtn", "asin", false},
        {&AcosBtn, "AcosBtn", "acos", false},         {&AtanBtn, "AtanBtn", "atan", false},
        {&SinhBtn, "SinhBtn", "sinh", false},         {&CoshBtn, "CoshBtn", "cosh", false},
        {&TanhBtn, "TanhBtn", "tanh", false},         {&LogBtn, "LogBtn", "log", false},
        {&LnBtn, "LnBtn", "ln", false},               {&FabsBtn, "FabsBtn", "fabs", false},
        {&FmodBtn, "FmodBtn", "fmod", false},         {&MatrixBtn, "MatrixBtn", "MTX", false},
        {&LoadFitCBtn, "LoadFitCBtn", "fitC", false}, {&ConstantTimeBtn, "ConstantTimeBtn", "time", false},
    };
    keys.insert(keys.end(), std::begin(rest), std::end(rest));

    // Designed cell of the keypad grid (the size of FmodBtn); ArrangeKeypad
    // places the buttons.
    constexpr int kKeyWidth = 40, kKeyHeight = 24, kColumns = 12;
    int index = 0;
    for (const Key& k : keys) {
        // Cells are numbered row by row, twelve to a row. PlusBtn has index 18, so it gets column
        // 18 % 12 = 6 and row 18 / 12 = 1, which is left 240 and top 24.
        const int left = (index % kColumns) * kKeyWidth;
        const int top = (index / kColumns) * kKeyHeight;
        QWidget* parent = SymbolPanel;
        // The two cursor keys are found by the address of their member. They have another parent
        // but still go into BasicKeypadButtons, so code that walks this list must not assume that
        // all its buttons are in SymbolPanel. The index advances for them too, which leaves cells
        // 13 and 14 empty.
        if (k.member == &CursorLeftBtn || k.member == &CursorRightBtn)
            parent = ImageBtnPanel; // beside Next and Prior
        auto* b = MakeButton(parent, k.name, QString::fromLatin1(k.caption), left, top, kKeyWidth, kKeyHeight);
        if (k.member == &CursorLeftBtn)
            b->move(196, 2);
        else if (k.member == &CursorRightBtn)
            b->move(196 + kKeyWidth, 2);
        *k.member = b;
        (k.basic ? BasicKeypadButtons : MainKeypadButtons).push_back(b);
        ++index;
    }
}

// Creates the larger panels that take turns on the form. Each one placed directly on the form is
// hidden at once, since nearly all of them start at the same corner.
void TMainForm::CreateTablePanels()
{
    TablePanel = MakePanel(this, "TablePanel", 0, 0, 600, 500);
    TablePanel->hide();
    TableGrid = MakeGrid(TablePanel, "TableGrid", 0, 0, 600, 470);
    dbTableGrid = MakeGrid(TablePanel, "dbTableGrid", 0, 0, 600, 470);
    // Both grids have the same rectangle. This one is hidden on its own account, so that showing
    // TablePanel brings up TableGrid alone.
    dbTableGrid->hide();
    TableBtnPanel = MakePanel(TablePanel, "TableBtnPanel", 0, 0, 600, 58);

    ColManagePanel = MakePanel(this, "ColManagePanel", 0, 0, 300, 100);
    ColManagePanel->hide();
    MatrixPanel = MakePanel(this, "MatrixPanel", 0, 0, 400, 400);
    MatrixPanel->hide();
    FitCurvePanel = MakePanel(this, "FitCurvePanel", 0, 0, 600, 500);
    FitCurvePanel->hide();
    FitPrmsPanel = MakePanel(FitCurvePanel, "FitPrmsPanel", 0, 0, 300, 100);
    FratioLabel = MakeLabel(FitCurvePanel, "FratioLabel", QString(), 0, 100, 300, 16);
    ExecuteFitBtnPanel = MakePanel(FitCurvePanel, "ExecuteFitBtnPanel", 0, 120, 300, 30);
    XLogCheckBox = new QCheckBox(QStringLiteral("X log"), FitCurvePanel);
    XLogCheckBox->setObjectName(QStringLiteral("XLogCheckBox"));
    YLogCheckBox = new QCheckBox(QStringLiteral("Y log"), FitCurvePanel);
    YLogCheckBox->setObjectName(QStringLiteral("YLogCheckBox"));

    ExecutePanel = MakePanel(this, "ExecutePanel", 0, 0, 400, 40);
    ExecutePanel->hide();
    TotalTopPanel = MakePanel(this, "TotalTopPanel", 0, 0, 600, 40);
    TotalTopPanel->hide();
    // The two chart radios are children of the form, so they exclude each other without touching
    // the radios of the demonstration panel.
    EnlargeChartRadio = new QRadioButton(QStringLiteral("Zoom"), this);
    EnlargeChartRadio->setObjectName(QStringLiteral("EnlargeChartRadio"));
    EnlargeChartRadio->hide();
    ResetChartRadio = new QRadioButton(QStringLiteral("Reset"), this);
    ResetChartRadio->setObjectName(QStringLiteral("ResetChartRadio"));
    ResetChartRadio->hide();

    CopyMemo = new QPlainTextEdit(this);
    CopyMemo->setObjectName(QStringLiteral("CopyMemo"));
    CopyMemo->hide();
}

// Connects signals to the form's methods and installs the form as event filter where a widget has
// no fitting signal. Passing this as the context ends each connection when the form is destroyed.
// It must run once, as a second run would call every handler twice for a click.
void TMainForm::ConnectHandlers()
{
    // The casts give the braced list a single element type, as these are labels and a button.
    for (QWidget* w : {static_cast<QWidget*>(CalculationImage), static_cast<QWidget*>(SpecialCalImage),
                       static_cast<QWidget*>(InfoBtn)})
        w->installEventFilter(this);
    for (QPushButton* b : {FitRoutineBtn, PolyEquationBtn, GeneralEquationBtn, SpectrumBtn, IntegrationBtn,
                           MaxLoadingBtn, MinSurfaceBtn, BankLoanBtn})
        b->installEventFilter(this);

    connect(CalculationImage, &ClickLabel::clicked, this, [this] { CalculationImageClick(); });
    connect(FitRoutineBtn, &QPushButton::clicked, this, [this] { FitRoutineBtnClick(); });
    connect(PolyEquationBtn, &QPushButton::clicked, this, [this] { PolyEquationBtnClick(); });
    connect(GeneralEquationBtn, &QPushButton::clicked, this, [this] { GeneralEquationBtnClick(); });
    connect(SpectrumBtn, &QPushButton::clicked, this, [this] { SpectrumBtnClick(); });
    connect(IntegrationBtn, &QPushButton::clicked, this, [this] { IntegrationBtnClick(); });
    connect(MaxLoadingBtn, &QPushButton::clicked, this, [this] { MaxLoadingBtnClick(); });
    connect(MinSurfaceBtn, &QPushButton::clicked, this, [this] { MinSurfaceBtnClick(); });
    connect(BankLoanBtn, &QPushButton::clicked, this, [this] { BankLoanBtnClick(); });
    connect(TwiDebitBtn, &QPushButton::clicked, this, [this] { TwiDebitBtnClick(); });
    connect(InfoBtn, &QPushButton::clicked, this, [this] { InfoBtnClick(); });
    connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(PriorBtn, &QPushButton::clicked, this, [this] { PriorBtnClick(); });
    connect(FontBtn, &QPushButton::clicked, this, [this] { FontBtnClick(); });
    for (QPushButton* b : BasicKeypadButtons)
        connect(b, &QPushButton::clicked, this, [this, b] { KeypadButtonClick(b); });
    for (QPushButton* b : MainKeypadButtons)
        connect(b, &QPushButton::clicked, this, [this, b] { KeypadButtonClick(b); });
    connect(XBtn, &QPushButton::clicked, this, [this] { XBtnClick(); });
    for (int f = 0; f < FieldCount; ++f) {
        connect(LetterButtons[f], &QPushButton::clicked, this, [this, f] { LetterButtonClick(f); });
        // The equal button of any row only moves the focus to the formula line, so no field number
        // is captured. The button itself takes no focus from the click.
        connect(EqualButtons[f], &QPushButton::clicked, this, [this] { FormulaAEdit->setFocus(); });
        connect(FieldPanels[f], &Panel::clicked, this, [this, f] { CalAPanelClick(FieldPanels[f]); });
        for (int i = 0; i < 6; ++i)
            FormulaLabels[f * 6 + i]->installEventFilter(this);
    }
    // A radio button's click handler runs when it becomes checked, as the
    // user or the program checks it.
    connect(NormalUseRadio, &QRadioButton::toggled, this, [this](bool on) { if (on) NormalUseRadioClick(); });
    for (QRadioButton* r : ExampleRadios) {
        connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on) NormalUseRadioClick(); });
        // The running demonstration's radio, clicked again, starts it afresh:
        // that click toggles nothing, so it is told by the press.
        auto checkedWhenPressed = std::make_shared<bool>(false);
        // The press comes before the state changes. On an unchecked radio it stores false, toggled
        // runs the handler, and clicked does nothing more. On a checked one it stores true,
        // toggled stays silent, and clicked runs the handler. Both lambdas hold the flag by shared
        // pointer, so it lives as long as the connections do.
        connect(r, &QRadioButton::pressed, this, [r, checkedWhenPressed] { *checkedWhenPressed = r->isChecked(); });
        connect(r, &QRadioButton::clicked, this, [this, r, checkedWhenPressed] {
            if (*checkedWhenPressed && r->isChecked())
                NormalUseRadioClick();
            *checkedWhenPressed = false;
        });
    }
    connect(DemostrationLabel, &ClickLabel::clicked, this, [this] { DemostrationLabelClick(); });
    LeftControlPanel->setMouseTracking(true);
    LeftControlPanel->installEventFilter(this);
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    // A click goes to the innermost panel under the mouse, so all three nested panels are
    // connected to the same handler.
    connect(MessControlPanel, &Panel::clicked, this, [this] { MessControlPanelClick(); });
    connect(ErrorMessPanel, &Panel::clicked, this, [this] { MessControlPanelClick(); });
    connect(ErrorMessDispPanel, &Panel::clicked, this, [this] { MessControlPanelClick(); });
    // In a text edit the mouse events arrive at the viewport, not at the widget itself, so a
    // filter on ErrorMemo alone would miss the clicks.
    ErrorMemo->viewport()->installEventFilter(this);
    FormulaAEdit->installEventFilter(this);
    // textChanged is sent for text set by the program as well as for typing, so every setText()
    // that alters the formula line also runs this handler.
    connect(FormulaAEdit, &QLineEdit::textChanged, this, [this] { FormulaAEditChange(); });
    ConnectHoverGuides();
}

// Returns 276, the left edge CreateCalculator gives to each result panel, measured within its row.
int TMainForm::DesignedResultPanelLeft() const
{
    return kFieldPanelWidth - 2 - kResultPanelWidth - 2;
}

int TMainForm::DesignedResultPanelWidth() const
{
    return kResultPanelWidth;
}

// Moves the result panels of all fields to one common left edge, but never further left than
// designed: 200 becomes 276, while 350 stays 350. Top and height are kept and the width is set
// back to 150. There is no limit to the right, so the caller has to see that the rows are wide
// enough.
void TMainForm::PlaceResultPanels(int left)
{
    for (Panel* p : ResultPanels)
        p->setGeometry(std::max(DesignedResultPanelLeft(), left), p->y(), kResultPanelWidth, p->height());
}
