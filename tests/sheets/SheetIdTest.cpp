/*
 * Pins down the 19-character sheet ID, made of a two-letter prefix, a date, a separator at index
 * 12 and a time, from the validity check through formatting to the issuing of new IDs. The checks
 * of validity, kind prefix and calendar run over tables of cases. NewSheetID remembers what it has
 * issued between calls, so each test that calls it needs a moment of its own; sharing one would
 * shift the expected seconds.
 */
#include "sheets/SheetId.h"

#include <gtest/gtest.h>

#include <set>

namespace numexa {
namespace {

TEST(SheetIdTest, ValidityFollowsTheCharacterRule)
{
    struct Case {
        const char* prefix;
        // A std::string, because one case holds a NUL: read as a C string it would end after 17
        // characters and fail for its length, not for the NUL. That literal is split so that \0
        // and the 0 after it do not merge into one octal escape.
        std::string text;
        // Chooses the separator rule: 0 requires '-', 1 requires '@'.
        int variant;
        bool valid;
    } cases[] = {
        {"CL", "CL2024/03/15-142530", 0, true},
        {"FT", "FT2024/03/15-142530", 0, true},
        {"MS", "MS1999/12/31-235959", 0, true},
        {"SP", "SP2024/03/15@142530", 1, true},
        {"CL", "CL2024/13/45-996099", 0, true},   // no range check of date or time
        {"CL", "CL2024/03/15@142530", 1, true},
        {"CL", "CL2024/03/15-142530", 2, true},   // any character at 12 for a higher variant
        {"CL", "CL2024/03/15x142530", 5, true},
        {"CL", "CL2024/03/15-142530", 1, false},  // a header ID is no row ID
        {"CL", "CL2024/03/15@142530", 0, false},
        {"FT", "CL2024/03/15-142530", 0, false},  // wrong prefix
        {"CL", "cl2024/03/15-142530", 0, false},
        {"CL", "CL2024/03/15-14253", 0, false},   // 18 characters
        {"CL", "CL2024/03/15-1425300", 0, false}, // 20 characters
        {"CL", "", 0, false},
        {"CL", "CL2024/03/1A-142530", 0, false},  // a letter in the date
        {"CL", "CL2024-03/15-142530", 0, false},  // separator misplaced
        {"CL", "CL2024/03-15-142530", 0, false},
        {"CL", "CL20 4/03/15-142530", 0, false},
        {"CL", std::string("CL2024/03/15-14253") + '\xB9', 0, false}, // Latin-1 superscript one is no digit
        {"CL", std::string("CL2024/03/15-1425\0" "0", 19), 0, false},
        {"CL", "XY2024/03/15-142530", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " prefix " + c.prefix + " variant " + std::to_string(c.variant));
        EXPECT_EQ(IsValidSheetID(c.prefix, c.text, c.variant), c.valid);
    }
}

TEST(SheetIdTest, RowIdAndFormat)
{
    EXPECT_EQ(RowSheetID("CL2024/03/15-142530"), "CL2024/03/15@142530");
    // Too short to have an index 12, so the text comes back unchanged.
    EXPECT_EQ(RowSheetID("CL20"), "CL20");
    EXPECT_EQ(FormatSheetID("CL", {2024, 3, 5, 7, 8, 9}), "CL2024/03/05-070809");
    EXPECT_EQ(FormatSheetID("SP", {2024, 12, 31, 23, 59, 59}), "SP2024/12/31-235959");
}

// Mode 8 gives FT, or MS when the application mode is 1, and ignores the sub-mode. Mode 10 gives
// SP only with sub-mode 1, whatever the application mode. The other modes tried give CL.
TEST(SheetIdTest, KindPrefixFollowsTheModes)
{
    struct Case {
        int calcMode, applicationMode, subMode;
        const char* prefix;
    } cases[] = {
        {0, 0, 0, "CL"}, {-1, 0, 0, "CL"}, {7, 1, 1, "CL"}, {8, 0, 0, "FT"}, {8, 1, 0, "MS"},
        {8, 0, 1, "FT"}, {9, 0, 1, "CL"}, {10, 0, 0, "CL"}, {10, 0, 1, "SP"}, {10, 1, 1, "SP"}, {11, 0, 0, "CL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.calcMode) + "/" + std::to_string(c.applicationMode) + "/" + std::to_string(c.subMode));
        EXPECT_EQ(SheetKindPrefixForMode(c.calcMode, c.applicationMode, c.subMode), c.prefix);
    }
}

// The February cases cover the century rule: 1900 has no 29th, 2000 has one.
TEST(SheetIdTest, NextSecondCarriesThroughTheCalendar)
{
    struct Case {
        SheetDateTime from;
        const char* next;
    } cases[] = {
        {{2024, 3, 15, 14, 25, 30}, "CL2024/03/15-142531"},
        {{2024, 3, 15, 14, 25, 59}, "CL2024/03/15-142600"},
        {{2024, 3, 15, 23, 59, 59}, "CL2024/03/16-000000"},
        {{2024, 3, 31, 23, 59, 59}, "CL2024/04/01-000000"},
        {{2024, 2, 28, 23, 59, 59}, "CL2024/02/29-000000"},
        {{2023, 2, 28, 23, 59, 59}, "CL2023/03/01-000000"},
        {{1900, 2, 28, 23, 59, 59}, "CL1900/03/01-000000"},
        {{2000, 2, 28, 23, 59, 59}, "CL2000/02/29-000000"},
        {{2024, 12, 31, 23, 59, 59}, "CL2025/01/01-000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        EXPECT_EQ(FormatSheetID("CL", NextSecond(c.from)), c.next);
    }
}

TEST(SheetIdTest, NewIdsOfOneSecondNeverRepeat)
{
    // A moment no other test uses.
    const SheetDateTime t{1987, 6, 30, 23, 59, 58};
    std::set<std::string> ids;
    // The same moment is passed each time with no lookup of stored IDs, so only the memory of
    // issued IDs can move the second on.
    for (int i = 0; i < 5; ++i) {
        std::string id = NewSheetID("CL", t, {});
        EXPECT_TRUE(IsValidSheetID("CL", id, 0)) << id;
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
    // The next free seconds are taken, across the end of the month.
    EXPECT_EQ(ids, (std::set<std::string>{"CL1987/06/30-235958", "CL1987/06/30-235959", "CL1987/07/01-000000",
                                         "CL1987/07/01-000001", "CL1987/07/01-000002"}));
    // Other kinds have their own IDs.
    EXPECT_EQ(NewSheetID("FT", t, {}), "FT1987/06/30-235958");
}

TEST(SheetIdTest, NewIdSkipsIdsInUse)
{
    const SheetDateTime t{1987, 7, 14, 10, 0, 0};
    std::set<std::string> stored = {"SP1987/07/14-100000", "SP1987/07/14-100001"};
    int asked = 0;
    // Stands in for the lookup of saved sheets and counts how often it is consulted.
    auto isStored = [&](const std::string& id) {
        ++asked;
        return stored.count(id) > 0;
    };
    EXPECT_EQ(NewSheetID("SP", t, isStored), "SP1987/07/14-100002");
    // One question per candidate: seconds 00 and 01 are found stored, 02 is free and ends the
    // search.
    EXPECT_EQ(asked, 3);
}

} // namespace
} // namespace numexa
