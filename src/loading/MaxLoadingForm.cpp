/*
 * Runs one window for two calculations: how many units fit into a given container (LoadingMode 0),
 * and which container of least surface holds a required number of units (LoadingMode 1). The
 * constructor builds and wires the widgets, and the first show event of each modal run then lays
 * the window out for the mode and reads the stored records. Calculations take their inputs from
 * the edits as text, keep the outcome in Loading and pass it to the result edits and to
 * LoadingViewDriver for drawing. Changing a dimension or weight clears the old results, which
 * ListGuard holds back for most edits while code fills them. The form and the driver each hold
 * PaintMode and ViewDrawn, so the values are copied across around driver calls.
 */
#include "loading/MaxLoadingForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formula/NumberText.h"
#include "loading/LoadingViewDriver.h"
#include "platform/HoldButton.h"
#include "platform/PaintBox.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"

using namespace numexa;

namespace {

// The static sits inside the function, so it is created at the first call and is ready even if
// another file's static initialiser sets a responder. All forms of this class share the one
// responder.
TMaxLoadingForm::Responder& CurrentResponder()
{
    static TMaxLoadingForm::Responder responder;
    return responder;
}

// The calculation and record code works with Latin-1 std::string while the widgets hold QString;
// this pair is the crossing point for edits.
std::string TextOf(const QLineEdit* e) { return ToLatin1(e->text()); }
void SetText(QLineEdit* e, const std::string& t) { e->setText(FromLatin1(t)); }

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Marks a calculation as running for the life of the guard.
struct BusyGuard {
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    // Clearing in the destructor covers the early returns in ExecuteBtnClick, which would
    // otherwise leave the flag set and block every later calculation.
    ~BusyGuard() { flag_ = false; }
    bool& flag_;
};

// The parent owns the edit and deletes it, so the member pointers that receive it must not be
// deleted by hand. The object name comes from a Latin-1 literal.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFrame(false);
    e->setGeometry(geometry);
    SetColor(e, colors::Window);
    e->setReadOnly(readOnly);
    return e;
}

// The label is fitted to its text here only. A label made with an empty text needs adjustSize
// again once its text is set, as FormCreate and ChargeNameComboSelect do.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QPoint& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    l->adjustSize();
    return l;
}

// The extent is the height of a top or bottom panel and the width of a left or right one. A client
// panel ignores it, because it takes the space the others leave.
Panel* MakePanel(QWidget* parent, const char* name, Align align, int extent)
{
    auto* p = new Panel(parent, QString::fromLatin1(name));
    // Aligned panels keep the order they are made in: a new top panel goes
    // below those made before it, a new bottom panel above them.
    if (align == Align::Top)
        p->move(0, 100000);
    else if (align == Align::Bottom)
        p->move(0, -100000);
    if (align == Align::Top || align == Align::Bottom)
        p->resize(p->width(), extent);
    else if (align != Align::Client)
        p->resize(extent, p->height());
    // Alignment comes last because the position and extent set above are what place the panel
    // among its aligned siblings.
    SetAlign(p, align);
    return p;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false); // Enter in an edit clicks no button
    return b;
}

numexa::HoldButton* MakeHoldButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new numexa::HoldButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, const QPoint& at)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->move(at);
    r->adjustSize();
    return r;
}

// The item positions are used as numbers elsewhere: StandRadioClick selects 1 for a box and 3 for
// a cylinder, LyingRadioClick selects 4, and the index itself goes into the calculation as the
// orientation. Reordering either list changes what is calculated.
const QStringList BoxOrientItems = {"Non limit", "Height vertical", "Width vertical", "Depth vertical"};
const QStringList CylinderOrientItems = {"Non limit", "Along TU width", "Along TU depth", "Along TU height",
                                         "Along TU wid./dep."};

} // namespace

TMaxLoadingForm::TMaxLoadingForm(QWidget* owner) : QDialog(owner)
{
    // FormCreate sets texts and sizes through the widget members, so the widgets must exist first.
    BuildComponents();
    FormCreate();
}

// Deleting the driver held by the View pointer needs its complete type, which is included here. As
// a member, View goes before the base class deletes the child widgets, so the driver never
// outlives its paint box.
TMaxLoadingForm::~TMaxLoadingForm() = default;

// Hands back the responder that was in force, so a caller can put it in place for a while and
// restore the old one afterwards. It affects later ShowModal calls of all forms of this class.
TMaxLoadingForm::Responder TMaxLoadingForm::SetResponder(Responder responder)
{
    Responder previous = std::move(CurrentResponder());
    CurrentResponder() = std::move(responder);
    return previous;
}

void TMaxLoadingForm::ShowModal()
{
    // Resetting the flag makes FormShow run once for each modal run. Show events that follow
    // within the same run leave the inputs and the list as they are.
    shown_ = false;
    ExecOrRespond(*this, CurrentResponder());
}

void TMaxLoadingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        // Set before the work below, so that a further show event arriving during it cannot start
        // FormShow a second time.
        shown_ = true;
        // The window fills the work area with its frame, title bar included.
        FillAvailableArea();
        FormShow();
    }
}

void TMaxLoadingForm::FillAvailableArea()
{
    // The size is what remains of the work area inside the frame, while the position is the corner
    // of the whole area. With an area of 1920 x 1040 and margins of 8 left, right and bottom and
    // 31 on top, the size becomes 1904 x 1001.
    const QRect area = AvailableScreenRectOf(this);
    const QMargins frame = FrameMarginsOf(this);
    PlaceWindow(this, area.topLeft(), area.marginsRemoved(frame).size());
}

void TMaxLoadingForm::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery can refuse the close, and then FormClose must not run, since the window stays
    // open and in use.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

// Enter belongs to the edit it is typed in (the weight edits calculate on it),
// and Escape does not close the window: only its close button does.
void TMaxLoadingForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (IsEnterKey(key) || key == Qt::Key_Escape) {
        // QDialog would turn Escape into a reject and Enter into a click on the default button.
        // Accepting the event without calling the base class stops both.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- components ------------------------------------------------------------

void TMaxLoadingForm::BuildComponents()
{
    // Builds the widget tree from the outside in and connects the events at the end. The order of
    // the calls is part of the layout, since aligned panels stack in the order they are made.
    // Object names matter too, because LayOutMode looks some labels up by name.
    setObjectName(QStringLiteral("MaxLoadingForm"));
    setFont(DesignFont(11));
    SetColor(this, colors::BtnFace);

    // The right-hand panel has a fixed width, and GraphPanel, as the client, takes the rest of the
    // window. LayOutMode changes this width in mode 1.
    TextPanel = MakePanel(this, "TextPanel", Align::Right, 400);
    GraphPanel = MakePanel(this, "GraphPanel", Align::Client, 0);

    // The view side: messages on top, the rotate buttons below, the paint box between.
    MessPanel = MakePanel(GraphPanel, "MessPanel", Align::Top, 44);
    Label29 = MakeLabel(MessPanel, "Label29", QStringLiteral("Carton saving!"), {8, 4});
    Label31 = MakeLabel(MessPanel, "Label31", QStringLiteral("Design of container with the minimum surface area"),
                        {8, 22});
    DBmessPanel = MakePanel(GraphPanel, "DBmessPanel", Align::Bottom, 28);
    BotPanel = new Panel(DBmessPanel, QStringLiteral("BotPanel"));
    BotPanel->setGeometry(0, 0, 200, 26);
    // All four buttons start at x = 0 and FormCreate sets them side by side. The array index has a
    // meaning below: 0 to 2 is the axis to turn about, 3 is the zoom button.
    numexa::HoldButton* holds[4] = {MakeHoldButton(BotPanel, "XRotateBtn", QStringLiteral("X"), {0, 0, 35, 26}),
                                    MakeHoldButton(BotPanel, "YRotateBtn", QStringLiteral("Y"), {0, 0, 35, 26}),
                                    MakeHoldButton(BotPanel, "ZRotateBtn", QStringLiteral("Z"), {0, 0, 35, 26}),
                                    MakeHoldButton(BotPanel, "ScaleBtn", QStringLiteral("Zoom"), {0, 0, 50, 26})};
    XRotateBtn = holds[0], YRotateBtn = holds[1], ZRotateBtn = holds[2], ScaleBtn = holds[3];
    FillStepBtn = MakeButton(BotPanel, "FillStepBtn", QString(), {0, 0, 35, 26});
    PrintBtn = MakeButton(DBmessPanel, "PrintBtn", QString(), {210, 0, 35, 26});
    PrintSavePanel = new Panel(DBmessPanel, QStringLiteral("PrintSavePanel"));
    PrintSavePanel->setGeometry(250, 0, 60, 26);
    SaveBtnImage = MakeLabel(PrintSavePanel, "SaveBtnImage", QString(), {2, 2});
    SaveOkImage = MakeLabel(PrintSavePanel, "SaveOkImage", QString(), {30, 2});
    RotateHelpLabel = MakeLabel(DBmessPanel, "RotateHelpLabel",
                                QStringLiteral("X/Y/Z button: Hold mouse left (right) button down to\n"
                                               "rotate clockwise (anticlockwise) the loading pattern"),
                                {0, 0});
    GridsAndGraphPanel = MakePanel(GraphPanel, "GridsAndGraphPanel", Align::Client, 0);
    AccessDBPanel = MakePanel(GridsAndGraphPanel, "AccessDBPanel", Align::Top, 200);
    FilterPanel = MakePanel(GridsAndGraphPanel, "FilterPanel", Align::Top, 30);
    YearSelectCombo = new QComboBox(FilterPanel);
    YearSelectCombo->setObjectName(QStringLiteral("YearSelectCombo"));
    YearSelectCombo->setGeometry(4, 4, 80, 20);
    MainPaintBox = new numexa::PaintBox(GridsAndGraphPanel);
    MainPaintBox->setObjectName(QStringLiteral("MainPaintBox"));
    SetAlign(MainPaintBox, Align::Client);
    // The driver is given the paint box it draws on, so the box has to be made first.
    View = std::make_unique<numexa::LoadingViewDriver>(MainPaintBox);
    MainPaintBox->onResized = [this] { FormPaint(); };
    // The X, Y and Z buttons turn the picture while held (axis 0, 1, 2), Zoom scales it.
    for (int axis = 0; axis < 3; ++axis) {
        // The axis and the button pointer are captured by value, because the loop variable is gone
        // by the time a button is pressed. The driver may change its drawing state on a press, so
        // the form takes the state back; otherwise the next MainPaintBoxPaint would hand the
        // driver stale values.
        holds[axis]->onPress = [this, axis, b = holds[axis]](Qt::MouseButton button) {
            View->RotatePress(axis, button, b);
            ViewDrawn = View->ViewDrawn;
            PaintMode = View->PaintMode;
        };
        holds[axis]->onRelease = [this, axis](Qt::MouseButton) { View->RotateRelease(axis); };
    }
    holds[3]->onPress = [this, b = holds[3]](Qt::MouseButton button) {
        View->ZoomPress(button, b);
        ViewDrawn = View->ViewDrawn;
        PaintMode = View->PaintMode;
    };
    holds[3]->onRelease = [this](Qt::MouseButton) { View->ZoomRelease(); };

    // The input side, from the top.
    TopPanel = MakePanel(TextPanel, "TopPanel", Align::Top, 86);
    MakeLabel(TopPanel, "LabelSheetID", QStringLiteral("Sheet ID"), {4, 4});
    // Read-only because the ID is not typed: ExecuteBtnClick fills it from NewLoadingID while it
    // is empty, and the record functions use it to find the stored sheet.
    LoadingArgIDEdit = MakeEdit(TopPanel, "LoadingArgIDEdit", {80, 4, 200, 16}, true);
    MakeLabel(TopPanel, "LabelEntry", QStringLiteral("Entry"), {4, 24});
    TaskEdit = MakeEdit(TopPanel, "TaskEdit", {80, 24, 300, 16});
    MakeLabel(TopPanel, "LabelDesigner", QStringLiteral("Designer"), {4, 44});
    UserEdit = MakeEdit(TopPanel, "UserEdit", {80, 44, 300, 16});
    MakeLabel(TopPanel, "LabelNote", QStringLiteral("Note"), {4, 64});
    NoteEdit = MakeEdit(TopPanel, "NoteEdit", {80, 64, 300, 16});

    BoxParamPanel = MakePanel(TextPanel, "BoxParamPanel", Align::Top, 96);
    TypeBoxRadio = MakeRadio(BoxParamPanel, "TypeBoxRadio", QStringLiteral("Box"), {4, 4});
    TypeCylinderRadio = MakeRadio(BoxParamPanel, "TypeCylinderRadio", QStringLiteral("Cylinder"), {80, 4});
    ChargeNameCombo = new QComboBox(BoxParamPanel);
    ChargeNameCombo->setObjectName(QStringLiteral("ChargeNameCombo"));
    // The order counts. Index 0 is the cylinder choice and 1 the box choice in TypeBoxRadioClick,
    // and the index is passed to the calculation as the unit kind.
    ChargeNameCombo->addItems({"Drum", "Box", "Bag", "Carton", "Bucket"});
    ChargeNameCombo->setGeometry(200, 4, 80, 20);
    LabelDiameter = MakeLabel(BoxParamPanel, "LabelDiameter", QString(), {4, 30});
    // These edits serve both unit shapes. For a drum they hold the diameter and the height, for a
    // box the width and the length, and BoxHeightEdit is used for boxes alone.
    // ChargeNameComboSelect changes the labels to match.
    CylinderDiameterEdit = MakeEdit(BoxParamPanel, "CylinderDiameterEdit", {50, 30, 60, 16});
    CynderLenLabel = MakeLabel(BoxParamPanel, "CynderLenLabel", QString(), {120, 30});
    CylinderLenEdit = MakeEdit(BoxParamPanel, "CylinderLenEdit", {166, 30, 60, 16});
    BoxHeightLabel = MakeLabel(BoxParamPanel, "BoxHeightLabel", QStringLiteral("H (mm)"), {236, 30});
    BoxHeightEdit = MakeEdit(BoxParamPanel, "BoxHeightEdit", {282, 30, 60, 16});
    MakeLabel(BoxParamPanel, "LabelRequired", QStringLiteral("Required number of units in the container "), {4, 54});
    RequiredNumBoxEdit = MakeEdit(BoxParamPanel, "RequiredNumBoxEdit", {282, 54, 60, 16});
    UnitWeightImage = MakeLabel(BoxParamPanel, "UnitWeightImage", QString(), {4, 74});
    BoxWeightLabel = MakeLabel(BoxParamPanel, "BoxWeightLabel", QStringLiteral("Unit weight (kg)"), {30, 74});
    ChargeUnitWeightEdit = MakeEdit(BoxParamPanel, "ChargeUnitWeightEdit", {166, 74, 60, 16});
    LabelOrient = MakeLabel(BoxParamPanel, "LabelOrient", QStringLiteral("Orientation"), {236, 74});
    OrientComboBox = new QComboBox(BoxParamPanel);
    OrientComboBox->setObjectName(QStringLiteral("OrientComboBox"));
    OrientComboBox->setGeometry(300, 74, 90, 20);

    BoxOrientPanel = MakePanel(TextPanel, "BoxOrientPanel", Align::Top, 28);
    NoLimitRadio = MakeRadio(BoxOrientPanel, "NoLimitRadio", QStringLiteral("No Limit"), {4, 4});
    StandRadio = MakeRadio(BoxOrientPanel, "StandRadio", QStringLiteral("Standing (height vertical)"), {80, 4});
    LyingRadio = MakeRadio(BoxOrientPanel, "LyingRadio", QStringLiteral("Lying"), {260, 4});
    Labelcylinder = MakeLabel(BoxOrientPanel, "Labelcylinder", QStringLiteral("Type of unit"), {320, 4});

    InnerSidePanel = MakePanel(TextPanel, "InnerSidePanel", Align::Top, 114);
    MakeLabel(InnerSidePanel, "LabelInnerSide", QStringLiteral("Inner side thickness (mm)"), {4, 4});
    MakeLabel(InnerSidePanel, "LabelOptional", QStringLiteral("(Optional )"), {200, 4});
    // The three arrays run in parallel, in the order bottom, top, back, front, left, right.
    // DimensionTexts and PrintLoadingPattern list the sides in this same order.
    const char* sideNames[] = {"BottomEdit", "TopEdit", "BackEdit", "FrontEdit", "LeftEdit", "RightEdit"};
    const char* sideLabels[] = {"Bottom", "Top", "Back", "Front", "Left", "Right"};
    // Addresses of the members, so that the loop can store each new edit in its own member.
    QLineEdit** sides[] = {&BottomEdit, &TopEdit, &BackEdit, &FrontEdit, &LeftEdit, &RightEdit};
    for (int s = 0; s < 6; ++s) {
        // Three columns 120 apart and two rows 20 apart. For s = 4 (Left) the column is 4 % 3 = 1
        // and the row 4 / 3 = 1, which gives x = 124 and y = 44.
        const int x = 4 + (s % 3) * 120, y = 24 + (s / 3) * 20;
        MakeLabel(InnerSidePanel, sideLabels[s], QString::fromLatin1(sideLabels[s]), {x, y});
        *sides[s] = MakeEdit(InnerSidePanel, sideNames[s], {x + 50, y, 40, 13});
    }
    InnerSideMessPanel = new Panel(InnerSidePanel, QStringLiteral("InnerSideMessPanel"));
    InnerSideMessPanel->setGeometry(200, 24, 100, 20);
    ContThickPanel = new Panel(InnerSidePanel, QStringLiteral("ContThickPanel"));
    ContThickPanel->setGeometry(2, 64, 386, 50);
    MakeLabel(ContThickPanel, "LabelCartonThickness", QStringLiteral("Carton thickness (mm)"), {2, 4});
    ContainerThickEdit = MakeEdit(ContThickPanel, "ContainerThickEdit", {140, 4, 40, 16});
    Label21 = MakeLabel(ContThickPanel, "Label21",
                        QStringLiteral("If this item is empty, container inner dimension/area is calculated. "),
                        {4, 22});
    // Placed from the measured height of the line above, so the two lines do not overlap when the
    // font is taller. The panel height below is derived from this label in turn.
    Label22 = MakeLabel(ContThickPanel, "Label22", QStringLiteral("Otherwise exterior dimension/area is calculated."),
                        {4, Label21->y() + Label21->height()});
    ContThickPanel->resize(ContThickPanel->width(), Label22->y() + Label22->height() + 1);
    ChargeLimitPanel = new Panel(InnerSidePanel, QStringLiteral("ChargeLimitPanel"));
    ChargeLimitPanel->setGeometry(300, 4, 90, 20);
    CntrChargeLabel = MakeLabel(ChargeLimitPanel, "CntrChargeLabel", QStringLiteral("Charge limit(kg)"), {2, 2});
    // The edit starts where the measured caption ends, and the panel is then cut to the edit, so a
    // wider font moves both.
    ChargeLimitEdit = MakeEdit(ChargeLimitPanel, "ChargeLimitEdit", {RightOf(CntrChargeLabel) + 2, 2, 60, 13});
    ChargeLimitPanel->resize(RightOf(ChargeLimitEdit) + 2, ChargeLimitPanel->height());

    ExecutePanel = MakePanel(TextPanel, "ExecutePanel", Align::Top, 62);
    MakeLabel(ExecutePanel, "LabelClick", QStringLiteral("Click"), {4, 9});
    ExecuteBtn = MakeButton(ExecutePanel, "ExecuteBtn", QStringLiteral("Calculating"), {40, 4, 90, 26});
    MakeLabel(ExecutePanel, "LabelIssue", QStringLiteral("to get the issue:"), {136, 9});
    ReadBtn = MakeButton(ExecutePanel, "ReadBtn", QStringLiteral("Read"), {4, 32, 60, 26});
    ClearBtn = MakeButton(ExecutePanel, "ClearBtn", QStringLiteral("Clear"), {68, 32, 60, 26});
    // The delete button stands in the filter panel: it is there only while
    // the list shows which record it deletes.
    DeleteBtn = MakeButton(FilterPanel, "DeleteBtn", QStringLiteral("Delete selected  sheet"), {0, 0, 150, 26});

    MaxlResultPanel = MakePanel(TextPanel, "MaxlResultPanel", Align::Top, 26);
    MakeLabel(MaxlResultPanel, "LabelFillNum", QStringLiteral("Units"), {4, 5});
    FillNumEdit = MakeEdit(MaxlResultPanel, "FillNumEdit", {60, 5, 80, 16}, true);
    MakeLabel(MaxlResultPanel, "LabelEfficiency", QStringLiteral("Occupancy (%)"), {150, 5});
    EfficiencyEdit = MakeEdit(MaxlResultPanel, "EfficiencyEdit", {250, 5, 80, 16}, true);

    CalResultMessPanel = MakePanel(TextPanel, "CalResultMessPanel", Align::Top, 34);
    MakeLabel(CalResultMessPanel, "LabelList",
              QStringLiteral("List of container surface area of all possible loading patterns "), {4, 2});
    MakeLabel(CalResultMessPanel, "LabelSelected",
              QStringLiteral("The pattern with the minimum container surface is selected."), {4, 17});

    // Made as a bottom panel for mode 1; LayOutMode moves it among the top panels for mode 0. Its
    // W, L and H edits start at x = 0 and get their places in FormCreate, once the label widths
    // are known.
    ContainerPanel = MakePanel(TextPanel, "ContainerPanel", Align::Bottom, 84);
    MakeLabel(ContainerPanel, "LabelInner", QStringLiteral("Container dimension (inner)"), {4, 4});
    LabelWidth = MakeLabel(ContainerPanel, "LabelWidth", QString(), {1, 22});
    WidEdit = MakeEdit(ContainerPanel, "WidEdit", {0, 22, 60, 13});
    LabelLength = MakeLabel(ContainerPanel, "LabelLength", QString(), {130, 22});
    LenEdit = MakeEdit(ContainerPanel, "LenEdit", {0, 22, 60, 13});
    LabelHeight = MakeLabel(ContainerPanel, "LabelHeight", QString(), {260, 22});
    HeigEdit = MakeEdit(ContainerPanel, "HeigEdit", {0, 22, 60, 13});
    MakeLabel(ContainerPanel, "LabelExterior", QStringLiteral("(exterior)"), {4, 42});
    extWidEdit = MakeEdit(ContainerPanel, "extWidEdit", {60, 42, 60, 13}, true);
    extLenEdit = MakeEdit(ContainerPanel, "extLenEdit", {190, 42, 60, 13}, true);
    extHeigEdit = MakeEdit(ContainerPanel, "extHeigEdit", {320, 42, 60, 13}, true);
    MakeLabel(ContainerPanel, "LabelCartonPerUnit", QStringLiteral("Carton spending per unit"), {4, 62});
    AreaPerUnitEdit = MakeEdit(ContainerPanel, "AreaPerUnitEdit", {190, 62, 100, 13}, true);
    // B2 is the code of the superscript two in Latin-1. Written as an escape and converted with
    // fromLatin1, it does not depend on the encoding of the source file.
    MakeLabel(ContainerPanel, "LabelSquareMetre", QString::fromLatin1("m\xB2"), {296, 62});

    AreaGrid = new QTableView(TextPanel);
    AreaGrid->setObjectName(QStringLiteral("AreaGrid"));
    SetAlign(AreaGrid, Align::Client);
    BuildAreaGrid();

    // Events the handlers answer.
    for (QLineEdit* e : {TaskEdit, UserEdit, NoteEdit, WidEdit, LenEdit, HeigEdit, BottomEdit, TopEdit, BackEdit,
                         FrontEdit, LeftEdit, RightEdit, ContainerThickEdit, CylinderDiameterEdit, CylinderLenEdit,
                         BoxHeightEdit, ChargeLimitEdit, ChargeUnitWeightEdit, RequiredNumBoxEdit})
        e->installEventFilter(this);
    // The casts give the braced list a single element type; a range-based for cannot deduce one
    // from a mix of widget classes.
    for (QWidget* w : {static_cast<QWidget*>(TypeBoxRadio), static_cast<QWidget*>(TypeCylinderRadio),
                       static_cast<QWidget*>(NoLimitRadio), static_cast<QWidget*>(StandRadio),
                       static_cast<QWidget*>(LyingRadio), static_cast<QWidget*>(ChargeNameCombo),
                       static_cast<QWidget*>(OrientComboBox), static_cast<QWidget*>(AreaGrid)})
        w->installEventFilter(this);
    // textChanged is sent for setText and clear as well as for typing. The handlers therefore also
    // run when the program writes to these edits, and have to tell the cases apart by LoadingMode
    // or ListGuard.
    for (QLineEdit* e : {WidEdit, LenEdit, HeigEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { WidEditChange(); });
    for (QLineEdit* e : {BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit, ContainerThickEdit,
                         CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit, ChargeUnitWeightEdit,
                         RequiredNumBoxEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { CylinderDiameterEditChange(); });
    connect(ChargeLimitEdit, &QLineEdit::textChanged, this, [this] { ChargeLimitEditChange(); });
    // clicked is sent for a user's click but not for setChecked, so code can preset a radio button
    // without running its handler.
    connect(TypeBoxRadio, &QRadioButton::clicked, this, [this] { TypeBoxRadioClick(); });
    connect(TypeCylinderRadio, &QRadioButton::clicked, this, [this] { TypeBoxRadioClick(); });
    connect(NoLimitRadio, &QRadioButton::clicked, this, [this] { NoLimitRadioClick(); });
    connect(StandRadio, &QRadioButton::clicked, this, [this] { StandRadioClick(); });
    connect(LyingRadio, &QRadioButton::clicked, this, [this] { LyingRadioClick(); });
    // activated reports a choice made by the user and stays silent for setCurrentIndex. Code that
    // changes the index must call ChargeNameComboSelect itself, as TypeBoxRadioClick does.
    connect(ChargeNameCombo, &QComboBox::activated, this, [this] { ChargeNameComboSelect(); });
    connect(OrientComboBox, &QComboBox::activated, this, [this] { OrientComboBoxSelect(); });
    connect(ExecuteBtn, &QPushButton::clicked, this, [this] { ExecuteBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    BuildRecordList();
}

// Sends the key and focus events of the watched widgets to their handlers. AreaGridEvent comes
// first and can swallow an event by returning true; the events handled below are only observed and
// still reach the widget.
bool TMaxLoadingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (AreaGridEvent(watched, event))
        return true;
    switch (event->type()) {
    // The release is used rather than the press because by then the edit has taken the character
    // in, so the handlers can filter the whole text.
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == ChargeLimitEdit)
            ChargeLimitEditKeyUp(key);
        else if (watched == ChargeUnitWeightEdit)
            ChargeUnitWeightEditKeyUp(key);
        else if (watched == RequiredNumBoxEdit)
            RequiredNumBoxEditKeyUp(key);
        else if (watched == WidEdit || watched == LenEdit || watched == HeigEdit || watched == ContainerThickEdit ||
                 IsSideEdit(watched) || IsUnitEdit(watched))
            WidEditKeyUp(static_cast<QLineEdit*>(watched), key);
        break;
    }
    // Container edits, the charge limit and the two combos go to WidEditEnter, which depends on
    // the mode. Radio buttons and the carton thickness edit fall through to UserEditEnter, which
    // gives them no colour but still hides the record list.
    case QEvent::FocusIn:
        if (watched == WidEdit || watched == LenEdit || watched == HeigEdit || watched == ChargeLimitEdit ||
            watched == ChargeNameCombo || watched == OrientComboBox)
            WidEditEnter(watched);
        else if (watched == AreaGrid)
            AreaGridEnter();
        else
            UserEditEnter(watched);
        break;
    // qobject_cast gives null for the radio buttons, so UserEditExit is called for line edits
    // only. The thickness edit is left out because it gets no colour on entry.
    case QEvent::FocusOut:
        if (watched == WidEdit || watched == LenEdit || watched == HeigEdit)
            WidEditExit(watched);
        else if (watched == ChargeLimitEdit)
            ChargeLimitEditExit();
        else if (watched != ContainerThickEdit && watched != AreaGrid && watched != ChargeNameCombo &&
                 watched != OrientComboBox && qobject_cast<QLineEdit*>(watched))
            UserEditExit(watched);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TMaxLoadingForm::IsSideEdit(const QObject* o) const
{
    return o == BottomEdit || o == TopEdit || o == BackEdit || o == FrontEdit || o == LeftEdit || o == RightEdit;
}

bool TMaxLoadingForm::IsUnitEdit(const QObject* o) const
{
    return o == CylinderDiameterEdit || o == CylinderLenEdit || o == BoxHeightEdit;
}

// ---- creation and show -------------------------------------------------------

void TMaxLoadingForm::FormCreate()
{
    AreaGridGuard = 0;
    ShowInProgress = 1;
    // 0 is the count of units in a given container, 1 the design of the container. FormShow reads
    // the mode, so a caller who wants mode 1 must set it after construction and before ShowModal.
    LoadingMode = 0;
    ListGuard = 0;
    OrientReady = 0;
    // -1 means no row. CalculateMaxLoading uses the selected row only when it is above 0.
    MinAreaRow = SelectedAreaRow = -1;
    UnitText = "mm";
    WeightMemory = WeightInputMemory{};

    FillAvailableArea();

    RotateButtonsShown = 1;
    const int h = BotPanel->height();
    int x = 0;
    // Each button starts where the one before it ends: with widths of 35, 35, 35 and 50, X is at
    // 0, Y at 35, Z at 70 and Zoom at 105. FillStepBtn comes last and is hidden, so the panel can
    // end at the right edge of Zoom.
    for (QPushButton* b : {XRotateBtn, YRotateBtn, ZRotateBtn, ScaleBtn, FillStepBtn}) {
        b->setGeometry(x, 0, b->width(), h);
        x += b->width();
    }
    PrintBtn->resize(35, PrintBtn->height());
    FillStepBtn->hide();
    BotPanel->resize(RightOf(ScaleBtn), h);
    // The help text stands beside the buttons; the bar is as high as its two lines.
    DBmessPanel->resize(DBmessPanel->width(),
                        std::max(DBmessPanel->height(), RotateHelpLabel->height() + 2 * DBmessPanel->frameWidth() + 2));
    // The height the text does not need is split evenly above and below it.
    RotateHelpLabel->move(RightOf(BotPanel) + 8, (DBmessPanel->height() - RotateHelpLabel->height()) / 2);

    LabelDiameter->setText(QStringLiteral("W (mm)"));
    CynderLenLabel->setText(QStringLiteral("L (mm)"));
    OrientComboBox->clear();
    OrientComboBox->addItems(BoxOrientItems);
    OrientComboBox->setCurrentIndex(0);
    // Neither this nor the two setChecked calls runs a handler, since those answer only the user.
    // The list, labels and index are therefore set to the box state by hand here.
    ChargeNameCombo->setCurrentIndex(1);
    TypeBoxRadio->setChecked(true);
    NoLimitRadio->setChecked(true);

    // RedrawLoadingView passes these two values and the point count to the view before it draws,
    // so they must be set before the first drawing.
    PiValue = std::acos(-1.0);
    TwoPiValue = 2 * PiValue;
    CirclePointCount = 36;
    AxisColorWidth = colors::Aqua;
    AxisColorLength = colors::Purple;
    AxisColorHeight = colors::Red;
    CylinderColorA = colors::Purple;
    CylinderColorB = colors::Green;
    OutlineColor = colors::White;
    SlabColor = SlabEdgeColor = colors::Navy;
    BlockColors = {colors::Green, colors::Purple, colors::Blue};
    const QColor g = colors::Green, p = colors::Purple, b = colors::Blue;
    // The rows are the six possible orders of the three colours, each order once.
    IconFaceColors = {{{g, p, b}, {b, p, g}, {g, b, p}, {p, b, g}, {p, g, b}, {b, g, p}}};
    // Each dimension label takes the colour of its axis: W aqua, L purple, H red.
    SetFontColor(LabelWidth, AxisColorWidth);
    SetFontColor(LabelLength, AxisColorLength);
    SetFontColor(LabelHeight, AxisColorHeight);

    LabelWidth->setText(QStringLiteral("W (mm)"));
    LabelLength->setText(QStringLiteral("L (mm)"));
    LabelHeight->setText(QStringLiteral("H (mm)"));
    // These labels were made with an empty text and would stay too narrow without this. The edit
    // positions below also rely on the new width.
    for (QLabel* l : {LabelWidth, LabelLength, LabelHeight})
        l->adjustSize();
    ChargeLimitEdit->resize(60, 13);
    QLineEdit* container[] = {WidEdit, LenEdit, HeigEdit};
    QLabel* labels[] = {LabelWidth, LabelLength, LabelHeight};
    // Label and edit pairs repeat every 130 pixels. The offset to the edit is the width of the W
    // label for all three, which keeps the edits evenly spaced: with a label width of 50 they
    // start at 53, 183 and 313.
    for (int k = 0; k < 3; ++k) {
        labels[k]->move(1 + 130 * k, labels[k]->y());
        container[k]->setGeometry(labels[k]->x() + LabelWidth->width() + 2, labels[k]->y(), 60, 13);
    }

    // Hidden at design: nothing shows these.
    for (QWidget* w : {static_cast<QWidget*>(PrintBtn), static_cast<QWidget*>(PrintSavePanel),
                       static_cast<QWidget*>(ChargeLimitPanel), static_cast<QWidget*>(InnerSideMessPanel),
                       static_cast<QWidget*>(LabelOrient), static_cast<QWidget*>(Labelcylinder),
                       static_cast<QWidget*>(UnitWeightImage), static_cast<QWidget*>(BoxWeightLabel),
                       static_cast<QWidget*>(ChargeUnitWeightEdit), static_cast<QWidget*>(ChargeNameCombo),
                       static_cast<QWidget*>(OrientComboBox), static_cast<QWidget*>(LyingRadio),
                       static_cast<QWidget*>(AccessDBPanel), static_cast<QWidget*>(FilterPanel),
                       static_cast<QWidget*>(ClearBtn)})
        w->hide();
}

// Prepares the window for the mode that is set by now. The stored records are counted first, then
// the panels are laid out, then the unit labels and orientation list are filled, and last the
// record list is read. ShowInProgress stays 1 until this is done.
void TMaxLoadingForm::FormShow()
{
    ShowInProgress = 1;
    UnitText = "mm";
    LoadingRootPath = "C:\\Numexa\\";
    if (LoadingMode == 1) {
        LoadingFolderWord = "MinSurface";
        LoadingFileWord = "\\mins";
        setWindowTitle(QStringLiteral("Minimum Container Surface Design"));
    } else {
        LoadingFolderWord = "MaxLoading";
        LoadingFileWord = "\\maxl";
        setWindowTitle(QStringLiteral("Maximum Container Charge"));
    }
    const QString unit = FromLatin1(UnitText);
    LabelWidth->setText("W (" + unit + ")");
    LabelLength->setText("L (" + unit + ")");
    LabelHeight->setText("H (" + unit + ")");
    // Provisional texts: ChargeNameComboSelect, called further down, sets these two again for the
    // unit kind in force and fits the labels to them.
    LabelDiameter->setText("D (" + unit + ")");
    CynderLenLabel->setText("H (" + unit + ")");
    BoxHeightLabel->setText("H (" + unit + ")");

    std::string currentYear;
    // Returns the first year and writes the current one, as text, into its argument.
    const int firstYear = FindFirstLoadingYear(currentYear);
    StoredRecCount = 0;
    // Starting below zero lets a first year without records still set the maximum to 0.
    LargestYearCount = -1;
    // The year list is filled once in the life of the form; a later show finds it filled and adds
    // no year twice.
    if (YearSelectCombo->count() == 0) {
        const int lastYear = std::atoi(currentYear.c_str());
        // Both ends are included. A first year of 0 or less gives no entry, and neither does a
        // current year that atoi cannot read, because it returns 0. The list call has 0 as its
        // second argument for counting here; the selected year is read with 1 below.
        for (int year = firstYear; year <= lastYear && year > 0; ++year) {
            const std::string text = std::to_string(year);
            const int n = LoadingMode == 1 ? ListMinSurfaceRecs(text, 0) : ListMaxLoadingRecs(text, 0);
            StoredRecCount += n;
            if (n > LargestYearCount)
                LargestYearCount = n;
            YearSelectCombo->addItem(FromLatin1(text));
        }
        // Selects the latest year. With an empty list this is index -1, which Qt takes as no
        // selection.
        YearSelectCombo->setCurrentIndex(YearSelectCombo->count() - 1);
        TellListProblems();
    }

    LayOutMode();
    if (StoredRecCount > 0)
        SetUpRecordList();

    OrientReady = 1;
    // Refills the orientation list, which resets its index, so this has to follow LayOutMode and
    // not precede it.
    ChargeNameComboSelect();

    if (StoredRecCount > 0) {
        ReadBtn->show();
        // Clearing the inputs sends a change event for each edit that held text. With the guard
        // set, the dimension edits do not each clear the results and redraw the view again.
        ListGuard = 1;
        HideRecordList();
        ClearLoadingResults();
        ClearLoadingInputs();
        const std::string year = ToLatin1(YearSelectCombo->currentText());
        if (LoadingMode == 1)
            ListMinSurfaceRecs(year, 1);
        else
            ListMaxLoadingRecs(year, 1);
        ListGuard = 0;
    } else {
        ReadBtn->hide();
    }

    ShowInProgress = 0;
    BotPanel->setGeometry(0, 0, BotPanel->width(), DBmessPanel->height());
    if (LoadingMode == 1) {
        // Lets the pending layout events run first, so that the panel has its final width when the
        // labels are centred in it. A label 200 wide in a panel of 600 goes to x = 200.
        ProcessPendingMessages();
        for (QLabel* l : {Label29, Label31})
            l->move((MessPanel->width() - l->width()) / 2, l->y());
    }
    // The focus event goes through the event filter to UserEditEnter, which colours the edit and
    // remembers its text for the later comparison.
    TaskEdit->setFocus();
}

// Shows the widgets of the mode and gives the container edits their role: read-only results in
// mode 1, inputs in mode 0. It changes no stored data and ends by aligning the panels again.
void TMaxLoadingForm::LayOutMode()
{
    const bool design = LoadingMode == 1;
    for (QWidget* w : {static_cast<QWidget*>(UnitWeightImage), static_cast<QWidget*>(ChargeUnitWeightEdit),
                       static_cast<QWidget*>(BoxWeightLabel), static_cast<QWidget*>(LabelOrient),
                       static_cast<QWidget*>(OrientComboBox)})
        w->hide(); // hidden at design in mode 0 as well
    BoxOrientPanel->setVisible(!design);
    MaxlResultPanel->setVisible(!design);
    for (QWidget* w : {static_cast<QWidget*>(ContainerThickEdit), static_cast<QWidget*>(RequiredNumBoxEdit),
                       static_cast<QWidget*>(extWidEdit), static_cast<QWidget*>(extLenEdit),
                       static_cast<QWidget*>(extHeigEdit), static_cast<QWidget*>(AreaPerUnitEdit),
                       static_cast<QWidget*>(ContThickPanel), static_cast<QWidget*>(CalResultMessPanel),
                       static_cast<QWidget*>(AreaGrid)})
        w->setVisible(design);
    // These three labels have no member pointer and are recognised by the names given in
    // BuildComponents. A renamed label would stay visible in mode 0.
    for (QWidget* w : ContainerPanel->findChildren<QLabel*>()) {
        const QString n = w->objectName();
        if (n == "LabelExterior" || n == "LabelCartonPerUnit" || n == "LabelSquareMetre")
            w->setVisible(design);
    }
    // Found by name as well. findChild returns null for an unknown name and the result is used at
    // once, so the name here and in BuildComponents must stay the same.
    BoxParamPanel->findChild<QLabel*>(QStringLiteral("LabelRequired"))->setVisible(design);
    for (QLineEdit* e : {WidEdit, LenEdit, HeigEdit})
        e->setReadOnly(design);
    if (design) {
        OrientComboBox->setCurrentIndex(1);
        SetAlign(ContainerPanel, Align::Bottom);
        // The note edit reaches to where the grid, at its own width, ends.
        NoteEdit->resize(AreaGridWidth - NoteEdit->x() - 4, NoteEdit->height());
        // The panel ends where the note edit does, plus its frame on both sides. With a grid width
        // of 400 and the edit at x = 80, the edit becomes 316 wide and ends at 396.
        TextPanel->resize(TopPanel->x() + RightOf(NoteEdit) + 2 * TextPanel->frameWidth(), TextPanel->height());
    } else {
        // The container is an input here: it follows the unit and the orientation.
        SetAlign(ContainerPanel, Align::Top);
    }
    // Visibility, alignment and width have changed above, so the panels inside TextPanel and then
    // those of the form are placed anew.
    RealignChildren(TextPanel);
    RealignChildren(this);
}

// ---- the view: its calls land with the view's painters ---------------------------------------

void TMaxLoadingForm::ClearLoadingView()
{
    // MainPaintBoxPaint hands this mode to the driver, so it must be set first. ViewDrawn is
    // cleared last because that call copies the driver's value back over it.
    PaintMode = 0;
    MainPaintBoxPaint();
    ViewDrawn = 0;
}
void TMaxLoadingForm::RedrawLoadingView()
{
    // Settings and icon labels go to the driver before ShowResult so that the drawing uses them.
    // The labels are the texts as typed, not the converted numbers.
    View->ShowInProgress = ShowInProgress != 0;
    View->view.PiValue = PiValue, View->view.TwoPiValue = TwoPiValue;
    View->view.CirclePointCount = CirclePointCount;
    View->iconLabels = {ToLatin1(CylinderDiameterEdit->text()), ToLatin1(CylinderLenEdit->text()),
                        ToLatin1(BoxHeightEdit->text())};
    View->ShowResult(Loading, ChargeNameCombo->currentIndex());
    View->view.SideSlabsShown = SideSlabsShown;
    ViewDrawn = View->ViewDrawn;
    PaintMode = View->PaintMode;
}

// Gives the driver the form's state before painting, where the other view calls only take the
// state back. This is how a mode set in the form, as in ClearLoadingView, reaches the picture.
void TMaxLoadingForm::MainPaintBoxPaint()
{
    View->PaintMode = PaintMode;
    View->ViewDrawn = ViewDrawn;
    View->MainPaintBoxPaint();
    ViewDrawn = View->ViewDrawn;
}

// The paint box keeps its picture in its own image, so a window that was
// covered shows it again without drawing; a new paint-box size draws it anew.
void TMaxLoadingForm::FormPaint()
{
    // The driver's own state decides what is drawn again; the form's copies are not handed over
    // first, only refreshed afterwards.
    View->FormPaint();
    ViewDrawn = View->ViewDrawn;
    PaintMode = View->PaintMode;
}

void TMaxLoadingForm::FillStepBtnMouseUp() {}

// Cancelling the dialog ends the command without a message. A failed print reports the text that
// PrintLoadingPattern leaves in error.
void TMaxLoadingForm::PrintBtnClick()
{
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!PrintLoadingPattern(printer, &error))
        ShowNotice(this, error);
}

// Collects the captions and values as they stand in the widgets and calculates nothing, so the
// page carries the current texts. Returns whether the driver printed; on failure the reason is
// passed through error.
bool TMaxLoadingForm::PrintLoadingPattern(QPrinter& printer, QString* error)
{
    auto text = [](const QLineEdit* e) { return ToLatin1(e->text()); };
    auto caption = [](const QLabel* l) { return ToLatin1(l->text()); };
    numexa::LoadingPrintTexts t;
    t.caption = ToLatin1(windowTitle());
    t.task = text(TaskEdit);
    t.user = text(UserEdit);
    t.id = text(LoadingArgIDEdit);
    t.chargeLimitLabel = caption(CntrChargeLabel), t.chargeLimit = text(ChargeLimitEdit);
    t.widthLabel = caption(LabelWidth), t.width = text(WidEdit);
    t.lengthLabel = caption(LabelLength), t.length = text(LenEdit);
    t.heightLabel = caption(LabelHeight), t.height = text(HeigEdit);
    t.unitTypeLabel = caption(Labelcylinder), t.unitType = ToLatin1(ChargeNameCombo->currentText());
    t.orientLabel = caption(LabelOrient), t.orient = ToLatin1(OrientComboBox->currentText());
    t.unitWeightLabel = caption(BoxWeightLabel), t.unitWeight = text(ChargeUnitWeightEdit);
    t.diameterLabel = caption(LabelDiameter), t.diameter = text(CylinderDiameterEdit);
    t.unitLengthLabel = caption(CynderLenLabel), t.unitLength = text(CylinderLenEdit);
    t.boxHeightLabel = caption(BoxHeightLabel), t.boxHeight = text(BoxHeightEdit);
    t.sides = {text(BottomEdit), text(TopEdit), text(BackEdit), text(FrontEdit), text(LeftEdit), text(RightEdit)};
    t.fillNum = text(FillNumEdit);
    t.efficiency = text(EfficiencyEdit);
    const QDate d = QDate::currentDate();
    char date[32];
    // Month and day are padded to two digits, so month 3 is printed as 03.
    std::snprintf(date, sizeof date, "%d/%02d/%02d", d.year(), d.month(), d.day());
    t.date = date;
    // Set again from the texts gathered above, so that the labels in the printed picture agree
    // with the values printed beside it.
    View->iconLabels = {t.diameter, t.unitLength, t.boxHeight};
    const bool printed = View->PrintPattern(printer, t, error);
    ProcessPendingMessages();
    // A hidden or disabled edit cannot usefully take the focus, so in that case it stays where it
    // is.
    if (ChargeLimitEdit->isVisible() && ChargeLimitEdit->isEnabled())
        ChargeLimitEdit->setFocus();
    return printed;
}

// ---- inputs ------------------------------------------------------------------

LoadingTexts TMaxLoadingForm::DimensionTexts() const
{
    // The texts are passed on unconverted, in the fixed orders width, length, height and bottom,
    // top, back, front, left, right. Whether they can be read as numbers is decided in the
    // calculation, which reports it as reading.accepted.
    LoadingTexts t;
    t.container = {TextOf(WidEdit), TextOf(LenEdit), TextOf(HeigEdit)};
    t.unit = {TextOf(CylinderDiameterEdit), TextOf(CylinderLenEdit), TextOf(BoxHeightEdit)};
    t.sides = {TextOf(BottomEdit), TextOf(TopEdit), TextOf(BackEdit),
               TextOf(FrontEdit),  TextOf(LeftEdit), TextOf(RightEdit)};
    t.chargeLimit = TextOf(ChargeLimitEdit);
    t.unitWeight = TextOf(ChargeUnitWeightEdit);
    return t;
}

// In mode 1 the container edits are results and are emptied with the rest. Clearing them calls
// WidEditChange, which does nothing in that mode, so this does not call itself again. In mode 0
// they are inputs and keep their text.
void TMaxLoadingForm::ClearLoadingResults()
{
    if (LoadingMode == 1) {
        for (QLineEdit* e : {WidEdit, LenEdit, HeigEdit, extWidEdit, extLenEdit, extHeigEdit, AreaPerUnitEdit})
            e->clear();
        ClearAreaGrid();
    } else {
        FillNumEdit->clear();
        EfficiencyEdit->clear();
    }
    ClearLoadingView();
}

// The container, the unit weight and the charge limit are emptied only in mode 0. Callers set
// ListGuard first, as FormShow does, or each dimension edit that held text would clear the results
// on its own. The sheet ID is not touched.
void TMaxLoadingForm::ClearLoadingInputs()
{
    for (QLineEdit* e : {UserEdit, TaskEdit, NoteEdit, CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit,
                         RequiredNumBoxEdit, BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit})
        e->clear();
    if (LoadingMode == 0) {
        for (QLineEdit* e : {WidEdit, LenEdit, HeigEdit, ChargeUnitWeightEdit, ChargeLimitEdit})
            e->clear();
    }
}

void TMaxLoadingForm::ChargeNameComboSelect()
{
    const QString unit = FromLatin1(UnitText);
    // isHidden tells whether the edit itself was hidden. isVisible would also be false while the
    // window is not yet shown, and the test would then see a change of shape where there is none.
    const bool heightShown = !BoxHeightEdit->isHidden();
    OrientComboBox->clear();
    if (ChargeNameCombo->currentIndex() == DrumUnitKind) {
        // The picture is cleared only when the choice switches between drum and another kind.
        // Going from box to carton, for example, keeps it.
        if (heightShown)
            ClearLoadingView();
        BoxHeightEdit->hide();
        BoxHeightLabel->hide();
        LabelDiameter->setText("D (" + unit + ")");
        CynderLenLabel->setText("H (" + unit + ")");
        OrientComboBox->addItems(CylinderOrientItems);
        // Emptying the combo dropped the old choice, so one is set each time. In mode 1 the unit
        // stands upright: item 3 is \"Along TU height\" here and item 1 \"Height vertical\" in the
        // box list. Mode 0 starts with no limit.
        OrientComboBox->setCurrentIndex(LoadingMode == 1 ? 3 : 0);
    } else {
        if (!heightShown)
            ClearLoadingView();
        BoxHeightEdit->show();
        BoxHeightLabel->show();
        LabelDiameter->setText("W (" + unit + ")");
        CynderLenLabel->setText("L (" + unit + ")");
        OrientComboBox->addItems(BoxOrientItems);
        OrientComboBox->setCurrentIndex(LoadingMode == 1 ? 1 : 0);
    }
    LabelDiameter->adjustSize();
    CynderLenLabel->adjustSize();
}

// Setting the combo index in code does not run its handler, so ChargeNameComboSelect is called
// afterwards to switch labels and orientations. The lying choice is offered for cylinders only,
// and the orientation returns to no limit because the old index may mean something else in the new
// list.
void TMaxLoadingForm::TypeBoxRadioClick()
{
    if (TypeBoxRadio->isChecked()) {
        ChargeNameCombo->setCurrentIndex(1);
        if (LoadingMode == 0) {
            LyingRadio->hide();
            NoLimitRadio->setChecked(true);
        }
    } else if (TypeCylinderRadio->isChecked()) {
        ChargeNameCombo->setCurrentIndex(0);
        if (LoadingMode == 0) {
            LyingRadio->show();
            NoLimitRadio->setChecked(true);
        }
    }
    ChargeNameComboSelect();
    ClearLoadingResults();
}

void TMaxLoadingForm::NoLimitRadioClick()
{
    if (NoLimitRadio->isChecked())
        OrientComboBox->setCurrentIndex(0);
    // In mode 1 the orientation radios are hidden, so their choice is noted in mode 0 only.
    if (LoadingMode == 0)
        NoteOrientationInRecord(OrientComboBox->currentIndex(), "No limit");
    ClearLoadingResults();
}

void TMaxLoadingForm::StandRadioClick()
{
    // Upright is item 3 in the cylinder list and item 1 in the box list.
    if (StandRadio->isChecked())
        OrientComboBox->setCurrentIndex(TypeCylinderRadio->isChecked() ? 3 : 1);
    if (LoadingMode == 0)
        NoteOrientationInRecord(OrientComboBox->currentIndex(), "Standing");
    ClearLoadingResults();
}

void TMaxLoadingForm::LyingRadioClick()
{
    // Item 4 exists in the cylinder list alone, which is why TypeBoxRadioClick hides this radio
    // button for boxes.
    if (LyingRadio->isChecked())
        OrientComboBox->setCurrentIndex(4);
    if (LoadingMode == 0 && TypeCylinderRadio->isChecked())
        NoteOrientationInRecord(OrientComboBox->currentIndex(), "Lying");
    ClearLoadingResults();
}

void TMaxLoadingForm::WidEditEnter(QObject* sender)
{
    // In mode 1 the container edits are read-only results, so entering them gives no input colour
    // and leaves the record list open.
    if (LoadingMode == 1)
        return;
    if (sender == WidEdit || sender == LenEdit || sender == HeigEdit || sender == ChargeLimitEdit)
        SetColor(static_cast<QWidget*>(sender), colors::SkyBlue);
    // The form itself is passed as the sender. It matches none of the edits, so nothing is
    // coloured and the call only hides the record list if it is shown.
    UserEditEnter(this);
}

void TMaxLoadingForm::WidEditExit(QObject* sender)
{
    if (LoadingMode == 0)
        SetColor(static_cast<QWidget*>(sender), colors::Window);
}

void TMaxLoadingForm::ChargeLimitEditExit()
{
    if (LoadingMode == 0)
        SetColor(ChargeLimitEdit, colors::Window);
}

void TMaxLoadingForm::UserEditEnter(QObject* sender)
{
    const bool texts = sender == TaskEdit || sender == UserEdit || sender == NoteEdit;
    // UserEditExit compares with this text to find out whether the stored record needs rewriting.
    if (texts)
        EditTextOnEnter = TextOf(static_cast<QLineEdit*>(sender));
    if (texts || IsUnitEdit(sender) || IsSideEdit(sender) || sender == ChargeUnitWeightEdit ||
        sender == RequiredNumBoxEdit)
        SetColor(static_cast<QWidget*>(sender), colors::Yellow);
    // The entry, designer and note edits can be changed for the listed record, so they leave the
    // list open. Any other sender starts work on a calculation and closes it.
    if (!texts && RecordListShown())
        HideRecordList();
}

void TMaxLoadingForm::UserEditExit(QObject* sender)
{
    const bool texts = sender == TaskEdit || sender == UserEdit || sender == NoteEdit;
    if (texts && RecordListShown()) {
        const std::string id = TextOf(LoadingArgIDEdit);
        // A stored record is rewritten only while the list is shown, its row holds the sheet ID on
        // display and the text differs from the one on entry. Merely passing through an edit
        // writes nothing.
        if (ListedRowHolds(id) && TextOf(static_cast<QLineEdit*>(sender)) != EditTextOnEnter) {
            if (LoadingMode == 1)
                RewriteMinSurfaceTexts(id);
            else
                RewriteMaxLoadingTexts(id);
        }
    }
    if (texts || IsUnitEdit(sender) || IsSideEdit(sender) || sender == ChargeUnitWeightEdit ||
        sender == RequiredNumBoxEdit)
        SetColor(static_cast<QWidget*>(sender), colors::Window);
}

// Filters the text after each key. An unchanged text is not written back, since setText would
// clear the results through the change handler and move the cursor. After a real change the cursor
// position is restored, because setText puts it at the end.
void TMaxLoadingForm::WidEditKeyUp(QLineEdit* edit, int key)
{
    if (IsEnterKey(key))
        return;
    const std::string filtered = FilterDimensionText(TextOf(edit));
    if (filtered == TextOf(edit))
        return;
    const int caret = edit->cursorPosition();
    SetText(edit, filtered);
    edit->setCursorPosition(caret);
}

void TMaxLoadingForm::ChargeLimitEditKeyUp(int key) { WeightEditKeyUp(ChargeLimitEdit, key); }
void TMaxLoadingForm::ChargeUnitWeightEditKeyUp(int key) { WeightEditKeyUp(ChargeUnitWeightEdit, key); }

// Digits and one separator stay; Enter runs the count when a weight changed.
void TMaxLoadingForm::WeightEditKeyUp(QLineEdit* edit, int key)
{
    if (!IsEnterKey(key)) {
        const std::string kept = KeepDigitsAndSeparator(TextOf(edit));
        if (kept != TextOf(edit))
            SetText(edit, kept);
        return;
    }
    // ExecuteBtnClick uses the same flag, so neither command can start while the other is still
    // running, for instance while it shows a notice.
    if (CalculationBusy)
        return;
    BusyGuard busy(CalculationBusy);
    if (WeightInputsChanged(WeightMemory, TextOf(ChargeLimitEdit), TextOf(ChargeUnitWeightEdit)))
        CalculateMaxLoading();
}

void TMaxLoadingForm::WidEditChange()
{
    // In mode 1 the program writes these edits as results, so a change there must not clear the
    // results just written.
    if (LoadingMode == 0 && !ListGuard)
        ClearLoadingResults();
}

void TMaxLoadingForm::CylinderDiameterEditChange()
{
    if (!ListGuard)
        ClearLoadingResults();
}

void TMaxLoadingForm::ChargeLimitEditChange()
{
    if (LoadingMode == 0)
        ClearLoadingResults();
}

// ---- commands ------------------------------------------------------------------

bool TMaxLoadingForm::RecalculateLoading()
{
    // This path notes the texts before it calculates, while Enter in a weight edit calls
    // CalculateMaxLoading directly.
    NoteDimensionTexts(DimensionTexts());
    return CalculateMaxLoading();
}

// Any state other than Cleared and Written leaves both edits alone. An empty efficiency text also
// leaves the earlier one standing, even when the count is written.
void TMaxLoadingForm::WriteResultTexts(const MaxLoadingResult& r)
{
    if (r.resultTexts == ResultTexts::Cleared) {
        FillNumEdit->clear();
        EfficiencyEdit->clear();
    } else if (r.resultTexts == ResultTexts::Written) {
        SetText(FillNumEdit, r.FillNumText);
        if (!r.EfficiencyText.empty())
            SetText(EfficiencyEdit, r.EfficiencyText);
    }
}

// Turns the widget state into a request, has it calculated and carries the outcome to the screen.
// Returns true only if a loading was drawn; a cleared or rejected result gives false.
bool TMaxLoadingForm::CalculateMaxLoading()
{
    MaxLoadingRequest q;
    q.texts = DimensionTexts();
    q.unitKind = ChargeNameCombo->currentIndex();
    q.orientation = OrientComboBox->currentIndex();
    q.loadingMode = LoadingMode;
    // In mode 1 the text in column 1 of the selected grid row goes along with the request. Without
    // a selected row it stays empty.
    if (LoadingMode == 1 && SelectedAreaRow > 0)
        q.capRowText = AreaCell(1, SelectedAreaRow);
    // The numexa qualifier is needed: without it the name would mean this member function. The
    // result stays in the Loading member because RedrawLoadingView reads it from there.
    Loading = numexa::CalculateMaxLoading(q);
    // Inputs that were not accepted leave the former side slab setting in place.
    if (Loading.reading.accepted)
        SideSlabsShown = Loading.reading.inputs.SideSlabs;
    if (!Loading.message.empty())
        ShowNotice(this, FromLatin1(Loading.message));
    WriteResultTexts(Loading);
    // Clearing comes before drawing, so a result that asks for both ends with the new picture on
    // screen.
    if (Loading.viewCleared)
        ClearLoadingView();
    if (Loading.drawn)
        RedrawLoadingView();
    return Loading.drawn;
}

// Calculates in mode 0 or designs in mode 1, then saves the sheet. The guard resets the busy flag
// on each way out, including the two limit refusals, which return before anything is designed or
// saved.
void TMaxLoadingForm::ExecuteBtnClick()
{
    if (CalculationBusy)
        return;
    BusyGuard busy(CalculationBusy);
    if (LoadingMode == 0) {
        RecalculateLoading();
        // An empty count means the calculation wrote no number, and then there is nothing to
        // judge. With a positive count a new ID is made only if there is none, so calculating
        // again keeps the sheet's ID.
        if (!FillNumEdit->text().isEmpty()) {
            if (RequiredUnitCount(TextOf(FillNumEdit)) <= 0)
                ShowNotice(this, QStringLiteral("Container dimension seems to be smaller than box(cylinder) dimension"),
                           QStringLiteral("??"));
            else if (LoadingArgIDEdit->text().isEmpty())
                SetText(LoadingArgIDEdit, NewLoadingID("ML"));
        }
    } else {
        // A pasted text is filtered as typing is.
        const std::string typed = TextOf(RequiredNumBoxEdit);
        // Written back only if something was removed, because setting the text clears the results
        // through the change handler.
        if (DigitsOnly(typed) != typed)
            SetText(RequiredNumBoxEdit, DigitsOnly(typed));
        const std::string required = TextOf(RequiredNumBoxEdit);
        // Up to three digits give 999 at most, which is below both limits. A cylinder count of
        // 1000 passes and 1001 is refused; for boxes 3000 passes and 3001 is refused.
        if (required.size() > 3) {
            const int n = RequiredUnitCount(required);
            if (TypeCylinderRadio->isChecked() && n > 1000) {
                ShowNotice(this, QStringLiteral("Maximum 1000 units can be calculated"));
                return;
            }
            if (TypeBoxRadio->isChecked() && n > 3000) {
                ShowNotice(this, QStringLiteral("Maximum 3000 units can be calculated"));
                return;
            }
        }
        if (!CylinderDiameterEdit->text().isEmpty() && !CylinderLenEdit->text().isEmpty()) {
            if (LoadingArgIDEdit->text().isEmpty())
                SetText(LoadingArgIDEdit, NewLoadingID("MA"));
            bool design = true;
            // With a valid ID and unchanged inputs the existing design is kept, unless the first
            // result row of the grid is empty. This avoids repeating the whole search.
            if (IsValidLoadingID(TextOf(LoadingArgIDEdit)) && MinSurfaceInputsUnchanged())
                design = AreaCell(0, 1).empty();
            if (design) {
                // The argument is 1 for drums and 0 for other kinds. Those need a height as well,
                // and without one no design is started.
                if (ChargeNameCombo->currentIndex() == DrumUnitKind)
                    DesignMinSurface(1);
                else if (!BoxHeightEdit->text().isEmpty())
                    DesignMinSurface(0);
            }
        }
    }
    UserEditEnter(this);
    // In mode 1 the container width is a result, so a sheet is saved only when a design has filled
    // it in.
    if (!CylinderDiameterEdit->text().isEmpty() && !WidEdit->text().isEmpty()) {
        if (LoadingMode == 0)
            SaveMaxLoadingRec();
        else
            SaveMinSurfaceRec();
        ClearBtn->show();
        HideRecordList();
    }
}
