// The loading window's records: the save of every Calculating, the list of
// a year's records over the drawing, reading a record back, its delete and
// the entry, designer and note texts written back into it. The record
// formats and the month files are the core's (LoadingRecords.h); the
// handlers here read the boxes and write them back.

#include "loading/MaxLoadingForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/SheetNotices.h"

using namespace numexa;

namespace {

// The record fields, list cells and filter arguments here are byte strings in Latin-1, while the
// boxes hold Unicode. Box texts cross over here on the way out and through SetText on the way
// back.
std::string TextOf(const QLineEdit* e) { return ToLatin1(e->text()); }
void SetText(QLineEdit* e, const std::string& t) { e->setText(FromLatin1(t)); }

TMaxLoadingForm::LoadingClock& CurrentClock()
{
    // A function-local static is built on first use, so the clock is ready however early it is
    // asked for. It is one clock for the whole program, not one per window.
    static TMaxLoadingForm::LoadingClock clock;
    return clock;
}

SheetDateTime LoadingNow()
{
    // An empty clock means the local time. New record IDs and the current year of
    // FindFirstLoadingYear both come from here, so a clock set by SetLoadingClock moves them
    // together.
    return CurrentClock() ? CurrentClock()() : LocalSheetDateTime();
}

// Runs a handler on the key releases and clicks of the record controls
// (beside the window's own filter of the same edits).
class RecordEventFilter : public QObject {
public:
    // handler returns true for an event it has taken.
    RecordEventFilter(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }
    // Returning true ends the event here, before the watched object sees it; false lets it go on
    // to the object as usual.
    bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> handler_;
};

// Sets a guard byte for the life of the object and restores it after.
struct ByteGuard {
    // The value found is kept and put back instead of a plain 0, so guards can nest: when the byte
    // is already 1, an inner guard leaves it at 1 and the outer holder still has its protection.
    ByteGuard(unsigned char& b) : b_(b), before_(b) { b_ = 1; }
    ~ByteGuard() { b_ = before_; }
    unsigned char& b_;
    unsigned char before_;
};

} // namespace

// Hands back the clock that was in force, so a caller can put it back later. Passing an empty
// clock returns to the local time.
TMaxLoadingForm::LoadingClock TMaxLoadingForm::SetLoadingClock(LoadingClock clock)
{
    LoadingClock before = std::move(CurrentClock());
    CurrentClock() = std::move(clock);
    return before;
}

std::string TMaxLoadingForm::NewLoadingID(const char* prefix)
{
    // Wrapping the prefix in a string_view compares characters, not pointers. A prefix that does
    // not match yields an ID of mode 0.
    return numexa::NewLoadingID(std::string_view(prefix) == MinSurfaceIDPrefix ? 1 : 0, LoadingNow());
}

// ---- the list's controls ------------------------------------------------------

void TMaxLoadingForm::BuildRecordList()
{
    dbGrid = new QTableView(AccessDBPanel);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    SetAlign(dbGrid, Align::Client);
    // One row and twelve columns are a starting size; SetUpRecordList sets the column count for
    // the mode and adds the rows. Row 0 is the heading row, so record i of a listing, counted from
    // 0, stands in row i + 1.
    dbModel = new QStandardItemModel(1, 12, this);
    dbGrid->setModel(dbModel);
    dbGrid->setRowHidden(0, true); // the headings stand in row 0 and in the header
    dbGrid->verticalHeader()->hide();
    dbGrid->verticalHeader()->setDefaultSectionSize(18);
    // Columns are resized by the grid's own heading handlers (dbGridMouseMove).
    dbGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbGrid->horizontalHeader()->setSectionsClickable(false);
    dbGrid->horizontalHeader()->setMinimumSectionSize(3);
    // The pointer's events go to the header's viewport.
    dbGrid->horizontalHeader()->viewport()->setMouseTracking(true);
    dbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGrid->setWordWrap(false);
    // This connection has to follow setModel, because the view gets a new selection model with
    // each model it is given. An index that is not valid reports row -1, which dbGridSelectCell
    // drops with the other rows below 1.
    connect(dbGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                dbGridSelectCell(current.row(), previous.row());
            });

    // The filter panel: a heading line over the year, the month, the two
    // filter boxes and the delete button.
    auto* heading = new QLabel(QStringLiteral("Year / month / entry filter / designer filter"), FilterPanel);
    heading->setObjectName(QStringLiteral("FilterHeadingLabel"));
    heading->move(4, 2);
    heading->adjustSize();
    const int boxTop = heading->y() + heading->height() + 2;
    MonCombo = new QComboBox(FilterPanel);
    MonCombo->setObjectName(QStringLiteral("MonCombo"));
    // The list index doubles as the month argument of the listing calls: index 0 is this
    // whole-year item, and index 3 is the item \"03\". Items added or reordered here would change
    // which month is listed.
    MonCombo->addItem(QStringLiteral("1 - 12"));
    for (int m = 1; m <= 12; ++m)
        MonCombo->addItem(QString::asprintf("%02d", m));
    MonCombo->setCurrentIndex(0);
    FilterDataNCombo = new QComboBox(FilterPanel);
    FilterDataNCombo->setObjectName(QStringLiteral("FilterDataNCombo"));
    FilterDataNCombo->setEditable(true);
    // Without this, pressing Enter would add the typed filter text to the drop-down, which is
    // meant to hold the texts found in the records.
    FilterDataNCombo->setInsertPolicy(QComboBox::NoInsert);
    FilterDataNCombo->setToolTip(QStringLiteral("Entry"));
    FilterUserCombo = new QComboBox(FilterPanel);
    FilterUserCombo->setObjectName(QStringLiteral("FilterUserCombo"));
    FilterUserCombo->setEditable(true);
    FilterUserCombo->setInsertPolicy(QComboBox::NoInsert);
    FilterUserCombo->setToolTip(QStringLiteral("Designer"));
    const int boxHeight = std::max(20, MonCombo->sizeHint().height());
    int x = 4;
    // Each box starts 4 pixels after the one before: the left edges fall at 4, 88, 162 and 306,
    // which leaves x at 430 and puts the delete button at 434.
    for (auto [box, width] : {std::pair<QWidget*, int>{YearSelectCombo, 80}, {MonCombo, 70}, {FilterDataNCombo, 140},
                              {FilterUserCombo, 120}}) {
        box->setGeometry(x, boxTop, width, boxHeight);
        x += width + 4;
    }
    DeleteBtn->setGeometry(x + 4, boxTop, DeleteBtn->sizeHint().width(), boxHeight);
    // ReadBtnClick takes this height as the top of the list, so it must be set from the finished
    // box row.
    FilterPanel->resize(FilterPanel->width(), boxTop + boxHeight + 4);
    // The list and its filter panel lie over the drawing where Read puts
    // them: the filter boxes on top, the list below them.
    SetAlign(FilterPanel, Align::None);
    SetAlign(AccessDBPanel, Align::None);

    // The activated signal comes from a choice by the user, not from changes made in code, so
    // clearing and refilling the filter boxes during a listing does not start another listing.
    connect(YearSelectCombo, &QComboBox::activated, this, [this] { YearSelectComboSelect(); });
    connect(MonCombo, &QComboBox::activated, this, [this] { YearSelectComboSelect(); });
    for (QComboBox* c : {FilterDataNCombo, FilterUserCombo})
        connect(c, &QComboBox::activated, this, [this] { FilterDataNComboSelect(); });
    connect(ReadBtn, &QPushButton::clicked, this, [this] { ReadBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    // The textChanged signal also fires when a record is read into the boxes; TaskEditChange uses
    // ListGuard to tell that apart from typing.
    for (QLineEdit* e : {TaskEdit, UserEdit, NoteEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { TaskEditChange(); });

    // Keys typed into a filter box come to the combo box, which hands them to
    // its line edit past any filter of the line edit: the box is watched.
    recordFilter_ = std::make_unique<RecordEventFilter>(nullptr, [this](QObject* watched, QEvent* event) {
        // The header's mouse events go to the grid's own heading handlers. Press, move and release
        // are reported as taken, so the header does not act on them as well; its other events pass
        // through.
        if (watched == dbGrid->horizontalHeader()->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                dbGridMouseDown();
                return true;
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(event);
                const QPoint p = m->position().toPoint();
                // During a move the held buttons are found in buttons(), as button() names none
                // for that event. The flag tells a drag from a plain hover.
                dbGridMouseMove(p.x(), p.y(), (m->buttons() & Qt::LeftButton) != 0);
                return true;
            }
            case QEvent::MouseButtonRelease:
                dbGridMouseUp();
                return true;
            default:
                return false;
            }
        }
        if (event->type() == QEvent::KeyRelease) {
            // A key held down sends repeated releases. They are skipped, so the list is updated or
            // filtered once, when the key is really let go.
            if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
                return false;
            if (watched == TaskEdit || watched == UserEdit || watched == NoteEdit)
                TaskEditKeyUp(watched);
            else if (watched == FilterDataNCombo || watched == FilterUserCombo)
                FilterDataNComboKeyUp();
        } else if (event->type() == QEvent::MouseButtonRelease && (watched == SaveBtnImage || watched == SaveOkImage)) {
            SaveBtnImageClick();
        }
        // Key releases and image clicks are passed on after their handler has run, so the widgets
        // and the window's own filter still get them.
        return false;
    });
    // The casts give the list a single element type. The filter has no QObject parent because the
    // unique_ptr owns it.
    for (QObject* o : {static_cast<QObject*>(TaskEdit), static_cast<QObject*>(UserEdit),
                       static_cast<QObject*>(NoteEdit), static_cast<QObject*>(FilterDataNCombo),
                       static_cast<QObject*>(FilterUserCombo), static_cast<QObject*>(SaveBtnImage),
                       static_cast<QObject*>(SaveOkImage),
                       static_cast<QObject*>(dbGrid->horizontalHeader()->viewport())})
        o->installEventFilter(recordFilter_.get());
}

// Fits the grid to the columns of the current mode, so it has to run again when LoadingMode
// changes. The headings go both into the header and into hidden row 0, and each column starts at
// the width of its sample text.
void TMaxLoadingForm::SetUpRecordList()
{
    const std::vector<LoadingListColumn>& columns = LoadingListColumns(LoadingMode);
    const int n = static_cast<int>(columns.size());
    dbModel->setColumnCount(n);
    int sum = 0;
    for (int c = 0; c < n; ++c) {
        const QString heading = FromLatin1(columns[static_cast<std::size_t>(c)].heading);
        dbModel->setHorizontalHeaderItem(c, new QStandardItem(heading));
        dbModel->setItem(0, c, new QStandardItem(heading));
        const int w = FittedColumnWidth(dbGrid, c, FromLatin1(columns[static_cast<std::size_t>(c)].widthSample + " "));
        dbGrid->setColumnWidth(c, w);
        sum += w;
    }
    dbGrid->resize(sum + 20, dbGrid->height());
    // Rows are needed for the heading, the largest year and some spare blanks. With a
    // LargestYearCount of 50, fewer than 56 rows are raised to 60; a grid that is already large
    // enough keeps its size.
    if (dbModel->rowCount() < LargestYearCount + 6)
        dbModel->setRowCount(LargestYearCount + 10);
    dbGrid->setRowHidden(0, true);
}

// Reads the panel's own hidden flag instead of its visibility on screen, so the answer holds even
// while the window around it is not shown.
bool TMaxLoadingForm::RecordListShown() const { return !AccessDBPanel->isHidden(); }

void TMaxLoadingForm::HideRecordList()
{
    AccessDBPanel->hide();
    FilterPanel->hide();
}

// The column comes first here, the reverse of the model's order. A cell without an item, or a row
// of -1, gives an empty string, so callers can test for a blank ID without checking the row first.
std::string TMaxLoadingForm::ListCell(int col, int row) const
{
    const QStandardItem* it = dbModel->item(row, col);
    return it ? ToLatin1(it->text()) : std::string();
}

// Gives -1 when the grid has no current cell.
int TMaxLoadingForm::ListRow() const { return dbGrid->currentIndex().row(); }

int TMaxLoadingForm::ListRowCount() const { return dbModel->rowCount(); }

// A row outside the grid is ignored. Selecting the row that is already current raises no change
// signal and so reads no record; callers that need a read move to another row first.
void TMaxLoadingForm::SelectListRow(int row)
{
    if (row >= 0 && row < dbModel->rowCount())
        dbGrid->setCurrentIndex(dbModel->index(row, 0));
}

bool TMaxLoadingForm::ListedRowHolds(const std::string& id) const
{
    // Row 0 carries the headings, and an empty ID would match any blank row, so both are ruled out
    // before the cells are compared.
    return !id.empty() && ListRow() >= 1 && ListCell(0, ListRow()) == id;
}

void TMaxLoadingForm::ClearResultsAndInputs()
{
    ClearLoadingResults();
    ClearLoadingInputs();
}

// ---- building and saving -------------------------------------------------------

bool TMaxLoadingForm::IsValidLoadingID(const std::string& id) const
{
    return numexa::IsValidLoadingID(LoadingMode, id);
}

// Compares the boxes with CurMinSurfaceRec, the record last built from the window, not with the
// stored one. The sizes and sides are gathered in the order BuildMinSurfaceRec uses; a different
// order would make unchanged inputs look changed.
bool TMaxLoadingForm::MinSurfaceInputsUnchanged() const
{
    MinSurfaceInputTexts in;
    in.boxChecked = TypeBoxRadio->isChecked();
    in.cylinderChecked = TypeCylinderRadio->isChecked();
    in.unitSizes = {TextOf(CylinderDiameterEdit), TextOf(CylinderLenEdit), TextOf(BoxHeightEdit)};
    in.sides = {TextOf(BottomEdit), TextOf(TopEdit),  TextOf(BackEdit),
                TextOf(FrontEdit),  TextOf(LeftEdit), TextOf(RightEdit)};
    in.cartonThickness = TextOf(ContainerThickEdit);
    in.requiredNumber = TextOf(RequiredNumBoxEdit);
    return numexa::MinSurfaceInputsUnchanged(CurMinSurfaceRec, in);
}

void TMaxLoadingForm::BuildMinSurfaceRec()
{
    TMinSurfaceRec& r = CurMinSurfaceRec;
    // Starting from a blank record keeps texts of an earlier calculation out of fields that are
    // not filled below.
    r = TMinSurfaceRec();
    r.ID.setText(TextOf(LoadingArgIDEdit));
    r.Entry.setText(TextOf(TaskEdit));
    r.Designer.setText(TextOf(UserEdit));
    r.Note.setText(TextOf(NoteEdit));
    // The list index is stored as it is, -1 for no choice included; reading back passes it through
    // CheckedUnitKind before use.
    r.UnitKind = static_cast<std::int8_t>(ChargeNameCombo->currentIndex());
    // The position in this array is the field's place in the record. ReadMinSurfaceRec uses the
    // same order, so the two must change together or stored sizes come back in the wrong boxes.
    const QLineEdit* sizes[] = {CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit};
    for (std::size_t i = 0; i < 3; ++i)
        r.UnitSizes[i].setText(TextOf(sizes[i]));
    const QLineEdit* sides[] = {BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit};
    for (std::size_t i = 0; i < 6; ++i)
        r.Sides[i].setText(TextOf(sides[i]));
    r.RequiredNumber.setText(TextOf(RequiredNumBoxEdit));
    // The current row of the area grid is the design being saved. Its layers and alignment are
    // also the key by which ReadMinSurfaceRec finds the row again after redoing the design.
    const int row = AreaGridRow();
    r.Layers.setText(AreaCell(0, row));
    r.Alignment.setText(AreaCell(1, row));
    r.SurfaceArea.setText(AreaCell(2, row));
    const QLineEdit* exterior[] = {extWidEdit, extLenEdit, extHeigEdit};
    for (std::size_t i = 0; i < 3; ++i)
        r.Exterior[i].setText(TextOf(exterior[i]));
    r.CartonThickness.setText(TextOf(ContainerThickEdit));
}

void TMaxLoadingForm::BuildMaxLoadingRec()
{
    TMaxLoadingRec& r = CurMaxLoadingRec;
    r = TMaxLoadingRec();
    r.ID.setText(TextOf(LoadingArgIDEdit));
    r.Entry.setText(TextOf(TaskEdit));
    r.Designer.setText(TextOf(UserEdit));
    r.Note.setText(TextOf(NoteEdit));
    r.UnitKind = static_cast<std::int8_t>(ChargeNameCombo->currentIndex());
    r.OrientChoice = static_cast<std::int8_t>(OrientComboBox->currentIndex());
    // The wording follows the radio buttons while OrientChoice follows the list. If none of the
    // three cases applies, as with a box and neither of the first two buttons set, the text stays
    // empty.
    if (NoLimitRadio->isChecked())
        r.OrientText.setText("No limit");
    else if (StandRadio->isChecked())
        r.OrientText.setText("Standing");
    else if (TypeCylinderRadio->isChecked() && LyingRadio->isChecked())
        r.OrientText.setText("Lying");
    const QLineEdit* sizes[] = {CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit};
    for (std::size_t i = 0; i < 3; ++i)
        r.UnitSizes[i].setText(TextOf(sizes[i]));
    const QLineEdit* container[] = {WidEdit, LenEdit, HeigEdit};
    for (std::size_t i = 0; i < 3; ++i)
        r.Container[i].setText(TextOf(container[i]));
    const QLineEdit* sides[] = {BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit};
    for (std::size_t i = 0; i < 6; ++i)
        r.Sides[i].setText(TextOf(sides[i]));
    r.UnitWeight.setText(TextOf(ChargeUnitWeightEdit));
    r.ChargeLimit.setText(TextOf(ChargeLimitEdit));
    r.UnitsLoaded.setText(TextOf(FillNumEdit));
    r.Occupancy.setText(TextOf(EfficiencyEdit));
}

// Changes the record in memory and stores nothing. SaveMaxLoadingRec rebuilds the whole record
// from the controls, so a value noted here lasts until then.
void TMaxLoadingForm::NoteOrientationInRecord(int index, const char* word)
{
    CurMaxLoadingRec.OrientChoice = static_cast<std::int8_t>(index);
    CurMaxLoadingRec.OrientText.setText(word);
}

namespace {

// Saves the record built from the window. Its ID stays when the compared
// fields equal those of the record saved or read under the ID shown (the
// record is rewritten in place); otherwise the record is saved as a new
// one, under the ID shown when Calculating has just made it, else under a
// new one, and the month file's lock decides, against what is stored then,
// whether that ID is free or the next free second is taken.
template <typename Rec>
StoreResult SaveShownRecord(int mode, Rec& current, const Rec& saved, bool same, const std::string& shown)
{
    // Take a saved record with ID A. Shown A with equal fields rewrites A in place; shown A with
    // changed fields gets a new ID, so A stays as it was; shown B, just made by Calculating, is
    // saved as new under B even if the fields equal those of A.
    const bool keep = same && shown == saved.ID.text();
    if (!keep && shown == saved.ID.text())
        current.ID.setText(TMaxLoadingForm::NewLoadingID(mode == 1 ? "MA" : "ML"));
    else
        current.ID.setText(shown);
    // The image is a named buffer because it is decoded again after a successful save: the ID may
    // have moved on while storing, and the callers take the final one from the record.
    std::vector<std::uint8_t> image = current.image();
    StoreResult r = keep ? SaveLoadingRecord(mode, image) : SaveNewLoadingRecord(mode, image);
    if (r)
        current.decode(ConstByteSpan(image));
    return r;
}

} // namespace

// Nothing is saved, and false is returned without a notice, unless the ID box holds a valid ID of
// this mode and the width box has a result. On success the ID box, the current record and the
// saved copy agree.
bool TMaxLoadingForm::SaveMinSurfaceRec()
{
    const std::string shown = TextOf(LoadingArgIDEdit);
    if (!numexa::IsValidLoadingID(1, shown) || WidEdit->text().isEmpty())
        return false;
    BuildMinSurfaceRec();
    const StoreResult r = SaveShownRecord(1, CurMinSurfaceRec, SavedMinSurfaceRec,
                                          KeepsMinSurfaceID(CurMinSurfaceRec, SavedMinSurfaceRec), shown);
    // The saved copy is left as it was on failure, so a later attempt is still compared with what
    // is really stored.
    if (!r) {
        ReportLoadingSaveFailure(r, SavedMinSurfaceRec.ID.text());
        return false;
    }
    SetText(LoadingArgIDEdit, CurMinSurfaceRec.ID.text());
    // This copy decides whether the next save keeps the ID, and WriteBackEditedTexts compares the
    // edited texts with it.
    SavedMinSurfaceRec = CurMinSurfaceRec;
    return true;
}

// Works as SaveMinSurfaceRec does, for the other record kind; here the units-loaded box must hold
// a result before anything is saved.
bool TMaxLoadingForm::SaveMaxLoadingRec()
{
    const std::string shown = TextOf(LoadingArgIDEdit);
    if (!numexa::IsValidLoadingID(0, shown) || FillNumEdit->text().isEmpty())
        return false;
    BuildMaxLoadingRec();
    const StoreResult r = SaveShownRecord(0, CurMaxLoadingRec, SavedMaxLoadingRec,
                                          KeepsMaxLoadingID(CurMaxLoadingRec, SavedMaxLoadingRec), shown);
    if (!r) {
        ReportLoadingSaveFailure(r, SavedMaxLoadingRec.ID.text());
        return false;
    }
    // The store may have settled on a later ID than the one shown, so the box is set from the
    // record and not left alone.
    SetText(LoadingArgIDEdit, CurMaxLoadingRec.ID.text());
    SavedMaxLoadingRec = CurMaxLoadingRec;
    return true;
}

// A save that failed says so, with the month file and the cause; the result
// stays on screen. The ID box keeps only an ID that is stored: the one of
// the record saved or read before, else none.
void TMaxLoadingForm::ReportLoadingSaveFailure(const StoreResult& r, const std::string& storedID)
{
    if (TextOf(LoadingArgIDEdit) != storedID)
        LoadingArgIDEdit->clear();
    // The ID box is already put right by now, so a failure that is not the file's needs no notice
    // and ends here.
    if (!IsFileFailure(r))
        return;
    ShowNotice(this, FileFailureText("The loading record could not be saved into", r) +
                         QStringLiteral("\n\nThe result stays on screen: ") +
                         SaveFailureAdvice(r, "click Calculating again"));
}

void TMaxLoadingForm::SaveBtnImageClick()
{
    // The result of the save can be dropped, since a failing save reports itself.
    if (LoadingMode == 1)
        SaveMinSurfaceRec();
    else
        SaveMaxLoadingRec();
}

// Deletes by the ID in the selected list row, not by the ID box, which may show another record or
// none. The grid is left alone; DeleteBtnClick closes the gap once this returns true.
bool TMaxLoadingForm::DeleteMinSurfaceRec()
{
    return DeleteLoadingRecord(1, ListCell(0, ListRow()));
}

bool TMaxLoadingForm::DeleteMaxLoadingRec()
{
    return DeleteLoadingRecord(0, ListCell(0, ListRow()));
}

void TMaxLoadingForm::RewriteMinSurfaceTexts(const std::string& id)
{
    ClearAreaGrid();
    // A patched record comes back whole and replaces the saved copy, so a second write-back finds
    // no difference. If nothing comes back, the saved copy keeps the old texts and the edit still
    // counts as unsaved.
    if (auto rec = PatchLoadingTexts(1, id, TextOf(TaskEdit), TextOf(UserEdit), TextOf(NoteEdit)))
        SavedMinSurfaceRec.decode(ConstByteSpan(*rec));
}

// The same patch for the other record kind, which has no area grid to clear.
void TMaxLoadingForm::RewriteMaxLoadingTexts(const std::string& id)
{
    if (auto rec = PatchLoadingTexts(0, id, TextOf(TaskEdit), TextOf(UserEdit), TextOf(NoteEdit)))
        SavedMaxLoadingRec.decode(ConstByteSpan(*rec));
}

// ---- reading back ----------------------------------------------------------------

namespace {

// Sets the unit kind list and radios from a checked kind.
void SetUnitKind(QComboBox* names, QRadioButton* box, QRadioButton* cylinder, int kind)
{
    // A negative kind clears the list choice and leaves both radio buttons as they are.
    names->setCurrentIndex(kind);
    if (kind == 0) {
        // The chosen button is set before the other is cleared: Qt does not let the checked button
        // of an exclusive group be cleared directly, so the reverse order could have no effect.
        cylinder->setChecked(true);
        box->setChecked(false);
    } else if (kind > 0) {
        box->setChecked(true);
        cylinder->setChecked(false);
    }
}

} // namespace

// Fills the boxes from the stored record, runs the design again and then selects the design row
// that was saved. If the ID has no record, the boxes stay as they are, so row changes and
// ReadBtnClick clear the window first.
void TMaxLoadingForm::ReadMinSurfaceRec(const std::string& id)
{
    ClearAreaGrid();
    std::optional<std::vector<std::uint8_t>> bytes = ReadLoadingRecord(1, id);
    if (!bytes)
        return;
    TMinSurfaceRec r;
    r.decode(ConstByteSpan(*bytes));
    // From here on this record is the one later saves and write-backs are compared with.
    SavedMinSurfaceRec = r;
    SetText(LoadingArgIDEdit, r.ID.text());
    SetText(UserEdit, r.Designer.text());
    SetText(TaskEdit, r.Entry.text());
    SetText(NoteEdit, r.Note.text());
    QLineEdit* sizes[] = {CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit};
    for (std::size_t i = 0; i < 3; ++i)
        SetText(sizes[i], r.UnitSizes[i].text());
    QLineEdit* sides[] = {BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit};
    for (std::size_t i = 0; i < 6; ++i)
        SetText(sides[i], r.Sides[i].text());
    SetText(ContainerThickEdit, r.CartonThickness.text());
    SetText(RequiredNumBoxEdit, r.RequiredNumber.text());
    // The stored byte is checked before use, because it drives a list index and the choice of
    // design below.
    const int kind = CheckedUnitKind(r.UnitKind);
    SetUnitKind(ChargeNameCombo, TypeBoxRadio, TypeCylinderRadio, kind);
    ChargeNameComboSelect();
    ProcessPendingMessages();

    // The design needs the first two sizes and the required number, and for a box the third size
    // too. With one missing, the inputs are shown without a design.
    if (!r.UnitSizes[0].text().empty() && !r.UnitSizes[1].text().empty() && !r.RequiredNumber.text().empty()) {
        if (kind == 0)
            DesignMinSurface(1);
        else if (kind > 0 && !r.UnitSizes[2].text().empty())
            DesignMinSurface(0);
    }
    ProcessPendingMessages();
    const std::string layers = r.Layers.text();
    const std::string alignment = r.Alignment.text();
    // The designs start in row 1 and end at the first blank layers cell. The row is found by its
    // stored texts instead of its number, since the grid has just been filled anew.
    for (int row = 1; row < AreaGridRowCount && !AreaCell(0, row).empty(); ++row) {
        if (AreaCell(0, row) != layers || AreaCell(1, row) != alignment)
            continue;
        // Setting the row that is already current raises no change, so that row is applied
        // directly; another row is applied by being selected.
        if (row == AreaGridRow())
            ApplyAreaRow(row);
        else
            AreaGrid->setCurrentIndex(AreaModel->index(row, 0));
        ProcessPendingMessages();
    }
}

// Fills the boxes from the record, settles the unit kind, then the orientation, and calculates at
// the end. The stored count of units and the occupancy are not copied into their boxes.
void TMaxLoadingForm::ReadMaxLoadingRec(const std::string& id)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadLoadingRecord(0, id);
    if (!bytes)
        return;
    TMaxLoadingRec r;
    r.decode(ConstByteSpan(*bytes));
    SavedMaxLoadingRec = r;
    SetText(LoadingArgIDEdit, r.ID.text());
    SetText(UserEdit, r.Designer.text());
    SetText(TaskEdit, r.Entry.text());
    SetText(NoteEdit, r.Note.text());
    QLineEdit* container[] = {WidEdit, LenEdit, HeigEdit};
    for (std::size_t i = 0; i < 3; ++i)
        SetText(container[i], r.Container[i].text());
    SetText(ChargeLimitEdit, r.ChargeLimit.text());
    QLineEdit* sizes[] = {CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit};
    for (std::size_t i = 0; i < 3; ++i)
        SetText(sizes[i], r.UnitSizes[i].text());
    SetText(ChargeUnitWeightEdit, r.UnitWeight.text());
    QLineEdit* sides[] = {BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit};
    for (std::size_t i = 0; i < 6; ++i)
        SetText(sides[i], r.Sides[i].text());
    const int kind = CheckedUnitKind(r.UnitKind);
    SetUnitKind(ChargeNameCombo, TypeBoxRadio, TypeCylinderRadio, kind);
    ChargeNameComboSelect();

    // What a choice means depends on the unit kind, so the kind is settled first and the stored
    // number is checked against it.
    const int choice = CheckedOrientChoice(kind, r.OrientChoice);
    OrientComboBox->setCurrentIndex(choice);
    if (choice == 0) {
        NoLimitRadio->setChecked(true);
    } else if (kind == 1) {
        // For a box, choice 1 is standing and any other falls back to no limit: choice 2 clears
        // StandRadio and checks NoLimitRadio. For a cylinder, 3 is standing and 4 is lying; 1 and
        // 2 leave the buttons untouched.
        StandRadio->setChecked(choice == 1);
        NoLimitRadio->setChecked(choice != 1);
    } else if (kind == 0 && choice == 3) {
        StandRadio->setChecked(true);
    } else if (kind == 0 && choice == 4) {
        LyingRadio->setChecked(true);
    }
    ProcessPendingMessages();
    // This must stay last, as it works from the boxes and buttons set above.
    RecalculateLoading();
}

// ---- the list ------------------------------------------------------------------------

int TMaxLoadingForm::FindFirstLoadingYear(std::string& currentYear)
{
    // The year comes from the same clock as the record IDs, and its text goes back to the caller
    // through currentYear.
    const int year = LoadingNow().year;
    char text[16];
    std::snprintf(text, sizeof text, "%d", year);
    currentYear = text;
    return numexa::FindFirstLoadingYear(LoadingMode, year);
}

// Writes the listing into the grid from row 1, then selects the last record with the guard
// lowered, which reads it into the window. Callers raise ListGuard beforehand so that the rows
// passed through on the way are not read.
void TMaxLoadingForm::FillRecordList(const LoadingListing& listing)
{
    const int count = static_cast<int>(listing.rows.size());
    // Saves made while the window is open add records: the grid grows.
    if (dbModel->rowCount() < count + 6)
        dbModel->setRowCount(count + 10);
    // Old cells are blanked over the whole grid, so a shorter listing leaves no rows of the one
    // before below it.
    for (int row = 1; row < dbModel->rowCount(); ++row) {
        for (int c = 0; c < dbModel->columnCount(); ++c) {
            if (QStandardItem* it = dbModel->item(row, c))
                it->setText(QString());
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string>& cells = listing.rows[static_cast<std::size_t>(i)];
        for (int c = 0; c < static_cast<int>(cells.size()) && c < dbModel->columnCount(); ++c)
            dbModel->setItem(i + 1, c, new QStandardItem(FromLatin1(cells[static_cast<std::size_t>(c)])));
    }
    WidenColumnsToTexts(dbGrid);
    // A change of row with the guard off at the end reads the last record in.
    const int rows = dbModel->rowCount();
    // A neighbouring row is selected first so that the last selection is a real change even if the
    // wanted row was already current. With 5 records, row 6 and then row 5 are selected; with
    // none, row 2 and then row 1, whose blank ID empties the window.
    SelectListRow(count == 0 ? 2 : (count < rows - 1 ? count + 1 : count - 1));
    ProcessPendingMessages();
    // The guard goes down between the two selections: lowered sooner, the neighbouring row would
    // be read as well; lowered later, the record would not be read at all.
    ListGuard = 0;
    SelectListRow(count == 0 ? 1 : count);
}

// Serves both modes despite its name, as LoadingMode picks the records. With fill other than 1 it
// counts the records and leaves the grid alone, though the filter boxes are emptied either way.
int TMaxLoadingForm::ListMinSurfaceRecs(const std::string& year, int fill)
{
    ListGuard = 1;
    for (QComboBox* c : {FilterUserCombo, FilterDataNCombo}) {
        c->clear();
        c->setEditText(QString());
    }
    const LoadingListing listing = ListLoadingRecords(LoadingMode, year, MonCombo->currentIndex());
    // Problems met while merely counting are kept here and told with the next listing that fills
    // the grid.
    PendingListProblems.insert(PendingListProblems.end(), listing.problems.begin(), listing.problems.end());
    if (fill != 1) {
        ListGuard = 0;
        return static_cast<int>(listing.rows.size());
    }
    for (const std::string& d : listing.designers)
        FilterUserCombo->addItem(FromLatin1(d));
    for (const std::string& e : listing.entries)
        FilterDataNCombo->addItem(FromLatin1(e));
    // Adding the first item to an empty combo box makes it current and shows its text. The edits
    // are blanked again so that they do not show a filter that was not applied.
    FilterUserCombo->setEditText(QString());
    FilterDataNCombo->setEditText(QString());
    FillRecordList(listing);
    TellListProblems();
    return static_cast<int>(listing.rows.size());
}

void TMaxLoadingForm::TellListProblems()
{
    // The pending problems are taken out before they are told, so they are not told again from
    // this list. The clear that follows gives the moved-from vector a definite empty state.
    std::vector<ListedFileProblem> pending = std::move(PendingListProblems);
    PendingListProblems.clear();
    TellListedFileProblems(this, pending, "record", ToldListProblems);
}

int TMaxLoadingForm::ListMaxLoadingRecs(const std::string& year, int fill)
{
    // The kind comes from the window's mode; both lists are the same walk.
    return ListMinSurfaceRecs(year, fill);
}

// Lists the year and month again with the two filter texts applied. The filter boxes are not
// refilled, so what the user typed stays in place.
int TMaxLoadingForm::ListMinSurfaceRecsByFilter(const std::string& year)
{
    // FillRecordList lowers this guard again, so there is no matching reset here.
    ListGuard = 1;
    const LoadingListing listing =
        ListLoadingRecords(LoadingMode, year, MonCombo->currentIndex(), true, ToLatin1(FilterDataNCombo->currentText()),
                           ToLatin1(FilterUserCombo->currentText()));
    FillRecordList(listing);
    PendingListProblems.insert(PendingListProblems.end(), listing.problems.begin(), listing.problems.end());
    TellListProblems();
    return static_cast<int>(listing.rows.size());
}

int TMaxLoadingForm::ListMaxLoadingRecsByFilter(const std::string& year)
{
    return ListMinSurfaceRecsByFilter(year);
}

// ---- handlers --------------------------------------------------------------------

void TMaxLoadingForm::YearSelectComboSelect()
{
    const std::string year = ToLatin1(YearSelectCombo->currentText());
    if (year.empty())
        return;
    if (LoadingMode == 1)
        ListMinSurfaceRecs(year, 1);
    else
        ListMaxLoadingRecs(year, 1);
}

void TMaxLoadingForm::ReadBtnClick()
{
    if (RecordListShown())
        return;
    // Results and inputs are cleared before listing because filling the grid already reads the
    // last record into the window.
    ClearResultsAndInputs();
    const std::string year = ToLatin1(YearSelectCombo->currentText());
    const int n = LoadingMode == 1 ? ListMinSurfaceRecs(year, 1) : ListMaxLoadingRecs(year, 1);
    AccessDBPanel->show();
    FilterPanel->show();
    // The list covers the drawing below the filter boxes.
    AccessDBPanel->setGeometry(0, FilterPanel->height(), GridsAndGraphPanel->width(),
                               GridsAndGraphPanel->height() - FilterPanel->height());
    FilterPanel->setGeometry(0, 0, GridsAndGraphPanel->width(), FilterPanel->height());
    AccessDBPanel->raise();
    // The filter panel is raised last, so it ends up above the list.
    FilterPanel->raise();
    // The list panel has just changed size, and the grid inside it is aligned to fill it.
    RealignChildren(AccessDBPanel);

    // With the guard up, selecting the row does not trigger dbGridSelectCell, and the record is
    // read once by the direct call below. TaskEditChange also keeps still while the boxes are
    // filled.
    ByteGuard guard(ListGuard);
    ClearResultsAndInputs();
    SelectListRow(n == 0 ? 1 : n);
    dbGrid->setFocus();
    if (LoadingMode == 1)
        ReadMinSurfaceRec(ListCell(0, ListRow()));
    else
        ReadMaxLoadingRec(ListCell(0, ListRow()));
}

void TMaxLoadingForm::dbGridSelectCell(int row, int previousRow)
{
    // Skips changes made under the guard, moves within one row, and the heading row or no row at
    // all.
    if (ListGuard || row == previousRow || row < 1)
        return;
    // Reading a record handles pending messages and sets the text boxes. The guard keeps a row
    // change in that time from starting a second read inside the first.
    ByteGuard guard(ListGuard);
    ClearResultsAndInputs();
    const std::string id = ListCell(0, row);
    // A row without a record (a month without records) leaves the window
    // showing none: the ID of the record shown before goes with its texts.
    if (id.empty())
        LoadingArgIDEdit->clear();
    if (LoadingMode == 1)
        ReadMinSurfaceRec(id);
    else
        ReadMaxLoadingRec(id);
}

// Lists again by the filter boxes, then reads the record of the row that the listing left
// selected.
void TMaxLoadingForm::FilterDataNComboSelect()
{
    const std::string year = ToLatin1(YearSelectCombo->currentText());
    if (LoadingMode == 1)
        ListMinSurfaceRecsByFilter(year);
    else
        ListMaxLoadingRecsByFilter(year);
    ByteGuard guard(AreaGridGuard);
    if (LoadingMode == 1)
        ReadMinSurfaceRec(ListCell(0, ListRow()));
    else
        ReadMaxLoadingRec(ListCell(0, ListRow()));
}

void TMaxLoadingForm::DeleteBtnClick()
{
    const int r = ListRow();
    if (r < 1 || ListCell(0, r).empty())
        return;
    // The stored record goes first. If that fails, the grid stays as it is and still shows the
    // record.
    if (!(LoadingMode == 1 ? DeleteMinSurfaceRec() : DeleteMaxLoadingRec()))
        return;
    const int rows = dbModel->rowCount();
    const int columns = dbModel->columnCount();
    int emptyRun = 0;
    int d = r;
    // Moves the rows below up by one until seven blank IDs in a row are met, so a shorter blank
    // stretch does not end the move. With records in rows 1 to 5 and row 2 deleted, rows 3 to 5
    // move up, blanks follow, and the loop stops at d = 11, when row 12 is the seventh blank.
    for (; d + 1 < rows; ++d) {
        emptyRun = ListCell(0, d + 1).empty() ? emptyRun + 1 : 0;
        if (emptyRun >= 7)
            break;
        for (int c = 0; c < columns; ++c)
            dbModel->setItem(d, c, new QStandardItem(FromLatin1(ListCell(c, d + 1))));
    }
    if (d + 1 >= rows) { // the last row moved up: it is free now
        for (int c = 0; c < columns; ++c)
            dbModel->setItem(rows - 1, c, new QStandardItem);
    }
    if (!ListCell(0, r).empty()) {
        {
            // The following record now stands in row r, which is still the current row. Stepping
            // to r + 1 under the guard makes the return to r a real change, so that record is
            // read.
            ByteGuard guard(ListGuard);
            SelectListRow(r + 1);
        }
        SelectListRow(r);
    } else {
        // Nothing moved into the row, so the row above is selected and read. For r = 1 the row
        // stays 1, no change is raised, and the check below empties the window.
        SelectListRow(r - 1 < 1 ? 1 : r - 1);
    }
    if (ListCell(0, ListRow()).empty()) {
        ClearResultsAndInputs();
        LoadingArgIDEdit->clear();
    }
}

void TMaxLoadingForm::ClearBtnClick()
{
    if (RecordListShown()) {
        // Edited texts must be written back before anything is cleared, since the comparison needs
        // both the boxes and the saved copy.
        WriteBackEditedTexts();
        HideRecordList();
    }
    ClearResultsAndInputs();
    LoadingArgIDEdit->clear();
    // Blank saved records cut the link to the record shown before, so a later calculation is not
    // taken for a change of it.
    SavedMinSurfaceRec = TMinSurfaceRec();
    CurMinSurfaceRec = TMinSurfaceRec();
    MaxLoadingRecSize = TMaxLoadingRec::Size;
    SavedMaxLoadingRec = TMaxLoadingRec();
    CurMaxLoadingRec = TMaxLoadingRec();
    PrintBtn->hide();
    if (LoadingMode == 1) {
        ByteGuard guard(AreaGridGuard);
        AreaGrid->setCurrentIndex(AreaModel->index(1, 0));
    }
    TaskEdit->setFocus();
}

void TMaxLoadingForm::TaskEditChange()
{
    // While a record is being read in, the boxes change one by one; copying them then would put
    // half-read texts into the current record.
    if (ListGuard)
        return;
    const std::string entry = TextOf(TaskEdit), designer = TextOf(UserEdit), note = TextOf(NoteEdit);
    // Typing updates the record in memory here. The month file is changed later, by
    // WriteBackEditedTexts.
    if (LoadingMode == 1) {
        CurMinSurfaceRec.Entry.setText(entry);
        CurMinSurfaceRec.Designer.setText(designer);
        CurMinSurfaceRec.Note.setText(note);
    } else {
        CurMaxLoadingRec.Entry.setText(entry);
        CurMaxLoadingRec.Designer.setText(designer);
        CurMaxLoadingRec.Note.setText(note);
    }
}

// Shows the typed text in the list as well, provided the selected row is the record in the window.
// This touches the grid alone, not the stored record.
void TMaxLoadingForm::TaskEditKeyUp(QObject* sender)
{
    const std::string id = TextOf(LoadingArgIDEdit);
    if (!RecordListShown() || !ListedRowHolds(id))
        return;
    // The entry column is the default and so covers TaskEdit; the other two edits replace it.
    int col = LoadingListEntryColumn(LoadingMode);
    if (sender == UserEdit)
        col = LoadingListDesignerColumn(LoadingMode);
    else if (sender == NoteEdit)
        col = LoadingListNoteColumn(LoadingMode);
    dbModel->setItem(ListRow(), col, new QStandardItem(static_cast<QLineEdit*>(sender)->text()));
    WidenColumnsToTexts(dbGrid);
}

// Closing the window is the last chance to keep texts typed since the record was saved or read.
void TMaxLoadingForm::FormClose() { WriteBackEditedTexts(); }

// The entry, designer and note go back into the record shown only when they
// differ from what was saved or read of it: a record is changed only by what
// the user changed in it.
void TMaxLoadingForm::WriteBackEditedTexts()
{
    const std::string id = TextOf(LoadingArgIDEdit);
    const std::string entry = TextOf(TaskEdit), designer = TextOf(UserEdit), note = TextOf(NoteEdit);
    // A text differs when it differs as the field would store it.
    auto differs = [](const auto& field, const std::string& text) {
        // The new text goes through a copy of the field before the comparison. If a field kept 10
        // characters, a longer text with the same first 10 would count as unchanged and cause no
        // rewrite.
        auto stored = field;
        stored.setText(text);
        return stored.text() != field.text();
    };
    auto edited = [&](const auto& saved) {
        // The ID must match too: once Calculating has put a new ID in the box, texts typed for
        // that result are not written into the record saved before.
        return saved.ID.text() == id && (differs(saved.Entry, entry) || differs(saved.Designer, designer) ||
                                         differs(saved.Note, note));
    };
    if (LoadingMode == 1) {
        if (edited(SavedMinSurfaceRec))
            RewriteMinSurfaceTexts(id);
        else
            ClearAreaGrid(); // as the patch does first
    } else if (edited(SavedMaxLoadingRec)) {
        RewriteMaxLoadingTexts(id);
    }
}
