#pragma once
// A control as the user sees it, text included: shown whole and uncovered
// (WidgetSight.h) and, for a label, its text inside its width in its own
// font, so a caption wider than its place is caught.

#include <QFontMetrics>
#include <QLabel>
#include <string>

#include "support/WidgetSight.h"

namespace numexa::test {

// Empty when the control and its text are seen whole; otherwise what hides it.
inline std::string HowHiddenOrCut(const QWidget* w)
{
    std::string hidden = HowHidden(w);
    if (!hidden.empty())
        return hidden;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        const int need = QFontMetrics(l->font()).horizontalAdvance(l->text());
        if (need > l->contentsRect().width())
            return w->objectName().toStdString() + " cuts its text \"" + l->text().toStdString() + "\" (" +
                   std::to_string(need) + " > " + std::to_string(l->contentsRect().width()) + " pixels)";
    }
    return std::string();
}

} // namespace numexa::test
