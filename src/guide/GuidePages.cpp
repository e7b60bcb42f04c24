/*
 * Chooses the guide page for an id and the current state, and hands out a copy with the row count
 * written in. GuidePageFor runs both steps: GuidePageKeyFor turns the id and context into a key,
 * then GuidePageOf copies that key's entry from the shared table. RunsPerKind counts the labels of
 * a page once it has been chosen.
 */
#include "guide/GuidePages.h"

#include <algorithm>

#include "guide/GuidePageTexts.h"

namespace numexa {

bool ShowsColumnActivation(const std::array<std::uint8_t, 16>& columnKinds, int lastFieldIndex)
{
    const int last = std::clamp(lastFieldIndex, 0, 15);
    int bound = 0;
    for (int f = 0; f <= last; ++f)
        if (columnKinds[static_cast<std::size_t>(f)] == 1 || columnKinds[static_cast<std::size_t>(f)] == 2)
            ++bound;
    // At least half of the fields looked at must be bound, as last / 2 rounds down. With last = 4
    // that is 3 of 5 fields, with last = 5 it is 3 of 6.
    return bound >= last / 2 + 1;
}

std::optional<GuidePageKey> GuidePageKeyFor(int id, const GuideContext& context)
{
    using K = GuidePageKey;
    switch (id) {
    case 0:
        return ShowsColumnActivation(context.columnKinds, context.lastFieldIndex) ? K::ColumnActivation
                                                                                 : K::Introduction;
    case 1: return K::Demonstration1;
    case 2: return K::Demonstration2;
    case 3: return K::Demonstration3;
    case 4: return K::Demonstration4;
    case 5: return K::Demonstration5;
    case 6: return K::Demonstration6;
    case 7: return K::Demonstration7;
    case 8: return K::Fitting;
    // Only subMode 1 is told apart here and only 0 for id 10, so subMode 2 gives CompoundEquation
    // and Spectrum.
    case 9: return context.subMode == 1 ? K::GeneralEquation : K::CompoundEquation;
    case 10: return context.subMode == 0 ? K::Integration : K::Spectrum;
    case 11: return K::BankLoan;
    case 12: return K::Read;
    case 15: return K::Brackets;
    case 16: return K::Format;
    case 17: return K::Series;
    case 18: return K::ActivateColumn;
    case 20: return K::Matrix;
    case 22: return K::Time;
    case 23: return K::Chart;
    case 25: return K::DemonstrationList;
    case 26: return K::FitC;
    default: return std::nullopt;
    }
}

GuidePage GuidePageOf(GuidePageKey key, int maxRows)
{
    // The key is the index, so the table must keep the order of the enum; at() throws when an
    // entry is lacking. Working on a copy leaves the markers in the shared table for the next
    // call.
    GuidePage page = GuidePageTexts().at(static_cast<std::size_t>(key));
    const std::string rows = std::to_string(maxRows);
    for (GuideLine& line : page.lines)
        for (GuideRun& run : line.runs) {
            if (run.dynamic == RunText::RowRange)
                run.text = "1-" + rows;
            else if (run.dynamic == RunText::RowCount)
                run.text = rows;
        }
    return page;
}

std::optional<GuidePage> GuidePageFor(int id, const GuideContext& context)
{
    const std::optional<GuidePageKey> key = GuidePageKeyFor(id, context);
    if (!key)
        return std::nullopt;
    return GuidePageOf(*key, context.maxRows);
}

std::array<int, RunKindCount> RunsPerKind(const GuidePage& page)
{
    std::array<int, RunKindCount> counts{};
    for (const GuideLine& line : page.lines)
        for (const GuideRun& run : line.runs)
            ++counts[static_cast<std::size_t>(run.kind)];
    return counts;
}

} // namespace numexa
