// Drawing a field's formula into its six display labels, and the formula set
// the calculator starts from.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/MainForm.h"
#include "formula/FormulaDisplay.h"
#include "formula/FormulaLabels.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;

int TMainForm::ShowFieldFormula(int field, const std::string& text)
{
    if (field < 0 || field >= FieldCount)
        return 0;
    QLabel* const* labels = &FormulaLabels[field * LabelsPerField];
    ClearFormulaLabels(labels);
    const FormulaLayout layout = LayoutFormulaFor(labels[0], text, CalcMode);

    Panel* panel = FieldPanels[field];
    const int h = layout.panelHeight;
    if (panel->height() != h) {
        if (field == CurrentField) {
            panel->resize(panel->width(), FormulaAEdit->height() + h);
            LetterButtons[field]->resize(LetterButtons[field]->width(), panel->height());
            // The edit box keeps its bottom line inside the panel.
            FormulaAEdit->move(FormulaAEdit->x(), panel->height() - FormulaAEdit->height() - 1);
        } else {
            panel->resize(panel->width(), h);
        }
        if (CalcMode == 9 || (CalcMode == 10 && SubMode == 0)) {
            const int extra = layout.depth == 0 ? 10 : (layout.depth <= 2 ? 12 : 14);
            CalculatorPanel->resize(CalculatorPanel->width(), CalculatorPanelHeight + extra);
            FitWindowToLeftColumn();
        } else {
            int sum = 0;
            for (int i = 0; i <= LastFieldIndex && i < FieldCount; ++i)
                sum += FieldPanels[i]->height();
            CalculatorPanel->resize(CalculatorPanel->width(), sum);
        }
        ProcessPendingMessages();
    }

    ShowFormulaLayout(labels, LetterButtons[0]->width() + 2, layout);
    PlaceResultBesideFormula(field);
    return layout.widest;
}

void TMainForm::ResetFormulaSet()
{
    CurrentField = 0;
    LastFieldIndex = 0;
    FieldValues.fill(0.0);
    for (auto& t : FormulaTexts)
        t.clear();
    FormulaAEdit->setText(QString());
    FormulaAEdit->setReadOnly(false);

    SetAlign(EdittingPanel, Align::None);
    ArrangeEditingPanel();
    ResetFieldPanels();

    FieldPanels[0]->show();
    SetAlign(FieldPanels[0], Align::Top);
    SetFontColor(LetterButtons[0], colors::Blue);
    SubResultLabels[0]->clear();
    SubResultLabels[0]->hide();

    CurrentField = 0;
    FieldPanels[0]->resize(FieldPanels[0]->width(), FieldPanels[0]->height() + FormulaAEdit->height());
    LetterButtons[0]->resize(LetterButtons[0]->width(), FieldPanels[0]->height());
    Reparent(FormulaAEdit, FieldPanels[0]);
    FormulaAEdit->setGeometry(LetterButtons[0]->width() + 3, FieldPanels[0]->height() - FormulaAEdit->height() - 2,
                              FieldPanels[0]->width() - LetterButtons[0]->width() - 3, FormulaAEdit->height());
    CalculatorPanel->resize(CalculatorPanel->width(), FieldPanels[0]->height());
}

void TMainForm::SetResultFontSizes(int field)
{
    // A value of up to 16 characters in the large font, a longer one small.
    if (field < 0 || field >= FieldCount)
        return;
    const bool small = ResultLabels[field]->text().size() > 16;
    SetFontSize(ResultLabels[field], small ? 8 : 12);
    SetFontSize(SubResultLabels[field], small ? 8 : 10);
}

void TMainForm::FitResultLabelToText(int field)
{
    // The label as wide as its value, the raised power of ten right of it,
    // and the result panel as wide as both, never narrower than designed. In
    // the calculator the panel then takes its place in the field row, which
    // makes room for it; elsewhere it stays inside its field panel.
    if (field < 0 || field >= FieldCount)
        return;
    QLabel* label = ResultLabels[field];
    QLabel* sub = SubResultLabels[field];
    Panel* panel = ResultPanels[field];
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    if (CalcMode < 0 || CalcMode > 7) {
        if (label->width() < need)
            label->resize(need, label->height());
        const int right = std::min(RightOf(label) + 2, FieldPanels[field]->width() - panel->x() - 2);
        if (panel->width() < right)
            panel->resize(right, panel->height());
        return;
    }
    label->adjustSize();
    if (label->width() < need)
        label->resize(need, label->height());
    int right = RightOf(label);
    if (!sub->isHidden() && !sub->text().isEmpty()) {
        sub->adjustSize();
        sub->move(RightOf(label) + 1, sub->y());
        right = std::max(right, RightOf(sub));
    }
    right += 2;
    const int width = std::max(DesignedResultPanelWidth(), right);
    if (panel->width() != width)
        panel->resize(width, panel->height());
    PlaceResultBesideFormula(field);
}

void TMainForm::FitCalculatorResult(int field)
{
    if (CalcMode >= 0 && CalcMode <= 7)
        FitResultLabelToText(field);
}

int TMainForm::WidenLeftColumn(int wider)
{
    // The left column grows, and the window with it, as far as the screen
    // allows; the window then keeps its frame on the screen's free area.
    const QRect screen = ScreenRect();
    const int outside = width() - LeftControlPanel->width();
    const int columnRoom = screen.width() - 40 - LeftControlPanel->width();
    const int windowRoom = screen.width() - 20 - outside - LeftControlPanel->width();
    const int grow = std::min({wider, columnRoom, windowRoom});
    if (grow <= 0)
        return 0;
    LeftControlPanel->resize(LeftControlPanel->width() + grow, LeftControlPanel->height());
    resize(LeftControlPanel->width() + outside, height());
    FormulaAEdit->resize(CalculatorPanel->width() - LetterButtons[0]->width() - 8, FormulaAEdit->height());
    const QRect area = AvailableScreenRectOf(this);
    const QRect frame = frameGeometry();
    if (frame.right() > area.right())
        move(std::max(area.left(), area.right() + 1 - frame.width()) + (x() - frame.x()), y());
    return grow;
}

void TMainForm::PlaceResultBesideFormula(int field)
{
    // In the calculator the value stands right of its formula, however long
    // the formula (a fit curve's reference, say) is drawn. A panel wider than
    // designed keeps the designed right edge; where the formula leaves no
    // room for it there, the left column widens, and where the screen ends
    // first, the formula's drawing is cut before the panel with a mark that
    // it goes on.
    if (CalcMode < 0 || CalcMode > 7 || field < 0 || field >= FieldCount)
        return;
    QLabel* const* labels = &FormulaLabels[field * LabelsPerField];
    int textEnd = 0;
    for (int i = 0; i < LabelsPerField; ++i)
        if (!labels[i]->isHidden())
            textEnd = std::max(textEnd, RightOf(labels[i]) + 4);
    Panel* result = ResultPanels[field];
    auto roomRight = [&] { return FieldPanels[field]->width() - 2; };
    if (textEnd + result->width() > roomRight()) {
        WidenLeftColumn(textEnd + result->width() - roomRight());
        ProcessPendingMessages();
    }
    const int left = std::max(0, std::min(std::max(DesignedResultPanelLeft(), textEnd), roomRight() - result->width()));
    if (left != result->x())
        result->move(left, result->y());
    if (textEnd <= left)
        return;
    for (int i = 0; i < LabelsPerField; ++i) {
        QLabel* l = labels[i];
        if (l->isHidden() || RightOf(l) + 4 <= left)
            continue;
        const int room = left - 4 - l->x();
        const QFontMetrics metrics(l->font());
        const QString cut = room > 0 ? metrics.elidedText(l->text(), Qt::ElideRight, room) : QString();
        if (cut.trimmed().isEmpty()) {
            l->clear();
            l->hide();
            continue;
        }
        l->setText(cut);
        l->resize(std::min(room, metrics.horizontalAdvance(cut)), l->height());
    }
}
