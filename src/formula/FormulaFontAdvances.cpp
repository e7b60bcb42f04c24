/*
 * Measures character advances in 1/64 pixel and remembers them, so that a repeated pair costs a
 * lookup instead of a font measurement. Each sized font has one table, shared through a static
 * hash under the font's key. A DisplayCharAdvances object keeps direct pointers to these tables by
 * font size, which spares it building a font and a key for each character.
 */
#include "formula/FormulaFontAdvances.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace numexa {

// The advances of one sized font, measured on first demand.
class AdvanceTable {
public:
    explicit AdvanceTable(const QFont& font) : metrics_(font), pairs_(256 * 256, Unknown), singles_(256, Unknown) {}

    std::int32_t advance(unsigned char previous, unsigned char ch)
    {
        if (previous == 0)
            return single(ch);
        std::int32_t& a = pairs_[static_cast<std::size_t>(previous) * 256 + ch];
        // The pair's width less the first character's own width leaves the second one's advance
        // with kerning included: 1280 for the pair and 704 for the first give 576.
        if (a == Unknown)
            a = Measure(QString(QChar(previous)) + QChar(ch)) - single(previous);
        return a;
    }

private:
    // Marks an entry not measured yet; zero cannot serve, since it can be a real advance.
    static constexpr std::int32_t Unknown = INT32_MIN;

    std::int32_t single(unsigned char ch)
    {
        std::int32_t& a = singles_[ch];
        if (a == Unknown)
            a = Measure(QString(QChar(ch)));
        return a;
    }

    // The text's advance in 1/64 pixel: the metrics' fractional figure is a
    // whole count of sixty-fourths.
    std::int32_t Measure(const QString& text) const
    {
        return static_cast<std::int32_t>(std::lround(metrics_.horizontalAdvance(text) * 64.0));
    }

    QFontMetricsF metrics_;
    std::vector<std::int32_t> pairs_;
    std::vector<std::int32_t> singles_;
};

namespace {

AdvanceTable& TableFor(const QFont& font)
{
    // The tables are held by pointer so that their addresses stay the same when the hash grows;
    // DisplayCharAdvances stores those addresses.
    static QHash<QString, std::shared_ptr<AdvanceTable>> tables;
    const QString key = font.key();
    auto it = tables.find(key);
    if (it == tables.end())
        it = tables.insert(key, std::make_shared<AdvanceTable>(font));
    return **it;
}

} // namespace

QFont DisplayLabelFont(const QFont& labelFont, int fontSize)
{
    QFont f = labelFont;
    // Whole-number division rounds down: size 12 gives 16 pixels and size 8 gives 10. The lower
    // bound keeps the pixel size positive.
    f.setPixelSize(std::max(1, fontSize * 4 / 3));
    return f;
}

std::int32_t DisplayCharAdvances::operator()(int fontSize, unsigned char previous, unsigned char ch)
{
    // Sizes outside the array are looked up in the shared hash at each call.
    if (fontSize < 0 || fontSize >= static_cast<int>(tables_.size()))
        return TableFor(DisplayLabelFont(labelFont_, fontSize)).advance(previous, ch);
    AdvanceTable*& t = tables_[static_cast<std::size_t>(fontSize)];
    if (!t)
        t = &TableFor(DisplayLabelFont(labelFont_, fontSize));
    return t->advance(previous, ch);
}

} // namespace numexa
