// The record writers tell which texts they cut to fit the fixed fields of the
// stored records: a text exactly as long as its field allows is stored whole
// and not told, one character more is cut and told with what it kept.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SheetTestFiles.h"
#include "sheets/CalcSheetTable.h"
#include "sheets/FitCurveSheets.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetStore.h"
#include "sheets/ShortenedTexts.h"
#include "table/GridModel.h"

namespace numexa {
namespace {

using Writer = std::function<ShortenedTexts(const std::string&)>;

// One kind of text: the name the notice gives it, how many characters its
// field keeps, and a writer that stores a text of it, keeps what was stored
// in `stored` and gives what it told.
struct TextKind {
    const char* name;
    std::size_t room;
    Writer write;
};

// Text `index` of a packed field of the calculation header, the others empty.
template <typename Packed>
Writer PackedWriter(Packed TCalcSheetHeaderRec::*field, std::size_t index, std::string (*name)(std::size_t),
                    std::string& stored)
{
    return [=, &stored](const std::string& t) {
        TCalcSheetHeaderRec h;
        std::array<std::string, 16> texts;
        texts[index] = t;
        ShortenedTexts cut;
        (h.*field).pack(texts, cut, name);
        stored = (h.*field).unpack()[index];
        return cut;
    };
}

// The entry (0), operator (1) or note (2) of a header of the given kind.
template <typename Header>
Writer SheetTextWriter(int which, std::string& stored)
{
    return [which, &stored](const std::string& t) {
        Header h;
        ShortenedTexts cut;
        SetSheetTexts(h, which == 0 ? t : "e", which == 1 ? t : "o", which == 2 ? t : "n", cut);
        stored = which == 0 ? h.Entry.text() : which == 1 ? h.Operator.text() : h.Note.text();
        return cut;
    };
}

TEST(ShortenedTexts, EachFieldTellsATextOneOverItsRoomAndNotOneThatFits)
{
    std::string stored;
    const TextKind kinds[] = {
        {"the heading of column B", TCalcSheetHeaderRec().PackedHeadings.Width - 16,
         PackedWriter(&TCalcSheetHeaderRec::PackedHeadings, 1, HeadingTextName, stored)},
        {"formula A", TCalcSheetHeaderRec().PackedFormulas.Width - 16,
         PackedWriter(&TCalcSheetHeaderRec::PackedFormulas, 0, FormulaTextName, stored)},
        // A cell of a row record, and the row's stamp.
        {"cell C13", TCalcSheetRowRec().PackedCellTexts.Width - 16,
         [&](const std::string& t) {
             GridModel grid(40);
             grid.setCell(2, 13, t);
             ShortenedTexts cut;
             stored = BuildCalcSheetRows(grid, KeptMatrices{}, 13, "row", &cut).back().PackedCellTexts.unpack()[2];
             return cut;
         }},
        {"the stamp of row 13", TCalcSheetRowRec().RowStamp.Width - 1,
         [&](const std::string& t) {
             GridModel grid(40);
             grid.setCell(GridModel::StampColumn, 13, t);
             ShortenedTexts cut;
             stored = BuildCalcSheetRows(grid, KeptMatrices{}, 13, "row", &cut).back().RowStamp.text();
             return cut;
         }},
        // The entry, operator and note of each header kind.
        {"the entry", TCalcSheetHeaderRec().Entry.Width - 1, SheetTextWriter<TCalcSheetHeaderRec>(0, stored)},
        {"the operator", TCalcSheetHeaderRec().Operator.Width - 1, SheetTextWriter<TCalcSheetHeaderRec>(1, stored)},
        {"the note", TCalcSheetHeaderRec().Note.Width - 1, SheetTextWriter<TCalcSheetHeaderRec>(2, stored)},
        {"the entry", TFitCurveHeaderRec().Entry.Width - 1, SheetTextWriter<TFitCurveHeaderRec>(0, stored)},
        {"the note", TFitCurveHeaderRec().Note.Width - 1, SheetTextWriter<TFitCurveHeaderRec>(2, stored)},
        {"the note", TCalByFitCurveHeaderRec().Note.Width - 1, SheetTextWriter<TCalByFitCurveHeaderRec>(2, stored)},
        {"the operator", TSpectrumHeaderRec().Operator.Width - 1, SheetTextWriter<TSpectrumHeaderRec>(1, stored)},
        // The X cell of a fit curve's row record.
        {"cell B2", TFitCurveRowRec().XCell.Width - 1,
         [&](const std::string& t) {
             GridModel grid(40);
             grid.setCell(1, 2, t);
             TFitCurveHeaderRec h;
             h.LastDataRow = 2;
             ShortenedTexts cut;
             stored = BuildFitCurveRows(grid, h, nullptr, 0, &cut).front().XCell.text();
             return cut;
         }},
    };

    for (const TextKind& k : kinds) {
        SCOPED_TRACE(std::string(k.name) + ", room " + std::to_string(k.room));
        std::string fits(k.room, 'x');
        fits.front() = 'a';
        EXPECT_TRUE(k.write(fits).empty());
        EXPECT_EQ(stored, fits);

        const std::string over = fits + "z";
        const ShortenedTexts cut = k.write(over);
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut[0].what, k.name);
        EXPECT_EQ(cut[0].length, k.room + 1);
        EXPECT_EQ(cut[0].kept, k.room);
        EXPECT_EQ(stored, fits);
    }
}

TEST(ShortenedTexts, NulBytesLeftOutAreNoCut)
{
    TextField<5> f;
    EXPECT_TRUE(f.setText(std::string("ab\0cd", 5)));
    EXPECT_EQ(f.text(), "abcd");
    EXPECT_FALSE(f.setText(std::string("ab\0cde", 6)));
    EXPECT_EQ(f.text(), "abcd");

    PackedTexts<20> p;
    std::array<std::string, 16> texts;
    texts[0] = std::string("a\0b\0c\0d", 7); // 4 characters, room 4
    EXPECT_TRUE(p.pack(texts).empty());
    texts[0] += "e";
    const std::vector<PackedCut> cuts = p.pack(texts);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].index, 0u);
    EXPECT_EQ(cuts[0].length, 5u);
    EXPECT_EQ(cuts[0].kept, 4u);
}

TEST(ShortenedTexts, LaterTextsOfAPackedFieldAreCutToWhatIsLeft)
{
    // Two long formulas: the first fits, the second takes what is left beside
    // the NULs of the texts after it, and a short one after them is left
    // with nothing; both cut texts are told.
    PackedTexts<100> p;
    std::array<std::string, 16> texts;
    texts[0] = std::string(60, 'a');
    texts[1] = std::string(60, 'b');
    texts[2] = "c";
    ShortenedTexts cut;
    p.pack(texts, cut, FormulaTextName);
    ASSERT_EQ(cut.size(), 2u);
    // 100 bytes: 61 for A with its NUL, 14 NULs for C to P, the rest for B and its NUL.
    EXPECT_EQ(cut[0], (ShortenedText{"formula B", 60, 100 - 61 - 14 - 1}));
    EXPECT_EQ(cut[1], (ShortenedText{"formula C", 1, 0}));
    const std::array<std::string, 16> back = p.unpack();
    EXPECT_EQ(back[0], texts[0]);
    EXPECT_EQ(back[1], texts[1].substr(0, cut[0].kept));
    EXPECT_EQ(back[2], "");
}

TEST(ShortenedTexts, TheNoticeListsTheTextsAndSaysHowManyMore)
{
    EXPECT_EQ(ShortenedTextsNotice({}), "");

    const std::string one = ShortenedTextsNotice({{"formula A", 1300, 1184}}, "Then what.");
    EXPECT_NE(one.find("formula A: 1300 characters, shortened to 1184\n"), std::string::npos) << one;
    EXPECT_NE(one.find("The screen keeps the whole text.\nThen what."), std::string::npos) << one;

    ShortenedTexts many;
    for (int r = 2; r < 2 + static_cast<int>(ShortenedTextsMaxListed) + 5; ++r)
        many.push_back({CellTextName(1, r), 400, 345});
    const std::string text = ShortenedTextsNotice(many);
    const std::string lastListed = CellTextName(1, 1 + static_cast<int>(ShortenedTextsMaxListed)) + ":";
    const std::string firstLeft = CellTextName(1, 2 + static_cast<int>(ShortenedTextsMaxListed)) + ":";
    EXPECT_NE(text.find(lastListed), std::string::npos) << text;
    EXPECT_EQ(text.find(firstLeft), std::string::npos) << text;
    EXPECT_NE(text.find("and 5 more texts\n"), std::string::npos) << text;
}

TEST(ShortenedTexts, TheDigestLeavesOutTheIDsAndSeesEveryOtherByte)
{
    TCalcSheetHeaderRec h;
    h.SheetID.setText("CL2026-12-27 05:00:00");
    std::vector<TCalcSheetRowRec> rows(2);
    rows[1].RowID.setText("CL2026-12-2@ 05:00:00");
    const std::uint64_t d = SheetContentDigest(h, rows);

    TCalcSheetHeaderRec other = h;
    other.SheetID.setText("CL2026-12-27 05:00:01");
    std::vector<TCalcSheetRowRec> otherRows = rows;
    otherRows[1].RowID.setText("CL2026-12-2@ 05:00:01");
    EXPECT_EQ(SheetContentDigest(other, otherRows), d);

    other.Note.setText("a note");
    EXPECT_NE(SheetContentDigest(other, otherRows), d);
    otherRows[1].CellValues[3] = 1;
    EXPECT_NE(SheetContentDigest(h, otherRows), d);
    EXPECT_NE(SheetContentDigest(h, std::vector<TCalcSheetRowRec>(1)), d);
}

class ShortenedPatchTest : public test::SheetFilesTest {};

TEST_F(ShortenedPatchTest, APatchOfTheEntryOperatorAndNoteTellsWhatItCut)
{
    const std::string id = "CL2024/03/15-142530";
    ASSERT_TRUE(WriteCalcSheet(test::CalcHeader(id, 0), {}).ok());
    const std::size_t entryRoom = TCalcSheetHeaderRec().Entry.Width - 1;
    const std::size_t noteRoom = TCalcSheetHeaderRec().Note.Width - 1;

    ShortenedTexts cut;
    ASSERT_TRUE(PatchHeaderTexts(SheetKind::Calc, id, std::string(entryRoom, 'e'), "op", std::string(noteRoom, 'n'),
                                 &cut)
                    .ok());
    EXPECT_TRUE(cut.empty());

    const std::string longNote = std::string(noteRoom, 'n') + "more";
    ASSERT_TRUE(
        PatchHeaderTexts(SheetKind::Calc, id, std::string(entryRoom + 1, 'e'), "op", longNote, &cut).ok());
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], (ShortenedText{"the entry", entryRoom + 1, entryRoom}));
    EXPECT_EQ(cut[1], (ShortenedText{"the note", longNote.size(), noteRoom}));
    const StoredCalcSheet stored = ReadCalcSheetRecords(id);
    ASSERT_TRUE(stored.status.ok());
    EXPECT_EQ(stored.header.Entry.text(), std::string(entryRoom, 'e'));
    EXPECT_EQ(stored.header.Note.text(), longNote.substr(0, noteRoom));

    // A patch that fails (no such sheet) tells no cut.
    cut.clear();
    EXPECT_FALSE(PatchHeaderTexts(SheetKind::Calc, "CL2024/03/15-142531", std::string(entryRoom + 1, 'e'), "op",
                                  "n", &cut)
                     .ok());
    EXPECT_TRUE(cut.empty());
}

} // namespace
} // namespace numexa
