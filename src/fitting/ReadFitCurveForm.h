#pragma once
// The fit-curve reader window ("Advanced polynomial fitting for the
// calibration"): a modal window that lists the stored fit curves of a year
// and a range of months, filtered by entry and operator, and shows the one
// of the current row as the fitting mode shows a fit (formula, C0 to C5,
// RMS residues, the F-ratio table with the stored choice marked, the table
// with fitted values and residues, both charts). Everything is read-only.
// When it closes, SelectedFitHeader holds the header of the curve shown
// last (zeros when none was shown). The listing, the fit and its display
// figures come from the sheet and fitting cores; the window keeps its own
// table (5020 grid rows), pairs and header.

#include <QDialog>
#include <memory>
#include <set>
#include <string>

#include "fitting/FitState.h"
#include "sheets/SheetList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TMainForm;

namespace numexa {
class Chart;
class FRatioTableModel;
class GridModel;
class GridTableModel;
class Panel;
class SheetListGridModel;
} // namespace numexa

class TReadFitCurveForm : public QDialog {
public:
    explicit TReadFitCurveForm(TMainForm* owner);
    ~TReadFitCurveForm() override;

    // ---- handlers -----------------------------------------------------------
    void FormShow();
    void ReadBtnClick();
    void OKBtnClick();
    void dbGridSelectCell(int row);
    void YearComboSelect();
    void MonComboSelect();
    void EndMonComboSelect();
    void FilterDataNEditKeyDown();
    void FilterDataNEditKeyUp();
    void FilterDataNComboSelect();
    void FilterUserComboSelect();

    // Reads the FT sheet into the window and shows it; an invalid or unknown
    // ID leaves the view cleared and SelectedFitHeader as it was (its F
    // texts emptied).
    void ReadSelectedFitCurve(const std::string& id);
    int ListFitCurvesByEdits();
    int ListFitCurvesByCombos();
    int FillYearRange();
    int CurrentRow() const;
    void SetCurrentRow(int row);
    QString CellText(int row, int col) const;

    // ---- state --------------------------------------------------------------
    numexa::TFitCurveHeaderRec SelectedFitHeader;
    numexa::FitState Fit;
    std::uint8_t ChangeGuard = 0;
    // The month-file problems the lists of this window have told.
    std::set<std::string> ToldListProblems;
    std::string FilterTextBefore;
    // The hint's blink when the window opens: six changes of Label2, 300 ms
    // apart (HintTimer), counted in HintBlinks; a paint starts none.
    int HintBlinks = 0;
    void HintBlinkStep();

    numexa::GridModel& Grid() { return *grid_; }

    QComboBox *YearCombo = nullptr, *MonCombo = nullptr, *EndMonCombo = nullptr, *FilterDataNCombo = nullptr,
              *FilterUserCombo = nullptr;
    QLineEdit* FilterDataNEdit = nullptr;
    QLabel *NumFilesLabel = nullptr, *Label4 = nullptr, *Label1 = nullptr, *Label2 = nullptr;
    numexa::Panel* CalAPanel = nullptr;         // field A, the fitted formula
    std::array<QLabel*, 6> FormulaLabels{};     // its base line and raised exponents
    QLabel* FormulaLabel = nullptr;              // the base line, FormulaLabels[0]
    std::array<QLabel*, 9> ResultLabels{};      // fields B to I at 1 .. 8
    QPushButton* OKBtn = nullptr;
    QTableView* dbGrid = nullptr;
    QTableView* FratioGrid = nullptr;
    QTableView* TableGrid = nullptr;
    numexa::Chart* FitChart = nullptr;
    QCheckBox* XLogCheckBox = nullptr;
    QCheckBox* YLogCheckBox = nullptr;
    numexa::Chart* ResidueChart = nullptr;
    numexa::Panel* AccessDBPanel = nullptr;
    QTimer* HintTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void LayOut();
    int RunList(numexa::SheetListMember member);
    void ReadCurrentRow();
    void ClearView();
    void ShowSelectedFit();

    TMainForm* owner_ = nullptr;
    std::unique_ptr<numexa::GridModel> grid_;
    numexa::GridTableModel* tableModel_ = nullptr;
    numexa::SheetListGridModel* listModel_ = nullptr;
    numexa::FRatioTableModel* fratioModel_ = nullptr;
    bool shown_ = false;
    int leftWidth_ = 430; // the fields, the F-ratio table and the list
};
