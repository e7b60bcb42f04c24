/*
 * Builds, checks and reads back the fixed-width text keys of stored sheets, and hands out keys
 * that are still free. A moment becomes text in FormatSheetID, and SheetIDDateTime turns such text
 * back into numbers after IsValidSheetID has checked its shape. Both searches for a free ID step
 * through time with NextSecond and format each candidate again. The IDs handed out in this process
 * lie in one set, which is read and changed only under its mutex.
 */
#include "sheets/SheetId.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

namespace numexa {

namespace {

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // IsValidSheetID lets a month such as 00 or 13 through, so this test keeps the table index
    // within 0 to 11.
    if (m < 1 || m > 12)
        return 31;
    return (m == 2 && IsLeapYear(y)) ? 29 : days[m - 1];
}

std::mutex& IssuedMutex()
{
    static std::mutex m;
    return m;
}

std::set<std::string>& IssuedIDs()
{
    static std::set<std::string> ids;
    return ids;
}

} // namespace

bool IsValidSheetID(std::string_view prefix, std::string_view text, int variant)
{
    // The length is tested first because the fixed positions read below exist only in a text of 19
    // characters.
    if (text.size() != static_cast<std::size_t>(SheetIDLength))
        return false;
    if (text.find(prefix) == std::string_view::npos)
        return false;
    if (text[6] != '/' || text[9] != '/')
        return false;
    if (variant == 0 && text[12] != '-')
        return false;
    if (variant == 1 && text[12] != '@')
        return false;
    for (int i = 2; i < SheetIDLength; ++i) {
        if (i == 6 || i == 9 || i == 12)
            continue;
        if (!IsDecimalDigit(text[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

std::string RowSheetID(std::string_view sheetId)
{
    std::string row(sheetId);
    if (row.size() > 12)
        row[12] = '@';
    return row;
}

std::string SheetKindPrefixForMode(int calcMode, int applicationMode, int subMode)
{
    if (calcMode == 8)
        return std::string(applicationMode != 0 ? CalByFitCurvePrefix : FitCurvePrefix);
    if (calcMode == 10 && subMode == 1)
        return std::string(SpectrumPrefix);
    return std::string(CalcSheetPrefix);
}

SheetDateTime LocalSheetDateTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SheetDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second is written as second 59.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return t;
}

SheetDateTime NextSecond(const SheetDateTime& t)
{
    SheetDateTime n = t;
    // Each unit returns as soon as it needs no carry. From 2024/02/29 23:59:59 the second, minute
    // and hour wrap to 0, day 30 exceeds 29 and becomes 1, and the result is 2024/03/01 00:00:00.
    if (++n.second < 60)
        return n;
    n.second = 0;
    if (++n.minute < 60)
        return n;
    n.minute = 0;
    if (++n.hour < 24)
        return n;
    n.hour = 0;
    if (++n.day <= DaysInMonth(n.year, n.month))
        return n;
    n.day = 1;
    if (++n.month <= 12)
        return n;
    n.month = 1;
    ++n.year;
    return n;
}

std::string FormatSheetID(std::string_view prefix, const SheetDateTime& t)
{
    char datePart[48];
    char timePart[48];
    std::snprintf(datePart, sizeof datePart, "%d/%02d/%02d-", t.year, t.month, t.day);
    std::snprintf(timePart, sizeof timePart, "%02d%02d%02d", t.hour, t.minute, t.second);
    std::string id(prefix);
    id += datePart;
    id += timePart;
    return id;
}

std::optional<SheetDateTime> SheetIDDateTime(std::string_view id)
{
    // The text's own first two characters serve as the prefix, so an ID of any kind passes, and
    // variant 2 accepts both '-' and '@'. After this test every position that number() reads holds
    // a digit.
    if (!IsValidSheetID(id.substr(0, id.size() < 2 ? id.size() : 2), id, 2))
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i)
            v = v * 10 + (id[i] - '0');
        return v;
    };
    SheetDateTime t;
    t.year = number(2, 4);
    t.month = number(7, 2);
    t.day = number(10, 2);
    t.hour = number(13, 2);
    t.minute = number(15, 2);
    t.second = number(17, 2);
    return t;
}

std::optional<FreeSheetID> NextFreeIDInMonth(std::string_view prefix, const std::string& id,
                                             const std::function<bool(const std::string&)>& taken)
{
    std::optional<SheetDateTime> t = SheetIDDateTime(id);
    if (!t)
        return std::nullopt;
    FreeSheetID free{id, true};
    const std::string month = id.substr(2, 7);
    // When CL2024/03/31-235959 is taken, the next candidate is CL2024/04/01-000000; its month
    // differs, so the loop ends whatever taken says of it.
    while (taken(free.id) && free.id.substr(2, 7) == month) {
        t = NextSecond(*t);
        free.id = FormatSheetID(prefix, *t);
    }
    free.inMonth = free.id.substr(2, 7) == month;
    return free;
}

void NoteSheetIDIssued(const std::string& sheetId)
{
    std::lock_guard<std::mutex> lock(IssuedMutex());
    IssuedIDs().insert(sheetId);
}

void ForgetIssuedSheetIDs()
{
    std::lock_guard<std::mutex> lock(IssuedMutex());
    IssuedIDs().clear();
}

std::string NewSheetID(std::string_view prefix, const SheetDateTime& now,
                       const std::function<bool(const std::string&)>& isStored)
{
    // The lock is held from the first test to the insert, so two threads cannot pick the same ID.
    // isStored runs under it and must not call a function that takes this mutex, which is not
    // recursive.
    std::lock_guard<std::mutex> lock(IssuedMutex());
    std::set<std::string>& issued = IssuedIDs();
    SheetDateTime t = now;
    std::string id = FormatSheetID(prefix, t);
    // A day has 86400 seconds; no run hands out that many IDs of one kind,
    // and a month file cannot hold that many sheets, so the bound is only a
    // guard against a broken isStored.
    for (int tries = 0; tries < 10 * 86400; ++tries) {
        // An empty isStored is skipped, since calling an empty std::function throws. With 142530
        // already issued, the loop goes on to 142531.
        if (issued.count(id) == 0 && !(isStored && isStored(id)))
            break;
        t = NextSecond(t);
        id = FormatSheetID(prefix, t);
    }
    issued.insert(id);
    return id;
}

} // namespace numexa
