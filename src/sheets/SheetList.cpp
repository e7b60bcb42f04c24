/*
 * Lists the stored sheets of one kind by reading month files one after another, and answers two
 * related questions: which years hold files, and how many sheets use a fit curve. ListSheets takes
 * its rules from a constant table, decodes the headers of each month file into a common form, and
 * passes them through the kind test and the text filters. Rows, combo box items and file problems
 * gather in one result, so a bad file does not stop the months after it. Nothing is kept between
 * calls.
 */
#include "sheets/SheetList.h"

#include "platform/FileSystem.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetRecords.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace numexa {

namespace {

// The rows stand in the order of the SheetListMember enumerators, because ListMemberInfo uses the
// enumerator's value as the index; a new member needs its row at the same place. By-edits rows
// carry None as combo tests, since ListSheets consults those tests for by-combos members only.
const SheetListMemberInfo Members[8] = {
    {SheetKind::Calc, true, TextTest::None, TextTest::None, 1},
    {SheetKind::Calc, false, TextTest::Exact, TextTest::Exact, 1},
    {SheetKind::Spectrum, true, TextTest::None, TextTest::None, 0},
    {SheetKind::Spectrum, false, TextTest::Substring, TextTest::Substring, 0},
    {SheetKind::FitCurve, true, TextTest::None, TextTest::None, 0},
    {SheetKind::FitCurve, false, TextTest::Substring, TextTest::Exact, 0},
    {SheetKind::CalByFitCurve, true, TextTest::None, TextTest::None, 0},
    {SheetKind::CalByFitCurve, false, TextTest::Substring, TextTest::Exact, 0},
};

bool Passes(TextTest test, const std::string& filter, const std::string& text)
{
    // An empty filter passes every text, which is how a combo box showing "All" leaves the rows
    // unrestricted. The comparisons below are case-sensitive.
    if (test == TextTest::None || filter.empty())
        return true;
    if (test == TextTest::Substring)
        return text.find(filter) != std::string::npos;
    return text == filter;
}

// Adds text to the combo items unless it is empty or an item from startItem
// on equals it.
void AddItem(std::vector<std::string>& items, const std::string& text, int startItem)
{
    if (text.empty())
        return;
    // With startItem 1 the leading "All" is not compared, so a sheet whose entry is itself "All"
    // adds a second such item; with 0 it is taken as already present.
    for (std::size_t i = static_cast<std::size_t>(startItem); i < items.size(); ++i) {
        if (items[i] == text)
            return;
    }
    items.push_back(text);
}

std::string Decimal(int v, const char* format)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The listable header at the start of image, decoded: kind test texts and
// whether its counts are sound.
struct ListedHeader {
    bool sound = false;
    SheetListRow row;
    // The two modes are filled for calculation sheets only and stay 0 for the other kinds.
    int savedMode = 0;
    int savedSubMode = 0;
    std::string fitCurveId;
};

ListedHeader DecodeForList(SheetKind kind, ConstByteSpan h)
{
    ListedHeader out;
    switch (kind) {
    case SheetKind::Calc: {
        TCalcSheetHeaderRec r;
        // A failed decode returns an empty sheet ID, which ListSheets then drops by its length
        // test and counts as left out.
        if (!r.decode(h))
            return out;
        // The texts are copied even when the counts are damaged, because the list may still have
        // to show the sheet by its ID.
        out.sound = CalcSheetHeaderDamage(r).empty();
        out.row = {r.SheetID.text(), r.Entry.text(), r.Operator.text(), r.Note.text()};
        out.savedMode = r.SavedMode;
        out.savedSubMode = r.SavedSubMode;
        break;
    }
    case SheetKind::FitCurve: {
        TFitCurveHeaderRec r;
        if (!r.decode(h))
            return out;
        out.sound = FitCurveHeaderDamage(r).empty();
        out.row = {r.SheetID.text(), r.Entry.text(), r.Operator.text(), r.Note.text()};
        break;
    }
    case SheetKind::CalByFitCurve: {
        TCalByFitCurveHeaderRec r;
        if (!r.decode(h))
            return out;
        out.sound = CalByFitCurveHeaderDamage(r).empty();
        out.row = {r.SheetID.text(), r.Entry.text(), r.Operator.text(), r.Note.text()};
        out.fitCurveId = r.FitCurveID.text();
        break;
    }
    case SheetKind::Spectrum: {
        TSpectrumHeaderRec r;
        if (!r.decode(h))
            return out;
        out.sound = SpectrumHeaderDamage(r).empty();
        out.row = {r.SheetID.text(), r.Entry.text(), r.Operator.text(), r.Note.text()};
        break;
    }
    }
    return out;
}

bool PassesKindTest(const SheetListRequest& req, SheetKind kind, const ListedHeader& h)
{
    switch (kind) {
    case SheetKind::Calc:
        // Only the low byte of the requested mode is compared, so a listMode of -1 would match a
        // saved mode of 255.
        if (h.savedMode != (req.listMode & 0xFF))
            return false;
        if ((req.listMode == 9 || req.listMode == 10) && h.savedSubMode != (req.listSubMode & 0xFF))
            return false;
        return true;
    case SheetKind::CalByFitCurve:
        return h.fitCurveId == req.fitCurveId;
    default:
        return true;
    }
}

} // namespace

const SheetListMemberInfo& ListMemberInfo(SheetListMember member)
{
    return Members[static_cast<int>(member)];
}

SheetListResult ListSheets(const SheetListRequest& req)
{
    SheetListResult result;
    const SheetListMemberInfo& member = ListMemberInfo(req.member);
    const SheetKindInfo& kind = KindInfo(member.kind);
    // The items are set before the refusal below, so a refused result still brings "All" for both
    // boxes.
    if (member.byEdits) {
        result.entryItems = {"All"};
        result.operatorItems = {"All"};
    }
    // Variant 0 demands the header form with '-', so a row ID is refused too. The by-combos member
    // is not stopped here and depends on the equality test in PassesKindTest.
    if (req.member == SheetListMember::CalByFitCurveSheetsByEdits
        && !IsValidSheetID(FitCurvePrefix, req.fitCurveId, 0)) {
        result.refused = true;
        return result;
    }

    // Months are clamped to 1 to 12; a first month after the last one makes the loop run no times
    // and gives an empty list.
    const int first = req.firstMonth < 1 ? 1 : req.firstMonth;
    const int last = req.lastMonth > 12 ? 12 : req.lastMonth;
    for (int m = first; m <= last; ++m) {
        const std::string monthText = Decimal(m, "%02d");
        const std::string path = SheetFilePath(member.kind, req.yearText, monthText);
        const MonthFileHeaders file = ReadMonthFileHeaders(path, kind);
        if (!file.read) {
            // A month without a file is normal and goes unreported; any other read failure is
            // reported with its cause and a left-out count of 0.
            if (!file.status.missing)
                result.problems.push_back({path, file.status.cause, 0});
            continue;
        }
        ConstByteSpan span(file.image);
        // A negative count is never added to below, and it still leads to a report because the
        // final test is for anything but 0.
        long leftOut = CountedHeadersLeftOut(span, file.fileSize, kind.headerLength, file.headers.size());
        std::vector<ListedHeader> headers;
        for (std::size_t off : file.headers) {
            ListedHeader h = DecodeForList(member.kind, span.subspan(off, kind.headerLength));
            const std::string& id = h.row.sheetId;
            // The length test comes first because compare throws when its start lies beyond the
            // end of the text. For CL2024/03/15-142530 the compared parts are "2024" and "03", so
            // yearText must have four digits to match.
            if (id.size() < 9 || id.compare(2, 4, req.yearText) != 0 || id.compare(7, 2, monthText) != 0) {
                if (leftOut >= 0)
                    ++leftOut;
                continue;
            }
            headers.push_back(std::move(h));
        }
        // A damaged header stands for its sheet only when no sound header
        // of the file has the sheet's ID (a read takes that one).
        auto soundCopyOf = [&headers](const std::string& id) {
            for (const ListedHeader& o : headers)
                if (o.sound && o.row.sheetId == id)
                    return true;
            return false;
        };
        std::vector<std::string> damagedListed;
        for (ListedHeader& h : headers) {
            if (!h.sound) {
                if (soundCopyOf(h.row.sheetId))
                    continue;
                if (!req.listDamaged) {
                    if (leftOut >= 0)
                        ++leftOut;
                    continue;
                }
                // Several damaged headers with one ID give at most one row for that ID within a
                // month file.
                if (std::find(damagedListed.begin(), damagedListed.end(), h.row.sheetId) != damagedListed.end())
                    continue;
                damagedListed.push_back(h.row.sheetId);
            } else if (!PassesKindTest(req, member.kind, h)) {
                continue;
            }
            // Damaged headers skip the kind test but have to pass the text filters from here on,
            // just as sound ones do.
            if (!Passes(TextTest::Substring, req.entryFilter, h.row.entry))
                continue;
            if (member.byEdits) {
                if (!Passes(TextTest::Substring, req.operatorFilter, h.row.operatorName))
                    continue;
            } else {
                // The test depends on the kind: an entry choice of "A1" also lists "A12" for
                // spectra and fit curves, but not for calculation sheets.
                if (!Passes(member.entryComboTest, req.entryChoice, h.row.entry))
                    continue;
                if (!Passes(member.operatorComboTest, req.operatorChoice, h.row.operatorName))
                    continue;
            }
            // The boxes offer only texts of rows that passed every filter. This has to come before
            // the row is moved into the result, which leaves its strings unspecified.
            if (member.byEdits) {
                AddItem(result.operatorItems, h.row.operatorName, member.comboStartItem);
                AddItem(result.entryItems, h.row.entry, member.comboStartItem);
            }
            result.rows.push_back(std::move(h.row));
        }
        if (leftOut != 0)
            result.problems.push_back({path, {}, leftOut});
    }

    // The row made current: as a rule the newest sheet of the period.
    const int count = static_cast<int>(result.rows.size());
    // Twelve rows without an entry filter give row 12; with an entry filter, or with no rows, it
    // is row 1. The operator filter plays no part.
    const int lastWhenUnfiltered = (req.entryFilter.empty() && count > 0) ? count : 1;
    switch (req.member) {
    case SheetListMember::CalcSheets:
    case SheetListMember::SpectraByEdits:
    case SheetListMember::FitCurvesByEdits:
        result.currentRow = lastWhenUnfiltered;
        break;
    case SheetListMember::CalcSheetsByCombos:
        result.currentRow = (count == 0 || !req.entryChoice.empty() || !req.operatorChoice.empty())
            ? 1
            : lastWhenUnfiltered;
        break;
    default:
        result.currentRow = 1;
        break;
    }
    return result;
}

SheetListPeriod FillYearRange(SheetKind kind, int todayYear, int todayMonth)
{
    auto holdsFiles = [kind](int year) {
        return FolderHoldsFilesWithExtension(SheetYearFolder(kind, Decimal(year, "%d")), ".nmx");
    };
    SheetListPeriod period{};
    period.lastYear = todayYear;
    period.firstYear = todayYear;
    // The search runs from the oldest year and stops at the first hit, so gaps after it do not
    // matter. For today's year 2024 with files in 2010 and 2023, the first year is 2010.
    for (int y = todayYear - 20; y <= todayYear; ++y) {
        if (holdsFiles(y)) {
            period.firstYear = y;
            break;
        }
    }
    // This holds only when the oldest probed year itself has files. From 2004 the walk goes back
    // year by year and stops at the first one without files, or at year 0.
    if (period.firstYear == todayYear - 20) {
        while (period.firstYear > 0 && holdsFiles(period.firstYear - 1))
            --period.firstYear;
    }
    int month = todayMonth < 1 ? 1 : (todayMonth > 12 ? 12 : todayMonth);
    period.lastMonth = month;
    // March gives months 2 to 3. January gives 1 to 1, because the month range lies within a
    // single year.
    period.firstMonth = month > 1 ? month - 1 : 1;
    return period;
}

SheetListPeriod FillYearRange(SheetKind kind)
{
    SheetDateTime now = LocalSheetDateTime();
    return FillYearRange(kind, now.year, now.month);
}

int CountFitCurveUses(std::string_view fitCurveId, int todayYear, int todayMonth)
{
    if (!IsValidSheetID(FitCurvePrefix, fitCurveId, 0))
        return 0;
    // The ID test above ensures that both parts are digits, so std::stoi cannot throw here.
    const int startYear = std::stoi(std::string(fitCurveId.substr(2, 4)));
    const int startMonth = std::stoi(std::string(fitCurveId.substr(7, 2)));
    const SheetKindInfo& kind = KindInfo(SheetKind::CalByFitCurve);
    int count = 0;
    for (int y = startYear; y <= todayYear; ++y) {
        // Only the first and last years are cut short: for a fit curve of 2023/11 and today
        // 2024/02, months 11 to 12 and then 1 to 2 are read. A start after today reads nothing.
        const int fromMonth = y == startYear ? startMonth : 1;
        const int toMonth = y == todayYear ? todayMonth : 12;
        for (int m = fromMonth; m <= toMonth; ++m) {
            const MonthFileHeaders file = ReadMonthFileHeaders(
                SheetFilePath(SheetKind::CalByFitCurve, Decimal(y, "%d"), Decimal(m, "%02d")), kind);
            // A month file that is missing or cannot be read adds nothing to the count.
            if (!file.read)
                continue;
            ConstByteSpan span(file.image);
            for (std::size_t off : file.headers) {
                // The ID field is read straight from the file image without decoding the header,
                // so the state of its counts has no influence.
                const char* id = reinterpret_cast<const char*>(span.data() + off + TCalByFitCurveHeaderRec::OffFitCurveID);
                if (FieldText(id, 22) == fitCurveId)
                    ++count;
            }
        }
    }
    return count;
}

int CountFitCurveUses(std::string_view fitCurveId)
{
    SheetDateTime now = LocalSheetDateTime();
    return CountFitCurveUses(fitCurveId, now.year, now.month);
}

} // namespace numexa
