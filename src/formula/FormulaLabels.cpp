#include "formula/FormulaLabels.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace numexa {

namespace {

QFont DisplayLabelFont(const QLabel* label, int fontSize)
{
    QFont f = label->font();
    f.setPixelSize(std::max(1, fontSize * 4 / 3));
    return f;
}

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
    const TextWidthFn width = [reference](int fontSize, const std::string& t) {
        return QFontMetrics(DisplayLabelFont(reference, fontSize)).horizontalAdvance(Latin1(t));
    };
    return LayoutFormula(text, calcMode, width);
}

void ShowFormulaLayout(QLabel* const* labels, int left, const FormulaLayout& layout)
{
    ClearFormulaLabels(labels);
    for (int i = 0; i < FormulaLabelsPerField; ++i) {
        if (!layout.shown[static_cast<std::size_t>(i)])
            continue;
        QLabel* l = labels[i];
        l->setFont(DisplayLabelFont(l, layout.fontSizes[static_cast<std::size_t>(i)]));
        const QString t = Latin1(layout.texts[static_cast<std::size_t>(i)]);
        l->setText(t);
        const QFontMetrics fm(l->font());
        l->setGeometry(left, layout.tops[static_cast<std::size_t>(i)], fm.horizontalAdvance(t), fm.height());
        l->show();
        l->raise();
    }
}

} // namespace numexa
