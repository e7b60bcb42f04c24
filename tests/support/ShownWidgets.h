#pragma once
// What a window shows, by object name: each visible named widget with its
// place in the window and its text (labels, buttons, edit boxes). Two
// snapshots of the same screen taken at two moments are compared with
// ShownWidgetDifferences, which lists what was shown in one and not the
// other, or stands elsewhere, or reads otherwise. Widgets without a name and
// the inner parts of Qt's own controls ("qt_" names) are walked through but
// not listed; other windows (dialogs, the chart window) are left out.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace numexa::test {

struct ShownWidget {
    QRect geometry; // in the window's coordinates
    std::string text;
};

using ShownWidgets = std::map<std::string, ShownWidget>;

namespace detail {

inline std::string ShownText(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text().toStdString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text().toStdString();
    return std::string();
}

inline void CollectShown(const QWidget* window, const QWidget* w, const std::vector<const QWidget*>& whole,
                         ShownWidgets& out)
{
    for (const QObject* o : w->children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisibleTo(window) || child->size().isEmpty())
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            std::string key = name.toStdString();
            for (int n = 2; out.count(key); ++n)
                key = name.toStdString() + "#" + std::to_string(n);
            out[key] = {QRect(child->mapTo(window, QPoint(0, 0)), child->size()), ShownText(child)};
        }
        if (std::find(whole.begin(), whole.end(), child) == whole.end())
            CollectShown(window, child, whole, out);
    }
}

inline std::string RectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

} // namespace detail

// The visible named widgets of `window` (a widget of no area shows nothing),
// the window itself as "window" (its size). The widgets in `whole` are
// listed without what they hold (a guide panel whose page follows the
// pointer, say).
inline ShownWidgets ShownWidgetsOf(const QWidget* window, const std::vector<const QWidget*>& whole = {})
{
    ShownWidgets out;
    out["window"] = {QRect(QPoint(0, 0), window->size()), std::string()};
    detail::CollectShown(window, window, whole, out);
    return out;
}

// What ShownWidgetDifferences compares besides which widgets show: their
// places, their texts, or both; `ignoredTexts` names widgets whose texts may
// differ (a fresh sheet ID, say).
struct ShownComparison {
    bool places = true;
    bool texts = false;
    std::vector<std::string> ignoredTexts;
};

// One line per widget that differs between the two snapshots; empty when they agree.
inline std::vector<std::string> ShownWidgetDifferences(const ShownWidgets& expected, const ShownWidgets& actual,
                                                       const ShownComparison& how = {})
{
    std::vector<std::string> lines;
    for (const auto& [name, e] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end()) {
            lines.push_back(name + " is no longer shown (was at " + detail::RectText(e.geometry) + ")");
            continue;
        }
        if (how.places && it->second.geometry != e.geometry)
            lines.push_back(name + " stands at " + detail::RectText(it->second.geometry) + ", not " +
                            detail::RectText(e.geometry));
        bool ignored = false;
        for (const std::string& n : how.ignoredTexts)
            ignored = ignored || n == name;
        if (how.texts && !ignored && it->second.text != e.text)
            lines.push_back(name + " reads \"" + it->second.text + "\", not \"" + e.text + "\"");
    }
    for (const auto& [name, a] : actual)
        if (!expected.count(name))
            lines.push_back(name + " is shown as well, at " + detail::RectText(a.geometry));
    return lines;
}

} // namespace numexa::test
