// The matrix input: the MTX key opens a panel with a size chooser and an
// entry grid over the fields; OK makes the determinant of the entered matrix
// the current field's value and keeps the cells with the field.

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <limits>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "fitting/Determinant.h"
#include "formula/MatrixInput.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

constexpr int kCellWidth = 42;
constexpr int kCellHeight = 17;
constexpr int kNumberColumnWidth = 20;



// The cell editors of the entry grid, remembered so that an open one can be
// handed back to its cell; the main window watches their focus (entering
// the grid).
class MatrixCellDelegate : public QStyledItemDelegate {
public:
    MatrixCellDelegate(QObject* parent, QObject* focusWatcher) : QStyledItemDelegate(parent), watcher_(focusWatcher) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor_ = editor;
        if (editor && watcher_)
            editor->installEventFilter(watcher_);
        return editor;
    }
    QWidget* openEditor() const { return editor_.data(); }

private:
    QPointer<QObject> watcher_;
    mutable QPointer<QWidget> editor_;
};

// The entry grid: one fixed row and one fixed column, the editor opened on
// the current cell. It can hand an open editor's text to its cell, so that
// what the user is typing counts when OK is pressed.
class MatrixGridWidget : public QTableWidget {
public:
    MatrixGridWidget(QWidget* parent, QObject* focusWatcher)
        : QTableWidget(parent), delegate_(new MatrixCellDelegate(this, focusWatcher))
    {
        setItemDelegate(delegate_);
    }

    void CommitOpenEditor()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        QWidget* editor = delegate_->openEditor();
        if (!editor)
            return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

private:
    MatrixCellDelegate* delegate_;
};

MatrixGridWidget* AsMatrixGrid(QTableWidget* grid)
{
    return static_cast<MatrixGridWidget*>(grid);
}

QTableWidgetItem* FixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::NoItemFlags); // neither selected nor edited, skipped by the arrow keys
    item->setBackground(colors::BtnFace);
    item->setForeground(colors::Black);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

void TMainForm::CreateMatrixComponents()
{
    MatrixPanel->resize(441, 265);
    DimensionLabel = new QLabel(QStringLiteral("Dimension"), MatrixPanel);
    DimensionLabel->setObjectName(QStringLiteral("DimensionLabel"));
    DimensionLabel->setGeometry(4, 6, 62, 16);
    DimensionCombo = new QComboBox(MatrixPanel);
    DimensionCombo->setObjectName(QStringLiteral("DimensionCombo"));
    DimensionCombo->setGeometry(68, 3, 52, 22);
    for (int n = MinMatrixSize; n <= MaxMatrixSize; ++n)
        DimensionCombo->addItem(QString::number(n));
    DimensionCombo->setCurrentIndex(3 - MinMatrixSize);
    MtxOkBtn = new QPushButton(QStringLiteral("OK"), MatrixPanel);
    MtxOkBtn->setObjectName(QStringLiteral("MtxOkBtn"));
    MtxOkBtn->setGeometry(130, 2, 60, 24);
    MtxCancelBtn = new QPushButton(QStringLiteral("Cancel"), MatrixPanel);
    MtxCancelBtn->setObjectName(QStringLiteral("MtxCancelBtn"));
    MtxCancelBtn->setGeometry(196, 2, 60, 24);

    auto* grid = new MatrixGridWidget(MatrixPanel, this);
    MtxGrid = grid;
    MtxGrid->setObjectName(QStringLiteral("MtxGrid"));
    MtxGrid->horizontalHeader()->hide();
    MtxGrid->verticalHeader()->hide();
    MtxGrid->horizontalHeader()->setMinimumSectionSize(1);
    MtxGrid->verticalHeader()->setMinimumSectionSize(1);
    MtxGrid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    MtxGrid->verticalHeader()->setDefaultSectionSize(kCellHeight);
    MtxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MtxGrid->setEditTriggers(QAbstractItemView::AllEditTriggers); // the editor is always shown
    MtxGrid->setFont(DesignFont(11));
    MtxGrid->installEventFilter(this); // its keys, and the focus entering it (DialogEventFilter)
    LayoutMatrixGrid(3);

    connect(DimensionCombo, &QComboBox::activated, this, [this] { DimensionComboSelect(); });
    connect(MtxOkBtn, &QPushButton::clicked, this, [this] { MtxOkBtnClick(); });
    connect(MtxCancelBtn, &QPushButton::clicked, this, [this] { MtxCancelBtnClick(); });
    connect(MtxGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { MtxGridSelectCell(col, row); });
}

void TMainForm::LayoutMatrixGrid(int n)
{
    n = std::clamp(n, MinMatrixSize, MaxMatrixSize);
    AsMatrixGrid(MtxGrid)->CommitOpenEditor();
    MtxGrid->clear();
    MtxGrid->setRowCount(n + 1);
    MtxGrid->setColumnCount(n + 1);
    for (int r = 0; r <= n; ++r)
        MtxGrid->setRowHeight(r, kCellHeight);
    for (int c = 0; c <= n; ++c)
        MtxGrid->setColumnWidth(c, c == 0 ? kNumberColumnWidth : kCellWidth);
    // The narrow number column writes smaller, so that its heading and the row
    // numbers 10 to 12 show whole.
    auto numberItem = [](const QString& text) {
        QTableWidgetItem* item = FixedItem(text);
        item->setFont(DesignFont(9));
        return item;
    };
    MtxGrid->setItem(0, 0, numberItem(QString::fromLatin1("N\xB0")));
    for (int k = 1; k <= n; ++k) {
        MtxGrid->setItem(k, 0, numberItem(QString::number(k)));
        MtxGrid->setItem(0, k, FixedItem(QString::number(k)));
    }
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            MtxGrid->setItem(r, c, new QTableWidgetItem(QString()));
    MtxGrid->setGeometry(0, BottomOf(DimensionCombo) + 4, (n + 1) * kCellWidth + 2, (n + 2) * kCellHeight);
    MatrixPanel->resize(std::max(MtxGrid->width() + 2, RightOf(MtxCancelBtn) + 5), BottomOf(MtxGrid) + 2);
    MatrixGridSize = n;
    MtxGrid->setCurrentCell(1, 1);
}

std::vector<std::string> TMainForm::MatrixGridCells() const
{
    std::vector<std::string> cells;
    const int n = MatrixGridSize;
    cells.reserve(static_cast<std::size_t>(n * n));
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
            const QTableWidgetItem* item = MtxGrid->item(r, c);
            cells.push_back(item ? ToLatin1(item->text()) : std::string());
        }
    return cells;
}

void TMainForm::SetMatrixGridCells(const std::vector<std::string>& cells)
{
    AsMatrixGrid(MtxGrid)->CommitOpenEditor();
    const int n = MatrixGridSize;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
            const std::size_t k = static_cast<std::size_t>((r - 1) * n + (c - 1));
            const QString text = k < cells.size() ? FromLatin1(cells[k]) : QString();
            if (QTableWidgetItem* item = MtxGrid->item(r, c))
                item->setText(text);
            else
                MtxGrid->setItem(r, c, new QTableWidgetItem(text));
        }
}

void TMainForm::MatrixBtnClick()
{
    if (GuideId != 20)
        ShowGuide(20);
    if (ListFormShown == 1) {
        CloseSheetListWindow();
        ListFormShown = 0;
    }
    MessControlPanelClick(); // a shown error panel gives way to the sheet mark

    if (!MatrixPanel->isHidden())
        return;
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    const int held = MatrixSizeOfKind(CalcSheetHeader.DataKinds[f]);
    // The key works on an empty field or on a matrix field.
    if (held == 0 && !FormulaTexts[f].empty())
        return;

    const int n = held > 0 ? held : 3;
    DimensionCombo->setCurrentIndex(n - MinMatrixSize);
    LayoutMatrixGrid(n);
    if (held > 0)
        SetMatrixGridCells(LoadMatrixCells(*MtxDataKeepGrid, f, n));

    MatrixPanel->move(LeftControlPanel->x(), FieldPanels[f]->height() - 5);
    MatrixPanel->show();
    MatrixPanel->raise();
    MtxOkBtn->setEnabled(true);
    // The keys go to the first cell at once, its editor open: typing no
    // longer writes into the field's formula behind the panel.
    MtxGrid->setCurrentCell(1, 1);
    MtxGrid->setFocus(Qt::OtherFocusReason);
    MtxGrid->editItem(MtxGrid->item(1, 1));
}

bool TMainForm::MatrixPanelTabStep(bool next)
{
    if (!MatrixPanel || MatrixPanel->isHidden())
        return false;
    // The focus may sit on a control that has just been disabled: it still
    // counts as the place to go on from.
    const std::array<QWidget*, 4> chain{MtxGrid, DimensionCombo, MtxOkBtn, MtxCancelBtn};
    const QWidget* focus = QApplication::focusWidget();
    const int n = static_cast<int>(chain.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (chain[static_cast<std::size_t>(i)] == focus || chain[static_cast<std::size_t>(i)]->isAncestorOf(focus))
            at = i;
    if (at < 0)
        return false; // the focus is elsewhere (a refused OK hands it to the edit box)
    for (int step = 1; step < n; ++step) {
        QWidget* w = chain[static_cast<std::size_t>((at + (next ? step : n - step)) % n)];
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void TMainForm::DimensionComboSelect()
{
    const int chosen = std::clamp(DimensionCombo->currentText().toInt(), MinMatrixSize, MaxMatrixSize);
    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    if (MatrixDataKind(chosen) == CalcSheetHeader.DataKinds[f]) {
        // The field's own size: its kept cells, laid out again when the grid
        // shows another size, so that OK reads exactly the cells it shows.
        if (MatrixGridSize != chosen) {
            LayoutMatrixGrid(chosen);
            SetMatrixGridCells(LoadMatrixCells(*MtxDataKeepGrid, f, chosen));
        }
        return;
    }
    LayoutMatrixGrid(chosen);
}

void TMainForm::MtxGridEnter()
{
    MtxOkBtn->setEnabled(true);
}

void TMainForm::MtxGridSelectCell(int col, int row)
{
    const QTableWidgetItem* item = MtxGrid->item(row, col);
    CellTextBefore = item ? ToLatin1(item->text()) : std::string();
}

void TMainForm::MtxGridKeyUp(int key)
{
    const int n = MatrixGridSize;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = MtxGrid->currentRow();
        if (row >= 0 && row < n)
            MtxGrid->setCurrentCell(row + 1, std::max(MtxGrid->currentColumn(), 1));
    } else if (key == Qt::Key_F7) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(n * n));
        for (int k = 0; k < n * n; ++k)
            cells.push_back(RandomMatrixCellText());
        SetMatrixGridCells(cells);
    }
}

void TMainForm::MtxOkBtnClick()
{
    AsMatrixGrid(MtxGrid)->CommitOpenEditor();
    const int n = MatrixGridSize;
    const std::vector<std::string> cells = MatrixGridCells();
    std::vector<double> matrix;
    if (!ReadMatrixCells(cells, n, matrix)) {
        // OK stays disabled until the grid is entered again.
        MtxOkBtn->setEnabled(false);
        FormulaAEdit->setFocus();
        return;
    }
    MatrixPanel->hide();
    ProcessPendingMessages();

    const int f = std::clamp(CurrentField, 0, FieldCount - 1);
    double value = 0;
    if (n >= ProgressMatrixSize) {
        ProgressBar1->setGeometry(SinBtn->x(), Example1Panel->y() + 9, RightOf(DivBtn), ProgressBar1->height());
        ProgressBar1->setRange(0, MatrixProgressMaximum(n));
        ProgressBar1->setValue(2);
        ProgressBar1->show();
        ProgressBar1->raise();
        DeterminantSteps = 1;
        ResultLabels[f]->setText(QStringLiteral("?"));
        ProcessPendingMessages();
        value = DeterminantWithProgress(n, matrix.data());
        ProgressBar1->hide();
    } else {
        ResultLabels[f]->setText(QStringLiteral("?"));
        ProcessPendingMessages();
        value = Determinant(n, matrix.data());
    }

    FieldValues[f] = value;
    SetFontColor(ResultLabels[f], colors::Green);
    ResultLabels[f]->setText(FromLatin1(FormatNumber(value)));

    CalcSheetHeader.DataKinds[f] = static_cast<std::uint8_t>(MatrixDataKind(n));
    CalcSheetHeader.ColumnKinds[f] = 0;
    FormulaAEdit->setReadOnly(true);
    // The size chooser shows n (a choice lays the grid out again).
    const std::string caption = MatrixCaption(n);
    ChangeGuard = 1;
    FormulaAEdit->setText(FromLatin1(caption));
    ShowFieldFormula(f, caption);
    ChangeGuard = 0;
    FormulaTexts[f] = caption;

    StoreMatrixCells(*MtxDataKeepGrid, f, n, cells);

    RecalculateFields(f + 1, LastFieldIndex, -1);
    FormulaAEdit->setFocus();
}

void TMainForm::MtxCancelBtnClick()
{
    MatrixPanel->hide();
    FormulaAEdit->setFocus(); // its entry handler makes it read-only again for a matrix or date-time field
}

double TMainForm::DeterminantWithProgress(int n, const double* matrix)
{
    DeterminantCounter counter;
    counter.steps = DeterminantSteps;
    counter.reported = ProgressBar1->value();
    counter.interval = 100000;
    // The count is looked at every 100000 two-by-two determinants of the
    // expansion; the bar moves to it and pending messages (no user input)
    // are let through at the first of these points and then at most every
    // 10 ms. The minors kept by column set work out a 12-by-12 matrix in a
    // fraction of a millisecond, so looking at the clock more often than
    // this would cost more than the determinant itself.
    std::int64_t lastShown = RunClockMs() - 10;
    counter.tick = [this, &lastShown](long long steps) {
        DeterminantSteps = static_cast<int>(std::min<long long>(steps, std::numeric_limits<int>::max()));
        const std::int64_t now = RunClockMs();
        if (now - lastShown < 10)
            return;
        lastShown = now;
        ProgressBar1->setValue(std::min(DeterminantSteps, ProgressBar1->maximum()));
        ProcessPendingMessages();
    };
    const double value = Determinant(n, matrix, counter);
    DeterminantSteps = static_cast<int>(std::min<long long>(counter.steps, std::numeric_limits<int>::max()));
    return value;
}
