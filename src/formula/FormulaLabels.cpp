/*
 * Carries a formula layout over to a field's Qt labels: the text is first measured and laid out in
 * a reference label's font, then written into the labels. The widths fit only when the reference
 * and the drawn labels share a font family.
 */
#include "formula/FormulaLabels.h"

#include "formula/FormulaFontAdvances.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace numexa {

namespace {

QString Latin1(const std::string& t)
{
    return QString::fromLatin1(t.data(), static_cast<int>(t.size()));
}

} // namespace

void ClearFormulaLabels(QLabel* const* labels)
{
    for (int i = 0; i < FormulaLabelsPerField; ++i) {
        labels[i]->clear();
        labels[i]->hide();
    }
}

FormulaLayout LayoutFormulaFor(const QLabel* reference, const std::string& text, int calcMode)
{
    DisplayCharAdvances advances(reference->font());
    // Captures by reference, so copies of this callable share one set of table pointers.
    return LayoutFormula(text, calcMode, [&](int fontSize, unsigned char previous, unsigned char ch) {
        return advances(fontSize, previous, ch);
    });
}

void ShowFormulaLayout(QLabel* const* labels, int left, const FormulaLayout& layout)
{
    ClearFormulaLabels(labels);
    for (int i = 0; i < FormulaLabelsPerField; ++i) {
        if (!layout.shown[static_cast<std::size_t>(i)])
            continue;
        QLabel* l = labels[i];
        // The font is set before the geometry, whose height is read from the label's font.
        l->setFont(DisplayLabelFont(l->font(), layout.fontSizes[static_cast<std::size_t>(i)]));
        const QString t = Latin1(layout.texts[static_cast<std::size_t>(i)]);
        l->setText(t);
        // As wide as the layout measured the text (each character once).
        l->setGeometry(left, layout.tops[static_cast<std::size_t>(i)], layout.widths[static_cast<std::size_t>(i)],
                       QFontMetrics(l->font()).height());
        l->show();
        // The labels overlap from the same left edge; raising them in turn puts higher levels in
        // front.
        l->raise();
    }
}

} // namespace numexa
