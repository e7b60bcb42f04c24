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
