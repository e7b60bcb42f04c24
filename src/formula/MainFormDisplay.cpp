// Drawing a field's formula into its six display labels, and the formula set
// the calculator starts from.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/MainForm.h"
#include "formula/FormulaDisplay.h"
#include "formula/FormulaFontAdvances.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;

int TMainForm::ShowFieldFormula(int field, const std::string& text)
{
    if (field < 0 || field >= FieldCount)
        return 0;
    QLabel* const* labels = &FormulaLabels[field * LabelsPerField];
    for (int i = 0; i < LabelsPerField; ++i) {
        labels[i]->clear();
        labels[i]->hide();
    }

    DisplayCharAdvances advances(labels[0]->font());
    const FormulaLayout layout = LayoutFormula(
        text, CalcMode, [&](int size, unsigned char previous, unsigned char ch) { return advances(size, previous, ch); });

    Panel* panel = FieldPanels[field];
    const int h = layout.panelHeight;
    if (panel->height() != h) {
        if (field == CurrentField) {
            panel->resize(panel->width(), FormulaAEdit->height() + h);
            LetterButtons[field]->resize(LetterButtons[field]->width(), panel->height());
            FormulaAEdit->move(FormulaAEdit->x(), h + 1);
        } else {
            panel->resize(panel->width(), h);
        }
        if (CalcMode == 9 || (CalcMode == 10 && SubMode == 0)) {
            const int extra = layout.depth == 0 ? 10 : (layout.depth <= 2 ? 12 : 14);
            CalculatorPanel->resize(CalculatorPanel->width(), CalculatorPanelHeight + extra);
        } else {
            int sum = 0;
            for (int i = 0; i <= LastFieldIndex && i < FieldCount; ++i)
                sum += FieldPanels[i]->height();
            CalculatorPanel->resize(CalculatorPanel->width(), sum);
        }
        ProcessPendingMessages();
    }

    const int left = LetterButtons[0]->width() + 2;
    for (int i = 0; i < LabelsPerField; ++i) {
        if (!layout.shown[i])
            continue;
        QLabel* l = labels[i];
        l->setFont(DisplayLabelFont(l->font(), layout.fontSizes[i]));
        const QString t = QString::fromLatin1(layout.texts[i].data(), static_cast<int>(layout.texts[i].size()));
        l->setText(t);
        l->setGeometry(left, layout.tops[i], layout.widths[i], QFontMetrics(l->font()).height());
        l->show();
        l->raise();
    }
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
