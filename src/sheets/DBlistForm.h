#pragma once
// The sheet list window ("Numexa file list"): the stored calculation sheets of
// the current mode for a year and a range of months, filtered by entry and
// operator. It stands at the right edge of the screen beside the main window
// and drives it through the main window's sheet-ID box and request bytes:
// a sheet ID written with ListPushing set is read, one written with
// ListDeleteRequest set is deleted. It never opens a month file to read a
// sheet and never deletes one itself.

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <array>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

#include "sheets/SheetList.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TMainForm;

namespace numexa {
class Panel;

// The rows of a sheet list grid: row 0 holds the headings (shown as the
// view's header), grid rows from 1 the listed sheets; model row r is grid
// row r + 1. There is room for at least 2999 sheets; a longer list gets the
// rows it needs.
class SheetListGridModel : public QAbstractTableModel {
public:
    static constexpr int Columns = 4;
    static constexpr int MinListRows = 2999;

    explicit SheetListGridModel(QObject* parent = nullptr);

    // The texts of grid row `row` (from 1), column `col`; empty outside.
    QString cell(int row, int col) const;
    void setRows(const std::vector<SheetListRow>& rows);
    // Copies each row below `row` one up and empties the last listed one.
    void removeGridRow(int row);
    void setCell(int row, int col, const QString& text);
    void setHeadings(const std::array<QString, Columns>& headings);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<std::array<QString, Columns>> rows_; // grid rows 1..
    std::array<QString, Columns> headings_;
};

// The list grids of the sheet list window, the main window's sheet panel and
// the fit-curve reader share these: the grid over its model (whole-row
// selection, no editing, the current row in red type on the window colour),
// its current row (from 1; 1 when none) and the making of that row current.
void SetupSheetListGrid(QTableView* grid, SheetListGridModel* model);
int SheetListCurrentRow(const QTableView* grid);
void SetSheetListCurrentRow(QTableView* grid, int row);
// Sheet ID, entry, operator and note as wide as their samples; the sum.
int SetSheetListColumnWidths(QTableView* grid);
// A by-edits listing rebuilds the entry and operator combo boxes with the
// items it met ("All" first) and leaves both at item 0.
void FillListFilterCombos(QComboBox* entry, QComboBox* user, const SheetListResult& result);
// A combo box of a list's filters, and one of the items "01" to "12".
QComboBox* MakeListCombo(QWidget* parent, const char* name, int left, int top, int width, int height = 21);
void AddMonthItems(QComboBox* combo);
// A label of a list's filters, as wide as its caption.
QLabel* MakeListLabel(QWidget* parent, const char* name, const QString& caption, int left, int top);

} // namespace numexa

class TDBlistForm : public QWidget {
public:
    explicit TDBlistForm(TMainForm* owner);
    ~TDBlistForm() override;

    // ---- life cycle ---------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();

    // ---- the list -----------------------------------------------------------
    int FillYearRange();
    void SetupSheetList();
    int ListCalcSheets();
    int ListCalcSheetsByCombos();

    // ---- handlers -----------------------------------------------------------
    void dbGridSelectCell(int row);
    void YearComboSelect();
    void MonComboSelect();
    void EndMonComboSelect();
    void FilterDataNComboSelect();
    void FilterDataNEditKeyDown();
    void FilterDataNEditKeyUp();
    void DeleteSheetBtnClick();

    // ---- what the main window uses ------------------------------------------
    // The grid row made current (1 for the first listed sheet).
    int CurrentRow() const;
    void SetCurrentRow(int row);
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    numexa::SheetListGridModel& ListModel() { return *listModel_; }

    // ---- members ------------------------------------------------------------
    TMainForm* Owner = nullptr;
    int ListIdCol = 0, ListEntryCol = 1, ListOperatorCol = 2, ListNoteCol = 3;
    int ListMode = 0;
    int ListSubMode = 0;
    int ListReadLength = 3304;
    std::uint8_t ListChangeGuard = 0;
    // True while the window hands a row to the main window to read (PushRow).
    bool PushingRow = false;
    QString ListFilterTextBefore;
    // The month-file problems the lists told since the window was shown.
    std::set<std::string> ToldListProblems;

    numexa::Panel* AccessDBPanel = nullptr;
    numexa::Panel* FilterPanel = nullptr;
    QLabel* YearLabel = nullptr;
    QComboBox* YearCombo = nullptr;
    QLabel* MonLabel = nullptr;
    QComboBox* MonCombo = nullptr;
    QLabel* EndMonLabel = nullptr;
    QComboBox* EndMonCombo = nullptr;
    QLabel* EntryLabel = nullptr;
    QLineEdit* FilterDataNEdit = nullptr;
    QComboBox* FilterDataNCombo = nullptr;
    QLabel* OperatorLabel = nullptr;
    QComboBox* FilterUserCombo = nullptr;
    QLabel* NumFilesLabel = nullptr;
    QLabel* Label1 = nullptr;
    QTableView* dbGrid = nullptr;
    numexa::Panel* dbButtonPanel = nullptr;
    QPushButton* DeleteSheetBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Clicking into this window leaves the main window: its deactivation
    // handler runs.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    // The list procedure of both members.
    int RunList(numexa::SheetListMember member);
    // A read request for the grid row: its sheet ID, and with allTexts its
    // entry, operator and note too.
    void PushRow(int row, bool allTexts);
    void Relist(bool byCombos);
    void PlaceCountLabel();
    // The filter row laid out around captions wider than designed.
    void FitFilterRow();
    int FilterRowWidth() const;
    int FilterRowHeight() const;
    // Moves the main window aside when the list would cover its result chart.
    void PlaceOffTheResults();

    numexa::SheetListGridModel* listModel_ = nullptr;
};
