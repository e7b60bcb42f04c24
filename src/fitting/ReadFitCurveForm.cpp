/*
 * Lists stored fit curves and shows the one on the current row. The first show leads through
 * FormShow to ReadBtnClick, which sets the period, lists the sheets and reads the current row.
 * Later, a filter change lists again through RunList and then reads the current row, while a row
 * picked in the list is only read. ReadSelectedFitCurve clears the view, loads header, cells and
 * pairs, and hands over to ShowSelectedFit for the figures and charts. ChangeGuard is 1 while the
 * code itself moves the row, so that such a move does not start a second read.
 */
#include "fitting/ReadFitCurveForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "fitting/FitChartAxes.h"
#include "fitting/FitShow.h"
#include "formula/FormulaLabels.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "platform/WindowFrame.h"
#include "sheets/DBlistForm.h"
#include "sheets/SheetId.h"
#include "sheets/SheetNotices.h"
#include "sheets/SheetStore.h"
#include "table/GridModel.h"
#include "table/GridTableModel.h"

using namespace numexa;

namespace {

// The window's table: 5000 data rows, 5020 grid rows.
constexpr int ReaderTableRows = 5000;

// The index is the grid column: FormShow writes these into row 1, and ReadSelectedFitCurve fills
// columns 0, 1, 2 and 6 by the same numbers.
const char* const TableHeadings[7] = {"  i", "Xi", "Yi", "Y", "Yi-Y (residue)", "(Yi-Y)/Y (%)", "time"};
// Text i - 1 is the caption of ResultLabels[i], so C0 stands beside label 1 and the percent RMS
// beside label 8.
const char* const FieldTexts[8] = {"C0", "C1", "C2", "C3", "C4", "C5", "RMS of Yi-Y (residue)",
                                   "RMS of (Yi-Y)/Y (%)"};

// The window's number display: exponent form at or beyond its limits,
// whatever the evaluator last did.
NumberDisplay ReaderDisplay()
{
    NumberDisplay d;
    d.smallLimit = 1e-10;
    d.largeLimit = 1e10;
    d.forceExponent = false;
    d.calcMode = 8;
    return d;
}

// The window's cells: 0 a number, 1 not a number, 255 empty.
int ReadReaderCell(const GridModel& grid, int col, int row, double& value)
{
    // The value is zeroed first, so a caller gets 0 along with the codes 1 and 255.
    value = 0;
    const std::string& text = grid.cell(col, row);
    if (text.empty())
        return 255;
    if (!IsNumberText(text))
        return 1;
    value = TextToNumber(text);
    return 0;
}

// Replaces the points of a series. An empty list leaves the series active with nothing in it.
void Fill(ChartSeries* s, const ChartPoints& points)
{
    s->clear();
    for (const auto& p : points)
        s->add(p.first, p.second);
    s->setActive(true);
}

} // namespace

// The table grid is made in the initializer list because CreateComponents binds a table model to
// it.
TReadFitCurveForm::TReadFitCurveForm(TMainForm* owner)
    : QDialog(owner), owner_(owner), grid_(std::make_unique<GridModel>(ReaderTableRows))
{
    setObjectName(QStringLiteral("ReadFitCurveForm"));
    setWindowTitle(QStringLiteral("Read polynomial fitting calibration curve"));
    setModal(true);
    Fit.FitModeNames = FitModeNameTexts();
    Fit.FitModeCount = FitState::ModeCount;
    CreateComponents();
}

// Qt deletes the child widgets in the base destructor, after grid_ is already gone. Detaching the
// model here keeps the view from reaching the freed grid during that time.
TReadFitCurveForm::~TReadFitCurveForm()
{
    if (TableGrid)
        TableGrid->setModel(nullptr);
}

// Builds the widgets once, placing many of them from the measured edges of those made before, so
// the order of the statements matters. LayOut comes last because it uses the finished widgets and
// the width set just before it.
void TReadFitCurveForm::CreateComponents()
{
    setFont(DesignFont(11));
    SetColor(this, colors::BtnFace);
    const QFontMetrics fm(font());

    // Field A: the fitted formula, its exponents raised as in the main window.
    CalAPanel = new Panel(this, QStringLiteral("CalAPanel"));
    // The labels stay hidden until a formula is laid out on them. Label 0 is the base line and the
    // others carry the exponents.
    for (int i = 0; i < FormulaLabelsPerField; ++i) {
        auto* l = new QLabel(CalAPanel);
        l->setObjectName(QStringLiteral("A%1Label").arg(i));
        SetFontColor(l, colors::Green);
        l->hide();
        FormulaLabels[static_cast<std::size_t>(i)] = l;
    }
    FormulaLabel = FormulaLabels[0];
    // Fields B to I, the values after the widest caption.
    int captionWidth = 0;
    for (int i = 1; i <= 8; ++i)
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(QString::fromLatin1(FieldTexts[i - 1])));
    // Rows are 22 pixels apart: field B (i = 1) is at y = 36 and field I (i = 8) at y = 190.
    // Element 0 of ResultLabels stays null, which loops over the whole array must allow for.
    for (int i = 1; i <= 8; ++i) {
        MakeListLabel(this, "FieldText", QString::fromLatin1(FieldTexts[i - 1]), 4, 14 + 22 * i);
        ResultLabels[static_cast<std::size_t>(i)] =
            MakeListLabel(this, "ResultLabel", QStringLiteral("?"), captionWidth + 16, 14 + 22 * i);
    }

    // The F-ratio table and its buttons: all nine rows and six columns shown.
    Label1 = MakeListLabel(this, "Label1", QStringLiteral("Fratio table"), 4, 0);
    Label2 = MakeListLabel(this, "Label2", QStringLiteral("Select a calibration sheet and click"), RightOf(Label1) + 12, 0);
    OKBtn = new QPushButton(QStringLiteral("Ok"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    FratioGrid = new QTableView(this);
    FratioGrid->setObjectName(QStringLiteral("FratioGrid"));
    // The model is given the window's own Fit and SelectedFitHeader. Code that changes the marked
    // choice or the F texts calls refresh() afterwards.
    fratioModel_ = new FRatioTableModel(Fit, SelectedFitHeader, FratioGrid);
    FratioGrid->setModel(fratioModel_);
    FratioGrid->horizontalHeader()->hide();
    FratioGrid->verticalHeader()->hide();
    FratioGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FratioGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rowHeight = fm.height() + 6;
    // The minimum is set along with the default because a header allows no section smaller than
    // its minimum.
    FratioGrid->verticalHeader()->setMinimumSectionSize(rowHeight);
    FratioGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    int gridWidth = 2 * FratioGrid->frameWidth();
    for (int c = 0; c < fratioModel_->columnCount(); ++c) {
        const int w = fm.horizontalAdvance(c == 0 ? QStringLiteral("logY=f(logX)XXXXX") : QStringLiteral("Order 11XX"));
        FratioGrid->setColumnWidth(c, w);
        gridWidth += w;
    }
    // The size is the sum of all rows and columns plus the frame on both sides, so the table needs
    // no scroll bars, which are switched off above.
    FratioGrid->resize(gridWidth, rowHeight * fratioModel_->rowCount() + 2 * FratioGrid->frameWidth());
    FratioGrid->setEnabled(false);

    // The list and its filters: each caption over its box, the two months
    // one above the other with their captions before them.
    AccessDBPanel = new Panel(this, QStringLiteral("AccessDBPanel"));
    QLabel* year = MakeListLabel(AccessDBPanel, "YearLabel", QStringLiteral("Year"), 4, 0);
    YearCombo = MakeListCombo(AccessDBPanel, "YearCombo", 4, BottomOf(year) + 2, 57);
    QLabel* mon = MakeListLabel(AccessDBPanel, "MonLabel", QStringLiteral("Month (Begin)"), RightOf(YearCombo) + 8, 0);
    QLabel* endMon = MakeListLabel(AccessDBPanel, "EndMonLabel", QStringLiteral("Month (End)"), mon->x(), 0);
    // Both month boxes start to the right of the wider caption, so they line up whatever the font
    // makes of the two texts.
    const int monthLeft = mon->x() + std::max(mon->width(), endMon->width()) + 4;
    MonCombo = MakeListCombo(AccessDBPanel, "MonCombo", monthLeft, YearCombo->y(), 45);
    EndMonCombo = MakeListCombo(AccessDBPanel, "EndMonCombo", monthLeft, BottomOf(MonCombo) + 3, 45);
    // The captions were made at y = 0 and are centred on their boxes only now, when the boxes have
    // a place and a height.
    mon->move(mon->x(), MonCombo->y() + (MonCombo->height() - mon->height()) / 2);
    endMon->move(endMon->x(), EndMonCombo->y() + (EndMonCombo->height() - endMon->height()) / 2);
    AddMonthItems(MonCombo);
    AddMonthItems(EndMonCombo);
    QLabel* entry = MakeListLabel(AccessDBPanel, "EntryLabel", QStringLiteral("Entry"), RightOf(MonCombo) + 8, 0);
    FilterDataNEdit = new QLineEdit(AccessDBPanel);
    FilterDataNEdit->setObjectName(QStringLiteral("FilterDataNEdit"));
    FilterDataNEdit->setGeometry(entry->x(), YearCombo->y(), 120, 21);
    FilterDataNCombo = MakeListCombo(AccessDBPanel, "FilterDataNCombo", entry->x(), EndMonCombo->y(), 120);
    QLabel* user = MakeListLabel(AccessDBPanel, "OperatorLabel", QStringLiteral("Operator"), RightOf(FilterDataNEdit) + 8, 0);
    FilterUserCombo = MakeListCombo(AccessDBPanel, "FilterUserCombo", user->x(), YearCombo->y(), 110);
    NumFilesLabel = MakeListLabel(AccessDBPanel, "NumFilesLabel", QStringLiteral("0"), 4, EndMonCombo->y() + 3);
    Label4 = MakeListLabel(AccessDBPanel, "Label4", QStringLiteral("sheeets"), RightOf(NumFilesLabel) + 4,
                           NumFilesLabel->y());
    dbGrid = new QTableView(AccessDBPanel);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    listModel_ = new SheetListGridModel(dbGrid);
    SetupSheetListGrid(dbGrid, listModel_);
    dbGrid->verticalHeader()->hide();
    dbGrid->move(0, BottomOf(FilterDataNCombo) + 4);
    listModel_->setHeadings({QStringLiteral("Sheet ID"), QStringLiteral("Entry"), QStringLiteral("Operator"),
                             QStringLiteral("Note")});
    SetSheetListColumnWidths(dbGrid);
    // Hidden until ReadBtnClick shows it. That method takes the hidden state as the sign that the
    // first listing is still to be done.
    AccessDBPanel->hide();

    // The left part is as wide as the widest of the field values, the F-ratio
    // table and the filters need.
    leftWidth_ = std::max({430, FratioGrid->width() + 8, RightOf(FilterUserCombo) + 6,
                           RightOf(Label2) + 8 + 75 + 4});

    // The table and the charts on the right.
    TableGrid = new QTableView(this);
    TableGrid->setObjectName(QStringLiteral("TableGrid"));
    tableModel_ = new GridTableModel(*grid_, TableGrid);
    TableGrid->setModel(tableModel_);
    TableGrid->horizontalHeader()->hide();
    TableGrid->verticalHeader()->hide();
    // Grid row 0 is not displayed. The headings stand in row 1 as ordinary cells, which is why the
    // view's own headers are hidden too.
    TableGrid->setRowHidden(0, true);
    TableGrid->setEnabled(false);
    FitChart = new Chart(this);
    FitChart->setObjectName(QStringLiteral("FitChart"));
    // The order of adding counts: series 0 is the line and series 1 the points, and ClearView and
    // ShowSelectedFit address them by these numbers.
    FitChart->addSeries(ChartSeries::Kind::Line, QStringLiteral("ContinueCurve"))->setColor(colors::Red);
    FitChart->addSeries(ChartSeries::Kind::Point, QStringLiteral("PointCurve"))->setColor(colors::Green);
    FitChart->setTitle(QStringLiteral("Calibration Chart"));
    FitChart->leftAxis().setTitle(QStringLiteral("Y"));
    FitChart->bottomAxis().setTitle(QStringLiteral("X"));
    FitChart->setLegendVisible(false);
    XLogCheckBox = new QCheckBox(QStringLiteral("X-Logarithmic"), this);
    XLogCheckBox->setObjectName(QStringLiteral("XLogCheckBox"));
    YLogCheckBox = new QCheckBox(QStringLiteral("Y-Logarithmic"), this);
    YLogCheckBox->setObjectName(QStringLiteral("YLogCheckBox"));
    for (QCheckBox* b : {XLogCheckBox, YLogCheckBox}) {
        b->setEnabled(false); // the stored fit is shown as it was made
        b->hide();
    }
    ResidueChart = new Chart(this);
    ResidueChart->setObjectName(QStringLiteral("ResidueChart"));
    // Line first and points second, as in the calibration chart, since both charts are cleared and
    // filled by index.
    ResidueChart->addSeries(ChartSeries::Kind::Line)->setColor(colors::Blue);
    ResidueChart->addSeries(ChartSeries::Kind::Point)->setColor(colors::Green);
    ResidueChart->setTitle(QStringLiteral("Residue Chart"));
    ResidueChart->setLegendVisible(false);

    // The hint blinks three times when the window opens, not at every paint:
    // a blink held in the paint would hold the whole window for 1.8 s at each
    // drawing (a move, a click in the list, a window passing over it), and
    // the hint's own hiding and showing would call for a paint again, so it
    // would never stop. The blink runs from a timer and the window answers
    // between its steps.
    HintTimer = new QTimer(this);
    HintTimer->setInterval(300);
    connect(HintTimer, &QTimer::timeout, this, [this] { HintBlinkStep(); });

    // A view gets a new selection model when its model is set, so this connection must follow the
    // setup of the list and would be lost if the model were replaced later.
    connect(dbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // The index is invalid when no row is current, and then nothing is read. View rows
                // count from 0 and list rows from 1, hence the + 1.
                if (current.isValid())
                    dbGridSelectCell(current.row() + 1);
            });
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the code can set
    // these boxes without starting a listing.
    connect(YearCombo, &QComboBox::activated, this, [this] { YearComboSelect(); });
    connect(MonCombo, &QComboBox::activated, this, [this] { MonComboSelect(); });
    connect(EndMonCombo, &QComboBox::activated, this, [this] { EndMonComboSelect(); });
    connect(FilterDataNCombo, &QComboBox::activated, this, [this] { FilterDataNComboSelect(); });
    connect(FilterUserCombo, &QComboBox::activated, this, [this] { FilterUserComboSelect(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    FilterDataNEdit->installEventFilter(this);
    resize(leftWidth_ + 610, 740);
    LayOut();
}

void TReadFitCurveForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

// Places the parts again for the present window size. The constructor calls it once and each
// resize event again, so it must work from current sizes and add nothing up from call to call.
void TReadFitCurveForm::LayOut()
{
    // Left: field A, fields B to I, the F-ratio table, then the list down to
    // the bottom. Right: the table, the calibration chart with its two boxes
    // and the residue chart, shared out over the window's height.
    const int left = leftWidth_;
    CalAPanel->setGeometry(2, 2, left - 4, 31);
    // The left column hangs from the last result label, whose place is fixed in CreateComponents;
    // each part below starts from the bottom of the one above.
    const int fieldsBottom = BottomOf(ResultLabels[8]) + 6;
    Label1->move(4, fieldsBottom + 3);
    Label2->move(RightOf(Label1) + 12, Label1->y());
    OKBtn->setGeometry(left - 79, fieldsBottom, 75, 22);
    FratioGrid->move(4, BottomOf(OKBtn) + 3);
    const int listTop = BottomOf(FratioGrid) + 4;
    // The panel takes the rest of the height but leaves the list at least 60 pixels, even if it
    // then runs past the window's lower edge.
    AccessDBPanel->setGeometry(0, listTop, left, std::max(height() - listTop, dbGrid->y() + 60));
    dbGrid->resize(left, AccessDBPanel->height() - dbGrid->y());

    const int right = width() - left - 6;
    // With a window 740 high, room is 736, the table gets 294 and the calibration chart 257 in
    // whole pixels. The residue chart takes what is left, but no less than 40.
    const int room = height() - 4;
    const int tableHeight = room * 2 / 5;
    const int boxes = XLogCheckBox->sizeHint().height() + 2;
    const int fitHeight = room * 7 / 20;
    TableGrid->setGeometry(left + 4, 0, right, tableHeight);
    XLogCheckBox->setGeometry(left + 8, tableHeight + 2, XLogCheckBox->sizeHint().width(), boxes - 2);
    YLogCheckBox->setGeometry(RightOf(XLogCheckBox) + 12, tableHeight + 2, YLogCheckBox->sizeHint().width(), boxes - 2);
    FitChart->setGeometry(left + 4, tableHeight + boxes + 2, right, fitHeight);
    ResidueChart->setGeometry(left + 4, BottomOf(FitChart) + 2, right, std::max(height() - BottomOf(FitChart) - 4, 40));
}

void TReadFitCurveForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimizing. Those are
    // passed over, and shown_ keeps a second show of the same window from running the setup again.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
}

bool TReadFitCurveForm::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees a key before the edit does, so at a key press the text is still the old one
    // and can be kept for comparison. The event is passed on afterwards, and auto-repeated
    // releases start no listing.
    if (watched == FilterDataNEdit) {
        if (event->type() == QEvent::KeyPress)
            FilterDataNEditKeyDown();
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            FilterDataNEditKeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

// Prepares the table's headings, the column widths and the window's place, then starts the hint
// and the first listing. The listing comes last because it may move and enlarge the window again.
void TReadFitCurveForm::FormShow()
{
    {
        GridModel::ColumnBatch batch(*grid_);
        for (int c = 0; c < 7; ++c)
            grid_->setCell(c, 1, TableHeadings[c]);
        grid_->setCell(0, 2, "001");
    }
    // Columns 0 to 5 as wide as "Calculated" (or their heading, when wider),
    // the time twice as wide as Xi, the rest out of the way.
    const QFontMetrics fm(TableGrid->font());
    // Columns go from left to right, so the width of column 1 is already set when column 6 doubles
    // it. Columns after 6 keep a width of 2 pixels.
    for (int c = 0; c < tableModel_->columnCount(); ++c) {
        int w = 2;
        if (c < 6)
            w = std::max(fm.horizontalAdvance(QStringLiteral("Calculated")),
                         fm.horizontalAdvance(QString::fromLatin1(TableHeadings[c]))) + 10;
        else if (c == 6)
            w = 2 * TableGrid->columnWidth(1);
        TableGrid->setColumnWidth(c, w);
    }
    // 26/27 of the screen high at its top, flush with its right edge; the
    // frame stays on the part left to windows.
    const QRect screen = ScreenRectOf(this);
    const QRect area = AvailableScreenRectOf(this);
    const QMargins border = FrameMarginsOf(this);
    // On a screen 1080 high this gives 1040, unless the available area without the frame is
    // smaller.
    const int h = std::min(screen.height() * 26 / 27, area.height() - border.top() - border.bottom());
    const int w = std::min(width(), area.width() - border.left() - border.right());
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the true edge
    // before the width and both side borders are taken off.
    PlaceWindow(this, QPoint(screen.right() + 1 - w - border.left() - border.right(), 1), QSize(w, h));
    setWindowTitle(QStringLiteral("Advanced polynomial fitting for the calibration"));
    XLogCheckBox->show();
    YLogCheckBox->show();
    XLogCheckBox->raise();
    YLogCheckBox->raise();
    // The count must be back at 0 before the timer starts, or HintBlinkStep would stop it early.
    HintBlinks = 0;
    HintTimer->start();
    ReadBtnClick();
}

void TReadFitCurveForm::HintBlinkStep()
{
    // Hidden first, shown last: six changes.
    if (HintBlinks >= 6) {
        HintTimer->stop();
        return;
    }
    // Counts 0, 2 and 4 hide the label and 1, 3 and 5 show it, so the sixth step leaves it
    // visible. The timer is stopped in that same step, without waiting for another tick.
    Label2->setVisible(HintBlinks % 2 == 1);
    if (++HintBlinks >= 6)
        HintTimer->stop();
}

// Fills the year box from the stored period and sets both month boxes. It must run before a
// listing, which takes its period from these boxes.
int TReadFitCurveForm::FillYearRange()
{
    // The qualifier is needed because the member function of the same name hides the one in the
    // namespace.
    const SheetListPeriod period = numexa::FillYearRange(SheetKind::FitCurve);
    YearCombo->clear();
    for (int y = period.firstYear; y <= period.lastYear; ++y)
        YearCombo->addItem(QString::number(y));
    // The last year is preselected. With no years the count is 0 and the index -1, which means no
    // selection in Qt.
    YearCombo->setCurrentIndex(YearCombo->count() - 1);
    // Months count from 1 and box entries from 0, so December (12) is entry 11.
    EndMonCombo->setCurrentIndex(period.lastMonth - 1);
    MonCombo->setCurrentIndex(period.firstMonth - 1);
    return period.firstYear;
}

void TReadFitCurveForm::ReadBtnClick()
{
    // isHidden() tells of the panel's own state, not of whether the window is on the screen. Once
    // the panel has been shown, a further call only lowers the guard.
    if (!AccessDBPanel->isHidden()) {
        ChangeGuard = 0;
        return;
    }
    AccessDBPanel->show();
    NumFilesLabel->setText(QStringLiteral("0"));
    FillYearRange();
    // The guard stays up over both the listing and the read, so setting the current row in between
    // does not read the same sheet twice.
    ChangeGuard = 1;
    ListFitCurvesByEdits();
    ReadSelectedFitCurve(ToLatin1(CellText(CurrentRow(), 0)));
    ChangeGuard = 0;
    // With the current row beyond 10 the window is made taller where there is room, and then
    // centred vertically. On a screen 1080 high with the frame at y = 1, wanted is 1080 - 1 - 54 =
    // 1025. The larger of this and the present height is used, so the window does not shrink.
    if (CurrentRow() > 10) {
        const QRect screen = ScreenRectOf(this);
        const QRect frame = FrameGeometryOf(this);
        const int wanted = screen.height() - frame.y() - screen.height() / 20;
        PlaceWindow(this, QPoint(frame.x(), (screen.height() - std::max(height(), wanted)) / 2),
                    QSize(width(), std::max(height(), wanted)));
    }
}

// There is no separate result for Ok: the caller takes SelectedFitHeader after the window closes,
// in whatever way it was closed.
void TReadFitCurveForm::OKBtnClick()
{
    close();
}

// The common path of both listings: it gathers the request from the boxes, shows the rows, and
// sets the count and the current row. Reading the sheet of that row is left to the caller.
int TReadFitCurveForm::RunList(SheetListMember member)
{
    SheetListRequest req;
    req.member = member;
    req.yearText = ToLatin1(YearCombo->currentText());
    req.firstMonth = MonCombo->currentIndex() + 1;
    req.lastMonth = EndMonCombo->currentIndex() + 1;
    req.entryFilter = ToLatin1(FilterDataNEdit->text());
    // A listing by the edits ignores the entry and operator boxes and refills them from its
    // result. A listing by the boxes uses their choices and leaves their items alone.
    const bool byEdits = ListMemberInfo(member).byEdits;
    if (!byEdits) {
        // Entry 0, or no selection at all, leaves the request's choice empty. Only later entries
        // are taken as a filter.
        if (FilterDataNCombo->currentIndex() > 0)
            req.entryChoice = ToLatin1(FilterDataNCombo->currentText());
        if (FilterUserCombo->currentIndex() > 0)
            req.operatorChoice = ToLatin1(FilterUserCombo->currentText());
    }
    const SheetListResult result = ListSheets(req);
    listModel_->setRows(result.rows);
    if (byEdits)
        FillListFilterCombos(FilterDataNCombo, FilterUserCombo, result);
    const int count = static_cast<int>(result.rows.size());
    NumFilesLabel->setText(QString::number(count));
    // The count label is resized first, since the word after it is placed from its right edge.
    NumFilesLabel->adjustSize();
    Label4->move(RightOf(NumFilesLabel) + 4, Label4->y());
    // The old guard is put back instead of being cleared, because YearComboSelect and the other
    // callers raise it before the listing and still need it up until their read is done.
    const std::uint8_t guard = ChangeGuard;
    ChangeGuard = 1;
    SetCurrentRow(result.currentRow);
    ChangeGuard = guard;
    TellListedFileProblems(this, result.problems, "sheet", ToldListProblems);
    return count;
}

int TReadFitCurveForm::ListFitCurvesByEdits()
{
    return RunList(SheetListMember::FitCurvesByEdits);
}

int TReadFitCurveForm::ListFitCurvesByCombos()
{
    return RunList(SheetListMember::FitCurvesByCombos);
}

int TReadFitCurveForm::CurrentRow() const
{
    return SheetListCurrentRow(dbGrid);
}

void TReadFitCurveForm::SetCurrentRow(int row)
{
    SetSheetListCurrentRow(dbGrid, row);
}

QString TReadFitCurveForm::CellText(int row, int col) const
{
    return listModel_->cell(row, col);
}

// Reads the sheet named in column 0 of the current row. It always ends with the guard at 0, and
// the filter handlers rely on this to lower the guard they raised.
void TReadFitCurveForm::ReadCurrentRow()
{
    ChangeGuard = 1;
    ReadSelectedFitCurve(ToLatin1(CellText(CurrentRow(), 0)));
    ChangeGuard = 0;
}

// Answers a row change in the list. Moves made under the guard are ignored, and the row is asked
// from the list itself, so the argument is not used. The list is disabled during the read.
void TReadFitCurveForm::dbGridSelectCell(int)
{
    if (ChangeGuard == 1)
        return;
    dbGrid->setEnabled(false);
    ReadCurrentRow();
    dbGrid->setEnabled(true);
}

// Lists again for the year, the months and the entry text, then reads the row that became current.
// The month handlers and the entry edit end here too. The guard raised here is lowered by
// ReadCurrentRow.
void TReadFitCurveForm::YearComboSelect()
{
    ChangeGuard = 1;
    ListFitCurvesByEdits();
    ReadCurrentRow();
}

// Keeps the range in order by moving the other end: choosing July as the beginning while the end
// is March sets the end to July as well.
void TReadFitCurveForm::MonComboSelect()
{
    if (EndMonCombo->currentIndex() < MonCombo->currentIndex())
        EndMonCombo->setCurrentIndex(MonCombo->currentIndex());
    YearComboSelect();
}

// The counterpart of MonComboSelect: an end before the beginning pulls the beginning back to the
// same month.
void TReadFitCurveForm::EndMonComboSelect()
{
    if (EndMonCombo->currentIndex() < MonCombo->currentIndex())
        MonCombo->setCurrentIndex(EndMonCombo->currentIndex());
    YearComboSelect();
}

void TReadFitCurveForm::FilterDataNEditKeyDown()
{
    FilterTextBefore = ToLatin1(FilterDataNEdit->text());
}

void TReadFitCurveForm::FilterDataNEditKeyUp()
{
    // A key that leaves the text as it was, such as an arrow key, starts no listing.
    if (ToLatin1(FilterDataNEdit->text()) == FilterTextBefore)
        return;
    YearComboSelect();
    FilterDataNEdit->setFocus();
    FilterDataNEdit->setCursorPosition(static_cast<int>(FilterDataNEdit->text().size()));
}

// Lists by the entry and operator boxes without refilling them, so the user's choices stay in
// place.
void TReadFitCurveForm::FilterDataNComboSelect()
{
    ChangeGuard = 1;
    ListFitCurvesByCombos();
    ReadCurrentRow();
}

// RunList reads both boxes whichever was changed, so one handler serves for both.
void TReadFitCurveForm::FilterUserComboSelect()
{
    FilterDataNComboSelect();
}

// Empties charts, table, F texts, formula and result fields before another curve is read. Of
// SelectedFitHeader only the F texts are touched; its ID and coefficients stay.
void TReadFitCurveForm::ClearView()
{
    for (Chart* chart : {ResidueChart, FitChart})
        for (int s = 0; s < 2; ++s)
            chart->series(s)->clear();
    {
        GridModel::ColumnBatch batch(*grid_);
        // Only the rows in use are cleared, not all of the grid's 5020.
        const int last = LastUsedRow(*grid_, 0, 6);
        for (int r = GridModel::FirstDataRow; r <= last; ++r)
            for (int c = 0; c <= 6; ++c) {
                grid_->clearCell(c, r);
                grid_->setValue(c, r, 0.0);
            }
    }
    for (auto& mode : SelectedFitHeader.FRatioTexts)
        for (auto& text : mode)
            text.setText("");
    // Zero stands for no choice, since a stored mode is kept as FitMode + 1. The refresh follows
    // so that the F-ratio table drops its old texts and mark.
    Fit.SelectedColumn = Fit.SelectedRow = 0;
    fratioModel_->refresh();
    ClearFormulaLabels(FormulaLabels.data());
    for (int i = 1; i <= 8; ++i) {
        ResultLabels[static_cast<std::size_t>(i)]->setText(QStringLiteral("?"));
        SetFontColor(ResultLabels[static_cast<std::size_t>(i)], colors::Black);
        ResultLabels[static_cast<std::size_t>(i)]->adjustSize();
    }
}

void TReadFitCurveForm::ReadSelectedFitCurve(const std::string& id)
{
    // Clearing comes before the checks, so a bad ID or a failed read does not leave the previous
    // curve on display.
    ClearView();
    if (!IsValidSheetID(FitCurvePrefix, id, 0))
        return;
    const StoredFitCurveSheet sheet = ReadFitCurveSheetRecords(id);
    if (!sheet.status.ok())
        return;
    SelectedFitHeader = sheet.header;
    // Orders are the columns and modes the rows of the F-ratio table, the modes moved down by one:
    // order 2 in mode 0 is column 2, row 1.
    Fit.SelectedColumn = SelectedFitHeader.FitOrder;
    Fit.SelectedRow = SelectedFitHeader.FitMode + 1;
    fratioModel_->refresh();
    // The stored count is limited to 0 through MaxPairs before it decides how many entries of
    // FitPairs are written.
    const int pairs = std::clamp<int>(SelectedFitHeader.PairCount, 0, FitState::MaxPairs);
    GridModel::ColumnBatch batch(*grid_);
    // Every sheet row that fits the grid is shown, but only the first pairs rows enter the fit.
    // Pair k takes places 2k and 2k + 1, so the third (k = 2) goes to 4 and 5. Columns 3 to 5 are
    // not filled here.
    for (std::size_t k = 0; k < sheet.rows.size(); ++k) {
        const int row = static_cast<int>(k) + GridModel::FirstDataRow;
        if (row >= grid_->rowCount())
            break; // the window's table holds 5020 grid rows
        const TFitCurveRowRec& r = sheet.rows[k];
        grid_->setCell(0, row, r.NumberCell.text());
        grid_->setCell(1, row, r.XCell.text());
        grid_->setCell(2, row, r.YCell.text());
        grid_->setCell(6, row, r.TimeCell.text());
        if (static_cast<int>(k) < pairs) {
            Fit.FitPairs[2 * k] = r.X;
            Fit.FitPairs[2 * k + 1] = r.Y;
        }
    }
    // Called last because the computation works on the cells, pairs and selection set above.
    ShowSelectedFit();
}

// Computes the fit for the selected mode and order and puts it on the labels and charts.
// ReadSelectedFitCurve must have loaded the header, the pairs and the table first.
void TReadFitCurveForm::ShowSelectedFit()
{
    // The figures come from the fitting core on the window's own header,
    // pairs and table; SelectedFitHeader keeps the stored coefficients.
    TFitCurveHeaderRec work = SelectedFitHeader;
    const GridModel& grid = *grid_;
    // SelectedRow - 1 turns the table row back into the mode number. The callback gives the
    // computation this window's reading of a cell, with its codes 0, 1 and 255.
    FitDisplay shown = ComputeShowFit(
        *grid_, Fit, work, Fit.SelectedRow - 1, Fit.SelectedColumn,
        [&grid](int col, int row, double& value) { return ReadReaderCell(grid, col, row, value); }, ReaderDisplay());
    // The formula is laid out before the result is checked, so it appears even when no figures can
    // be shown.
    ShowFormulaLayout(FormulaLabels.data(), 4, LayoutFormulaFor(FormulaLabel, shown.formula, 8));
    if (!shown.ok)
        return;
    const NumberDisplay display = ReaderDisplay();
    // Coefficient j goes to label j + 1, so C0 is in field B and C5 in field G.
    for (int j = 0; j < 6; ++j)
        ResultLabels[static_cast<std::size_t>(j + 1)]->setText(FromLatin1(FormatNumber(shown.coefficients[j], display)));
    ResultLabels[7]->setText(shown.rmsResidueShown ? FromLatin1(FormatFixed(shown.rmsResidue, 3)) : QStringLiteral("?"));
    ResultLabels[8]->setText(shown.rmsPercentShown ? FromLatin1(FormatFixed(shown.rmsPercent, 2) + "%")
                                                   : QStringLiteral("?"));
    // Element 0 is null because field A has its own labels, hence the test.
    for (QLabel* l : ResultLabels)
        if (l)
            l->adjustSize();
    // The charts as the fitting mode draws them: titles from the table's
    // headings, then the series, then the axis steps from the ranges drawn.
    TitleFitChartAxes(*FitChart, *ResidueChart, grid);
    Fill(FitChart->series(0), shown.curve);
    Fill(FitChart->series(1), shown.measured);
    Fill(ResidueChart->series(0), shown.meanResidue);
    Fill(ResidueChart->series(1), shown.residues);
    StepFitChartAxes(*FitChart, *ResidueChart);
    // Moved only after the series have been filled, since shown gives up its points here.
    Fit.Shown = std::move(shown);
}
