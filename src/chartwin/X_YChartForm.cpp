// The chart analysis window: its components, defaults, show and close, the
// plotting of what the table handed over, the curve lines with their breaks,
// the item plots and the hints.

#include "chartwin/X_YChartForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

#include "app/MainForm.h"
#include "chartwin/ChartCurves.h"
#include "chartwin/ChartItems.h"
#include "chartwin/ColumnValueText.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Draws table columns as XY curves, or one column against item names as a pie or bar chart.
// ExecuteButtonClick starts a plot, and PlotKind picks the route: 0 for curves, 1 for items. For
// curves it takes the points already held by series 0 to 15 of XYChart, sorts them and writes them
// back, and LineShapeComboSelect then joins them in the series from 18 on. For items,
// PieChartSelectComboSelect reads the table itself. FormShow empties the series, so points have to
// be put in after the window is shown and before ExecuteButtonClick. Both routes overwrite RoiX
// and RoiY as work arrays.
const char* const RangeWarningText =
    "Some curve(s) may not be well displayed due to it's Y range is relatively small. In this case, you can discard "
    "the curve with large Y range by uncheck its check box.";

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

Panel* MakePanel(QWidget* parent, const char* name, Align align = Align::None)
{
    auto* p = new Panel(parent, QString::fromLatin1(name));
    // Without tracking, Qt sends move events only while a mouse button is held, and the hints
    // would not follow a plain hover.
    p->setMouseTracking(true);
    SetAlign(p, align);
    return p;
}

// An axis button: a small panel with its two arrows, watched for the hints.
Panel* MakeAxisButton(QWidget* parent, const char* name, const QString& arrows, int w, int h)
{
    Panel* p = MakePanel(parent, name);
    p->setCaption(arrows);
    p->resize(w, h);
    return p;
}

} // namespace

// Qt::Window makes this a window of its own although the main form is its parent, so the main form
// still deletes it. The three calls depend on their order: ConnectHandlers uses the widgets made
// by CreateComponents, and FormCreate sets values on those widgets with the handlers already
// connected.
TX_YChartForm::TX_YChartForm(TMainForm* owner) : QWidget(owner, Qt::Window), Owner(owner)
{
    setObjectName(QStringLiteral("X_YChartForm"));
    setWindowTitle(QStringLiteral("Advanced Chart Analysis"));
    CreateComponents();
    ConnectHandlers();
    FormCreate();
}

TX_YChartForm::~TX_YChartForm()
{
    // The global pointer is cleared only while it names this window, so destroying an older window
    // leaves a newer one registered.
    if (ChartWindow == this)
        ChartWindow = nullptr;
}

void TX_YChartForm::CreateComponents()
{
    setFont(DesignFont(11));
    SetColor(this, colors::BtnFace);
    resize(1097, 720);

    ControlPanel = MakePanel(this, "ControlPanel", Align::Bottom);
    ControlPanel->resize(width(), 120);
    YselectionPanel = MakePanel(ControlPanel, "YselectionPanel", Align::Left);
    YselectionPanel->resize(300, 120);
    AnalysisPanel = MakePanel(ControlPanel, "AnalysisPanel", Align::Client);
    ROI_InitPanel = MakePanel(AnalysisPanel, "ROI_InitPanel");
    ROIPanel = MakePanel(AnalysisPanel, "ROIPanel");
    ROIPanel->hide();
    ROImodeCombo = new QComboBox(ROIPanel);
    ROImodeCombo->setObjectName(QStringLiteral("ROImodeCombo"));
    SumMeanStdPanel = MakePanel(AnalysisPanel, "SumMeanStdPanel");
    AreaPeakPanel = MakePanel(AnalysisPanel, "AreaPeakPanel");
    RoiFitPanel = MakePanel(AnalysisPanel, "RoiFitPanel");
    for (Panel* p : {SumMeanStdPanel, AreaPeakPanel, RoiFitPanel})
        p->hide();
    HomoCheck = MakeCheck(ROIPanel, "HomoCheck", QStringLiteral("Homogeneity"));
    PeakCheck = MakeCheck(ROIPanel, "PeakCheck", QStringLiteral("Area and peak"));
    FitCheck = MakeCheck(ROIPanel, "FitCheck", QStringLiteral("Polynomial fitting"));
    YscanCheck = MakeCheck(ROIPanel, "YscanCheck", QStringLiteral("Y scan"));

    // Index c stands for column letter A + c throughout: the box, the label and XYChart's series c
    // belong together, as do the arrays kept per column.
    for (int c = 0; c < 16; ++c) {
        const QString letter(QChar('A' + c));
        auto* box = MakeCheck(YselectionPanel, "", letter);
        box->setObjectName(letter + QStringLiteral("Check"));
        box->resize(box->sizeHint().width(), 17);
        // Shown tests this hidden flag, so a column is not drawn until its box has been unhidden,
        // even if it is checked.
        box->hide();
        auto* label = new QLabel(YselectionPanel);
        label->setObjectName(letter + QStringLiteral("Label"));
        label->hide();
        ColumnChecks[static_cast<std::size_t>(c)] = box;
        ColumnLabels[static_cast<std::size_t>(c)] = label;
    }

    MessagePanel = MakePanel(this, "MessagePanel", Align::Bottom);
    MessagePanel->resize(width(), 40);
    MessagePanel->hide();
    PieChartRadio = new QRadioButton(QStringLiteral("Pie"), MessagePanel);
    PieChartRadio->setObjectName(QStringLiteral("PieChartRadio"));
    PieChartRadio->setGeometry(10, 10, 60, 20);
    PieModeImage = new QLabel(MessagePanel);
    PieModeImage->setObjectName(QStringLiteral("PieModeImage"));
    PieModeImage->setGeometry(70, 8, 24, 24);
    BarChartRadio = new QRadioButton(QStringLiteral("Bar"), MessagePanel);
    BarChartRadio->setObjectName(QStringLiteral("BarChartRadio"));
    BarChartRadio->setGeometry(110, 10, 60, 20);
    BarModeImage = new QLabel(MessagePanel);
    BarModeImage->setObjectName(QStringLiteral("BarModeImage"));
    BarModeImage->setGeometry(170, 8, 24, 24);
    PieChartSelectCombo = new QComboBox(MessagePanel);
    PieChartSelectCombo->setObjectName(QStringLiteral("PieChartSelectCombo"));
    PieChartSelectCombo->setGeometry(210, 8, 320, 24);
    MessagePanel->installEventFilter(this); // the selector keeps inside a narrow window
    ExecuteButton = new QPushButton(QStringLiteral("Execute"), MessagePanel);
    ExecuteButton->setObjectName(QStringLiteral("ExecuteButton"));
    ExecuteButton->hide();
    MessageText = new QLabel(MessagePanel);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    MessageText->hide();

    XYChartPanel = MakePanel(this, "XYChartPanel", Align::Client);
    ChartTopPanel = MakePanel(XYChartPanel, "ChartTopPanel", Align::Top);
    ChartTopPanel->resize(width(), 24);
    YLogCheckBox = MakeCheck(ChartTopPanel, "YLogCheckBox", QStringLiteral("Y-Logarithmic"));
    YLogCheckBox->setGeometry(8, 3, 130, 18);
    GraphXUpDownPanel = MakePanel(XYChartPanel, "GraphXUpDownPanel", Align::Bottom);
    GraphXUpDownPanel->resize(width(), 26);
    XminChange = MakeAxisButton(GraphXUpDownPanel, "XminChange", QStringLiteral("< >"), 40, 20);
    XminChange->move(4, 3);
    LineShapeCombo = new QComboBox(GraphXUpDownPanel);
    LineShapeCombo->setObjectName(QStringLiteral("LineShapeCombo"));
    LineShapeCombo->addItems({QStringLiteral("Points"), QStringLiteral("Line"), QStringLiteral("Points + Line")});
    LineShapeCombo->setGeometry(60, 2, 120, 22);
    XmaxChangePanel = MakePanel(GraphXUpDownPanel, "XmaxChangePanel", Align::Right);
    XmaxChangePanel->resize(190, 26);
    XLogCheckBox = MakeCheck(XmaxChangePanel, "XLogCheckBox", QStringLiteral("X-Logarithmic"));
    XLogCheckBox->setGeometry(4, 4, 130, 18);
    XmaxChange = MakeAxisButton(XmaxChangePanel, "XmaxChange", QStringLiteral("< >"), 40, 20);
    XmaxChange->move(144, 3);
    GraphYUpDownPanel = MakePanel(XYChartPanel, "GraphYUpDownPanel", Align::Right);
    GraphYUpDownPanel->resize(26, 300);
    YmaxChange = MakeAxisButton(GraphYUpDownPanel, "YmaxChange", QStringLiteral("^\nv"), 20, 40);
    YmaxChange->move(3, 4);
    YminChangePanel = MakePanel(GraphYUpDownPanel, "YminChangePanel", Align::Bottom);
    YminChangePanel->resize(26, 48);
    YminChange = MakeAxisButton(YminChangePanel, "YminChange", QStringLiteral("^\nv"), 20, 40);
    YminChange->move(3, 4);

    XYChart = new Chart(XYChartPanel);
    XYChart->setObjectName(QStringLiteral("XYChart"));
    XYChart->setMouseTracking(true);
    SetAlign(XYChart, Align::Client);
    // The other methods address these series by number, so the order of the addSeries calls is
    // fixed. Numbers 0 to 15 hold the points of columns A to P, 16 and 17 are set apart as a line
    // and a larger point series, and from 18 on come the lines that join the curves. All start
    // inactive and are switched on once filled.
    for (int i = 0; i < SeriesCount; ++i) {
        ChartSeries::Kind kind = ChartSeries::Kind::Line;
        QString title = QStringLiteral("Line%1").arg(i);
        if (i < 16) {
            kind = ChartSeries::Kind::Point;
            title = QString(QChar('A' + i)) + QString::number(i);
        } else if (i == 16) {
            title = QStringLiteral("Fit16");
        } else if (i == 17) {
            kind = ChartSeries::Kind::Point;
            title = QStringLiteral("Point17");
        }
        ChartSeries* s = XYChart->addSeries(kind, title);
        s->setPointSize(i == 17 ? 5 : 3);
        s->setActive(false);
    }
    // The pie and bar charts are aligned to the same client area as XYChart, so at most one of the
    // three should be visible at a time; ShowItemChart and FormShow see to that.
    PieChart = new Chart(XYChartPanel);
    PieChart->setObjectName(QStringLiteral("PieChart"));
    SetAlign(PieChart, Align::Client);
    PieSeries1 = PieChart->addSeries(ChartSeries::Kind::Pie, QStringLiteral("PieSeries1"));
    PieSeries1->setPercentFormat("##0.##,%");
    PieSeries1->marks().visible = true;
    PieSeries1->marks().style = ChartMarks::Style::Label;
    PieChart->hide();
    BarChart = new Chart(XYChartPanel);
    BarChart->setObjectName(QStringLiteral("BarChart"));
    SetAlign(BarChart, Align::Client);
    BarSeries1 = BarChart->addSeries(ChartSeries::Kind::Bar, QStringLiteral("BarSeries1"));
    BarSeries1->marks().visible = true;
    BarSeries1->marks().style = ChartMarks::Style::Value;
    BarChart->setLegendVisible(false);
    BarChart->hide();

    MessPanel = MakePanel(XYChartPanel, "MessPanel");
    SetColor(MessPanel, colors::Red);
    MessPanel->hide();
    ErrorMessDispPanel = MakePanel(MessPanel, "ErrorMessDispPanel");
    MessMemo = new QPlainTextEdit(ErrorMessDispPanel);
    MessMemo->setObjectName(QStringLiteral("MessMemo"));
    MessMemo->setReadOnly(true);
    SetAlign(MessMemo, Align::Client);
    ROIGridPanel = MakePanel(this, "ROIGridPanel");
    ROIGridPanel->hide();
    CreateRoiComponents();

    // These widgets report to eventFilter, which turns moves over the axis buttons into hints and
    // moves over the surrounding panels into hiding the hint or restoring the cursor.
    for (QWidget* w : {static_cast<QWidget*>(XminChange), static_cast<QWidget*>(XmaxChange),
                       static_cast<QWidget*>(YminChange), static_cast<QWidget*>(YmaxChange),
                       static_cast<QWidget*>(XYChartPanel), static_cast<QWidget*>(GraphXUpDownPanel),
                       static_cast<QWidget*>(GraphYUpDownPanel), static_cast<QWidget*>(ChartTopPanel),
                       static_cast<QWidget*>(ControlPanel), static_cast<QWidget*>(ROIPanel),
                       static_cast<QWidget*>(YselectionPanel)})
        w->installEventFilter(this);
    // The outer level goes first: XYChartPanel fills what the other panels of the window leave
    // over, and its own children are then laid out within that size.
    RealignChildren(this);
    RealignChildren(XYChartPanel);
}

void TX_YChartForm::ConnectHandlers()
{
    // The box is captured along with the form because ACheckClick finds the column by searching
    // ColumnChecks for the sender.
    for (QCheckBox* box : ColumnChecks)
        connect(box, &QCheckBox::toggled, this, [this, box] { ACheckClick(box); });
    connect(XLogCheckBox, &QCheckBox::toggled, this, [this] { XLogCheckBoxClick(); });
    connect(YLogCheckBox, &QCheckBox::toggled, this, [this] { YLogCheckBoxClick(); });
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex. Code
    // that changes the index of either combo box therefore has to call the matching select method
    // itself, as ExecuteButtonClick does.
    connect(LineShapeCombo, &QComboBox::activated, this, [this] { LineShapeComboSelect(); });
    connect(PieChartSelectCombo, &QComboBox::activated, this, [this] { PieChartSelectComboSelect(); });
    // Two radio buttons in one panel exclude each other, so a change fires toggled on both. Each
    // handler checks its own button and only the newly selected one redraws.
    connect(PieChartRadio, &QRadioButton::toggled, this, [this] { PieChartRadioClick(); });
    connect(BarChartRadio, &QRadioButton::toggled, this, [this] { BarChartRadioClick(); });
    connect(ExecuteButton, &QPushButton::clicked, this, [this] { ExecuteButtonClick(); });
    ConnectRoiHandlers();
}

void TX_YChartForm::FormCreate()
{
    ROImodeCombo->clear();
    ROImodeCombo->addItems({QStringLiteral("Manual"), QStringLiteral("> Threshold"), QStringLiteral("< Threshold")});
    CommaOutput = 0;
    // MessageShown tells what MessPanel currently holds: -1 for nothing, 2 to 5 for the axis
    // button hints and 8 for the Y range warning.
    MessageShown = -1;
    SegmentLineCount = SegmentLinesUsed = 0;
    Roi.FitXShift = Roi.FitYShift = 0;
    Roi.RoiLineFirst = 20;
    Roi.ScanLineFirst = 30;
    Roi.LeftBoundaryGrabbed = Roi.RightBoundaryGrabbed = 0;
    Roi.RoiLeftIndex = Roi.RoiRightIndex = -1;
    Roi.RoiLeftX = Roi.RoiRightX = -1.0;
    SeriesPoints.fill(0);
    // An index of -1 means that no X column is set; the code that uses it to index a column array
    // or a series tests for 0 to 15 first.
    XColumnIndex = -1;
    SmallLimit = 1e-10;
    LargeLimit = 1e10;
    PlotColumnKind.fill(0);
    Roi.RoiLineCount = 16;
    RoiPointCount = 0;
    WindowShown = 0;

    using namespace numexa::colors;
    // The curve colours are taken by a column's rank among the usable columns, not by its letter.
    // The slice colours below are taken by item position and start again after sixteen.
    CurveColours = {Green, Red, Blue, Fuchsia, Teal, Maroon, Navy, Lime, Olive,
                    Purple, SkyBlue, Black, Aqua, Gray, MoneyGreen, Silver, MoneyGreen, Cream};
    SliceColours = {Blue, Teal, Olive, Navy, Fuchsia, Silver, Green, Yellow,
                    SkyBlue, Aqua, Gray, Lime, Maroon, Purple, White, Silver};
    LineShapeCombo->setCurrentIndex(2);
    // This fires PieChartRadioClick at once, which goes on to PieChartSelectComboSelect. The
    // selector has no entries yet, so its text is empty and that method returns before it reads
    // the table.
    PieChartRadio->setChecked(true);
}

void TX_YChartForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would clear the series and lose the plot on screen.
    if (event->spontaneous())
        return;
    // The frame stays on the part of the screen left to windows.
    PlaceWindow(this, FrameGeometryOf(this).topLeft(), size());
    FormShow();
}

void TX_YChartForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// Brings the window to an empty state for the next plot: it picks the chart for the current mode,
// then drops titles, fixed axis ranges and points. Points placed in the series before this runs
// are lost.
void TX_YChartForm::FormShow()
{
    WindowShown = 1;
    if (ItemPlotMode == 1) {
        GraphXUpDownPanel->hide();
        GraphYUpDownPanel->hide();
        XYChart->setVisible(PlotKind == 0);
        PieChart->setVisible(PlotKind == 1);
        BarChart->hide();
    } else {
        GraphXUpDownPanel->show();
        GraphYUpDownPanel->show();
        PieChart->hide();
        BarChart->hide();
        XYChart->show();
        ProcessPendingMessages();
    }
    RealignChildren(XYChartPanel);
    for (Chart* c : {XYChart, PieChart, BarChart}) {
        c->bottomAxis().setTitle(QString());
        c->leftAxis().setTitle(QString());
    }
    for (Chart* c : {XYChart, PieChart}) {
        c->bottomAxis().setAutomatic(true);
        c->leftAxis().setAutomatic(true);
        c->setLegendVisible(false);
    }
    // The loop goes by the chart's own count, so it also reaches segment lines that
    // TakeSegmentLine added beyond the fixed series.
    for (int i = 0; i < XYChart->seriesCount(); ++i) {
        XYChart->series(i)->setActive(false);
        XYChart->series(i)->clear();
    }
    for (ChartSeries* s : {PieSeries1, BarSeries1}) {
        s->setActive(false);
        s->clear();
    }
    // Takes one cursor off Qt's override stack, which ends a wait cursor set before the window
    // opened. With an empty stack the call does nothing.
    QApplication::restoreOverrideCursor();
}

// Releases the main form's chart button and takes the segment lines off the chart. The list and
// both counters are reset together, because TakeSegmentLine decides from the counters whether an
// entry exists in the list; a leftover count would make it index an empty list.
void TX_YChartForm::FormClose()
{
    WindowShown = 0;
    if (Owner && Owner->ChartBtn)
        Owner->ChartBtn->setEnabled(true);
    for (ChartSeries* s : SegmentLines)
        XYChart->removeSeries(s);
    SegmentLines.clear();
    SegmentLineCount = 0;
    SegmentLinesUsed = 0;
}

// ---------------------------------------------------------------------------
// Value texts

std::string TX_YChartForm::FormatColumnValue(int decimals, int column, double x) const
{
    // The namespace has to be written out: inside the class the plain name finds this member
    // instead of the free function.
    return numexa::FormatColumnValue(decimals, x, FormOf(column));
}

std::string TX_YChartForm::FormatFullPrecision(double x) const
{
    return numexa::FormatFullPrecision(x, CommaOutput == 1);
}

// ---------------------------------------------------------------------------
// Plotting

bool TX_YChartForm::Usable(int c) const
{
    // isEnabledTo ignores the state of YselectionPanel and of whatever encloses it. A column
    // disabled by itself is unusable, but disabling the panel or the window does not make its
    // columns unusable.
    return ColumnChecks[static_cast<std::size_t>(c)]->isEnabledTo(YselectionPanel);
}

// isHidden looks at the box's own flag, whereas isVisible would also be false while a parent is
// hidden. The answer therefore stays right while the control panel is not on screen.
bool TX_YChartForm::Shown(int c) const
{
    const QCheckBox* box = ColumnChecks[static_cast<std::size_t>(c)];
    return !box->isHidden() && box->isChecked();
}

// Numbers the usable columns from 0 and gives the others -1. With only B, C and E usable, B gets
// 0, C gets 1 and E gets 2. Checked or not makes no difference, so a curve keeps its colour when
// other boxes are switched on or off.
std::array<int, 16> TX_YChartForm::Ranks() const
{
    std::array<int, 16> ranks{};
    int rank = 0;
    for (int c = 0; c < 16; ++c)
        ranks[static_cast<std::size_t>(c)] = Usable(c) ? rank++ : -1;
    return ranks;
}

// The step is worked out from the point count of the first usable column and then shared by all
// curves. With no usable column it is 1.
int TX_YChartForm::LabelStep() const
{
    for (int c = 0; c < 16; ++c)
        if (Usable(c))
            return CurveLabelStep(XYChart->series(c)->count());
    return 1;
}

// Marks are switched on for the whole series and show each point's label text. The plotting code
// gives a blank to every point but the one that is to carry the curve's name, so a single name
// appears per curve.
void TX_YChartForm::SetCurveMarks(ChartSeries* s, const QColor& colour)
{
    ChartMarks& m = s->marks();
    m.visible = true;
    m.style = ChartMarks::Style::Label;
    m.arrowLength = 0;
    m.frame = false;
    m.fontColor = colour;
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(false);
    m.font = f;
    m.transparent = true;
    // Curves that end close together would write their names over each
    // other, and the last point's name would run out of the chart.
    m.keepApart = true;
}

void TX_YChartForm::ShowSingleCurveTitle(int c)
{
    const auto ci = static_cast<std::size_t>(c);
    XYChart->setTitle(FromLatin1(SingleCurveTitle(ToLatin1(ColumnChecks[ci]->text()), ToLatin1(ColumnLabels[ci]->text()))));
    QFont f = XYChart->titleFont();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    f.setPixelSize(19);
    XYChart->setTitleFont(f);
    XYChart->setTitleVisible(true);
}

// Puts the warning over the part of the control panel to the right of the column boxes. MessPanel
// is shared with the axis hints, so it is moved to this parent first. Code 8 then stops
// XYChartPanelMouseMove from hiding it, and a second call returns at once.
void TX_YChartForm::ShowRangeWarning()
{
    if (MessageShown == 8)
        return;
    Reparent(MessPanel, ControlPanel);
    MessPanel->setGeometry(RightOf(YselectionPanel), 0, std::max(ControlPanel->width() - RightOf(YselectionPanel), 40),
                           ControlPanel->height());
    // The inner panel is 4 pixels smaller on each side, which leaves the red of MessPanel visible
    // as a border.
    ErrorMessDispPanel->setGeometry(4, 4, MessPanel->width() - 8, MessPanel->height() - 8);
    RealignChildren(ErrorMessDispPanel);
    MessMemo->setPlainText(QString::fromLatin1(RangeWarningText));
    MessPanel->show();
    MessPanel->raise();
    MessageShown = 8;
}

// Aims at about ten divisions: an axis from 0 to 50 asks for a step near 5. If NiceAxisIncrement
// finds none, the axis keeps its former step and number format.
void TX_YChartForm::SetAxisStep(bool bottom)
{
    ChartAxis& axis = bottom ? XYChart->bottomAxis() : XYChart->leftAxis();
    double step = 0;
    std::string format;
    if (NiceAxisIncrement(step, format, (axis.maximum() - axis.minimum()) * 0.1)) {
        axis.setIncrement(step);
        axis.setValueFormat(format);
    }
}

// Starts a fresh plot of what the series or the table hold. Log scales, analysis boxes and the fit
// line are reset first, since they belong to the former data; then PlotKind sends the work to the
// item charts or to the curves. Other values of PlotKind end after the reset.
void TX_YChartForm::ExecuteButtonClick()
{
    for (QCheckBox* b : {XLogCheckBox, YLogCheckBox}) {
        // With signals on, unchecking would run ApplyLogBox through the click handlers. The axes
        // are instead set back to linear directly below.
        const QSignalBlocker quiet(b);
        b->setChecked(false);
        b->setEnabled(false);
    }
    XYChart->bottomAxis().setLogarithmic(false);
    XYChart->leftAxis().setLogarithmic(false);
    for (QCheckBox* b : {HomoCheck, PeakCheck, FitCheck})
        b->setChecked(false);
    for (Panel* p : {RoiFitPanel, SumMeanStdPanel, AreaPeakPanel})
        p->hide();
    XYChart->series(16)->setActive(false);
    XYChart->series(16)->clear();

    if (PlotKind == 1) {
        // The last entry is preselected. With an empty selector the index becomes -1, the text is
        // empty and PieChartSelectComboSelect returns without drawing.
        PieChartSelectCombo->setCurrentIndex(PieChartSelectCombo->count() - 1);
        const QString title = FromLatin1(ItemChartTitle(ToLatin1(PieChartSelectCombo->currentText())));
        for (Chart* c : {PieChart, BarChart}) {
            c->setTitle(title);
            c->setTitleVisible(true);
        }
        for (QWidget* w : {static_cast<QWidget*>(GraphXUpDownPanel), static_cast<QWidget*>(GraphYUpDownPanel),
                           static_cast<QWidget*>(ChartTopPanel), static_cast<QWidget*>(XYChart),
                           static_cast<QWidget*>(PieChart), static_cast<QWidget*>(ControlPanel)})
            w->hide();
        MessagePanel->show();
        // This is only a starting state: PieChartSelectComboSelect then shows the pie or the bar
        // chart, whichever radio button is checked.
        BarChart->show();
        RealignChildren(this);
        RealignChildren(XYChartPanel);
        PieChartSelectComboSelect();
        return;
    }
    if (PlotKind != 0)
        return;

    for (int i = 18; i < SeriesCount; ++i) {
        ChartSeries* s = XYChart->series(i);
        s->setActive(false);
        s->clear();
        // The first colour is only a stand-by for these lines; LineShapeComboSelect sets the font
        // colour of a line to that of its curve when it draws one.
        SetCurveMarks(s, CurveColours[0]);
    }
    ChartTopPanel->show();
    XLogCheckBox->show();
    YLogCheckBox->show();
    XYChart->bottomAxis().setAutomatic(true);
    XYChart->leftAxis().setAutomatic(true);
    GraphXUpDownPanel->show();
    GraphYUpDownPanel->show();
    MessagePanel->hide();
    YselectionPanel->resize(YPanelWidth, YselectionPanel->height());
    ControlPanel->show();
    RealignChildren(this);
    RealignChildren(ControlPanel);
    RealignChildren(XYChartPanel);

    // The largest point count among the curves on view, set against the chart's width, decides
    // whether points, lines or both are preselected.
    int most = 0;
    for (int c = 0; c < 16; ++c)
        if (Shown(c) && Usable(c))
            most = std::max(most, SeriesPoints[static_cast<std::size_t>(c)]);
    LineShapeCombo->setCurrentIndex(ChooseLineShape(XYChart->width(), most));

    NonPositiveValues.fill(0);
    const std::array<int, 16> ranks = Ranks();
    const int step = LabelStep();
    const QString blank = QStringLiteral(" ");
    bool xNotPositive = false;
    std::vector<double> xs, ys;
    // Every usable column is prepared here, checked or not, so that ACheckClick can later switch a
    // curve on without reading its data again. Unusable columns keep a MaxAbsY of 0.
    for (int c = 0; c < 16; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        MaxAbsY[ci] = 0;
        if (ranks[ci] < 0)
            continue;
        ChartSeries* s = XYChart->series(c);
        const int n = s->count();
        // The points are copied out because the series is cleared before they are written back in
        // sorted order.
        xs.resize(static_cast<std::size_t>(n));
        ys.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            xs[static_cast<std::size_t>(k)] = s->point(k).x;
            ys[static_cast<std::size_t>(k)] = s->point(k).y;
        }
        const CurveFigures f = FiguresOfCurve(xs, ys);
        // A nonpositive x is noted against the X column, not against the curve in which it was
        // found. One such value in a usable column, even an unchecked one, keeps the X log box
        // disabled.
        if (f.xNotPositive) {
            xNotPositive = true;
            if (XColumnIndex >= 0 && XColumnIndex < 16)
                NonPositiveValues[static_cast<std::size_t>(XColumnIndex)] = 1;
        }
        if (f.yNotPositive)
            NonPositiveValues[ci] = 1;
        MaxAbsY[ci] = f.maxAbsY;
        // Sorting matters for the lines: LineShapeComboSelect joins the points in the order in
        // which they stand in the series.
        SortCurvePoints(xs, ys);

        const QColor colour = CurveColours[static_cast<std::size_t>(ranks[ci])];
        s->setActive(false);
        s->clear();
        SetCurveMarks(s, colour);
        s->setColor(colour);
        const QString name = FromLatin1(CurveName(ToLatin1(s->title())));
        const int named = CurveNameIndex(n, ranks[ci], step, false);
        for (int k = 0; k < n; ++k)
            s->add(xs[static_cast<std::size_t>(k)], ys[static_cast<std::size_t>(k)], k == named ? name : blank, colour);
    }
    // The box was disabled at the start of this method, so it stays disabled when a nonpositive x
    // was found.
    if (!xNotPositive)
        XLogCheckBox->setEnabled(true);

    XYChart->setLegendVisible(false);
    if (XColumnIndex >= 0 && XColumnIndex < 16)
        XYChart->bottomAxis().setTitle(XYChart->series(XColumnIndex)->title());
    XYChart->bottomAxis().setTitleBold(false);
    XYChart->leftAxis().setTitleBold(false);

    double largest = 0, smallest = 0;
    bool any = false, yLogOk = true;
    for (int c = 0; c < 16; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        const bool shown = Shown(c);
        XYChart->series(c)->setActive(shown);
        if (!shown)
            continue;
        // The first curve on view sets both values; starting from 0 would keep smallest at 0.
        // Curves peaking at 1000, 2 and 50 give largest 1000 and smallest 2, and YRangeWarning
        // judges that pair.
        largest = any ? std::max(largest, MaxAbsY[ci]) : MaxAbsY[ci];
        smallest = any ? std::min(smallest, MaxAbsY[ci]) : MaxAbsY[ci];
        any = true;
        if (NonPositiveValues[ci])
            yLogOk = false;
    }
    if (YRangeWarning(largest, smallest))
        ShowRangeWarning();
    // The steps follow the activation of the curves because they are derived from the axis ranges.
    SetAxisStep(true);
    SetAxisStep(false);
    {
        const QSignalBlocker quiet(YLogCheckBox);
        YLogCheckBox->setChecked(false);
    }
    XYChart->leftAxis().setLogarithmic(false);
    YLogCheckBox->setEnabled(yLogOk);

    PrepareRoiAnalysis();
    // The index set above did not emit activated, so the lines have to be drawn by this call.
    LineShapeComboSelect();
}

// Brings the plot in line with a changed column box. Zoom, analysis panels and old lines are
// dropped, then title, range warning and left axis step are worked out for the columns still
// checked. ChecksLocked set to 1 lets code change boxes without this work. A curve switched off is
// deactivated here; one switched on is activated by LineShapeComboSelect.
void TX_YChartForm::ACheckClick(QCheckBox* sender)
{
    LineShapeCombo->show();
    if (ChecksLocked == 1)
        return;
    for (ChartAxis* a : {&XYChart->bottomAxis(), &XYChart->leftAxis()})
        if (!a->automatic())
            a->setAutomatic(true);
    for (Panel* p : {RoiFitPanel, SumMeanStdPanel, AreaPeakPanel})
        p->hide();
    for (QCheckBox* b : {HomoCheck, PeakCheck, FitCheck, YscanCheck})
        b->setChecked(false);
    if (PlotKind != 0)
        return;
    for (int i = 18; i < SeriesCount; ++i) {
        XYChart->series(i)->setActive(false);
        XYChart->series(i)->clear();
    }
    ClearSegmentLines();

    // A sender that is not in the list gives 16, which the next test rejects before it is used as
    // a series number.
    const int col = static_cast<int>(std::find(ColumnChecks.begin(), ColumnChecks.end(), sender) - ColumnChecks.begin());
    if (col < 16 && !(sender->isChecked() && sender->isEnabledTo(YselectionPanel)))
        XYChart->series(col)->setActive(false);
    if (XColumnIndex >= 0 && XColumnIndex < 16)
        XYChart->bottomAxis().setTitle(XYChart->series(XColumnIndex)->title());
    XYChart->bottomAxis().setTitleBold(false);

    int count = 0, first = -1;
    double largest = 0, smallest = 0;
    for (int c = 0; c < 16; ++c) {
        // Uses the MaxAbsY values stored by ExecuteButtonClick, so the points need not be scanned
        // again for each click. As there, the first column found sets both limits.
        if (!(Usable(c) && ColumnChecks[static_cast<std::size_t>(c)]->isChecked()))
            continue;
        const double m = MaxAbsY[static_cast<std::size_t>(c)];
        largest = count ? std::max(largest, m) : m;
        smallest = count ? std::min(smallest, m) : m;
        if (count++ == 0)
            first = c;
    }
    // A title names one column, so it is shown only when exactly one curve is left.
    if (count == 1) {
        ShowSingleCurveTitle(first);
    } else {
        XYChart->setTitleVisible(false);
    }
    if (!YRangeWarning(largest, smallest)) {
        MessPanel->hide();
        MessageShown = -1;
    } else {
        ShowRangeWarning();
    }
    SetAxisStep(false);
    PrepareRoiAnalysis();
    // The combo box was shown at the top of this method, so the lines are redrawn unless a step in
    // between has hidden it.
    if (!LineShapeCombo->isHidden())
        LineShapeComboSelect();
}

// A log scale has no place for zero or negative values. If the lower bound is not above 0,
// LogAxisBounds adjusts both bounds, and the new range is set before the axis turns logarithmic.
// Unchecking changes only the scale and leaves the range as it is.
void TX_YChartForm::ApplyLogBox(bool bottom, bool checked)
{
    ChartAxis& axis = bottom ? XYChart->bottomAxis() : XYChart->leftAxis();
    if (checked && !(axis.minimum() > 0)) {
        double lo = axis.minimum(), hi = axis.maximum();
        LogAxisBounds(lo, hi);
        axis.setRange(lo, hi);
    }
    axis.setLogarithmic(checked);
}

void TX_YChartForm::XLogCheckBoxClick()
{
    ApplyLogBox(true, XLogCheckBox->isChecked());
}

void TX_YChartForm::YLogCheckBoxClick()
{
    ApplyLogBox(false, YLogCheckBox->isChecked());
}

// ---------------------------------------------------------------------------
// Curve lines and breaks

void TX_YChartForm::ClearSegmentLines()
{
    // Only the used count goes back to 0. The series stay on the chart and SegmentLineCount keeps
    // their number, so the next drawing reuses them instead of adding more.
    SegmentLinesUsed = 0;
    for (ChartSeries* s : SegmentLines) {
        s->setActive(false);
        s->clear();
    }
}

// Hands out the next free segment line, empty and inactive. With 3 lines made and 3 used, a fourth
// is added and returned; with 3 made and 1 used, the second is reused. The caller raises
// SegmentLinesUsed after filling the line, and must not call this once SegmentLinesUsed has
// reached MaxSegmentLines, as there would be no entry to return.
ChartSeries* TX_YChartForm::TakeSegmentLine()
{
    if (SegmentLinesUsed >= SegmentLineCount && SegmentLineCount < MaxSegmentLines) {
        SegmentLines.push_back(XYChart->addSeries(ChartSeries::Kind::FastLine));
        ++SegmentLineCount;
    }
    ChartSeries* s = SegmentLines[static_cast<std::size_t>(SegmentLinesUsed)];
    s->setPenStyle(Qt::SolidLine);
    s->setPenWidth(1);
    s->marks().visible = false;
    s->setActive(false);
    s->clear();
    return s;
}

// Redraws the joining lines for the chosen shape: 0 is points only, 1 line only, 2 both. The
// points of series 0 to 15 remain the data source in each case; shape 1 merely makes those series
// inactive.
void TX_YChartForm::LineShapeComboSelect()
{
    if (PlotKind != 0)
        return;
    ClearSegmentLines();
    const int shape = LineShapeCombo->currentIndex();
    if (shape == 0) {
        // While the ROI panel is open, the series from 20 on are left alone, since
        // Roi.RoiLineFirst places the ROI lines from there.
        const int last = ROIPanel->isHidden() ? SeriesCount - 1 : 19;
        for (int i = 18; i <= last; ++i) {
            XYChart->series(i)->setActive(false);
            XYChart->series(i)->clear();
        }
    }
    for (int c = 0; c < 16; ++c)
        if (Shown(c))
            XYChart->series(c)->setActive(shape != 1);
    if (shape == 0)
        return;

    int firstShown = -1;
    for (int c = 0; c < 16 && firstShown < 0; ++c)
        if (Shown(c))
            firstShown = c;
    if (firstShown < 0)
        return;
    // The member variable has the same name as the free function, so the namespace is needed to
    // reach the function.
    BreakRedrawSpan = numexa::BreakRedrawSpan(XYChart->series(firstShown)->count(), XYChart->width());
    const int step = LabelStep();
    const std::array<int, 16> ranks = Ranks();
    const QColor hidden = XYChart->background();
    const QString blank = QStringLiteral(" ");
    int line = 0;
    bool stopped = false;
    // Lines are packed without gaps: if only B and D are on view they use series 18 and 19. The
    // limit of 15 lines keeps the highest number used at 32.
    for (int c = 0; c < 16 && line < 15 && !stopped; ++c) {
        if (!Shown(c) || ranks[static_cast<std::size_t>(c)] < 0)
            continue;
        const int r = ranks[static_cast<std::size_t>(c)];
        const QColor colour = CurveColours[static_cast<std::size_t>(r)];
        ChartSeries* curve = XYChart->series(c);
        ChartSeries* lineSeries = XYChart->series(18 + line);
        lineSeries->setColor(colour);
        lineSeries->marks().fontColor = colour;

        const int n = curve->count();
        RoiX.resize(static_cast<std::size_t>(n));
        RoiY.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            RoiX[static_cast<std::size_t>(k)] = curve->point(k).x;
            RoiY[static_cast<std::size_t>(k)] = curve->point(k).y;
        }
        // Marks where the curve must not be joined, judged by the column's kind, its formula and
        // the points themselves.
        FindCurveBreaks(PlotColumnKind[static_cast<std::size_t>(c)], PlotFormula[static_cast<std::size_t>(c)],
                        XColumnIndex, n, BreakFlags, RoiY.data(), RoiX.data());
        // The last argument is the number of segment lines still free. The plan is held to it, so
        // that TakeSegmentLine is not asked for more than MaxSegmentLines over all curves
        // together.
        const CurveLinePlan plan = PlanCurveLine(BreakFlags, n, BreakRedrawSpan, MaxSegmentLines - SegmentLinesUsed);

        lineSeries->clear();
        const QString name = FromLatin1(CurveName(ToLatin1(curve->title())));
        // With shape 1 the point series is inactive and its name is not seen, so the line carries
        // it. With shape 2 the points already show the name, and -1 matches no point.
        const int named = shape == 1 ? CurveNameIndex(n, r, step, true) : -1;
        std::size_t segment = 0;
        for (int k = 0; k < plan.drawn; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            const QString& label = k == named ? name : blank;
            if (!plan.hidden[kk]) {
                lineSeries->add(RoiX[kk], RoiY[kk], label, colour);
                continue;
            }
            // A break is drawn by giving the point the chart's background colour, which makes that
            // stretch of the line invisible. The visible part the plan assigns to it goes into a
            // separate line in the curve's colour: a segment with first 6 and last 9 gets four
            // points.
            lineSeries->add(RoiX[kk], RoiY[kk], label, hidden);
            ChartSeries* piece = TakeSegmentLine();
            piece->setColor(colour);
            // Segments are stored in the order of the hidden points, one for each, so the counter
            // moves on only here.
            const CurveLinePlan::Segment& seg = plan.segments[segment++];
            for (int j = seg.first; j <= seg.last; ++j)
                piece->add(RoiX[static_cast<std::size_t>(j)], RoiY[static_cast<std::size_t>(j)], QString(), colour);
            ++SegmentLinesUsed;
        }
        // A plan that stopped early ends the loop over the columns too, so later curves get no
        // line.
        stopped = plan.stopped;
        ++line;
    }
    // Lines and segments are switched on together, after all have been filled.
    for (int i = 0; i < line; ++i)
        XYChart->series(18 + i)->setActive(true);
    for (int i = 0; i < SegmentLinesUsed; ++i)
        SegmentLines[static_cast<std::size_t>(i)]->setActive(true);
}

// ---------------------------------------------------------------------------
// Item plots

void TX_YChartForm::ShowItemChart(Chart* chart)
{
    // The three charts share one area, so showing one means hiding the other two before the panel
    // is laid out again.
    for (Chart* c : {XYChart, PieChart, BarChart})
        c->setVisible(c == chart);
    RealignChildren(XYChartPanel);
}

// Rereads the table for the chosen entry and draws the pie or the bar chart. It serves the
// selector, both radio buttons and ExecuteButtonClick. An empty entry, an entry without a column,
// a missing owner or an X column outside 0 to 15 ends it with the former chart left standing.
void TX_YChartForm::PieChartSelectComboSelect()
{
    const std::string entry = ToLatin1(PieChartSelectCombo->currentText());
    if (entry.empty())
        return;
    const int col = ItemEntryColumn(entry, XColumnIndex);
    if (col < 0 || !Owner || XColumnIndex < 0 || XColumnIndex >= 16)
        return;
    BarChart->leftAxis().setTitle(FromLatin1(ItemValueAxisTitle(entry)));

    const GridModel& grid = Owner->Grid();
    RoiPointCount = 0;
    RoiX.clear();
    RoiY.clear();
    ItemTexts.clear();
    // The plot ends at LastPlotRow or at the table's last row, whichever comes first, so a table
    // that has become shorter is not read past its end.
    const int last = std::min(LastPlotRow, grid.rowCount() - 1);
    for (int r = GridModel::FirstDataRow; r <= last; ++r) {
        // A row counts only if neither its item name nor its value is flagged to be skipped, and
        // if the value can be parsed. Rejected rows add to none of the lists, which keeps value,
        // position and text at the same index.
        if (Owner->CellSkip.at(XColumnIndex, r) != 0 || Owner->CellSkip.at(col, r) != 0)
            continue;
        double v = 0;
        if (ParseItemValue(grid.cell(col, r), v) != 0)
            continue;
        RoiY.push_back(v);
        // Positions count accepted rows, not table rows: if the third of four rows is rejected,
        // the others get 1, 2 and 3.
        RoiX.push_back(RoiPointCount + 1);
        ItemTexts.push_back(ItemText(grid.cell(XColumnIndex, r)));
        ++RoiPointCount;
    }
    if (PlotKind != 1)
        return;
    XYChart->hide();
    const QString title = FromLatin1(ItemChartTitle(entry));
    for (Chart* c : {PieChart, BarChart}) {
        c->setTitle(title);
        c->setTitleVisible(true);
    }
    if (PieChartRadio->isChecked()) {
        ShowItemChart(PieChart);
        // The plain item names are replaced by pie labels here. Changing to bars still shows plain
        // names, because this method refills ItemTexts from the table on each call.
        ItemTexts = PieItemLabels(ItemTexts, RoiY, CommaOutput == 1);
        PieSeries1->setActive(false);
        PieSeries1->clear();
        for (int k = 0; k < RoiPointCount; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            // The seventeenth slice, with k at 16, takes the first colour again.
            PieSeries1->add(k + 1, RoiY[kk], FromLatin1(ItemTexts[kk]), SliceColours[kk % 16]);
        }
        PieSeries1->setActive(true);
    } else if (BarChartRadio->isChecked()) {
        ShowItemChart(BarChart);
        BarSeries1->setActive(false);
        BarSeries1->clear();
        const std::vector<BarColour> colours = BarItemColours(RoiY);
        for (int k = 0; k < RoiPointCount; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            // Green marks the smallest and purple the largest value; the bars between them are
            // silver.
            const QColor c = colours[kk] == BarColour::Smallest  ? colors::Green
                             : colours[kk] == BarColour::Largest ? colors::Purple
                                                                 : colors::Silver;
            BarSeries1->add(k + 1, RoiY[kk], FromLatin1(ItemTexts[kk]), c);
        }
        BarSeries1->setActive(true);
    }
}

void TX_YChartForm::PieChartRadioClick()
{
    if (PieChartRadio->isChecked())
        PieChartSelectComboSelect();
}

void TX_YChartForm::BarChartRadioClick()
{
    if (BarChartRadio->isChecked())
        PieChartSelectComboSelect();
}

// ---------------------------------------------------------------------------
// Hints

void TX_YChartForm::XminChangeMouseMove(QWidget* sender)
{
    // ShowRangeWarning may have moved the panel into ControlPanel. The positions below are
    // relative to XYChartPanel, so it has to be the parent again.
    Reparent(MessPanel, XYChartPanel);
    MessPanel->resize(180, 40);
    ErrorMessDispPanel->setGeometry(4, 4, MessPanel->width() - 8, 32);
    RealignChildren(ErrorMessDispPanel);
    int shown = -1;
    const char* text = "";
    int top = 0, left = 0;
    // Places the hint just above the X button strip: with the strip at 500 and a hint 40 high, the
    // top is 459. The left value in the next line makes the hint end where the Y button strip
    // begins.
    const int xPanelTop = GraphXUpDownPanel->y() - MessPanel->height() - 1;
    const int yPanelLeft = GraphYUpDownPanel->x() - MessPanel->width();
    if (sender == XminChange) {
        shown = 2;
        text = "Change X axis minimum";
        top = xPanelTop;
        left = XminChange->x();
    } else if (sender == XmaxChange) {
        shown = 3;
        text = "Change X axis maximum";
        top = xPanelTop;
        left = yPanelLeft;
    } else if (sender == YminChange) {
        shown = 4;
        text = "Change Y axis minimum";
        // The button's panel gives its position within GraphYUpDownPanel, so both offsets are
        // added to get one within XYChartPanel.
        top = GraphYUpDownPanel->y() + YminChangePanel->y();
        left = yPanelLeft;
    } else if (sender == YmaxChange) {
        shown = 5;
        text = "Change Y axis maximum";
        top = BottomOf(ChartTopPanel);
        left = yPanelLeft;
    }
    // Moves arrive in quick succession, so a hint already on view is not written again.
    if (shown < 0 || MessageShown == shown)
        return;
    MessPanel->move(left, top);
    MessPanel->show();
    MessPanel->raise();
    MessMemo->clear();
    MessMemo->appendPlainText(QString::fromLatin1(text));
    MessageShown = shown;
}

void TX_YChartForm::XYChartPanelMouseMove()
{
    // The range warning has to outlast mouse moves; only the axis hints vanish when the pointer
    // leaves the button.
    if (MessageShown == 8)
        return;
    MessPanel->hide();
    MessageShown = -1;
}

void TX_YChartForm::YselectionPanelMouseMove()
{
    QApplication::restoreOverrideCursor();
}

void TX_YChartForm::InputXEditKeyUp()
{
    MessPanel->hide();
}

// Receives the events of the watched widgets before they do. Press, release and move on an axis
// button are used up here by returning true; the rest is passed to the base class after any extra
// work, so the widgets still behave as usual.
bool TX_YChartForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool axisButton = watched == XminChange || watched == XmaxChange || watched == YminChange ||
                            watched == YmaxChange;
    if (axisButton && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        AxisChangeMouseDown(static_cast<Panel*>(watched), e->button(), e->modifiers(), e->position().toPoint());
        return true;
    }
    if (axisButton && event->type() == QEvent::MouseButtonRelease) {
        AxisChangeMouseUp(static_cast<Panel*>(watched));
        return true;
    }
    // The selector keeps 6 pixels clear of the right edge, within 60 to 320 pixels. It starts at
    // 210, so a panel 400 wide gives it 184, and one 1097 wide gives the full 320.
    if (watched == MessagePanel && event->type() == QEvent::Resize)
        PieChartSelectCombo->resize(std::clamp(MessagePanel->width() - PieChartSelectCombo->x() - 6, 60, 320),
                                    PieChartSelectCombo->height());
    if (event->type() == QEvent::KeyRelease && (watched == InputXEdit || watched == CalYEdit))
        InputXEditKeyUp();
    if (event->type() == QEvent::MouseMove) {
        if (axisButton) {
            // The move is the button's own: passed on, it would reach the
            // panels around the button, whose handler hides the hint again.
            XminChangeMouseMove(static_cast<QWidget*>(watched));
            return true;
        }
        if (watched == XYChartPanel || watched == GraphXUpDownPanel || watched == GraphYUpDownPanel)
            XYChartPanelMouseMove();
        else if (watched == ChartTopPanel || watched == ControlPanel || watched == ROIPanel ||
                 watched == YselectionPanel)
            YselectionPanelMouseMove();
    }
    return QWidget::eventFilter(watched, event);
}
