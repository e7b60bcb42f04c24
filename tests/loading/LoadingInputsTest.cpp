/*
 * Checks how the typed texts of a loading calculation become whole-number inputs or a refusal.
 * BoxTexts fills the six size texts, a test may then overwrite a side, limit or weight text, and
 * ReadLoadingInputs returns accepted inputs or the reason for refusing them. The scale links
 * several cases: a decimal separator in one text moves the whole reading to tenths. TenthsText,
 * FilterDimensionText and ChargeLimitCount are also called directly, so that their rules on single
 * texts are pinned down apart from a full reading.
 */
#include "loading/LoadingInputs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace numexa;

namespace {

// Sizes go in width, length, height order. Sides, weight limit and unit weight keep their
// defaults, which the tests count on to read as no side and no limit.
LoadingTexts BoxTexts(std::string w, std::string l, std::string h, std::string uw, std::string ul, std::string uh)
{
    LoadingTexts t;
    t.container = {w, l, h};
    t.unit = {uw, ul, uh};
    return t;
}

} // namespace

TEST(LoadingInputsTest, MillimetresWhenNoTextHasASeparator)
{
    const LoadingTexts t = BoxTexts("6000", "5000", "1000", "600", "500", "250");
    const LoadingInputReading r = ReadLoadingInputs(t, 1);
    ASSERT_TRUE(r.accepted);
    const LoadingInputs& in = r.inputs;
    EXPECT_EQ(in.InputScale, 1);
    EXPECT_EQ(in.ContainerWidth, 6000);
    EXPECT_EQ(in.ContainerLength, 5000);
    EXPECT_EQ(in.ContainerHeight, 1000);
    EXPECT_EQ(in.UnitWidth, 600);
    EXPECT_EQ(in.UnitLength, 500);
    EXPECT_EQ(in.UnitHeight, 250);
    EXPECT_EQ(in.InnerWidth, 6000);
    // -1 stands for no weight limit; 0 would mean that not even one unit may be loaded.
    EXPECT_EQ(in.WeightLimitCount, -1);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(in.SideSlabs[std::size_t(s)], 0);
}

TEST(LoadingInputsTest, OneDecimalSideReadsEverythingInTenths)
{
    LoadingTexts t = BoxTexts("6000", "5000", "1000", "600", "500", "250");
    // A separator in this one side sets the scale to 10 for the other texts too: 6000 becomes
    // 60000, the side becomes 5, and the inner width is 60000 - 5 = 59995.
    t.sides[SideLeft] = "0.5";
    const LoadingInputReading r = ReadLoadingInputs(t, 1);
    ASSERT_TRUE(r.accepted);
    const LoadingInputs& in = r.inputs;
    EXPECT_EQ(in.InputScale, 10);
    EXPECT_EQ(in.ContainerWidth, 60000);
    EXPECT_EQ(in.ContainerLength, 50000);
    EXPECT_EQ(in.ContainerHeight, 10000);
    EXPECT_EQ(in.UnitWidth, 6000);
    EXPECT_EQ(in.UnitLength, 5000);
    EXPECT_EQ(in.UnitHeight, 2500);
    EXPECT_EQ(in.SideThickness[SideLeft], 5);
    EXPECT_EQ(in.InnerWidth, 59995);
    EXPECT_EQ(in.SideSlabs[SideLeft], 1);
    EXPECT_EQ(in.SideSlabs[SideRight], 0);
}

TEST(LoadingInputsTest, TenthsRewriting)
{
    struct Case {
        const char* text;
        bool ok;
        const char* rewritten;
        double tenths; // the value read after rewriting and rounding
    };
    // Rewriting moves the separator one digit to the right and takes a comma like a dot. Rounding
    // comes afterwards, with halves going up: 1.25 becomes 12.5 and then 13, where rounding to
    // even would give 12.
    const Case cases[] = {
        {"12", true, "120", 120},    {"12.", true, "120", 120},   {"12.3", true, "123", 123},
        {".5", true, "5", 5},        {"12,5", true, "125", 125},  {"12.5", true, "125", 125},
        {".55", true, "5.5", 6},     {"1.25", true, "12.5", 13},  {"1.24", true, "12.4", 12},
        {".", false, "", 0},         {",", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        ASSERT_EQ(TenthsText(c.text, out), c.ok);
        // A refused text has no rewritten form to compare, and the full reading below expects
        // acceptance.
        if (!c.ok)
            continue;
        EXPECT_EQ(out, c.rewritten);
        // The same text as a container width, with a decimal elsewhere to force tenths.
        LoadingTexts t = BoxTexts(c.text, "1.0", "1000", "1", "1", "1");
        const LoadingInputReading r = ReadLoadingInputs(t, 1);
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(r.inputs.ContainerWidth, c.tenths);
    }
}

TEST(LoadingInputsTest, DimensionKeyFilter)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    // A dot allows one digit after it, so 12.345 loses its last two, while digits after a comma
    // all stay. Once a separator is there a second one is dropped: in 1,2.3 the dot goes and the 3
    // is kept.
    const Case cases[] = {
        {"12.345", "12.3"}, {"12,345", "12,345"}, {"1a2.3.4", "12.3"}, {"12.", "12."},
        {"-5", "5"},        {"abc", ""},          {"1,2.3", "1,23"},   {".75", ".7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FilterDimensionText(c.typed), c.kept);
    }
}

TEST(LoadingInputsTest, RefusalsAndWhatTheyClear)
{
    // The clears field tells whether the refusal also asks for the results to be cleared, which
    // differs from one reason to another.
    struct Case {
        const char* name;
        LoadingTexts texts;
        int kind;
        InputRefusal refusal;
        bool clears;
    };
    LoadingTexts noHeight = BoxTexts("1000", "1000", "1000", "100", "100", "");
    LoadingTexts thickSides = BoxTexts("1000", "1000", "1000", "100", "100", "100");
    // 600 + 401 = 1001 is one more than the width of 1000, the smallest whole-number excess that
    // leaves a negative inner width.
    thickSides.sides[SideLeft] = "600";
    thickSides.sides[SideRight] = "401";
    LoadingTexts loneDot = BoxTexts("1000", "1000", "1000", "100", "100", "100");
    // The dot counts as a separator and so switches the reading to tenths, where a text without
    // digits cannot be rewritten.
    loneDot.sides[SideTop] = ".";
    const Case cases[] = {
        {"box without height", noHeight, 1, InputRefusal::MissingText, true},
        {"no unit kind needs a height too", noHeight, -1, InputRefusal::MissingText, true},
        {"empty container length", BoxTexts("1000", "", "1000", "100", "100", "100"), 1, InputRefusal::MissingText, true},
        {"lone separator in tenths", loneDot, 1, InputRefusal::LoneSeparator, false},
        {"sides wider than the container", thickSides, 1, InputRefusal::NegativeInner, false},
        {"drum diameter below 0.1", BoxTexts("1000", "1000", "1000", "0", "100", ""), 0, InputRefusal::DrumTooSmall, false},
        {"container above 5000 drum sizes", BoxTexts("50001", "1000", "1000", "10", "100", ""), 0, InputRefusal::DrumRatio, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadingInputReading r = ReadLoadingInputs(c.texts, c.kind);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.clearsResults, c.clears);
    }
    // A cylinder ignores the height edit; 5000 sizes exactly is still read.
    const LoadingInputReading drum = ReadLoadingInputs(BoxTexts("50000", "1000", "1000", "10", "100", ""), 0);
    ASSERT_TRUE(drum.accepted);
    // For kind 0 the first unit text is the diameter and the second the length.
    EXPECT_EQ(drum.inputs.DrumDiameter, 10);
    EXPECT_EQ(drum.inputs.DrumLength, 100);
}

TEST(LoadingInputsTest, SideSlabsExactlyForSidesAboveZero)
{
    struct Case {
        const char* side;
        unsigned char slab;
    };
    // The slab is a flag, not a thickness, so 3 gives 1. The texts 0.0 and 0.1 are read in tenths,
    // as 0 and 1, and the flag has to follow the value rather than the presence of a text.
    const Case cases[] = {{"", 0}, {"0", 0}, {"0.0", 0}, {"0.1", 1}, {"3", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        LoadingTexts t = BoxTexts("1000", "1000", "1000", "100", "100", "100");
        t.sides[SideBack] = c.side;
        const LoadingInputReading r = ReadLoadingInputs(t, 1);
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(r.inputs.SideSlabs[SideBack], c.slab);
    }
}

TEST(LoadingInputsTest, WeightLimitCount)
{
    struct Case {
        const char* limit;
        const char* weight;
        int count;
    };
    // The quotient is rounded down: 100 / 30 gives 3, and 29 / 30 gives 0, a real limit. A missing
    // text or a zero weight gives -1, and so does 99999999999 / 0.001, about 1e14 and more than an
    // int holds.
    const Case cases[] = {
        {"100", "30", 3},   {"100", "", -1},     {"", "30", -1},      {"100", "0", -1},
        {"100", "0.0", -1}, {"99999999999", "0.001", -1},
        {"90", "30", 3},    {"29", "30", 0},     {"7,5", "2,5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " / " + c.weight);
        EXPECT_EQ(ChargeLimitCount(c.limit, c.weight), c.count);
    }
    LoadingTexts t = BoxTexts("1000", "1000", "1000", "100", "100", "100");
    t.chargeLimit = "100";
    t.unitWeight = "30";
    EXPECT_EQ(ReadLoadingInputs(t, 1).inputs.WeightLimitCount, 3);
    // Changing the weight alone to zero has to lift the limit in a full reading as well, not just
    // in the direct call.
    t.unitWeight = "0";
    EXPECT_EQ(ReadLoadingInputs(t, 1).inputs.WeightLimitCount, -1);
}

TEST(LoadingInputsTest, TextsTooLongForANumberAreRefused)
{
    const std::string huge(400, '9'); // reads as infinity
    LoadingTexts t = BoxTexts(huge, "1000", "1000", "100", "100", "100");
    // With both texts infinite, width less side is infinity minus infinity, which is NaN. A test
    // for below zero does not catch NaN, so the expected reason is NotANumber and not
    // NegativeInner.
    t.sides[SideLeft] = huge;
    const LoadingInputReading r = ReadLoadingInputs(t, 0);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.refusal, InputRefusal::NotANumber);
}
