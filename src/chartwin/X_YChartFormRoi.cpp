// The chart window's region of interest: taking the shown curve over, the
// default region, the analysis check boxes, the dragging of the boundaries,
// the Y scan, the homogeneity, the area and peak and the polynomial fit of
// the region; and the four axis buttons held down.

#include "chartwin/X_YChartForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "modules/ResultChart.h"
#include "platform/Chart.h"
#include "platform/HoldArrows.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {

// The parent owns the label through Qt's object tree, so nothing here deletes it. The height is
// fixed at 16, and callers that need closer rows shrink the label afterwards. The width is only a
// starting value for the labels that LayOutRoiResults later fits to their texts.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 150)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 16);
    return l;
}

// The caption starts 90 wide and is cut to its text plus 4 pixels. The measuring has to come after
// the colour and bold calls, because bold text is wider and would be clipped if the plain font
// were measured.
QLabel* MakeCaption(QWidget* parent, const QString& text, int x, int y, const QColor& colour, bool bold = false)
{
    QLabel* l = MakeLabel(parent, "", text, x, y, 90);
    SetFontColor(l, colour);
    if (bold)
        SetFontBold(l, true);
    l->resize(QFontMetrics(l->font()).horizontalAdvance(text) + 4, l->height());
    return l;
}

void SetText(QLabel* l, const std::string& text) { l->setText(FromLatin1(text)); }

const char* const BoundaryHint = "You can drag drop ROI boundary line to move it";

} // namespace

// Builds the fixed content of the introduction, the region panel and the three result panels,
// which must already exist along with the four check boxes and ROImodeCombo. The result labels
// start empty, and the coordinates are provisional, since LayOutRoiResults moves the value columns
// once the texts are known.
void TX_YChartForm::CreateRoiComponents()
{
    SetAlign(ROI_InitPanel, Align::Left);
    ROI_InitPanel->resize(230, 120);
    const char* intro[] = {"For an experimental spectrum", "coordinate chart analysis is",
                           "available: Region of interesting,", "data homogeneity, peak search,", " polynomial fitting"};
    for (int i = 0; i < 5; ++i)
        MakeLabel(ROI_InitPanel, "", QString::fromLatin1(intro[i]), 6, 6 + 18 * i, 220);
    SetAlign(ROIPanel, Align::Left);
    ROIPanel->resize(230, 120);
    ROIPanel->setMouseTracking(true);
    MakeCaption(ROIPanel, QStringLiteral("ROI"), 6, 4, colors::Green, true);
    RegionLabel = MakeLabel(ROIPanel, "RegionLabel", QString(), 40, 4, 185);
    MakeCaption(ROIPanel, QStringLiteral("Analysis:"), 6, 22, colors::Green, true);
    ROImodeCombo->hide();
    int y = 38;
    for (QCheckBox* b : {YscanCheck, HomoCheck, PeakCheck, FitCheck}) {
        b->setGeometry(14, y, 200, 18);
        y += 19;
    }

    const char* homo[] = {"Width", "Centre", "Mean", "Maximum", "Minimum", "STD"};
    const char* homoNames[] = {"ROIwidLabel", "ROIcentreLabel", "MeanLabel", "MaxLabel", "MinLabel", "STDLabel"};
    QLabel** homoLabels[] = {&ROIwidLabel, &ROIcentreLabel, &MeanLabel, &MaxLabel, &MinLabel, &STDLabel};
    // Each pass makes the caption first and its value label second. LayOutRoiResults tells the two
    // apart only by their position among the panel's children, even for captions and odd for
    // values, so an extra label added between them would shift the whole arrangement.
    for (int i = 0; i < 6; ++i) {
        MakeCaption(SumMeanStdPanel, QString::fromLatin1(homo[i]), 6, 4 + 18 * i, colors::Maroon);
        *homoLabels[i] = MakeLabel(SumMeanStdPanel, homoNames[i], QString(), 80, 4 + 18 * i, 400);
    }
    const char* peak[] = {"ROI area", "Peak height", "Peak position", "Half width", "Peak area"};
    const char* peakNames[] = {"AreaLabel", "PeakHLabel", "PosLabel", "HalfWLabel", "PeakAreaLabel"};
    QLabel** peakLabels[] = {&AreaLabel, &PeakHLabel, &PosLabel, &HalfWLabel, &PeakAreaLabel};
    // The same strict alternation of caption and value as in the panel above, for the same reason;
    // only the row height differs, 20 instead of 18 pixels.
    for (int i = 0; i < 5; ++i) {
        MakeCaption(AreaPeakPanel, QString::fromLatin1(peak[i]), 6, 4 + 20 * i, colors::Maroon);
        *peakLabels[i] = MakeLabel(AreaPeakPanel, peakNames[i], QString(), 100, 4 + 20 * i, 300);
    }
    // The fit in two columns above the equation: the coefficients, then the
    // order, the F ratio, the residue and the two boxes of a typed X.
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = QByteArray("C") + QByteArray::number(i) + "Label";
        QLabel* l = MakeLabel(RoiFitPanel, name.constData(), QString(), 6, 2 + 14 * i, 200);
        l->resize(l->width(), 14);
        CLabels[static_cast<std::size_t>(i)] = l;
    }
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray("FF") + QByteArray::number(i) + "Label";
        QLabel* l = MakeLabel(RoiFitPanel, name.constData(), QString(), 6, 90, 10);
        SetFontColor(l, colors::Blue);
        l->hide();
        FFLabels[static_cast<std::size_t>(i)] = l;
    }
    QLabel* order = MakeCaption(RoiFitPanel, QStringLiteral("Order"), 220, 3, colors::Black);
    // LayOutRoiResults finds this caption, and the two named InputXText and CalYText below, by
    // object name, so a name changed here has to be changed there too.
    order->setObjectName(QStringLiteral("FitOrderText"));
    FitOrderCombo = new QComboBox(RoiFitPanel);
    FitOrderCombo->setObjectName(QStringLiteral("FitOrderCombo"));
    FitOrderCombo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5")});
    // Index 4 is order 5. This list is only the initial one: an automatic fit in FitRoiPolynomial
    // replaces it with the orders that the number of points in the region permits.
    FitOrderCombo->setCurrentIndex(4);
    FitOrderCombo->setGeometry(270, 1, 50, 20);
    FratioLabel = MakeLabel(RoiFitPanel, "FratioLabel", QString(), 220, 23, 200);
    ResidueLabel = MakeLabel(RoiFitPanel, "ResidueLabel", QString(), 220, 37, 200);
    for (QLabel* l : {FratioLabel, ResidueLabel})
        l->resize(l->width(), 14);
    QLabel* inputX = MakeCaption(RoiFitPanel, QStringLiteral("Input X"), 220, 53, colors::Black);
    inputX->setObjectName(QStringLiteral("InputXText"));
    InputXEdit = new QLineEdit(RoiFitPanel);
    InputXEdit->setObjectName(QStringLiteral("InputXEdit"));
    InputXEdit->setGeometry(280, 52, 100, 18);
    QLabel* calY = MakeCaption(RoiFitPanel, QStringLiteral("Y ="), 220, 72, colors::Black);
    calY->setObjectName(QStringLiteral("CalYText"));
    CalYEdit = new QLineEdit(RoiFitPanel);
    CalYEdit->setObjectName(QStringLiteral("CalYEdit"));
    CalYEdit->setReadOnly(true);
    SetFontColor(CalYEdit, colors::Red);
    CalYEdit->setGeometry(280, 71, 100, 18);
    // This has to follow the creation of all the labels, the combo box and the two edits, because
    // the layout dereferences every one of them.
    LayOutRoiResults();
    // All three result panels fill the same client area, so the analyses show one and hide the
    // other two.
    for (Panel* p : {SumMeanStdPanel, AreaPeakPanel, RoiFitPanel})
        SetAlign(p, Align::Client);
    RealignChildren(AnalysisPanel);
}

void TX_YChartForm::ConnectRoiHandlers()
{
    // The handlers hang on toggled, which is also emitted when code changes a box. SetRoiCheck
    // depends on this: unchecking a box from code runs that box's own handler and so removes its
    // lines and its result panel.
    connect(HomoCheck, &QCheckBox::toggled, this, [this] { HomoCheckClick(); });
    connect(PeakCheck, &QCheckBox::toggled, this, [this] { PeakCheckClick(); });
    connect(FitCheck, &QCheckBox::toggled, this, [this] { FitCheckClick(); });
    connect(YscanCheck, &QCheckBox::toggled, this, [this] { YscanCheckClick(); });
    // The activated signal comes only from a choice by the user, so filling the list or setting
    // its index in FitRoiPolynomial does not start another fit.
    connect(FitOrderCombo, &QComboBox::activated, this, [this] { FitOrderComboSelect(); });
    // In contrast to activated, textChanged also fires for changes made by code. FitRoiPolynomial
    // therefore blocks the signals while it empties the box, and InputXEditChange has to cope with
    // being entered again from its own setText.
    connect(InputXEdit, &QLineEdit::textChanged, this, [this] { InputXEditChange(); });
    InputXEdit->installEventFilter(this);
    CalYEdit->installEventFilter(this);
    XYChart->onMousePress = [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { XYChartMouseDown(b, p); };
    XYChart->onMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { XYChartMouseMove(b, p); };
    XYChart->onMouseRelease = [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { XYChartMouseUp(b, p); };
}

// ---------------------------------------------------------------------------
// Helpers

int TX_YChartForm::VisibleCurve() const
{
    // Goes through the columns in order, so with several curves shown the leftmost column wins.
    // The analysis itself starts from exactly one shown curve, where the result is unambiguous.
    // Callers must handle -1 before using the result as an index.
    for (int c = 0; c < 16; ++c)
        if (Usable(c) && ColumnChecks[static_cast<std::size_t>(c)]->isChecked())
            return c;
    return -1;
}

int TX_YChartForm::YDecimals() const
{
    const int c = VisibleCurve();
    return c >= 0 && Owner ? Owner->ColumnDecimals[static_cast<std::size_t>(c)] : 2;
}

int TX_YChartForm::XDecimals() const
{
    // The parentheses close before the + 1, so the extra decimal applies to both cases: an X
    // column with 3 decimals gives 4, and a missing owner or an index outside 0 to 15 gives 2 + 1
    // = 3.
    return (Owner && XColumnIndex >= 0 && XColumnIndex < 16 ? Owner->ColumnDecimals[static_cast<std::size_t>(XColumnIndex)]
                                                             : 2) + 1;
}

ColumnValueForm TX_YChartForm::FormOf(int column) const
{
    ColumnValueForm form;
    // The range test comes before the array access, so -1 is a valid argument and gives a form
    // without the exponent setting. The comma setting and the two limits apply whatever the column
    // is.
    form.exponentColumn = Owner && column >= 0 && column < 16 && Owner->ExponentColumns[static_cast<std::size_t>(column)] != 0;
    form.commaOutput = CommaOutput == 1;
    form.smallLimit = SmallLimit;
    form.largeLimit = LargeLimit;
    return form;
}

void TX_YChartForm::ClearSeries(int i)
{
    // The series is switched off as well as emptied, so code that fills it again must also call
    // setActive(true), or the new points stay invisible.
    XYChart->series(i)->setActive(false);
    XYChart->series(i)->clear();
}

int TX_YChartForm::CheckedRoiAnalysis() const
{
    // The results are the case numbers of the switch in AnalyseRoi. If more than one box were
    // checked the first in this order would count, but the click handlers run SetRoiCheck before
    // they analyse, which leaves one box checked. With -1 only the boundary lines are drawn.
    if (YscanCheck->isChecked())
        return 0;
    if (HomoCheck->isChecked())
        return 1;
    if (PeakCheck->isChecked())
        return 2;
    if (FitCheck->isChecked())
        return 3;
    return -1;
}

// ---------------------------------------------------------------------------
// Taking the curve over

void TX_YChartForm::PrepareRoiAnalysis()
{
    // Series 20 to 24 are made opaque again by ROIImageClick once a curve has been accepted; the
    // other line series keep transparent marks.
    for (int i = 18; i < SeriesCount; ++i)
        XYChart->series(i)->marks().transparent = true;
    ProcessPendingMessages();
    for (QLabel* l : {RegionLabel, MeanLabel, MaxLabel, MinLabel, STDLabel, AreaLabel, PeakHLabel, PosLabel,
                      HalfWLabel, PeakAreaLabel})
        l->clear();
    XYChart->leftAxis().setTitle(QString());
    XYChart->setLegendVisible(false);
    // The window is first put back to the introduction, and ROIPanel appears only after the checks
    // below have passed. A return on the way therefore leaves the introduction on view instead of
    // results of an earlier curve.
    for (Panel* p : {ROIPanel, SumMeanStdPanel, AreaPeakPanel})
        p->hide();
    LineShapeCombo->show();
    ROI_InitPanel->show();
    Roi.RoiNoiseLevel = 0;
    ClearSeries(16);
    for (int i = 20; i <= 24; ++i)
        ClearSeries(i);
    ProcessPendingMessages();

    int count = 0;
    for (int c = 0; c < 16; ++c)
        if (Usable(c) && ColumnChecks[static_cast<std::size_t>(c)]->isChecked())
            ++count;
    // With no curve or with several there is no single curve to analyse, so the title is hidden
    // and the introduction stays. RoiX, RoiY and RoiPointCount keep their former content in that
    // case.
    if (count != 1) {
        XYChart->setTitleVisible(false);
        RealignChildren(AnalysisPanel);
        return;
    }
    const int c = VisibleCurve();
    const auto ci = static_cast<std::size_t>(c);
    ChartSeries* curve = XYChart->series(c);
    XYChart->leftAxis().setTitle(curve->title());
    // Both counts are tested, the number handed over for the column and the points actually in the
    // series. Since at least 3 points are then certain, the minimum, maximum, front and back taken
    // further down never meet an empty vector.
    if (SeriesPoints[ci] < 3 || curve->count() < 3)
        return;
    // A column of kind 2 is refused when its formula text contains the letter of the X column.
    // With XColumnIndex 1 the letter is 'B', so a capital B anywhere in the text ends the
    // preparation here. The index test keeps the letter within A to P.
    if (PlotColumnKind[ci] == 2 && XColumnIndex >= 0 && XColumnIndex < 16 &&
        PlotFormula[ci].find(static_cast<char>('A' + XColumnIndex)) != std::string::npos)
        return;

    // The whole curve, however long.
    const int n = curve->count();
    // RoiPointCount and the sizes of both vectors must stay equal. AnalyseRoi compares them and
    // draws nothing when they differ.
    RoiPointCount = n;
    RoiX.resize(static_cast<std::size_t>(n));
    RoiY.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        RoiX[static_cast<std::size_t>(k)] = curve->point(k).x;
        RoiY[static_cast<std::size_t>(k)] = curve->point(k).y;
    }
    Roi.RoiYMin = *std::min_element(RoiY.begin(), RoiY.end());
    Roi.RoiYMax = *std::max_element(RoiY.begin(), RoiY.end());
    // First and last are taken in the order of the points, not by size. The index searches and the
    // axis range below therefore presuppose a curve handed over with rising X.
    Roi.RoiXFirst = RoiX.front();
    Roi.RoiXLast = RoiX.back();
    Roi.RoiNoiseLevel = RoiNoiseLevel(RoiY);

    ROI_InitPanel->hide();
    ROIPanel->show();
    RealignChildren(AnalysisPanel);
    ShowSingleCurveTitle(c);
    const double dy = Roi.RoiYMax - Roi.RoiYMin, dx = Roi.RoiXLast - Roi.RoiXFirst;
    // Leaves a tenth of the span free on either side: values from 0 to 100 give an axis from -10
    // to 110. Both ranges must be set before ROIImageClick, because the default region is derived
    // from the bottom axis and the height of the boundary lines from the left one.
    XYChart->leftAxis().setRange(Roi.RoiYMin - 0.1 * dy, Roi.RoiYMax + 0.1 * dy);
    XYChart->bottomAxis().setRange(Roi.RoiXFirst - 0.1 * dx, Roi.RoiXLast + 0.1 * dx);
    ProcessPendingMessages();
    ROIImageClick();
}

// Resets the look of the five region lines, sees to it that there is a region, and starts the
// analysis. The homogeneity, peak and fit boxes come through here, so switching between them
// restores marks that AnalyseAreaAndPeak had made transparent.
void TX_YChartForm::ROIImageClick()
{
    Roi.RoiLineCount = 5;
    Roi.RoiLineFirst = 20;
    Roi.ScanLineFirst = 30;
    for (int i : {17, 30, 31})
        ClearSeries(i);
    for (int i = 20; i <= 24; ++i) {
        ChartSeries* s = XYChart->series(i);
        ClearSeries(i);
        ChartMarks& m = s->marks();
        m.style = ChartMarks::Style::Label;
        m.arrowLength = 0;
        m.visible = true;
        m.frame = false;
        m.transparent = false;
    }
    bool analyse = true;
    // A region that is already set is kept, so changing the analysis does not lose boundaries the
    // user has dragged. Only when neither index has been set, or when both boundaries lie on the
    // same X, is the default region computed.
    if ((Roi.RoiLeftIndex < 0 && Roi.RoiRightIndex < 0) || Roi.RoiRightX == Roi.RoiLeftX) {
        // Without at least two stored points no default can be formed. The return leaves the
        // region as it was and the lines cleared.
        if (RoiPointCount < 2 || static_cast<int>(RoiX.size()) < RoiPointCount)
            return;
        const RoiBounds b = DefaultRoi(RoiX, XYChart->bottomAxis().minimum(), XYChart->bottomAxis().maximum());
        Roi.RoiLeftX = b.leftX;
        Roi.RoiRightX = b.rightX;
        Roi.RoiLeftIndex = b.leftIndex;
        Roi.RoiRightIndex = b.rightIndex;
        // DefaultRoi may supply a region and still decline the analysis. The bounds are stored all
        // the same, but AnalyseRoi does not run, and since it draws the boundary lines they stay
        // off too.
        analyse = b.analyse;
    }
    if (analyse)
        AnalyseRoi(VisibleCurve() >= 0 ? YDecimals() : 2);
}

// ---------------------------------------------------------------------------
// The analysis check boxes

void TX_YChartForm::SetRoiCheck(QCheckBox* box)
{
    // Unchecking a checked box emits toggled at once, so its handler clears its series and hides
    // its panel inside this loop. Handlers must therefore call this before they draw: the boxes
    // share series 16, 17 and 22 to 24, and a later cleanup would wipe the new result. Boxes
    // already unchecked emit nothing.
    for (QCheckBox* b : {YscanCheck, HomoCheck, PeakCheck, FitCheck})
        if (b != box)
            b->setChecked(false);
}

void TX_YChartForm::ShowNote(Panel* panel, bool peakNote)
{
    // Beside the results when the panel leaves room for it right of them;
    // otherwise over the chart's lower right corner, where it goes away as
    // soon as the pointer crosses the chart. It never covers a result.
    LayOutRoiResults();
    // Finds the right edge of the visible results. MessPanel is left out because it may already be
    // a child of this panel from an earlier note and would otherwise take up its own room.
    int used = 0;
    for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != MessPanel && !w->isHidden())
            used = std::max(used, RightOf(w));
    // For example, a panel 700 wide with results ending at 400 leaves 294, enough for a note of
    // that width beside them. With results ending at 500 only 194 is left, under the minimum of
    // 240, and the note goes over the chart.
    const int room = panel->width() - used - 6;
    if (room >= kRoiNoteMinWidth) {
        Reparent(MessPanel, panel);
        MessPanel->resize(std::min(room, kRoiNoteWidth), panel->height() + 4);
        MessPanel->move(panel->width() - MessPanel->width() - (peakNote ? 1 : 0), -2);
    } else {
        Reparent(MessPanel, XYChartPanel);
        // The axis button panels limit the corner only while they are shown; a hidden one gives
        // its space to the note. The lower limit of 40 in both directions below keeps the size
        // positive in a very small window.
        const int right = GraphYUpDownPanel->isHidden() ? XYChartPanel->width() : GraphYUpDownPanel->x();
        const int bottom = GraphXUpDownPanel->isHidden() ? XYChartPanel->height() : GraphXUpDownPanel->y();
        MessPanel->resize(std::min(kRoiNoteWidth, std::max(right - 4, 40)),
                          std::min(panel->height() + 4, std::max(bottom - BottomOf(ChartTopPanel) - 2, 40)));
        MessPanel->move(right - MessPanel->width(), bottom - MessPanel->height() - 1);
    }
    ErrorMessDispPanel->setGeometry(4, 4, MessPanel->width() - 8, MessPanel->height() - 8);
    RealignChildren(ErrorMessDispPanel);
    MessPanel->show();
    MessPanel->raise();
    MessMemo->clear();
    const char* const peak[] = {"Here only the highest peak in ROI is analyzed.", "   ",
                                "For the advanced overall peak analysis please use Special calculus:",
                                "Experimental spectrum analysis"};
    const char* const fit[] = {"Here is the general polynomial fitting.", "   ",
                               "For the advanced fitting please use Special calculus:", " Advanced polynomial fitting"};
    for (const char* line : peakNote ? peak : fit)
        MessMemo->appendPlainText(QString::fromLatin1(line));
    // The number records which text is in the memo: 0 for the peak note, 1 for the fit note, 6 and
    // 7 for the hints at the left and right boundary, -1 for none. XYChartMouseMove compares it to
    // avoid rebuilding a hint already shown.
    MessageShown = peakNote ? 0 : 1;
}

void TX_YChartForm::LayOutRoiResults()
{
    // Every caption and result as wide as its text, each column of results
    // just right of the widest caption or value before it.
    auto fit = [](QLabel* l) {
        // The lower limit of 8 keeps an empty label from shrinking to nothing much. The returned
        // right edge is what the callers use to place the next column.
        l->resize(std::max(QFontMetrics(l->font()).horizontalAdvance(l->text()) + 4, 8), l->height());
        return RightOf(l);
    };
    // Captions and values alternate in these two panels.
    for (Panel* panel : {SumMeanStdPanel, AreaPeakPanel}) {
        const auto labels = panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // Two passes are needed because the value column can be placed only when the widest
        // caption is known. If the longest caption ends at 75, all values move to 83, whatever the
        // length of their own captions.
        int right = 0;
        for (int i = 0; i < labels.size(); i += 2)
            right = std::max(right, fit(labels[i]));
        for (int i = 1; i < labels.size(); i += 2) {
            labels[i]->move(right + 8, labels[i]->y());
            fit(labels[i]);
        }
    }

    // Starts from the room a coefficient with ten decimals needs, so the second column does not
    // jump to the left while the labels are empty. Longer coefficient texts still push it further
    // right.
    int right = 6 + QFontMetrics(CLabels[0]->font()).horizontalAdvance(QStringLiteral("C0 = -0.0000000000"));
    for (QLabel* l : CLabels)
        right = std::max(right, fit(l));
    const int x = right + 12;
    auto* order = RoiFitPanel->findChild<QLabel*>(QStringLiteral("FitOrderText"));
    auto* inputX = RoiFitPanel->findChild<QLabel*>(QStringLiteral("InputXText"));
    auto* calY = RoiFitPanel->findChild<QLabel*>(QStringLiteral("CalYText"));
    // fit returns a right edge, so subtracting x leaves the caption's width. The combo box and
    // both edits then line up behind the widest of the three captions.
    int captions = 0;
    for (QLabel* l : {order, inputX, calY}) {
        l->move(x, l->y());
        captions = std::max(captions, fit(l) - x);
    }
    FitOrderCombo->move(x + captions + 4, FitOrderCombo->y());
    InputXEdit->move(x + captions + 4, InputXEdit->y());
    CalYEdit->move(x + captions + 4, CalYEdit->y());
    for (QLabel* l : {FratioLabel, ResidueLabel}) {
        l->move(x, l->y());
        fit(l);
    }
}

void TX_YChartForm::YscanCheckClick()
{
    MessPanel->hide();
    if (YscanCheck->isChecked()) {
        SetRoiCheck(YscanCheck);
        ProcessPendingMessages();
        if (VisibleCurve() >= 0)
            AnalyseRoi(YDecimals());
    } else {
        for (int i : {16, 17, 30, 31})
            ClearSeries(i);
    }
}

// SetRoiCheck first lets the previously checked box clean up, then ROIImageClick leads through
// AnalyseRoi to RunHomogeneity. Unchecking leaves series 20 and 21 alone, so the region stays
// visible and can still be dragged.
void TX_YChartForm::HomoCheckClick()
{
    MessPanel->hide();
    if (HomoCheck->isChecked()) {
        SetRoiCheck(HomoCheck);
        ProcessPendingMessages();
        ROIImageClick();
    } else {
        for (int i : {16, 17, 22, 23, 24})
            ClearSeries(i);
        SumMeanStdPanel->hide();
    }
}

void TX_YChartForm::PeakCheckClick()
{
    if (PeakCheck->isChecked()) {
        SetRoiCheck(PeakCheck);
        ROIImageClick();
        ProcessPendingMessages();
        // The note comes last because ShowNote measures the result labels and the panel width, and
        // both are final only after the analysis has filled the texts and realigned the panels.
        ShowNote(AreaPeakPanel, true);
    } else {
        MessPanel->hide();
        for (int i : {16, 17, 22, 23, 24})
            ClearSeries(i);
        AreaPeakPanel->hide();
    }
}

void TX_YChartForm::FitCheckClick()
{
    if (FitCheck->isChecked()) {
        RoiFitPanel->show();
        SetRoiCheck(FitCheck);
        ClearSeries(16);
        ROIImageClick();
        ProcessPendingMessages();
        // As with the peak note, the room can be judged only when the coefficients, the residue
        // and the equation are in place.
        ShowNote(RoiFitPanel, false);
    } else {
        MessPanel->hide();
        for (int i : {16, 17, 22, 23, 24})
            ClearSeries(i);
        RoiFitPanel->hide();
    }
}

// ---------------------------------------------------------------------------
// Dragging a boundary

bool TX_YChartForm::OnBoundary(int px, bool left) const
{
    // The distance is measured in pixels, so the grab zone is equally wide at every zoom. Both
    // comparisons are strict: for a line at pixel 120, positions 118 to 122 count and 117 and 123
    // do not.
    const double at = XYChart->bottomAxis().valueToPixel(left ? Roi.RoiLeftX : Roi.RoiRightX);
    return at - 3 < px && px < at + 3;
}

// Redraws one boundary during a drag without touching the results. The line runs from 2 % above
// the lower axis end to just below the top; an axis from 0 to 100 gives 2 to 96.08. The lower
// point carries the formatted X as its mark.
void TX_YChartForm::DrawBoundaryLine(bool left)
{
    ChartSeries* s = XYChart->series(left ? 20 : 21);
    const double x = left ? Roi.RoiLeftX : Roi.RoiRightX;
    const double lo = XYChart->leftAxis().minimum(), hi = XYChart->leftAxis().maximum();
    const double lower = lo + 0.02 * (hi - lo);
    // Uses a plain clear instead of ClearSeries, so the line stays active while it is dragged and
    // is switched on only if it was off.
    s->clear();
    s->add(x, lower, FromLatin1(FormatColumnValue(XDecimals(), XColumnIndex, x)), colors::Olive);
    s->add(x, hi - 0.04 * (hi - lower), QStringLiteral(" "), colors::Olive);
    if (!s->active())
        s->setActive(true);
}

void TX_YChartForm::DrawScanLine(bool left, int yDec)
{
    const int index = left ? 30 : 31;
    ClearSeries(index);
    const int c = VisibleCurve();
    double v = 0;
    const double at = left ? Roi.RoiLeftX : Roi.RoiRightX;
    // The series has been emptied before this test, so a position for which ScanValue gives no
    // value leaves no line behind from the last position.
    if (c < 0 || !ScanValue(RoiX, RoiY, at, v))
        return;
    const double p = XYChart->bottomAxis().minimum(), q = XYChart->bottomAxis().maximum();
    const double s = (q - p) / 16;
    // The line reaches a sixteenth of the axis to either side, but its outer end stops halfway to
    // the axis end when space is short. On an axis from 0 to 160 the reach is 10: a left boundary
    // at 80 gives 70, one at 10 gives the midpoint 5 instead of 0.
    const double outer = left ? std::max(at - s, (p + at) / 2) : std::min(at + s, (q + at) / 2);
    ChartSeries* line = XYChart->series(index);
    line->add(outer, v, FromLatin1(FormatColumnValue(yDec, c, v)), colors::Fuchsia);
    line->add(left ? at + s : at - s, v, QStringLiteral(" "), colors::Fuchsia);
    line->setActive(true);
}

// Begins a drag. Any press dismisses the note and drops an earlier grab, but only the left button
// close to a line takes hold of a boundary, and only while both boundary lines are shown.
void TX_YChartForm::XYChartMouseDown(Qt::MouseButtons button, QPoint pixel)
{
    MessPanel->hide();
    MessageShown = -1;
    Roi.LeftBoundaryGrabbed = Roi.RightBoundaryGrabbed = 0;
    if (!(XYChart->series(20)->active() && XYChart->series(21)->active()) || button != Qt::LeftButton)
        return;
    // The left boundary is tested first, so where the two grab zones overlap it is the left one
    // that is taken.
    if (OnBoundary(pixel.x(), true))
        Roi.LeftBoundaryGrabbed = 1;
    else if (OnBoundary(pixel.x(), false))
        Roi.RightBoundaryGrabbed = 1;
    else
        return;
    // These lines belong to the region as it was before the drag. They are drawn again by the
    // analysis that follows the release.
    for (int i : {22, 23, 24})
        ClearSeries(i);
    ProcessPendingMessages();
}

void TX_YChartForm::XYChartMouseMove(Qt::MouseButtons buttons, QPoint pixel)
{
    if (buttons & Qt::LeftButton) {
        if (!Roi.LeftBoundaryGrabbed && !Roi.RightBoundaryGrabbed)
            return;
        // During the drag only the X of the boundary follows the pointer. The index and the
        // analysis wait for XYChartMouseUp, so RoiLeftIndex and RoiRightIndex still describe the
        // old region here.
        const bool left = Roi.LeftBoundaryGrabbed != 0;
        (left ? Roi.RoiLeftX : Roi.RoiRightX) = XYChart->bottomAxis().pixelToValue(pixel.x());
        DrawBoundaryLine(left);
        ProcessPendingMessages();
        if (YscanCheck->isChecked() && VisibleCurve() >= 0)
            DrawScanLine(left, YDecimals());
        return;
    }
    if (ROIPanel->isHidden())
        return;
    const bool nearLeft = OnBoundary(pixel.x(), true);
    const bool nearRight = !nearLeft && OnBoundary(pixel.x(), false);
    if (!nearLeft && !nearRight) {
        // Away from both lines any note is removed, including a peak or fit note that ShowNote
        // placed over the chart. The cursor override is taken back here; Qt ignores the call when
        // there is none.
        MessPanel->hide();
        MessageShown = -1;
        QApplication::restoreOverrideCursor();
        return;
    }
    // Qt keeps override cursors on a stack. Changing the existing entry instead of pushing another
    // on every move keeps the stack from growing, so the single restore above is enough to bring
    // the normal cursor back.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::SplitHCursor);
    else
        QApplication::setOverrideCursor(Qt::SplitHCursor);
    Reparent(MessPanel, XYChartPanel);
    MessPanel->resize(300, 50);
    ErrorMessDispPanel->setGeometry(4, 4, MessPanel->width() - 8, 42);
    RealignChildren(ErrorMessDispPanel);
    const int shown = nearLeft ? 6 : 7;
    // While the pointer stays at the same line the hint keeps its place instead of following every
    // pixel. Crossing from one line to the other changes the number and places it anew.
    if (MessageShown == shown)
        return;
    MessPanel->move(XYChart->x() + pixel.x() - MessPanel->width() / 2, GraphXUpDownPanel->y() - MessPanel->height() - 1);
    MessPanel->show();
    MessPanel->raise();
    MessMemo->clear();
    MessMemo->appendPlainText(QString::fromLatin1(BoundaryHint));
    MessageShown = shown;
}

void TX_YChartForm::XYChartMouseUp(Qt::MouseButtons button, QPoint pixel)
{
    // The flags are copied before they are cleared, because the release ends the grab even on the
    // paths that return without moving a boundary.
    const bool left = Roi.LeftBoundaryGrabbed != 0, right = Roi.RightBoundaryGrabbed != 0;
    Roi.LeftBoundaryGrabbed = Roi.RightBoundaryGrabbed = 0;
    if (button != Qt::LeftButton || (!left && !right) || RoiPointCount < 3 ||
        static_cast<int>(RoiX.size()) < RoiPointCount)
        return;
    const double at = XYChart->bottomAxis().pixelToValue(pixel.x());
    if (left) {
        // The released position is passed through ReleasedLeftX together with the opposite
        // boundary, and the index is then searched from the resulting X, not from the raw pointer
        // position, so that both describe the same boundary. The right side mirrors this.
        Roi.RoiLeftX = ReleasedLeftX(RoiX, at, Roi.RoiRightX);
        Roi.RoiLeftIndex = FirstIndexAtOrAbove(RoiX, Roi.RoiLeftX);
    } else {
        Roi.RoiRightX = ReleasedRightX(RoiX, at, Roi.RoiLeftX);
        Roi.RoiRightIndex = LastIndexAtOrBelow(RoiX, Roi.RoiRightX);
    }
    ProcessPendingMessages();
    // The analysis a moment after the drop, as a single-shot timer.
    QTimer::singleShot(50, this, [this] { AnalyseRoi(VisibleCurve() >= 0 ? YDecimals() : 2); });
}

// ---------------------------------------------------------------------------
// The analysis

void TX_YChartForm::AnalyseRoi(int yDec)
{
    // The guard runs on every way out of the function, so the labels are laid out again even when
    // an early return has only cleared texts.
    const auto relayout = qScopeGuard([this] { LayOutRoiResults(); });
    const int c = VisibleCurve();
    if (c < 0)
        return;
    RegionLabel->clear();
    ClearSeries(16);
    if (RoiPointCount < 2 || static_cast<int>(RoiX.size()) != RoiPointCount ||
        static_cast<int>(RoiY.size()) != RoiPointCount)
        return;
    const double a = XYChart->leftAxis().minimum(), b = XYChart->leftAxis().maximum();
    // low lies half an axis span below the axis, high just under its upper end: an axis from 0 to
    // 100 gives low = -50 and high = -50 + 0.97 * 150 = 95.5. Only the homogeneity uses them, as
    // limits handed to HomogeneityTextsOf.
    const double low = a - 0.5 * (b - a), high = low + 0.97 * (b - low);
    const int xDec = XDecimals();
    // Builds a format with as many zeros as decimals but at least one: 3 gives "0.000", and 0
    // gives "0.0".
    const std::string xFormat = "0." + std::string(static_cast<std::size_t>(std::max(xDec, 1)), '0');
    const std::string yFormat = "0." + std::string(static_cast<std::size_t>(std::max(yDec, 1)), '0');
    const QColor series[] = {colors::Olive, colors::Olive, colors::Green, colors::Red, colors::Blue};
    const QColor marks[] = {colors::Black, colors::Black, colors::Green, colors::Fuchsia, colors::Blue};
    // The five entries belong to series 20 to 24 in that order, as do the colours above. Series
    // 24, the mean line of the homogeneity, gets one decimal more than series 22 and 23.
    const std::string formats[] = {xFormat, xFormat, yFormat, yFormat, yFormat + "0"};
    for (int i = 0; i < 5; ++i) {
        ChartSeries* s = XYChart->series(20 + i);
        ClearSeries(20 + i);
        s->setColor(series[i]);
        s->marks().fontColor = marks[i];
        s->setValueFormat(formats[i]);
        s->marks().visible = true;
    }
    const ColumnValueForm xForm = FormOf(XColumnIndex);
    // The qualification is required: inside the class the member FormatColumnValue hides the
    // function of the same name in the namespace, and the member takes a column where this one
    // takes a form.
    const std::string xl = numexa::FormatColumnValue(xDec, Roi.RoiLeftX, xForm);
    const std::string xr = numexa::FormatColumnValue(xDec, Roi.RoiRightX, xForm);
    SetText(RegionLabel, RegionText(Roi.RoiLeftX, Roi.RoiRightX, xDec, xForm));
    const double u = 0.02 * (b - a);
    XYChart->series(20)->add(Roi.RoiLeftX, a + u, FromLatin1(xl), colors::Olive);
    XYChart->series(20)->add(Roi.RoiLeftX, b - 2 * u, QStringLiteral(" "), colors::Olive);
    XYChart->series(21)->add(Roi.RoiRightX, a + u, FromLatin1(xr), colors::Olive);
    XYChart->series(21)->add(Roi.RoiRightX, b - 2 * u, QStringLiteral(" "), colors::Olive);
    XYChart->series(20)->setActive(true);
    XYChart->series(21)->setActive(true);
    ProcessPendingMessages();

    const bool negative = RoiNegative(RoiX, RoiY, Roi.RoiLeftX, Roi.RoiRightX);
    // The boundaries are drawn by this point, so a region that is not on the curve still shows its
    // two lines and can be dragged back, but gets no results.
    if (!RoiOnCurve(RoiX, Roi.RoiLeftX, Roi.RoiRightX))
        return;
    switch (CheckedRoiAnalysis()) {
    case 0:
        DrawScanLine(true, yDec);
        DrawScanLine(false, yDec);
        break;
    case 1:
        RunHomogeneity(yDec, xDec, low, high);
        break;
    case 2: {
        RoiFitPanel->hide();
        SumMeanStdPanel->hide();
        AreaPeakPanel->show();
        RealignChildren(AnalysisPanel);
        ProcessPendingMessages();
        const bool even = EvenSpacing(RoiX);
        const int peak = RoiPeakIndex(RoiX, RoiY, Roi.RoiLeftX, Roi.RoiRightX);
        // A region reported as negative gets neither area nor peak. Its lines and all five texts
        // are cleared so that no numbers of the previous region remain beside it.
        if (negative) {
            for (int i : {22, 23, 24})
                ClearSeries(i);
            for (QLabel* l : {AreaLabel, PeakHLabel, PosLabel, HalfWLabel, PeakAreaLabel})
                l->clear();
        } else {
            AnalyseAreaAndPeak(peak, xDec, even, yDec);
        }
        break;
    }
    case 3:
        SumMeanStdPanel->hide();
        AreaPeakPanel->hide();
        RoiFitPanel->show();
        RealignChildren(AnalysisPanel);
        ProcessPendingMessages();
        FitRoiPolynomial(false);
        break;
    default:
        break;
    }
}

// Adds points to series 22 to 24 without clearing them, so it relies on AnalyseRoi having emptied
// them just before; called twice in a row it would pile up points.
void TX_YChartForm::RunHomogeneity(int yDec, int xDec, double low, double high)
{
    RoiFitPanel->hide();
    AreaPeakPanel->hide();
    SumMeanStdPanel->show();
    RealignChildren(AnalysisPanel);
    ProcessPendingMessages();
    const int c = VisibleCurve();
    const Homogeneity h = RoiHomogeneity(RoiX, RoiY, Roi.RoiLeftX, Roi.RoiRightX);
    // The column index becomes its letter, 2 giving 'C'; with no valid X column a plain 'X' stands
    // in the texts.
    const char letter = XColumnIndex >= 0 && XColumnIndex < 16 ? static_cast<char>('A' + XColumnIndex) : 'X';
    const HomogeneityTexts t = HomogeneityTextsOf(h, Roi.RoiLeftX, Roi.RoiRightX, xDec, yDec, letter,
                                                  FormOf(XColumnIndex), FormOf(c), CommaOutput == 1, low, high);
    SetText(ROIwidLabel, t.width);
    SetText(ROIcentreLabel, t.centre);
    SetText(MeanLabel, t.mean);
    SetText(MaxLabel, t.max);
    SetText(MinLabel, t.min);
    SetText(STDLabel, t.std);
    const bool comma = CommaOutput == 1;
    // The minimum and maximum lines appear only when HomogeneityTextsOf asks for them, while the
    // mean line below is drawn in every case.
    if (t.minLine) {
        ChartSeries* s = XYChart->series(22);
        s->add(Roi.RoiLeftX, h.min, FromLatin1(t.minLeft), colors::Green);
        s->add(Roi.RoiRightX, h.min, FromLatin1(t.minRight), colors::Green);
        s->setActive(true);
    }
    if (t.maxLine) {
        ChartSeries* s = XYChart->series(23);
        s->add(Roi.RoiLeftX, h.max, FromLatin1(t.maxLeft), comma ? colors::Fuchsia : colors::Green);
        s->add(Roi.RoiRightX, h.max, FromLatin1(t.maxRight), colors::Fuchsia);
        s->setActive(true);
    }
    ChartSeries* mean = XYChart->series(24);
    mean->add(Roi.RoiLeftX, h.mean, FromLatin1(t.meanLeft), comma ? colors::Black : colors::Green);
    mean->add(Roi.RoiRightX, h.mean, QStringLiteral("Mean(100 %)"), colors::Black);
    mean->setActive(true);
}

void TX_YChartForm::AnalyseAreaAndPeak(int peakIndex, int xDec, bool evenSpacing, int yDec)
{
    const int c = VisibleCurve();
    if (c < 0)
        return;
    for (int i : {22, 23, 24})
        ClearSeries(i);
    for (QLabel* l : {PeakHLabel, PosLabel, HalfWLabel, PeakAreaLabel})
        l->clear();
    // The area gets one decimal more than the finer of the two axes: 4 for X and 2 for Y give 5.
    const int aDec = std::max(xDec, yDec) + 1;
    // An area combines X and Y, so one column has to lend its form. The X column does so when it
    // is set to exponents, otherwise the curve's own column.
    const int areaColumn = Owner && XColumnIndex >= 0 && XColumnIndex < 16 &&
                                   Owner->ExponentColumns[static_cast<std::size_t>(XColumnIndex)] != 0
                               ? XColumnIndex
                               : c;
    const AreaAndPeak r =
        numexa::AnalyseAreaAndPeak(RoiX, RoiY, Roi.RoiLeftX, Roi.RoiRightX, peakIndex, evenSpacing, Roi.RoiNoiseLevel);
    // Written as a negated comparison so that an area that is not a number also ends here, along
    // with zero and negative ones.
    if (!(r.area > 0)) {
        AreaLabel->clear();
        return;
    }
    SetText(AreaLabel, FormatColumnValue(aDec, areaColumn, r.area));
    if (!r.peak)
        return;
    const int d = std::max(xDec, yDec);
    SetText(PeakHLabel, FormatColumnValue(d, c, r.height));
    SetText(PosLabel, FormatColumnValue(d, XColumnIndex, r.centre));
    std::string half = FormatColumnValue(d, XColumnIndex, r.halfWidth);
    // The two conditions together make the centre positive, which rules out a division by zero and
    // keeps the share below 100 %. A half width of 0.5 at centre 20 gives 2.5 %.
    if (r.halfWidth > 0 && r.halfWidth < r.centre)
        half += " (" + FormatColumnValue(2, -1, 100 * r.halfWidth / r.centre) + "%)";
    SetText(HalfWLabel, half);
    SetText(PeakAreaLabel, FormatColumnValue(aDec, areaColumn, r.peakArea));

    // The base line lies the peak height below the top: a top of 120 with a height of 100 puts it
    // at 20. Series 24 draws it from edge to edge, and series 22 the vertical from there to the
    // top.
    const double baseY = r.top - r.height;
    ChartSeries* base = XYChart->series(24);
    base->marks().visible = true;
    base->marks().transparent = true;
    base->add(r.leftEdge, baseY, QStringLiteral(" "), colors::Black);
    base->add(r.rightEdge, baseY, QStringLiteral(" "), colors::Black);
    base->setActive(true);
    ProcessPendingMessages();
    ChartSeries* axis = XYChart->series(22);
    ClearSeries(22);
    axis->marks().visible = true;
    axis->marks().transparent = true;
    axis->marks().fontColor = colors::Black;
    // The mark repeats the text of PosLabel, so that label has to be filled before this point.
    axis->add(r.centre, r.top, PosLabel->text(), colors::Black);
    axis->add(r.centre, baseY, QStringLiteral(" "), colors::Black);
    axis->setActive(true);
}

// ---------------------------------------------------------------------------
// The polynomial fit of the region

void TX_YChartForm::FitRoiPolynomial(bool selectedOrder)
{
    // Everything from the last fit goes first, since each return below means that no fit is shown.
    // The empty coefficient labels are also what tells InputXEditChange that there is nothing to
    // evaluate.
    for (QLabel* l : CLabels)
        l->clear();
    ResidueLabel->clear();
    FratioLabel->clear();
    for (int i = 0; i < 3; ++i)
        FFLabels[static_cast<std::size_t>(i)]->clear();
    for (QLabel* l : FFLabels)
        l->hide();
    ClearSeries(17);
    {
        // Without the blocker, emptying the box would run InputXEditChange in the middle of the
        // reset.
        const QSignalBlocker quiet(InputXEdit);
        InputXEdit->clear();
    }
    CalYEdit->clear();
    ClearSeries(16);
    ProcessPendingMessages();
    Roi.FitXShift = Roi.FitYShift = 0;

    int m = 0;
    for (int i = 0; i < RoiPointCount && i < static_cast<int>(RoiX.size()); ++i)
        if (RoiX[static_cast<std::size_t>(i)] >= Roi.RoiLeftX && RoiX[static_cast<std::size_t>(i)] <= Roi.RoiRightX)
            ++m;
    // An automatic fit offers only the orders that the points within the region, both boundaries
    // included, allow. After a choice by the user the list is left alone, since refilling it would
    // lose the chosen entry.
    if (!selectedOrder) {
        const QSignalBlocker quiet(FitOrderCombo);
        FitOrderCombo->clear();
        for (int k = 1; k <= RoiOrderCount(m); ++k)
            FitOrderCombo->addItem(QString::number(k));
    }
    if (m < 2 || FitOrderCombo->count() == 0)
        return;
    // A chosen order is tried alone: index 2 gives first = last = 3. Otherwise the range runs from
    // 1 to the last order in the list and FitRoi settles on one of them, which is then selected in
    // the box.
    const int first = selectedOrder ? FitOrderCombo->currentIndex() + 1 : 1;
    const int last = selectedOrder ? first : FitOrderCombo->count();
    const RoiFit fit = FitRoi(RoiX, RoiY, Roi.RoiLeftX, Roi.RoiRightX, first, last);
    Roi.FitXShift = fit.xShift;
    Roi.FitYShift = fit.yShift;
    if (fit.order == 0)
        return;
    // Together with the shifts stored above, the coefficients are kept so that InputXEditChange
    // can evaluate the curve later without fitting again.
    Roi.RoiCoefficients = fit.c;
    Roi.RoiLsqResult = fit.lsq;
    if (!selectedOrder) {
        const QSignalBlocker quiet(FitOrderCombo);
        FitOrderCombo->setCurrentIndex(fit.order - 1);
        ProcessPendingMessages();
    }
    const int c = VisibleCurve();
    // An order has one more coefficient than its number: order 3 fills C0 to C3 and leaves C4 and
    // C5 empty, and order 5 uses all six labels.
    for (int s = 0; s <= fit.order; ++s)
        SetText(CLabels[static_cast<std::size_t>(s)],
                "C" + std::to_string(s) + " = " + FormatColumnValue(10, c, fit.c[static_cast<std::size_t>(s)]));
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "F ratio = %.0f", fit.fRatio);
    FratioLabel->setText(QString::fromLatin1(ratio));
    ShowFitEquation(RoiEquationText(fit.order, fit.xShift, fit.yShift));
    for (QLabel* l : CLabels)
        l->show();
    FratioLabel->show();
    ResidueLabel->show();

    ChartSeries* curve = XYChart->series(16);
    ClearSeries(16);
    curve->setColor(colors::Red);
    // 201 points make 200 equal steps, so the curve begins and ends on the boundaries. A region
    // from 10 to 30 is drawn in steps of 0.1.
    for (int j = 0; j <= 200; ++j) {
        const double x = Roi.RoiLeftX + j * (Roi.RoiRightX - Roi.RoiLeftX) / 200;
        curve->add(x, RoiFitValue(fit, x), QString(), colors::Red);
    }
    curve->setActive(true);
    double residue = 0;
    if (RoiFitResidue(fit, RoiX, RoiY, Roi.RoiLeftX, Roi.RoiRightX, residue))
        SetText(ResidueLabel, "Residue(rms) = " + FormatColumnValue(2, -1, residue) + "%");
}

// Sets the equation with raised exponents using two overlapping labels, one for the base line and
// one for the exponents in a smaller font. In the text '<' and '>' enclose an exponent and are not
// shown themselves. Blanks pad each label until its next piece begins where the other one ended.
void TX_YChartForm::ShowFitEquation(const std::string& text)
{
    for (QLabel* l : FFLabels) {
        l->clear();
        l->hide();
    }
    QLabel* base = FFLabels[0];
    QLabel* raised = FFLabels[1];
    QFont bf = base->font();
    bf.setPointSize(10);
    base->setFont(bf);
    QFont rf = raised->font();
    rf.setPointSize(8);
    raised->setFont(rf);
    base->adjustSize();
    // The empty label's height places the equation at the bottom edge of the panel. The raised
    // label then sits three pixels above the base one.
    base->move(6, RoiFitPanel->height() - base->height() - 8);
    ProcessPendingMessages();
    const int t = base->y() - 2;
    base->move(6, t + 3);
    raised->move(6, t);
    const QFontMetrics bm(bf), rm(rf);
    QString baseText, raisedText, buffer;
    int w = 0;
    bool inExponent = false;
    // For "x<2>+1", the x goes to the base text and w becomes its width. The 2 is collected, and
    // at '>' the raised text is padded to about w, gets a blank and the 2, and w becomes that
    // width. The plus sign then pads the base text to the new w, so it lands behind the exponent.
    for (char ch : text) {
        if (ch == '<') {
            inExponent = true;
        } else if (ch == '>') {
            while (rm.horizontalAdvance(raisedText) < w - 1)
                raisedText += QLatin1Char(' ');
            raisedText += QLatin1Char(' ') + buffer;
            w = rm.horizontalAdvance(raisedText);
            buffer.clear();
            inExponent = false;
        } else if (inExponent) {
            buffer += QLatin1Char(ch);
        } else {
            while (bm.horizontalAdvance(baseText) < w - 1)
                baseText += QLatin1Char(' ');
            baseText += QLatin1Char(ch);
            w = bm.horizontalAdvance(baseText);
        }
    }
    base->setText(baseText);
    raised->setText(raisedText);
    base->adjustSize();
    raised->adjustSize();
    raised->move(3, raised->y());
    base->show();
    raised->show();
}

void TX_YChartForm::FitOrderComboSelect()
{
    MessPanel->hide();
    FitRoiPolynomial(true);
    // The fit does not lay out its labels itself. When it runs from AnalyseRoi the guard there
    // does so, but this path bypasses AnalyseRoi.
    LayOutRoiResults();
}

void TX_YChartForm::InputXEditChange()
{
    CalYEdit->clear();
    ClearSeries(17);
    QString text = InputXEdit->text();
    if (text.contains(QLatin1Char(','))) {
        // The replacement keeps the length of the text, so the old caret position is still right.
        // It is restored after setText, which moves the caret to the end. The nested run has
        // already computed the result by then, hence the return.
        const int caret = InputXEdit->cursorPosition();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        InputXEdit->setText(text); // runs this handler again on the new text
        InputXEdit->setCursorPosition(caret);
        return;
    }
    ProcessPendingMessages();
    const std::string s = ToLatin1(text);
    if (!IsNumberText(s))
        return;
    const double x = TextToNumber(s);
    // Only X values within the region, boundaries included, are evaluated. The negated form also
    // turns away a value that is not a number.
    if (!(x >= Roi.RoiLeftX && x <= Roi.RoiRightX))
        return;
    // The label serves as the sign that a fit is on show. In "C1 = 0.5" positions 0 to 4 hold "C1
    // = " and position 5 the first character of the number, so a digit or a minus there means a
    // coefficient; an empty label fails the length test.
    const QString c1 = CLabels[1]->text();
    if (c1.size() < 6 || !(c1[5].isDigit() || c1[5] == QLatin1Char('-')))
        return;
    RoiFit fit;
    fit.xShift = Roi.FitXShift;
    fit.yShift = Roi.FitYShift;
    fit.c = Roi.RoiCoefficients;
    const double y = RoiFitValue(fit, x);
    const int c = VisibleCurve();
    // The calculated Y gets one decimal more than the curve's column, or 3 when no curve is shown.
    CalYEdit->setText(FromLatin1(FormatColumnValue(c >= 0 ? YDecimals() + 1 : 3, c, y)));
    ProcessPendingMessages();
    ChartSeries* point = XYChart->series(17);
    point->clear();
    point->add(x, y, QString(), colors::Red);
    point->setActive(true);
}

// ---------------------------------------------------------------------------
// The axis buttons held down

void TX_YChartForm::AxisChangeMouseDown(Panel* button, Qt::MouseButton mouse, Qt::KeyboardModifiers shift, QPoint at)
{
    MessPanel->hide();
    if (shift & Qt::ControlModifier)
        return;
    const bool yAxis = button == YminChange || button == YmaxChange;
    ChartAxis& axis = yAxis ? XYChart->leftAxis() : XYChart->bottomAxis();
    // The hold moves one bound from its current value, so an automatic axis is switched to fixed
    // bounds before the bounds are read.
    if (axis.automatic()) {
        axis.setAutomatic(false);
        ProcessPendingMessages();
    }
    int points = 0;
    for (int c = 0; c < 16; ++c)
        if (Usable(c) && ColumnChecks[static_cast<std::size_t>(c)]->isChecked())
            points = std::max(points, SeriesPoints[static_cast<std::size_t>(c)]);
    const AxisBound bound = button == XminChange   ? AxisBound::XMin
                            : button == XmaxChange ? AxisBound::XMax
                            : button == YminChange ? AxisBound::YMin
                                                   : AxisBound::YMax;
    const int divisor = AxisHoldStartDivisor(bound, axis.logarithmic(), points, mouse == Qt::RightButton);
    // The vertical axis buttons are divided by height and the horizontal ones by width. A negative
    // result stands for no half, and nothing has been flagged yet at that point.
    const int half = HoldArrows::PressedHalf(yAxis ? at.y() : at.x(), yAxis ? button->height() : button->width());
    if (half < 0)
        return;
    // Flags by button: Xmin left, right; Xmax left, right; Ymax upper, lower; Ymin upper, lower.
    const int firstFlag = bound == AxisBound::XMin ? 0 : bound == AxisBound::XMax ? 2 : bound == AxisBound::YMax ? 4 : 6;
    // Half 0 is left or upper, half 1 right or lower. Widening means moving the bound outwards, so
    // it is the left half for the X minimum and the upper half for the Y maximum, but the right
    // half for the X maximum and the lower half for the Y minimum.
    const bool widen = bound == AxisBound::XMin || bound == AxisBound::YMax ? half == 0 : half == 1;
    // Held as a reference to the member, so that AxisChangeMouseUp, when it runs during the loop,
    // clears the very flag that was passed to RunHoldLoop.
    std::uint8_t& flag = AxisHoldFlags[static_cast<std::size_t>(firstFlag + half)];
    flag = 1;
    AxisHold hold = StartAxisHold(bound, widen, axis.logarithmic(), divisor, axis.minimum(), axis.maximum());
    const bool movesMax = bound == AxisBound::XMax || bound == AxisBound::YMax;
    // Both marks are reset before the loop starts, because the step function and the release
    // handler set them while it is running.
    AxisHoldEndedByItself = false;
    AxisHoldReleased = false;
    AxisHoldPasses = RunHoldLoop(
        button, flag,
        [&](int) {
            // The bounds are read afresh on every pass, and only the one belonging to the button
            // is written back.
            double lo = axis.minimum(), hi = axis.maximum();
            const HoldStep step = AxisHoldStep(hold, lo, hi);
            // There are three outcomes: Moved writes the bound and goes on, Stopped leaves the
            // axis alone and ends, and any other result writes the bound one last time and then
            // ends.
            if (step != HoldStep::Stopped) {
                if (movesMax)
                    axis.setMaximum(hi);
                else
                    axis.setMinimum(lo);
            }
            if (step == HoldStep::Moved)
                return true;
            AxisHoldEndedByItself = true;
            return false;
        },
        [](int) { return AxisHoldPaceMs; });
    // A hold cut short without its release ends as a release does.
    if (!AxisHoldReleased && !AxisHoldEndedByItself)
        AxisChangeMouseUp(button);
}

void TX_YChartForm::AxisChangeMouseUp(Panel* button)
{
    AxisHoldReleased = true;
    // Clears the flags of both halves, because the release does not say which half was pressed.
    // For XmaxChange these are flags 2 and 3.
    const int firstFlag = button == XminChange ? 0 : button == XmaxChange ? 2 : button == YmaxChange ? 4 : 6;
    AxisHoldFlags[static_cast<std::size_t>(firstFlag)] = AxisHoldFlags[static_cast<std::size_t>(firstFlag + 1)] = 0;
    ProcessPendingMessages();
    // The argument is true for the two X buttons, so the step is set only for the axis whose bound
    // was moved.
    SetAxisStep(!(button == YminChange || button == YmaxChange));
}
