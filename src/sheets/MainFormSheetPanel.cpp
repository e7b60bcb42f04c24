// The sheet panel of the main window: in the fitting mode (and the spectrum
// analysis) the Read button lists the stored sheets of the kind in force
// inside the main window, reads the sheet of the current row at once and
// again whenever the user picks another row, period or filter, and deletes
// the sheet of the current row.

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/DBlistForm.h"
#include "sheets/SheetList.h"
#include "sheets/SheetNotices.h"

using namespace numexa;

namespace {


// The functions below test this before ApplicationMode when they choose what to list, read or
// delete.
bool IsSpectrumAnalysis(int calcMode, int subMode) { return calcMode == 10 && subMode == 1; }

} // namespace

// Builds the panel's controls once, with the grid model as the mark that they exist.
// SetupSheetList, FillYearRange and RunPanelList each call it first, so none of them depends on
// another having run.
void TMainForm::CreateSheetPanel()
{
    if (dbGridModel)
        return;
    // The tops of the filter panel's rows, in pixels: captions, edits with the year and first
    // month, the last month, and the filter combo boxes.
    constexpr int kLabels = 2, kEdits = 18, kSecond = 42, kCombos = 66;
    FilterPanel->resize(AccessDBPanel->width(), kCombos + 24);
    MakeListLabel(FilterPanel, "YearLabel", QStringLiteral("Year"), 4, kLabels);
    MakeListLabel(FilterPanel, "MonLabel", QStringLiteral("Month (Begin)"), 64, kLabels);
    MakeListLabel(FilterPanel, "EndMonLabel", QStringLiteral("Month (End)"), 4, kSecond + 3);
    MakeListLabel(FilterPanel, "EntryLabel", QStringLiteral("Entry"), 184, kLabels);
    MakeListLabel(FilterPanel, "OperatorLabel", QStringLiteral("Operator"), 308, kLabels);
    YearCombo = MakeListCombo(FilterPanel, "YearCombo", 4, kEdits, 57);
    MonCombo = MakeListCombo(FilterPanel, "MonCombo", 64, kEdits, 55);
    EndMonCombo = MakeListCombo(FilterPanel, "EndMonCombo", 84, kSecond, 55);
    AddMonthItems(MonCombo);
    AddMonthItems(EndMonCombo);
    FilterDataNEdit->setGeometry(184, kEdits, 120, 21);
    FilterUserEdit = new QLineEdit(FilterPanel);
    FilterUserEdit->setObjectName(QStringLiteral("FilterUserEdit"));
    FilterUserEdit->setGeometry(308, kEdits, 118, 21);
    FilterDataNCombo = MakeListCombo(FilterPanel, "FilterDataNCombo", 184, kCombos, 120);
    FilterUserCombo = MakeListCombo(FilterPanel, "FilterUserCombo", 308, kCombos, 118);
    // A second set for the application sheets, at the same places as the first one and therefore
    // hidden below. RunPanelList reads this set while application sheets are listed.
    UseFit_YearCombo = MakeListCombo(FilterPanel, "UseFit_YearCombo", 4, kEdits, 57);
    UseFit_MonCombo = MakeListCombo(FilterPanel, "UseFit_MonCombo", 64, kEdits, 55);
    UseFit_EndMonCombo = MakeListCombo(FilterPanel, "UseFit_EndMonCombo", 84, kSecond, 55);
    AddMonthItems(UseFit_MonCombo);
    AddMonthItems(UseFit_EndMonCombo);
    UseFit_FilterDataNCombo = MakeListCombo(FilterPanel, "UseFit_FilterDataNCombo", 184, kCombos, 120);
    UseFit_FilterUserCombo = MakeListCombo(FilterPanel, "UseFit_FilterUserCombo", 308, kCombos, 118);
    for (QComboBox* c : {UseFit_YearCombo, UseFit_MonCombo, UseFit_EndMonCombo, UseFit_FilterDataNCombo,
                         UseFit_FilterUserCombo})
        c->hide();
    NumFilesLabel = MakeListLabel(FilterPanel, "NumFilesLabel", QStringLiteral("num_files"), 144, kSecond + 3);
    Label4 = MakeListLabel(FilterPanel, "Label4", QStringLiteral("sheeets"), 184, kSecond + 3);
    DeleteSheetBtn = new QPushButton(QStringLiteral("Delete current sheet"), FilterPanel);
    DeleteSheetBtn->setObjectName(QStringLiteral("DeleteSheetBtn"));
    DeleteSheetBtn->resize(133, 23);
    SetFontColor(DeleteSheetBtn, colors::Red);

    dbGridModel = new SheetListGridModel(dbGrid);
    SetupSheetListGrid(dbGrid, dbGridModel);
    dbGrid->horizontalHeader()->show();

    dbButtonPanel = new Panel(AccessDBPanel, QStringLiteral("dbButtonPanel"));
    dbButtonPanel->resize(AccessDBPanel->width(), 28);
    dbOkBtn = new QPushButton(QStringLiteral("Ok"), dbButtonPanel);
    dbOkBtn->setObjectName(QStringLiteral("dbOkBtn"));
    dbOkBtn->setGeometry(4, 2, 75, 24);
    SetAlign(FilterPanel, Align::Top);
    SetAlign(dbButtonPanel, Align::Bottom);
    SetAlign(dbGrid, Align::Client);

    // Must follow SetupSheetListGrid, because a view gets its selection model along with its
    // model. Model row 0 is grid row 1, hence the + 1; an invalid index means that no row is
    // current.
    connect(dbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    dbGridSelectCell(current.row() + 1);
            });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the boxes or moving a month in code does not start another listing.
    for (QComboBox* c : {YearCombo, MonCombo, EndMonCombo, FilterDataNCombo, FilterUserCombo, UseFit_YearCombo,
                         UseFit_MonCombo, UseFit_EndMonCombo, UseFit_FilterDataNCombo, UseFit_FilterUserCombo})
        connect(c, &QComboBox::activated, this, [this, c] { PanelComboSelect(c); });
    connect(DeleteSheetBtn, &QPushButton::clicked, this, [this] { DeleteSheetBtnClick(); });
    connect(dbOkBtn, &QPushButton::clicked, this, [this] { dbOkBtnClick(); });
    // Sends the events of both edits through the form's eventFilter before the edits handle them.
    FilterDataNEdit->installEventFilter(this);
    FilterUserEdit->installEventFilter(this);
}

void TMainForm::SetupSheetList()
{
    CreateSheetPanel();
    // The first entry is the column from which ReadPanelRow and the delete take the sheet ID.
    SheetListColumns = {0, 1, 2, 3};
    dbGridModel->setHeadings({QStringLiteral("Sheet ID"), QStringLiteral("Entry"), QStringLiteral("Operator"),
                              QStringLiteral("Note")});
    SetSheetListColumnWidths(dbGrid);
    // OpenSheetPanel skips this setup once the mark is set.
    SheetListReady = 1;
}

int TMainForm::FillYearRange()
{
    CreateSheetPanel();
    const SheetKind kind = SheetKindForMode(CalcMode, ApplicationMode, SubMode);
    // The namespace is needed: the plain name would find this member instead of the free function.
    const SheetListPeriod period = numexa::FillYearRange(kind);
    YearCombo->clear();
    for (int y = period.firstYear; y <= period.lastYear; ++y)
        YearCombo->addItem(QString::number(y));
    // The latest year is chosen although the first one is returned. With no years the index is -1,
    // which means no choice.
    YearCombo->setCurrentIndex(YearCombo->count() - 1);
    // Months count from 1 and items from 0: months 3 to 5 become indexes 2 and 4, shown as "03"
    // and "05".
    EndMonCombo->setCurrentIndex(period.lastMonth - 1);
    MonCombo->setCurrentIndex(period.firstMonth - 1);
    return period.firstYear;
}

namespace {

struct PanelBoxes {
    QComboBox *year, *month, *endMonth, *entry, *user;
};

} // namespace

// The list procedure of the panel's four fitting members.
static int RunPanelList(TMainForm& f, SheetListMember member, const std::string& fitCurveId)
{
    f.CreateSheetPanel();
    const bool application =
        member == SheetListMember::CalByFitCurveSheetsByEdits || member == SheetListMember::CalByFitCurveSheetsByCombos;
    // A by-edits listing filters by the two text edits alone and refills the combo boxes; a
    // by-combos listing adds the choices made in them.
    const bool byEdits = ListMemberInfo(member).byEdits;
    const PanelBoxes b = application ? PanelBoxes{f.UseFit_YearCombo, f.UseFit_MonCombo, f.UseFit_EndMonCombo,
                                                  f.UseFit_FilterDataNCombo, f.UseFit_FilterUserCombo}
                                     : PanelBoxes{f.YearCombo, f.MonCombo, f.EndMonCombo, f.FilterDataNCombo,
                                                  f.FilterUserCombo};
    SheetListRequest req;
    req.member = member;
    req.yearText = ToLatin1(b.year->currentText());
    // A box without a choice has index -1 and so gives month 0.
    req.firstMonth = b.month->currentIndex() + 1;
    req.lastMonth = b.endMonth->currentIndex() + 1;
    req.entryFilter = ToLatin1(f.FilterDataNEdit->text());
    req.operatorFilter = ToLatin1(f.FilterUserEdit->text());
    req.fitCurveId = fitCurveId;
    // Item 0 is "All"; it and a box without a choice leave the request's choice empty.
    if (!byEdits) {
        if (b.entry->currentIndex() > 0)
            req.entryChoice = ToLatin1(b.entry->currentText());
        if (b.user->currentIndex() > 0)
            req.operatorChoice = ToLatin1(b.user->currentText());
    }
    f.CalDataNEdit->clear();
    f.UserNameEdit->clear();
    f.NoteEdit->clear();
    if (byEdits)
        f.NumFilesLabel->clear();

    const SheetListResult result = ListSheets(req);
    f.dbGridModel->setRows(result.rows);
    // The refill sets both boxes to item 0, so it must not run for a by-combos listing, where it
    // would wipe out the choice just made.
    if (byEdits) {
        FillListFilterCombos(b.entry, b.user, result);
        // A refused request leaves both filter boxes without a choice. The count label stays blank
        // then, as it was cleared above and is written only for a listing that was carried out.
        if (result.refused) {
            b.user->setCurrentIndex(-1);
            b.entry->setCurrentIndex(-1);
        }
    }
    const int count = static_cast<int>(result.rows.size());
    if (!result.refused) {
        f.NumFilesLabel->setText(QString::number(count));
        f.NumFilesLabel->adjustSize();
        f.Label4->move(RightOf(f.NumFilesLabel) + 4, f.Label4->y());
    }
    // Moving the current row fires currentRowChanged, and dbGridSelectCell would read a sheet in
    // the middle of the listing. The guard stops that but ends at 0, so a caller that goes on to
    // read must set it to 1 again. The new rows above go in before this line, so callers also set
    // the guard before they list.
    f.ChangeGuard = 1;
    f.SetPanelCurrentRow(result.currentRow);
    f.ChangeGuard = 0;
    TellListedFileProblems(&f, result.problems, "sheet", f.ToldListProblems);
    return count;
}

int TMainForm::ListFitCurvesByEdits()
{
    // The six members differ only in the listing asked for and in the curve ID, which is empty
    // except for application sheets.
    return RunPanelList(*this, SheetListMember::FitCurvesByEdits, std::string());
}

int TMainForm::ListFitCurvesByCombos()
{
    return RunPanelList(*this, SheetListMember::FitCurvesByCombos, std::string());
}

int TMainForm::ListCalByFitCurveSheetsByEdits(const std::string& fitCurveId)
{
    return RunPanelList(*this, SheetListMember::CalByFitCurveSheetsByEdits, fitCurveId);
}

int TMainForm::ListCalByFitCurveSheetsByCombos(const std::string& fitCurveId)
{
    return RunPanelList(*this, SheetListMember::CalByFitCurveSheetsByCombos, fitCurveId);
}

int TMainForm::ListSpectraByEdits()
{
    return RunPanelList(*this, SheetListMember::SpectraByEdits, std::string());
}

int TMainForm::ListSpectraByCombos()
{
    return RunPanelList(*this, SheetListMember::SpectraByCombos, std::string());
}

int TMainForm::PanelCurrentRow() const
{
    return SheetListCurrentRow(dbGrid);
}

void TMainForm::SetPanelCurrentRow(int row)
{
    SetSheetListCurrentRow(dbGrid, row);
}

QString TMainForm::PanelCell(int row, int col) const
{
    // Gives an empty text while the panel has not been built.
    return dbGridModel ? dbGridModel->cell(row, col) : QString();
}

void TMainForm::ReadPanelRow(int row)
{
    // With an empty list the current row counts as 1 and its ID is empty, so the read functions
    // can be called with an empty ID. The guard is left to the callers, which hold it at 1 around
    // this call.
    const std::string id = ToLatin1(PanelCell(row, SheetListColumns[0]));
    if (IsSpectrumAnalysis(CalcMode, SubMode)) {
        BackgroundFound = 1;
        ReadSpectrumSheet(id);
    } else if (ApplicationMode == 1) {
        ReadCalByFitCurveSheet(id);
    } else {
        ReadFitCurveSheet(id);
    }
}

// Opens the panel in a fixed order: save the work on screen, put the panel in place, fill the
// period, list, then read the current row. The save comes first because the read replaces that
// work.
void TMainForm::OpenSheetPanel()
{
    const bool spectrum = IsSpectrumAnalysis(CalcMode, SubMode);
    // The panel is open already, so nothing is saved or listed again. isHidden tells whether the
    // panel itself was hidden, whatever the state of its parents.
    if (!AccessDBPanel->isHidden()) {
        ChangeGuard = 0;
        return;
    }
    // Cleared beforehand so that the test below sees the outcome of this save and not of an
    // earlier one.
    SaveHeldWork = false;
    if (spectrum) {
        SaveSpectrumSheet();
    } else {
        Reparent(AccessDBPanel, LeftControlPanel);
        ProcessPendingMessages();
        SaveOnLeave();
    }
    // A failed save keeps the work on screen: no other sheet is read over it.
    if (SaveHeldWork) {
        ChangeGuard = 0;
        return;
    }
    // The panel takes the place of the message panels: inside them in the
    // spectrum analysis, in their stead in the fitting mode.
    const QRect place = spectrum ? QRect(QPoint(0, 0), TotMessagePanel->size()) : TotMessagePanel->geometry();
    // The place was measured while the message panel still stood there. In the spectrum analysis
    // that panel becomes the parent, so the rectangle starts at 0, 0; otherwise it is in the
    // coordinates of the message panel's own parent.
    if (spectrum) {
        BackgroundFound = 1;
        Reparent(AccessDBPanel, TotMessagePanel);
        MessagePanel->hide();
    } else {
        TotMessagePanel->hide();
    }
    if (SheetListReady == 0)
        SetupSheetList();

    // A place of 150 pixels or less is stretched to the bottom of the left panel, but to no less
    // than 150: in a panel 700 high, a top of 400 gives 300 and a top of 600 gives 150.
    AccessDBPanel->setGeometry(place.height() > 150 ? place
                                                    : QRect(place.x(), place.y(), place.width(),
                                                            std::max(150, LeftControlPanel->height() - place.y())));
    AccessDBPanel->raise();
    AccessDBPanel->show();
    ProcessPendingMessages();
    FilterPanel->resize(AccessDBPanel->width(), BottomOf(FilterDataNCombo) + 3);
    NumFilesLabel->setText(QStringLiteral("0"));
    NumFilesLabel->adjustSize();
    Label4->move(RightOf(NumFilesLabel) + 4, Label4->y());
    DeleteSheetBtn->move(FilterPanel->width() - DeleteSheetBtn->width() - 1, NumFilesLabel->y() - 3);
    // The filter panel has just changed its height, so the aligned children must be laid out anew.
    RealignChildren(AccessDBPanel);
    ProcessPendingMessages();

    // Must come before the listing, which takes its year and months from these boxes.
    FillYearRange();
    ToldListProblems.clear();
    ChangeGuard = 1;
    if (spectrum) {
        ListSpectraByEdits();
    } else if (ApplicationMode == 1) {
        ListCalByFitCurveSheetsByEdits(FitHeader.SheetID.text());
    } else {
        ListFitCurvesByEdits();
    }
    // The listing has put the guard back to 0, and the read needs it at 1.
    ChangeGuard = 1;
    ReadPanelRow(PanelCurrentRow());
    ChangeGuard = 0;
    // The radio button becomes available only when both result labels hold numbers.
    if (!spectrum && IsNumberText(ToLatin1(ResultLabels[6]->text())) &&
        IsNumberText(ToLatin1(ResultLabels[7]->text())) && SelectUseFitRadio)
        SelectUseFitRadio->setEnabled(true);
    // Remembered before the window may grow below, so that dbOkBtnClick can give it back its
    // height.
    CalcFormHeight = height();

    // A current row beyond the tenth makes the window taller. On a screen 1000 high with the
    // window at y = 100, wanted is 1000 - (100 + 50) = 850; a window of 600 grows to that and then
    // moves to y = (1000 - 850) / 2 = 75.
    if (PanelCurrentRow() > 10) {
        const QRect screen = ScreenRect();
        const int wanted = screen.height() - (y() + screen.height() / 20);
        if (height() < wanted)
            resize(width(), wanted);
        move(x(), (screen.height() - height()) / 2);
    }
}

void TMainForm::dbOkBtnClick()
{
    CloseSheetListWindow();
    AccessDBPanel->hide();
    // OpenSheetPanel hid one of these two, depending on the mode; showing both undoes either case.
    TotMessagePanel->show();
    MessagePanel->show();
    resize(width(), CalcFormHeight);
}

void TMainForm::dbGridSelectCell(int row)
{
    // The row was moved by code that lists or reads by itself, so it must not start a second read.
    if (ChangeGuard == 1)
        return;
    if (!MessControlPanel->isHidden()) {
        MessControlPanel->hide();
        SaveReadControlPanel->resize(SaveReadPanelWidth, SaveReadControlPanel->height());
        FileMarkPanel->show();
    }
    // Pending messages are handled before the guard is set, so the disabled grid keeps a further
    // click from picking another row in between.
    dbGrid->setEnabled(false);
    ProcessPendingMessages();
    ChangeGuard = 1;
    ReadPanelRow(row);
    ChangeGuard = 0;
    dbGrid->setEnabled(true);
}

void TMainForm::PanelComboSelect(QComboBox* combo)
{
    const bool spectrum = IsSpectrumAnalysis(CalcMode, SubMode);
    const bool application = !spectrum && ApplicationMode == 1;
    // Keeps the first month from passing the last by moving the other box along: first month 08
    // with last month 05 sets the last to 08, and last month 03 with first month 06 sets the first
    // to 03.
    if (combo == MonCombo || combo == UseFit_MonCombo) {
        QComboBox* end = combo == MonCombo ? EndMonCombo : UseFit_EndMonCombo;
        if (end->currentIndex() < combo->currentIndex())
            end->setCurrentIndex(combo->currentIndex());
    } else if (combo == EndMonCombo || combo == UseFit_EndMonCombo) {
        QComboBox* begin = combo == EndMonCombo ? MonCombo : UseFit_MonCombo;
        if (combo->currentIndex() < begin->currentIndex())
            begin->setCurrentIndex(combo->currentIndex());
    }
    // A new year or month lists by the edits, which rebuilds the filter boxes from the sheets met
    // and puts them back to "All". Only a choice in a filter box keeps them as they are.
    const bool byCombos = combo == FilterDataNCombo || combo == FilterUserCombo || combo == UseFit_FilterDataNCombo ||
                          combo == UseFit_FilterUserCombo;
    ChangeGuard = 1;
    if (spectrum)
        byCombos ? ListSpectraByCombos() : ListSpectraByEdits();
    else if (application)
        byCombos ? ListCalByFitCurveSheetsByCombos(FitHeader.SheetID.text())
                 : ListCalByFitCurveSheetsByEdits(FitHeader.SheetID.text());
    else
        byCombos ? ListFitCurvesByCombos() : ListFitCurvesByEdits();
    // Needed again, because the listing ended with the guard at 0.
    ChangeGuard = 1;
    ReadPanelRow(PanelCurrentRow());
    ChangeGuard = 0;
}

void TMainForm::PanelFilterKeyUp(QLineEdit* edit)
{
    // Keys that leave the text as it was, such as the arrows, do not cause a new listing.
    if (ToLatin1(edit->text()) == EditTextBefore)
        return;
    ChangeGuard = 1;
    if (IsSpectrumAnalysis(CalcMode, SubMode))
        ListSpectraByEdits();
    else if (ApplicationMode == 1)
        ListCalByFitCurveSheetsByEdits(FitHeader.SheetID.text());
    else
        ListFitCurvesByEdits();
    ChangeGuard = 1;
    ReadPanelRow(PanelCurrentRow());
    ChangeGuard = 0;
    ProcessPendingMessages();
    // Gives the focus back to the edit with the cursor at the end, so that typing can go on after
    // the listing and the read.
    edit->setFocus();
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

void TMainForm::DeleteSheetBtnClick()
{
    // Row and ID are taken before the delete, because the new listing changes both the rows and
    // the current row.
    const int row = PanelCurrentRow();
    const std::string id = ToLatin1(PanelCell(row, SheetListColumns[0]));
    // Looks into the model at each call, so after the new listing it gives the IDs of the new
    // rows.
    const auto rowIds = [this](int r) { return ToLatin1(PanelCell(r, SheetListColumns[0])); };
    ChangeGuard = 1;
    if (IsSpectrumAnalysis(CalcMode, SubMode)) {
        // The neighbour listed after the delete is read; where there is none
        // the working spectrum goes with its sheet, so that the next save
        // does not store it again.
        if (DeleteSpectrumSheet(id) == 1) {
            ListSpectraByEdits();
            // The listing has released the guard, and moving the row below would otherwise read
            // the sheet a second time.
            ChangeGuard = 1;
            const int next = row >= 2 ? RowAfterDelete(row, rowIds) : 0;
            if (next > 0) {
                SetPanelCurrentRow(next);
                ReadSpectrumSheet(rowIds(next));
            } else {
                ClearWorkingSpectrum();
            }
        } else {
            ClearWorkingSpectrum();
        }
        ChangeGuard = 0;
        return;
    }
    if (ApplicationMode == 1) {
        DeleteCalByFitCurveSheet(id);
        ListCalByFitCurveSheetsByEdits(FitHeader.SheetID.text());
    } else {
        // Any result other than 1 ends here, with the list and its current row left as they were.
        if (DeleteFitCurveSheet(id) != 1) {
            ChangeGuard = 0;
            return;
        }
        ListFitCurvesByEdits();
    }
    ChangeGuard = 1;
    // With five sheets, deleting row 3 leaves the following sheet in row 3, which is read;
    // deleting row 5 leaves that row empty, so row 4 is read. Row 1 stays row 1 without a look at
    // the list, and for 0 nothing is read.
    const int next = RowAfterDelete(row, rowIds);
    if (next > 0) {
        SetPanelCurrentRow(next);
        if (ApplicationMode == 1)
            ReadCalByFitCurveSheet(rowIds(next));
        else
            ReadFitCurveSheet(rowIds(next));
    }
    ChangeGuard = 0;
}
