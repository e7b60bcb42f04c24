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

void TMainForm::FitResultLabelToText(int field)
{
    // A value longer than the label's designed width widens the label, and
    // the result panel around it, to the whole text.
    if (field < 0 || field >= FieldCount)
        return;
    QLabel* label = ResultLabels[field];
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    if (label->width() < need)
        label->resize(need, label->height());
    Panel* panel = ResultPanels[field];
    const int right = std::min(RightOf(label) + 2, FieldPanels[field]->width() - panel->x() - 2);
    if (panel->width() < right)
        panel->resize(right, panel->height());
}

void TMainForm::PlaceResultBesideFormula(int field)
{
    // In the calculator the value stands right of its formula, however long
    // the formula (a fit curve's reference, say) is drawn.
    if (CalcMode < 0 || CalcMode > 7 || field < 0 || field >= FieldCount)
        return;
    QLabel* const* labels = &FormulaLabels[field * LabelsPerField];
    int textEnd = 0;
    for (int i = 0; i < LabelsPerField; ++i)
        if (!labels[i]->isHidden())
            textEnd = std::max(textEnd, RightOf(labels[i]) + 4);
    Panel* result = ResultPanels[field];
    const int left =
        std::min(std::max(DesignedResultPanelLeft(), textEnd), FieldPanels[field]->width() - result->width() - 2);
    if (left != result->x())
        result->move(left, result->y());
}
