/*
 * Tests the stored records of the two loading kinds, minimum surface (mode 1, "MA" IDs) and
 * maximum loading (mode 0, "ML" IDs), from single bytes up to whole month files. The first tests
 * work in memory: they build records with small helpers and check the byte layout, the ID shape,
 * the file paths, the scan for records and the rules for keeping an ID. The later ones share a
 * fixture that removes the record tree before each test, then save, patch, delete, read and list
 * real files. Most of these compare a file byte for byte with an image put together from the same
 * helpers. Failures of writing are brought about by swapping the process-wide byte writer or by
 * changing permissions, and both must be put back before the test ends.
 */
#include "loading/LoadingRecords.h"

#include "platform/FileSystem.h"
#include "sheets/SheetTestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace numexa;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives a whole box design whose ID and note the caller chooses. The sides, carton thickness,
// exterior and surface area stay empty, and tests count on that: the list row, for one, expects an
// empty surface cell.
TMinSurfaceRec MinRec(const std::string& id, const std::string& note = "")
{
    TMinSurfaceRec r;
    r.ID.setText(id);
    r.Entry.setText("crate");
    r.Designer.setText("Ann");
    r.Note.setText(note);
    // Kind 1 lists as "Box" and shows three sizes; kind 0 is the cylinder, which shows two.
    r.UnitKind = 1;
    r.UnitSizes[0].setText("600");
    r.UnitSizes[1].setText("500");
    r.UnitSizes[2].setText("250");
    r.RequiredNumber.setText("24");
    r.Layers.setText("2");
    r.Alignment.setText("3x4");
    return r;
}

// Gives a cylinder count with only the first container size filled and no unit sizes, so its list
// row must read "W-6000 L- H-" and "D- H-". Fill in more here and that expected row changes too.
TMaxLoadingRec MaxRec(const std::string& id, const std::string& note = "")
{
    TMaxLoadingRec r;
    r.ID.setText(id);
    r.Entry.setText("drums");
    r.Designer.setText("Bob");
    r.Note.setText(note);
    r.UnitKind = 0;
    r.OrientChoice = 3;
    r.OrientText.setText("Standing");
    r.Container[0].setText("6000");
    r.UnitsLoaded.setText("40");
    return r;
}

// Joins the parts in the order given, without separators, so a part's offset is the sum of the
// sizes before it: Stray(7), an MA record and Stray(5) put the next record at 7 + 833 + 5 = 845.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Filler that cannot be mistaken for a record: the default 0x55 is the letter U, and an ID starts
// with M.
Bytes Stray(std::size_t n, std::uint8_t v = 0x55) { return Bytes(n, v); }

// Gives each file test an empty record tree. Nothing is removed afterwards, so the files of the
// last test stay until the next SetUp.
class LoadingFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error code overload keeps remove_all from throwing. A tree that does not exist is no
        // error for it, which is the normal case on a first run.
        std::error_code ec;
        std::filesystem::remove_all(NativePath(std::string(LoadingRootPath)), ec);
    }
    static Bytes FileBytes(const std::string& path)
    {
        // The result of the read is not passed on, so a file that cannot be read shows only as
        // bytes that differ from those expected.
        Bytes b;
        ReadWholeFile(path, b);
        return b;
    }
};

} // namespace

TEST(LoadingRecordLayout, EveryFieldStandsAtItsOffset)
{
    // Each size is the last field's offset plus its width: 603 + 230 = 833 for a design and 596 +
    // 220 = 816 for a count. A changed size would make stored month files unreadable at the old
    // offsets.
    EXPECT_EQ(TMinSurfaceRec().image().size(), 833u);
    EXPECT_EQ(TMaxLoadingRec().image().size(), 816u);

    // Each text field is filled to its width with a letter; the byte before
    // the field and the field's last byte (its NUL) show where it lies.
    struct Field {
        const char* name;
        std::size_t offset, width;
        // The setter writes through a reference to the one record under test, so that record must
        // be cleared by assignment and must outlive the table.
        std::function<void(const std::string&)> set;
    };
    TMinSurfaceRec a;
    // Each offset is the one before plus its width, with one exception: the note ends at 172 + 100
    // = 272, where the one-byte unit kind stands, so the sizes begin at 273. The kind is no text
    // and is checked by itself below.
    std::vector<Field> minFields = {
        {"ID", 0, 22, [&](auto t) { a.ID.setText(t); }},
        {"entry", 22, 100, [&](auto t) { a.Entry.setText(t); }},
        {"designer", 122, 50, [&](auto t) { a.Designer.setText(t); }},
        {"note", 172, 100, [&](auto t) { a.Note.setText(t); }},
        {"size 1", 273, 20, [&](auto t) { a.UnitSizes[0].setText(t); }},
        {"size 2", 293, 20, [&](auto t) { a.UnitSizes[1].setText(t); }},
        {"size 3", 313, 20, [&](auto t) { a.UnitSizes[2].setText(t); }},
        {"bottom", 333, 20, [&](auto t) { a.Sides[0].setText(t); }},
        {"top", 353, 20, [&](auto t) { a.Sides[1].setText(t); }},
        {"back", 373, 20, [&](auto t) { a.Sides[2].setText(t); }},
        {"front", 393, 20, [&](auto t) { a.Sides[3].setText(t); }},
        {"left", 413, 20, [&](auto t) { a.Sides[4].setText(t); }},
        {"right", 433, 20, [&](auto t) { a.Sides[5].setText(t); }},
        {"required", 453, 10, [&](auto t) { a.RequiredNumber.setText(t); }},
        {"layers", 463, 10, [&](auto t) { a.Layers.setText(t); }},
        {"alignment", 473, 50, [&](auto t) { a.Alignment.setText(t); }},
        {"ext width", 523, 20, [&](auto t) { a.Exterior[0].setText(t); }},
        {"ext length", 543, 20, [&](auto t) { a.Exterior[1].setText(t); }},
        {"ext height", 563, 20, [&](auto t) { a.Exterior[2].setText(t); }},
        {"surface", 583, 20, [&](auto t) { a.SurfaceArea.setText(t); }},
        {"carton", 603, 230, [&](auto t) { a.CartonThickness.setText(t); }},
    };
    // Fills each field in turn of a cleared record and looks at its image.
    auto check = [](const char* kind, const std::vector<Field>& fields, const std::function<void()>& clear,
                    const std::function<Bytes()>& image) {
        // Clearing before each field means that the letters found in the image can only come from
        // the setter just called.
        for (const Field& f : fields) {
            SCOPED_TRACE(std::string(kind) + " " + f.name);
            clear();
            // 300 letters exceed the widest field (230), so every field is cut and not merely
            // filled.
            f.set(std::string(300, 'x'));
            Bytes img = image();
            // Counting over the whole image also catches letters that spill into a neighbour. The
            // ID, 22 bytes wide, must show 21 letters: at 0 to 20, with the NUL at 21.
            EXPECT_EQ(std::count(img.begin(), img.end(), 'x'), static_cast<long>(f.width - 1));
            EXPECT_EQ(img[f.offset], 'x');
            EXPECT_EQ(img[f.offset + f.width - 2], 'x');
            EXPECT_EQ(img[f.offset + f.width - 1], 0);
        }
    };
    check("min-surface", minFields, [&] { a = TMinSurfaceRec(); }, [&] { return a.image(); });
    a = TMinSurfaceRec();
    // The kind is a signed value kept in one byte, so "none" (-1) is stored as 0xFF.
    a.UnitKind = -1;
    EXPECT_EQ(a.image()[272], 0xFF);

    TMaxLoadingRec b;
    // Up to the note the offsets equal those of a design. Then two single bytes follow, the kind
    // at 272 and the orientation choice at 273, which moves the first text behind them to 274.
    std::vector<Field> maxFields = {
        {"ID", 0, 22, [&](auto t) { b.ID.setText(t); }},
        {"entry", 22, 100, [&](auto t) { b.Entry.setText(t); }},
        {"designer", 122, 50, [&](auto t) { b.Designer.setText(t); }},
        {"note", 172, 100, [&](auto t) { b.Note.setText(t); }},
        {"orientation text", 274, 30, [&](auto t) { b.OrientText.setText(t); }},
        {"size 1", 304, 20, [&](auto t) { b.UnitSizes[0].setText(t); }},
        {"size 2", 324, 20, [&](auto t) { b.UnitSizes[1].setText(t); }},
        {"size 3", 344, 20, [&](auto t) { b.UnitSizes[2].setText(t); }},
        {"width", 364, 20, [&](auto t) { b.Container[0].setText(t); }},
        {"length", 384, 20, [&](auto t) { b.Container[1].setText(t); }},
        {"height", 404, 20, [&](auto t) { b.Container[2].setText(t); }},
        {"bottom", 424, 20, [&](auto t) { b.Sides[0].setText(t); }},
        {"top", 444, 20, [&](auto t) { b.Sides[1].setText(t); }},
        {"back", 464, 20, [&](auto t) { b.Sides[2].setText(t); }},
        {"front", 484, 20, [&](auto t) { b.Sides[3].setText(t); }},
        {"left", 504, 20, [&](auto t) { b.Sides[4].setText(t); }},
        {"right", 524, 20, [&](auto t) { b.Sides[5].setText(t); }},
        {"unit weight", 544, 20, [&](auto t) { b.UnitWeight.setText(t); }},
        {"charge limit", 564, 20, [&](auto t) { b.ChargeLimit.setText(t); }},
        {"units loaded", 584, 12, [&](auto t) { b.UnitsLoaded.setText(t); }},
        {"occupancy", 596, 220, [&](auto t) { b.Occupancy.setText(t); }},
    };
    check("max-loading", maxFields, [&] { b = TMaxLoadingRec(); }, [&] { return b.image(); });
    b = TMaxLoadingRec();
    // Two different values, so that swapped bytes would be noticed.
    b.UnitKind = 1;
    b.OrientChoice = 4;
    Bytes img = b.image();
    EXPECT_EQ(img[272], 1);
    EXPECT_EQ(img[273], 4);
}

TEST(LoadingRecordLayout, TextsAreCutAndDecodeGivesTheBytesBack)
{
    TMinSurfaceRec r = MinRec("MA2016/05/01-101010");
    // Sixty letters into a 50-byte field leave 49 and the NUL.
    r.Designer.setText(std::string(60, 'D'));
    EXPECT_EQ(r.Designer.text(), std::string(49, 'D'));

    Bytes img = r.image();
    // Byte 700 lies inside the carton thickness (603 to 832) but behind the end of its text.
    // Decoding must keep the raw bytes, not just the texts, or a record read and saved again would
    // lose them.
    img[700] = 0x7F; // a byte behind the carton thickness's NUL
    TMinSurfaceRec back;
    ASSERT_TRUE(back.decode(ConstByteSpan(img)));
    EXPECT_EQ(back.image(), img);
    // One byte short of 833 is refused; a partial record is not decoded.
    EXPECT_FALSE(back.decode(ConstByteSpan(img).first(832)));

    TMaxLoadingRec m = MaxRec("ML2016/05/01-101010");
    Bytes mi = m.image();
    TMaxLoadingRec mb;
    ASSERT_TRUE(mb.decode(ConstByteSpan(mi)));
    EXPECT_EQ(mb, m);
}

TEST(LoadingRecordLayout, ItemBytesOutOfRangeReadAsNone)
{
    // The stored numbers come from a file and may be anything, while valid ones serve as list
    // positions. Kinds run from 0 to 4. How many orientation choices exist depends on the kind: 4
    // is valid for a cylinder but not for a box.
    struct Case {
        const char* name;
        int kind, stored, expectedKind, expectedOrient;
    } cases[] = {
        {"cylinder, lying", 0, 4, 0, 4},
        {"box, depth vertical", 1, 3, 1, 3},
        {"box has no fifth choice", 1, 4, 1, -1},
        {"bucket", 4, 0, 4, 0},
        {"kind past the list", 5, 0, -1, 0},
        {"kind byte 0x80", -128, 0, -1, 0},
        {"none", -1, -1, -1, -1},
        {"choice 0x7F", 0, 127, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is checked first and its checked value decides the choice. Stored kind 1 with
        // choice 4 gives 1 and then -1; with kind 5 the kind becomes -1, and so does the choice 0
        // that a valid kind would accept.
        const int kind = CheckedUnitKind(c.kind);
        EXPECT_EQ(kind, c.expectedKind);
        EXPECT_EQ(CheckedOrientChoice(kind, c.stored), c.expectedOrient);
    }
    // A stored kind out of range lists as no unit at all.
    TMinSurfaceRec r = MinRec("MA2016/05/01-101010");
    r.UnitKind = 9;
    // The sizes are filled in this record, yet their cell stays empty too, because the kind
    // decides how they are labelled.
    std::vector<std::string> row = MinSurfaceListRow(r);
    EXPECT_EQ(row[2], "");
    EXPECT_EQ(row[3], "");
}

TEST(LoadingRecordIDs, EachModeAcceptsOnlyItsOwnKind)
{
    // An ID is its two capital letters, then digits and separators at fixed places, 19 characters
    // in all. Only this shape is checked, and the letters must be those of the mode asked for, so
    // no text is valid in both modes.
    struct Case {
        const char* text;
        bool minSurface, maxLoading;
    } cases[] = {
        {"MA2012/03/07-152345", true, false},
        {"ML2012/03/07-152345", false, true},
        {"MA9999/99/99-999999", true, false}, // no range check
        {"MA2012/03/07-15234", false, false},
        {"MA2012/03/07-1523450", false, false},
        {"MA2012/03/07@152345", false, false},
        {"MA2012-03/07-152345", false, false},
        {"MA2012/03/07-15234x", false, false},
        {"CL2012/03/07-152345", false, false},
        {"ma2012/03/07-152345", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidLoadingID(1, c.text), c.minSurface);
        EXPECT_EQ(IsValidLoadingID(0, c.text), c.maxLoading);
    }
    // One-digit parts are given on purpose: they must be padded with zeros (9:03:01 becomes
    // 090301), or the ID would not have its fixed length.
    SheetDateTime t{2016, 5, 7, 9, 3, 1};
    EXPECT_EQ(FormatSheetID(LoadingIDPrefix(1), t), "MA2016/05/07-090301");
    EXPECT_EQ(FormatSheetID(LoadingIDPrefix(0), t), "ML2016/05/07-090301");
}

TEST(LoadingRecordPaths, MonthFileAndYearFolderOfEachKind)
{
    const std::string home = HomeDirectory();
    // Year and month go into the path as text, so the month must come with its leading zero.
    LoadingPaths a = LoadingFilePath(1, "2016", "05");
    EXPECT_EQ(a.monthFile, home + "/Numexa/MinSurface2016/mins201605.nmx");
    EXPECT_EQ(a.yearFolder, home + "/Numexa/MinSurface2016/");
    LoadingPaths b = LoadingFilePath(0, "2016", "12");
    EXPECT_EQ(b.monthFile, home + "/Numexa/MaxLoading2016/maxl201612.nmx");
    EXPECT_EQ(b.yearFolder, home + "/Numexa/MaxLoading2016/");
    // The ID's own year and month choose the file.
    EXPECT_EQ(LoadingFilePathOfID(1, "MA2016/01/31-235959").monthFile, home + "/Numexa/MinSurface2016/mins201601.nmx");
    // An MA ID asked for in mode 0 gives an empty path, not the path of the other kind's file.
    EXPECT_EQ(LoadingFilePathOfID(0, "MA2016/01/31-235959").monthFile, "");
}

TEST(LoadingRecordScan, FindsWholeRecordsOfTheKindOnly)
{
    // The two kinds differ in length, 833 and 816 bytes, so stepping over a record needs the
    // length of its own kind: after an MA and an ML record the next one starts at 833 + 816 =
    // 1649.
    const Bytes a1 = MinRec("MA2016/05/01-101010").image();
    const Bytes a2 = MinRec("MA2016/05/02-101010").image();
    const Bytes m1 = MaxRec("ML2016/05/01-101010").image();
    Bytes noNul = MinRec("MA2016/05/03-101010").image();
    // The ID fills bytes 0 to 18 and byte 19 must be its NUL.
    noNul[19] = '7'; // the ID runs on: no record
    Bytes cut = MinRec("MA2016/05/04-101010").image();
    // One byte is missing at the end, though the ID and its NUL are whole.
    cut.resize(832);
    // An MA record whose note holds an ML ID (and its NUL): the ML scan must
    // not take the note for a record.
    const Bytes noted = MinRec("MA2016/05/05-101010", "ML2016/05/01-101010").image();

    // The offsets are those of the records of the mode asked for, in file order. In the case of
    // the ID-shaped note, a false record at 172 would even fit, since 172 + 816 = 988 is less than
    // the file's 1649 bytes; so room alone cannot rule it out, and the whole MA record has to be
    // passed over.
    struct Case {
        const char* name;
        Bytes image;
        int mode;
        std::vector<std::size_t> offsets;
    } cases[] = {
        {"empty file", {}, 1, {}},
        {"one record", a1, 1, {0}},
        {"stray bytes before and between", Concat({Stray(7), a1, Stray(5, 0), a2}), 1, {7, 845}},
        {"records back to back", Concat({a1, a2}), 1, {0, 833}},
        {"both kinds, MA window", Concat({a1, m1, a2}), 1, {0, 1649}},
        {"both kinds, ML window", Concat({a1, m1, a2}), 0, {833}},
        {"a cut last record is ignored", Concat({a1, cut}), 1, {0}},
        {"a cut record alone", cut, 1, {}},
        {"no NUL after the ID", Concat({noNul, a2}), 1, {833}},
        {"an ID-shaped note in a record of the other kind", Concat({noted, m1}), 0, {833}},
        {"an ID at the very end", Concat({a1, Bytes(a2.begin(), a2.begin() + 20)}), 1, {0}},
        {"an ID without room for its NUL", Bytes(a1.begin(), a1.begin() + 19), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanLoadingRecords(ConstByteSpan(c.image), c.mode), c.offsets);
    }
}

TEST(LoadingRecordRules, KeepOrRenewComparesTheFieldsOfEachKind)
{
    const TMinSurfaceRec base = MinRec("MA2016/05/01-101010");
    // For a design the texts a user types count as part of it, entry, designer and note included,
    // and case matters ("ann" is not "Ann"). The ID and the calculated exterior and surface do not
    // count, so calculating again with the same input keeps the ID.
    struct MinCase {
        const char* name;
        std::function<void(TMinSurfaceRec&)> change;
        bool same;
    } minCases[] = {
        {"nothing", [](TMinSurfaceRec&) {}, true},
        {"ID", [](TMinSurfaceRec& r) { r.ID.setText("MA2016/05/09-000000"); }, true},
        {"exterior", [](TMinSurfaceRec& r) { r.Exterior[1].setText("9"); }, true},
        {"surface", [](TMinSurfaceRec& r) { r.SurfaceArea.setText("Min 1.2"); }, true},
        {"entry", [](TMinSurfaceRec& r) { r.Entry.setText("other"); }, false},
        {"designer", [](TMinSurfaceRec& r) { r.Designer.setText("ann"); }, false},
        {"note", [](TMinSurfaceRec& r) { r.Note.setText("n"); }, false},
        {"unit kind", [](TMinSurfaceRec& r) { r.UnitKind = 0; }, false},
        {"size 3", [](TMinSurfaceRec& r) { r.UnitSizes[2].setText("251"); }, false},
        {"right side", [](TMinSurfaceRec& r) { r.Sides[5].setText("1"); }, false},
        {"carton", [](TMinSurfaceRec& r) { r.CartonThickness.setText("3"); }, false},
        {"required", [](TMinSurfaceRec& r) { r.RequiredNumber.setText("25"); }, false},
        {"layers", [](TMinSurfaceRec& r) { r.Layers.setText("3"); }, false},
        {"alignment", [](TMinSurfaceRec& r) { r.Alignment.setText("4x3"); }, false},
    };
    for (const MinCase& c : minCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so exactly one field differs from the base.
        TMinSurfaceRec r = base;
        c.change(r);
        EXPECT_EQ(SameMinSurfaceRecs(r, base), c.same);
        EXPECT_EQ(KeepsMinSurfaceID(r, base), c.same);
    }
    TMinSurfaceRec zeroed; // after Clear the saved record holds no ID
    // The fields of two empty records are equal, so comparing them alone would keep an ID that
    // does not exist.
    EXPECT_FALSE(KeepsMinSurfaceID(TMinSurfaceRec(), zeroed));

    const TMaxLoadingRec mbase = MaxRec("ML2016/05/01-101010");
    // A count follows another rule than a design: entry, designer and note may change under the
    // same ID, as may the orientation text and the results. A new ID is due when the kind, the
    // orientation choice, a size, a side, the weight or the limit changes.
    struct MaxCase {
        const char* name;
        std::function<void(TMaxLoadingRec&)> change;
        bool same;
    } maxCases[] = {
        {"entry", [](TMaxLoadingRec& r) { r.Entry.setText("x"); }, true},
        {"designer", [](TMaxLoadingRec& r) { r.Designer.setText("x"); }, true},
        {"note", [](TMaxLoadingRec& r) { r.Note.setText("x"); }, true},
        {"orientation text", [](TMaxLoadingRec& r) { r.OrientText.setText("Lying"); }, true},
        {"units loaded", [](TMaxLoadingRec& r) { r.UnitsLoaded.setText("1"); }, true},
        {"occupancy", [](TMaxLoadingRec& r) { r.Occupancy.setText("50"); }, true},
        {"orientation choice", [](TMaxLoadingRec& r) { r.OrientChoice = 4; }, false},
        {"unit kind", [](TMaxLoadingRec& r) { r.UnitKind = 1; }, false},
        {"container height", [](TMaxLoadingRec& r) { r.Container[2].setText("1"); }, false},
        {"bottom", [](TMaxLoadingRec& r) { r.Sides[0].setText("1"); }, false},
        {"unit weight", [](TMaxLoadingRec& r) { r.UnitWeight.setText("1"); }, false},
        {"charge limit", [](TMaxLoadingRec& r) { r.ChargeLimit.setText("1"); }, false},
        {"size 1", [](TMaxLoadingRec& r) { r.UnitSizes[0].setText("1"); }, false},
    };
    for (const MaxCase& c : maxCases) {
        SCOPED_TRACE(c.name);
        // The same pattern as for designs: one change on a fresh copy, and both functions must
        // agree since the base holds a valid ID.
        TMaxLoadingRec r = mbase;
        c.change(r);
        EXPECT_EQ(SameMaxLoadingRecs(r, mbase), c.same);
        EXPECT_EQ(KeepsMaxLoadingID(r, mbase), c.same);
    }
}

TEST(LoadingRecordRules, InputsUnchangedFollowsTheBoxes)
{
    const TMinSurfaceRec rec = MinRec("MA2016/05/01-101010");
    // Holds the window's input as text. The record also has an entry, layers and an alignment that
    // are not given here, and the comparison must still call the inputs unchanged.
    MinSurfaceInputTexts in;
    in.boxChecked = true;
    in.unitSizes = {"600", "500", "250"};
    in.requiredNumber = "24";
    EXPECT_TRUE(MinSurfaceInputsUnchanged(rec, in));

    // The sizes stay the same and only the checked kind moves from box to cylinder, so the kind
    // alone has to decide: false against kind 1, true against kind 0.
    MinSurfaceInputTexts cyl = in;
    cyl.boxChecked = false;
    cyl.cylinderChecked = true;
    EXPECT_FALSE(MinSurfaceInputsUnchanged(rec, cyl));
    TMinSurfaceRec drum = rec;
    drum.UnitKind = 0;
    EXPECT_TRUE(MinSurfaceInputsUnchanged(drum, cyl));
    TMinSurfaceRec none = rec;
    none.UnitKind = -1;
    // A record without a kind matches no checked box, even with equal sizes.
    EXPECT_FALSE(MinSurfaceInputsUnchanged(none, in));

    MinSurfaceInputTexts carton = in;
    carton.cartonThickness = "3";
    EXPECT_FALSE(MinSurfaceInputsUnchanged(rec, carton));
    MinSurfaceInputTexts side = in;
    // Texts are compared, not numbers: "0" differs from the record's empty side.
    side.sides[3] = "0";
    EXPECT_FALSE(MinSurfaceInputsUnchanged(rec, side));
}

TEST_F(LoadingFilesTest, SaveReplacesInPlaceOrAppends)
{
    TMinSurfaceRec a = MinRec("MA2016/05/01-101010");
    // Neither the year folder nor the month file exists yet, so the save has to make both.
    ASSERT_TRUE(SaveLoadingRecord(1, a.image()));
    const std::string path = LoadingFilePath(1, "2016", "05").monthFile;
    EXPECT_EQ(FileBytes(path), a.image());

    TMinSurfaceRec b = MinRec("MA2016/05/02-101010");
    ASSERT_TRUE(SaveLoadingRecord(1, b.image()));
    // The first of two records is changed, as this tells replacing from appending: the file must
    // read a, b and not b, a or a, b, a.
    a.SurfaceArea.setText("Min 2.5");
    ASSERT_TRUE(SaveLoadingRecord(1, a.image()));
    EXPECT_EQ(FileBytes(path), Concat({a.image(), b.image()}));

    // A record saved again in a later month stays in the file of its ID.
    ASSERT_TRUE(SaveLoadingRecord(1, MinRec("MA2016/01/31-235959").image()));
    EXPECT_TRUE(IsRegularFile(LoadingFilePath(1, "2016", "01").monthFile));

    // Records that are not whole or not of the kind are refused.
    EXPECT_FALSE(SaveLoadingRecord(1, MaxRec("ML2016/05/01-101010").image()));
    EXPECT_FALSE(SaveLoadingRecord(0, MinRec("MA2016/05/01-101010").image()));
    EXPECT_FALSE(SaveLoadingRecord(1, MinRec("").image()));
    EXPECT_FALSE(IsRegularFile(LoadingFilePath(0, "2016", "05").monthFile));
}

TEST_F(LoadingFilesTest, SaveDropsStrayBytesAndKeepsTheOtherRecords)
{
    const std::string path = LoadingFilePath(0, "2016", "05").monthFile;
    // The file is written directly, past the save function, so its folder has to be made first.
    ASSERT_TRUE(MakeDirectories(LoadingFilePath(0, "2016", "05").yearFolder));
    const Bytes m1 = MaxRec("ML2016/05/01-101010").image();
    const Bytes m2 = MaxRec("ML2016/05/02-101010").image();
    // The file holds 3 + 816 + 11 + 816 + 40 = 1686 bytes. Saving rebuilds it from the records
    // found, so 2 x 816 = 1632 remain and both records move forward.
    ASSERT_TRUE(WriteWholeFile(path, Concat({Stray(3), m1, Stray(11), m2, Stray(40)})));
    TMaxLoadingRec changed = MaxRec("ML2016/05/02-101010");
    changed.UnitsLoaded.setText("41");
    ASSERT_TRUE(SaveLoadingRecord(0, changed.image()));
    // The record not being saved must come through byte for byte and keep its place in front.
    EXPECT_EQ(FileBytes(path), Concat({m1, changed.image()}));
}

TEST_F(LoadingFilesTest, DeleteRemovesOneRecordAndAnEmptiedFile)
{
    // Three records, so that the one deleted first has a neighbour on both sides and the joining
    // of the rest is tested.
    const Bytes a = MinRec("MA2016/05/01-101010").image();
    const Bytes b = MinRec("MA2016/05/02-101010").image();
    const Bytes c = MinRec("MA2016/05/03-101010").image();
    for (const Bytes* r : {&a, &b, &c})
        ASSERT_TRUE(SaveLoadingRecord(1, *r));
    const LoadingPaths p = LoadingFilePath(1, "2016", "05");

    EXPECT_TRUE(DeleteLoadingRecord(1, "MA2016/05/02-101010"));
    EXPECT_EQ(FileBytes(p.monthFile), Concat({a, c}));
    // The record is already gone: the call reports failure and the file stays as it is.
    EXPECT_FALSE(DeleteLoadingRecord(1, "MA2016/05/02-101010"));
    EXPECT_EQ(FileBytes(p.monthFile), Concat({a, c}));
    EXPECT_FALSE(DeleteLoadingRecord(1, "MA2016/06/02-101010")); // no month file
    EXPECT_FALSE(DeleteLoadingRecord(0, "MA2016/05/01-101010")); // not the window's kind

    // Removing the last record removes the month file instead of leaving an empty one, while the
    // year folder stays.
    EXPECT_TRUE(DeleteLoadingRecord(1, "MA2016/05/03-101010"));
    EXPECT_TRUE(DeleteLoadingRecord(1, "MA2016/05/01-101010"));
    EXPECT_FALSE(PathExists(p.monthFile));
    EXPECT_TRUE(IsDirectory(p.yearFolder));
}

TEST_F(LoadingFilesTest, PatchWritesTheRecordWithTheIDAndKeepsTheFileLength)
{
    // The first record's note holds the second record's ID: a search over
    // the bytes would patch the note.
    const Bytes a = MinRec("MA2016/05/01-101010", "MA2016/05/02-101010").image();
    const Bytes b = MinRec("MA2016/05/02-101010").image();
    const std::string path = LoadingFilePath(1, "2016", "05").monthFile;
    ASSERT_TRUE(MakeDirectories(LoadingFilePath(1, "2016", "05").yearFolder));
    // The second record starts at 9 + 833 = 842, but its ID first appears in the note of the
    // first, at 9 + 172 = 181. Only a search that goes by whole records finds the right place.
    const Bytes file = Concat({Stray(9), a, b, Stray(100)});
    ASSERT_TRUE(WriteWholeFile(path, file));

    // The designer is longer than its field, so the patch must cut it to 49 letters just as
    // setText does. The result is the record's new image.
    std::optional<Bytes> patched =
        PatchLoadingTexts(1, "MA2016/05/02-101010", "new entry", std::string(60, 'd'), "new note");
    ASSERT_TRUE(patched.has_value());
    TMinSurfaceRec want = MinRec("MA2016/05/02-101010");
    want.Entry.setText("new entry");
    want.Designer.setText(std::string(49, 'd'));
    want.Note.setText("new note");
    EXPECT_EQ(*patched, want.image());
    // Unlike a save, a patch writes within the file and keeps the stray bytes, so the length stays
    // 9 + 833 + 833 + 100 = 1775.
    Bytes expected = Concat({Stray(9), a, want.image(), Stray(100)});
    EXPECT_EQ(FileBytes(path), expected);

    // An ID that is not in the file gives no record, and nothing is written.
    EXPECT_FALSE(PatchLoadingTexts(1, "MA2016/05/03-101010", "x", "y", "z").has_value());
    EXPECT_EQ(FileBytes(path), expected);

    std::optional<Bytes> read = ReadLoadingRecord(1, "MA2016/05/02-101010");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, want.image());
    // The record exists, but its MA ID is not of mode 0, so it is not found there.
    EXPECT_FALSE(ReadLoadingRecord(0, "MA2016/05/02-101010").has_value());
}

TEST_F(LoadingFilesTest, AFailedRewriteLeavesTheFileAsItWas)
{
    const Bytes a = MinRec("MA2016/05/01-101010").image();
    const Bytes b = MinRec("MA2016/05/02-101010").image();
    ASSERT_TRUE(SaveLoadingRecord(1, a));
    ASSERT_TRUE(SaveLoadingRecord(1, b));
    const std::string path = LoadingFilePath(1, "2016", "05").monthFile;
    // Taken while writing still works; this is the state that all three failing calls must leave.
    const Bytes before = FileBytes(path);

    // From here on each write through this hook fails as on a full disk. The old writer is kept to
    // be put back, since the hook holds for the whole process and would break the tests that
    // follow.
    FileBytesWriter old = SetFileBytesWriter([](int, const std::uint8_t*, std::size_t) { return ENOSPC; });
    // EXPECT and not ASSERT up to the restoring call: a failed ASSERT would leave the function
    // early with the failing writer still set.
    EXPECT_FALSE(SaveLoadingRecord(1, MinRec("MA2016/05/03-101010").image()));
    EXPECT_FALSE(DeleteLoadingRecord(1, "MA2016/05/01-101010"));
    EXPECT_FALSE(PatchLoadingTexts(1, "MA2016/05/01-101010", "e", "d", "n").has_value());
    SetFileBytesWriter(old);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(LoadingFilesTest, ANewRecordTakesTheNextSecondFreeInItsMonthFileUnderTheLock)
{
    // What the month file holds when the save runs decides, not what a
    // proposal saw before.
    ASSERT_TRUE(SaveLoadingRecord(1, MinRec("MA2016/05/31-235958").image()));
    ASSERT_TRUE(SaveLoadingRecord(1, MinRec("MA2016/05/31-235959").image()));
    // The cases build on each other: the second proposes the ID that the first has just stored.
    // They must stay in this order.
    struct Case {
        const char* proposed;
        const char* stored; // the ID the record comes back with
        const char* month;  // the month file it went to
    } cases[] = {
        {"MA2016/05/10-080000", "MA2016/05/10-080000", "05"}, // free: kept
        {"MA2016/05/10-080000", "MA2016/05/10-080001", "05"}, // now taken: the next second
        {"MA2016/05/31-235958", "MA2016/06/01-000000", "06"}, // the month is full from there: the next one's file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        TMinSurfaceRec rec = MinRec(c.proposed, "note");
        // The image is passed to be changed: when the proposed second is taken, the save writes
        // the ID it used into it. The caller has to take the ID from there and not from its
        // proposal.
        Bytes image = rec.image();
        const StoreResult r = SaveNewLoadingRecord(1, image);
        ASSERT_TRUE(r.ok()) << r.reason;
        // Apart from the ID, the stored record must equal the one given, note included.
        rec.ID.setText(c.stored);
        EXPECT_EQ(image, rec.image());
        std::optional<Bytes> read = ReadLoadingRecord(1, c.stored);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, rec.image());
        EXPECT_EQ(LoadingFilePathOfID(1, c.stored).monthFile, LoadingFilePath(1, "2016", c.month).monthFile);
    }
    // The two records saved at the start and the first two cases; the third went to June.
    EXPECT_EQ(ReadLoadingMonthFile(1, "2016", "05").size(), 4u);
}

TEST_F(LoadingFilesTest, AFailedSaveNamesTheMonthFileAndTheCause)
{
    const LoadingPaths p = LoadingFilePath(1, "2016", "05");
    {
        FileBytesWriter old = SetFileBytesWriter([](int, const std::uint8_t*, std::size_t) { return ENOSPC; });
        Bytes image = MinRec("MA2016/05/01-101010").image();
        const StoreResult r = SaveNewLoadingRecord(1, image);
        // Put back before the checks, so that nothing after this point runs with the failing
        // writer.
        SetFileBytesWriter(old);
        EXPECT_EQ(r.error, StoreError::WriteFailed);
        EXPECT_EQ(r.path, p.monthFile);
        EXPECT_EQ(r.cause, "No space left on device");
        // A first save that fails must not leave an empty or partial month file.
        EXPECT_FALSE(PathExists(p.monthFile));
    }
    ASSERT_TRUE(SaveLoadingRecord(1, MinRec("MA2016/05/01-101010").image()));
    ASSERT_EQ(std::filesystem::status(p.monthFile).type(), std::filesystem::file_type::regular);
    std::filesystem::permissions(p.monthFile, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    // This ID is new and the next save replaces a stored one. Both have to name the read-only file
    // as the cause.
    Bytes image = MinRec("MA2016/05/02-101010").image();
    const StoreResult r = SaveNewLoadingRecord(1, image);
    EXPECT_EQ(r.path, p.monthFile);
    EXPECT_EQ(r.cause, "the file is read-only");
    EXPECT_EQ(SaveLoadingRecord(1, MinRec("MA2016/05/01-101010", "again").image()).cause, "the file is read-only");
    // Adds the owner's write bit to the others; the month file is done with at this point.
    std::filesystem::permissions(p.monthFile, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // A year folder the user may not write: a new month file cannot be made.
    test::OpenPathToEveryone(p.yearFolder);
    std::filesystem::permissions(p.yearFolder, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                   std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The child's outcome comes back as a number: 0 when the save failed with the right path and
    // cause, 1 when it was stored after all, 2 when the path or the cause was wrong.
    const int told = test::RunInChild(
        [] {
            Bytes image = MinRec("MA2016/06/02-101010").image();
            const StoreResult r = SaveNewLoadingRecord(1, image);
            if (r.ok())
                return 1;
            return r.path == LoadingFilePath(1, "2016", "06").monthFile && r.cause == "Permission denied" ? 0 : 2;
        },
        true);
    // Done before the checks, because a folder without write permission would keep the next SetUp
    // from emptying it, and SetUp ignores that error.
    std::filesystem::permissions(p.yearFolder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(PathExists(LoadingFilePath(1, "2016", "06").monthFile));
}

TEST_F(LoadingFilesTest, NewIDsAreNeverHandedOutTwice)
{
    const SheetDateTime t{2016, 5, 31, 23, 59, 58};
    // Nothing is saved between the first two calls, so the second can only move on because the
    // first ID was remembered as handed out. Both get the same time.
    const std::string first = NewLoadingID(1, t);
    EXPECT_EQ(first, "MA2016/05/31-235958");
    EXPECT_EQ(NewLoadingID(1, t), "MA2016/05/31-235959");
    // One stored in its month file (by another run) is passed over too.
    ASSERT_TRUE(SaveLoadingRecord(1, MinRec("MA2016/06/01-000000").image()));
    // 235958 and 235959 were handed out and 000000 is stored in June, so the search ends at
    // 000001. It has to look into the next month's file once it passes midnight.
    EXPECT_EQ(NewLoadingID(1, t), "MA2016/06/01-000001");
    // The other kind has IDs of its own.
    EXPECT_EQ(NewLoadingID(0, t), "ML2016/05/31-235958");
}

TEST_F(LoadingFilesTest, FirstYearOfTheList)
{
    // A fixed present year keeps the test independent of the clock.
    const int y = 2030;
    // Makes a year count by giving it an empty month file: the search goes by the files' presence
    // and needs no records in them.
    auto put = [](int year) {
        const std::string text = std::to_string(year);
        LoadingPaths p = LoadingFilePath(1, text, "03");
        ASSERT_TRUE(MakeDirectories(p.yearFolder));
        ASSERT_TRUE(WriteWholeFile(p.monthFile, Bytes{}));
    };
    // Without any files the present year itself is the answer, so a list of years is never empty.
    EXPECT_EQ(FindFirstLoadingYear(1, y), y);

    // Leaves gaps between 2030, 2027 and 2023. Within the last twenty years gaps do not matter,
    // and the oldest year with a file wins.
    put(y - 3);
    put(y - 7);
    EXPECT_EQ(FindFirstLoadingYear(1, y), y - 7);
    EXPECT_EQ(FindFirstLoadingYear(0, y), y); // the other kind has none

    // An unbroken run from the present year back to Y - 24.
    for (int k = 0; k <= 24; ++k)
        put(y - k);
    // With each year from 2006 to 2030 present, the search goes on beyond the twenty years for as
    // long as the run holds.
    EXPECT_EQ(FindFirstLoadingYear(1, y), y - 24);

    // A gap behind Y - 20 ends the run there; a folder without month files
    // counts as none, and ".NMX" counts as a month file.
    std::filesystem::remove_all(LoadingFilePath(1, std::to_string(y - 22), "03").yearFolder);
    // 2008 is gone, so the answer is 2009, although 2007 and 2006 still have their files.
    EXPECT_EQ(FindFirstLoadingYear(1, y), y - 21);
    // Only the file goes and the folder of 2009 stays, which must not be enough: the answer moves
    // to 2010.
    std::filesystem::remove(LoadingFilePath(1, std::to_string(y - 21), "03").monthFile);
    EXPECT_EQ(FindFirstLoadingYear(1, y), y - 20);
    LoadingPaths up = LoadingFilePath(1, std::to_string(y - 21), "03");
    // The name is in capitals as a whole, MINS200903.NMX, and brings 2009 back.
    ASSERT_TRUE(WriteWholeFile(up.yearFolder + "MINS" + std::to_string(y - 21) + "03.NMX", Bytes{}));
    EXPECT_EQ(FindFirstLoadingYear(1, y), y - 21);
}

TEST_F(LoadingFilesTest, ListingMonthsAndFilters)
{
    auto save = [](const std::string& id, const std::string& entry, const std::string& designer) {
        TMinSurfaceRec r = MinRec(id);
        r.Entry.setText(entry);
        r.Designer.setText(designer);
        ASSERT_TRUE(SaveLoadingRecord(1, r.image()));
    };
    // The record of May 2 is saved before that of May 1, so that file order and ID order differ.
    // The list is expected in file order within a month.
    save("MA2016/05/02-101010", "crate A", "Ann");
    save("MA2016/05/01-101010", "crate B", "ANN");
    save("MA2016/01/09-101010", "drum", "");
    save("MA2016/12/09-101010", "crate A", "Ann");
    save("MA2015/05/01-101010", "older", "Old");

    // Takes the first cell of each row, the ID, which is enough to tell which records are listed
    // and in what order.
    auto ids = [](const LoadingListing& l) {
        std::vector<std::string> out;
        for (const auto& r : l.rows)
            out.push_back(r[0]);
        return out;
    };
    // Month 0 stands for the whole year, with the month files read from January to December; the
    // record of 2015 must not appear.
    LoadingListing all = ListLoadingRecords(1, "2016", 0);
    EXPECT_EQ(ids(all), (std::vector<std::string>{"MA2016/01/09-101010", "MA2016/05/02-101010",
                                                  "MA2016/05/01-101010", "MA2016/12/09-101010"}));
    // Designers are listed once each in order of first appearance, and case tells them apart. The
    // empty designer of the January record gives no item.
    EXPECT_EQ(all.designers, (std::vector<std::string>{"Ann", "ANN"}));
    EXPECT_EQ(all.entries, (std::vector<std::string>{"drum", "crate A", "crate B"}));
    EXPECT_EQ(ids(ListLoadingRecords(1, "2016", 5)),
              (std::vector<std::string>{"MA2016/05/02-101010", "MA2016/05/01-101010"}));
    EXPECT_TRUE(ListLoadingRecords(1, "2016", 7).rows.empty());
    EXPECT_TRUE(ListLoadingRecords(0, "2016", 0).rows.empty());

    // A record must hold both texts, each as a case-sensitive substring: "nn" finds "Ann" but not
    // "ANN", and "AN" the other way round.
    struct Case {
        const char* name;
        std::string entry, designer;
        std::vector<std::string> ids;
    } cases[] = {
        {"empty filters pass all", "", "", ids(all)},
        {"designer case matters", "", "ann", {}},
        {"designer substring", "", "nn", {"MA2016/05/02-101010", "MA2016/12/09-101010"}},
        {"both filters", "B", "AN", {"MA2016/05/01-101010"}},
        {"entry substring", "rat", "", {"MA2016/05/02-101010", "MA2016/05/01-101010", "MA2016/12/09-101010"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(ListLoadingRecords(1, "2016", 0, true, c.entry, c.designer)), c.ids);
    }

    TMinSurfaceRec r = MinRec("MA2016/05/02-101010", "a note");
    std::vector<std::string> row = MinSurfaceListRow(r);
    // Ten cells in the order of the columns. The empty one is the surface area, which MinRec
    // leaves unset.
    EXPECT_EQ(row, (std::vector<std::string>{"MA2016/05/02-101010", "crate", "Box", "W-600 L-500 H-250", "24", "",
                                             "2", "3x4", "a note", "Ann"}));
    r.UnitKind = 0;
    // The same three sizes under another kind: a cylinder shows the first as diameter and the
    // second as height, and 250 is left out.
    EXPECT_EQ(MinSurfaceListRow(r)[3], "D-600 H-500");
    std::vector<std::string> mrow = MaxLoadingListRow(MaxRec("ML2016/05/02-101010", "n"));
    // Labels stay when their values are empty, as in "L-" and "H-", while cells made of one empty
    // text are empty.
    EXPECT_EQ(mrow, (std::vector<std::string>{"ML2016/05/02-101010", "drums", "W-6000 L- H-", "", "Cylinder",
                                              "Standing", "D- H-", "", "40", "", "n", "Bob"}));
    // The column counts must match the lengths of the two rows above, 10 and 12, or cells would
    // stand under the wrong headings.
    EXPECT_EQ(LoadingListColumns(1).size(), 10u);
    EXPECT_EQ(LoadingListColumns(0).size(), 12u);
}
