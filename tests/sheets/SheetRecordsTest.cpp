/*
 * Pins the byte layout of the sheet records and the rules for reading and judging them. The layout
 * tests fill a record through its fields, encode it with image() and look at fixed offsets with
 * small readers that share no code with the codec, so an error made alike in encoding and decoding
 * still shows. Other tests cover the text fields' cutting and NUL handling, the return trip of
 * random bytes through decode() and image(), and the damage checks. Those checks are separate from
 * decoding: they take a record already in memory and return an empty string when it is sound.
 */
#include "sheets/SheetRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace numexa {
namespace {

// Readers of the encoded image, independent of the codec.
std::string TextAt(const std::vector<std::uint8_t>& b, std::size_t off, std::size_t width)
{
    // Stops at the first NUL or at the full width, whichever comes first, so a field that lost its
    // NUL gives back its whole width. The caller keeps off + width inside the buffer, since b[i]
    // is not bounds-checked.
    std::string s;
    for (std::size_t i = off; i < off + width && b[i] != 0; ++i)
        s.push_back(static_cast<char>(b[i]));
    return s;
}

std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    // Lowest byte first. The top byte is widened to unsigned before its shift, because a byte of
    // 0x80 or more moved up 24 places does not fit a signed int. Bytes 04 00 00 00 give 4, and FF
    // FF FF FF give -1.
    return static_cast<std::int32_t>(b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24));
}

double F64At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    std::uint64_t bits = 0;
    // Runs from the highest byte down, so the byte at off ends in the lowest eight bits whatever
    // the byte order of the host.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[off + static_cast<std::size_t>(i)];
    double d;
    // memcpy moves the bit pattern into the double without breaking the aliasing rules.
    std::memcpy(&d, &bits, 8);
    return d;
}

std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed)
{
    // The standard fixes the output of mt19937 for a given seed, so a failing seed fails again
    // with the same bytes.
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> b(n);
    for (auto& x : b)
        x = static_cast<std::uint8_t>(gen());
    return b;
}

// Checks the declared Size as well as the length image() really produces, since the two could
// drift apart. A changed size would shift the records that follow in a stored file.
TEST(SheetRecordsTest, RecordSizes)
{
    EXPECT_EQ(TCalcSheetHeaderRec::Size, 3488u);
    EXPECT_EQ(TCalcSheetRowRec::Size, 536u);
    EXPECT_EQ(TFitCurveHeaderRec::Size, 1512u);
    EXPECT_EQ(TFitCurveRowRec::Size, 208u);
    EXPECT_EQ(TCalByFitCurveHeaderRec::Size, 604u);
    EXPECT_EQ(TCalByFitCurveRowRec::Size, 208u);
    EXPECT_EQ(TSpectrumHeaderRec::Size, 312u);
    EXPECT_EQ(TSpectrumRowRec::Size, 120u);
    EXPECT_EQ(TCalcSheetHeaderRec().image().size(), 3488u);
    EXPECT_EQ(TCalcSheetRowRec().image().size(), 536u);
    EXPECT_EQ(TFitCurveHeaderRec().image().size(), 1512u);
    EXPECT_EQ(TFitCurveRowRec().image().size(), 208u);
    EXPECT_EQ(TCalByFitCurveHeaderRec().image().size(), 604u);
    EXPECT_EQ(TSpectrumHeaderRec().image().size(), 312u);
    EXPECT_EQ(TSpectrumRowRec().image().size(), 120u);
}

// Neighbouring fields mostly get different values, so a swapped or shifted field is caught at its
// offset. The second half decodes the image again to check the opposite direction.
TEST(SheetRecordsTest, CalcSheetHeaderFieldsLieAtTheirOffsets)
{
    TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
    h.SheetID.setText("CL2024/03/15-142530");
    h.Entry.setText("entry");
    h.SavedMode = 11;
    h.SavedLastField = 5;
    h.SavedCurrentField = 4;
    h.Operator.setText("Ann Smith");
    h.Note.setText("a note");
    for (int i = 0; i < 16; ++i) {
        // Stays within 0 to 2, the values the damage check accepts for a column kind, while the
        // data kinds get sixteen different numbers.
        h.ColumnKinds[i] = static_cast<std::uint8_t>(i % 3);
        h.DataKinds[i] = static_cast<std::uint8_t>(100 + i);
        h.ValueLabelTexts[i].setText("v" + std::to_string(i));
        h.SubLabelTexts[i].setText("s" + std::to_string(i));
        h.StoredValues[i] = 1.5 + i;
        h.FieldDateTimes[i] = 45000.25 + i;
        h.ColumnRowCounts[i] = 10 + i;
        h.RedRows[i] = 200 + i;
        h.GreenRows[i] = 300 + i;
    }
    std::array<std::string, 16> formulas;
    // Formula 2 is empty on purpose: an empty text must still take up one NUL, or the formulas
    // after it would move down a place.
    for (int i = 0; i < 16; ++i)
        formulas[i] = i == 1 ? "A*2" : (i == 2 ? "" : "f" + std::to_string(i));
    h.PackedFormulas.pack(formulas);
    // The fourteen headings not named here are empty strings.
    std::array<std::string, 16> headings{"Xi", "Yi"};
    h.PackedHeadings.pack(headings);
    h.TableRowCount = 4;
    h.FunctionIndex = 3;
    h.SavedSubMode = 1;
    h.CommaCount = 6;
    h.RowNumbered = 1;
    h.ShapeCount = 2;
    // Kinds, colours, pens, left and top have eight places, but right, bottom and anchor rows have
    // seven. Hence the two loops, and the step from 32 bytes per array to 28 in the offsets below.
    for (int s = 0; s < 8; ++s) {
        h.ShapeKinds[s] = static_cast<std::uint8_t>(10 + s);
        h.ShapeColours[s] = static_cast<std::uint8_t>(20 + s);
        h.ShapePens[s] = static_cast<std::uint8_t>(30 + s);
        h.ShapeLeft[s] = 1000 + s;
        h.ShapeTop[s] = 2000 + s;
    }
    for (int s = 0; s < 7; ++s) {
        h.ShapeRight[s] = 3000 + s;
        h.ShapeBottom[s] = 4000 + s;
        h.ShapeAnchorRows[s] = 5000 + s;
    }
    h.UsedFitCurve.NoXLogAxis = 1;
    h.UsedFitCurve.NoYLogAxis = 2;
    h.UsedFitCurve.FitMode = 7;
    for (int k = 0; k < 6; ++k)
        h.UsedFitCurve.CurveCoefficients[k] = 0.5 * (k + 1);
    // Six different negative values, because the stored order puts both offsets between the X and
    // Y limits, where a mix-up is easy.
    h.UsedFitCurve.XMin = -1;
    h.UsedFitCurve.XMax = -2;
    h.UsedFitCurve.XOffset = -3;
    h.UsedFitCurve.YOffset = -4;
    h.UsedFitCurve.YMin = -5;
    h.UsedFitCurve.YMax = -6;

    const std::vector<std::uint8_t> b = h.image();
    EXPECT_EQ(TextAt(b, 0, 22), "CL2024/03/15-142530");
    EXPECT_EQ(TextAt(b, 22, 100), "entry");
    EXPECT_EQ(b[122], 11);
    EXPECT_EQ(b[123], 5);
    EXPECT_EQ(b[124], 4);
    EXPECT_EQ(TextAt(b, 125, 50), "Ann Smith");
    EXPECT_EQ(TextAt(b, 175, 100), "a note");
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[275 + i], i % 3);
        EXPECT_EQ(b[291 + i], 100 + i);
        // The label texts end at 1907 + 16 * 21 = 2243, and the doubles start at 2248, the next
        // multiple of 8. The gap bytes belong to the image and count towards its size.
        EXPECT_EQ(TextAt(b, 1507 + 25 * i, 25), "v" + std::to_string(i));
        EXPECT_EQ(TextAt(b, 1907 + 21 * i, 21), "s" + std::to_string(i));
        EXPECT_EQ(F64At(b, 2248 + 8 * i), 1.5 + i);
        EXPECT_EQ(F64At(b, 2376 + 8 * i), 45000.25 + i);
        EXPECT_EQ(I32At(b, 2504 + 4 * i), 10 + i);
        EXPECT_EQ(I32At(b, 3076 + 4 * i), 200 + i);
        EXPECT_EQ(I32At(b, 3140 + 4 * i), 300 + i);
    }
    // Packed formulas: f0 NUL A*2 NUL NUL f3 ...
    EXPECT_EQ(TextAt(b, 307, 10), "f0");
    // Worked out from 307: "f0" takes 307 and 308 with its NUL at 309, "A*2" takes 310 to 312 with
    // its NUL at 313, the empty formula is the NUL at 314, and "f3" starts at 315.
    EXPECT_EQ(TextAt(b, 310, 10), "A*2");
    EXPECT_EQ(b[314], 0);
    EXPECT_EQ(TextAt(b, 315, 10), "f3");
    EXPECT_EQ(TextAt(b, 2572, 10), "Xi");
    EXPECT_EQ(TextAt(b, 2575, 10), "Yi");
    EXPECT_EQ(I32At(b, 2568), 4);
    EXPECT_EQ(b[3204], 3);
    EXPECT_EQ(b[3205], 1);
    EXPECT_EQ(b[3206], 6);
    EXPECT_EQ(b[3207], 1);
    EXPECT_EQ(b[3208], 2);
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(b[3209 + s], 10 + s);
        EXPECT_EQ(b[3217 + s], 20 + s);
        EXPECT_EQ(b[3225 + s], 30 + s);
        // The three byte arrays end at 3209 + 24 = 3233, so the 32-bit positions begin at the next
        // multiple of 4, 3236.
        EXPECT_EQ(I32At(b, 3236 + 4 * s), 1000 + s);
        EXPECT_EQ(I32At(b, 3268 + 4 * s), 2000 + s);
    }
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(I32At(b, 3300 + 4 * s), 3000 + s);
        EXPECT_EQ(I32At(b, 3328 + 4 * s), 4000 + s);
        EXPECT_EQ(I32At(b, 3356 + 4 * s), 5000 + s);
    }
    EXPECT_EQ(b[3384], 1);
    EXPECT_EQ(b[3385], 2);
    EXPECT_EQ(b[3386], 7);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(F64At(b, 3392 + 8 * k), 0.5 * (k + 1));
    EXPECT_EQ(F64At(b, 3440), -1);
    EXPECT_EQ(F64At(b, 3448), -2);
    EXPECT_EQ(F64At(b, 3456), -3);
    EXPECT_EQ(F64At(b, 3464), -4);
    EXPECT_EQ(F64At(b, 3472), -5);
    // The last double fills bytes 3480 to 3487 and so ends exactly at the record size of 3488.
    EXPECT_EQ(F64At(b, 3480), -6);
    // Little-endian, as a file of the other system has it.
    EXPECT_EQ(b[2568], 4);
    EXPECT_EQ(b[2569], 0);

    TCalcSheetHeaderRec back;
    ASSERT_TRUE(back.decode(ConstByteSpan(b)));
    // Comparing whole images also covers the gap bytes and the unused tails of the texts, which no
    // field check above looks at.
    EXPECT_EQ(back.image(), b);
    EXPECT_EQ(back.PackedFormulas.unpack(), formulas);
    EXPECT_EQ(back.ShapeAnchorRows[6], 5006);
}

TEST(SheetRecordsTest, CalcSheetRowFieldsLieAtTheirOffsets)
{
    TCalcSheetRowRec r;
    r.RowID.setText("CL2024/03/15@142530");
    r.RowNumber = 44;
    // The third cell is empty and the last twelve are too, so the packed area has both an empty
    // place between texts and a run of them at the end.
    std::array<std::string, 16> cells{"1", "2.5", "", "text"};
    r.PackedCellTexts.pack(cells);
    for (int c = 0; c < 16; ++c)
        r.CellValues[c] = c * 0.25;
    r.RowStamp.setText("2024/03/15-142530");
    const std::vector<std::uint8_t> b = r.image();
    EXPECT_EQ(TextAt(b, 0, 22), "CL2024/03/15@142530");
    EXPECT_EQ(b[22], 44);
    // From 23: "1" and its NUL take 23 and 24, "2.5" and its NUL take 25 to 28, the empty cell is
    // the NUL at 29, and "text" starts at 30. The area is 361 bytes wide, so the doubles follow at
    // 384.
    EXPECT_EQ(TextAt(b, 23, 361), "1");
    EXPECT_EQ(TextAt(b, 25, 361), "2.5");
    EXPECT_EQ(b[29], 0);
    EXPECT_EQ(TextAt(b, 30, 10), "text");
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(F64At(b, 384 + 8 * c), c * 0.25);
    EXPECT_EQ(TextAt(b, 512, 24), "2024/03/15-142530");
}

TEST(SheetRecordsTest, FitCurveRecordsLieAtTheirOffsets)
{
    TFitCurveHeaderRec h;
    h.SheetID.setText("FT2024/03/15-142530");
    // A reserved byte is given a value to show that image() writes it out rather than clearing it.
    h.Reserved1[0] = 0xAA;
    h.Entry.setText("cal");
    h.Operator.setText("Bob");
    h.Note.setText("long note");
    h.NoXLogAxis = 1;
    h.NoYLogAxis = 2;
    h.YMonotonic = 3;
    h.FitYOffset = 1.25;
    h.FitXMin = 2.25;
    h.FitXMax = 3.25;
    h.FitYMin = 4.25;
    h.FitYMax = 5.25;
    h.LastDataRow = 9;
    h.PairCount = 8;
    h.UsableCount = 7;
    h.FitMode = 6;
    h.FitOrder = 5;
    for (int k = 0; k < 6; ++k)
        h.CurveCoefficients[k] = k + 0.125;
    // Eight rows of five texts, each text naming its own place, so exchanged rows and columns
    // would be seen. The column is written from 1 in the text but indexed from 0.
    for (int m = 0; m < 8; ++m)
        for (int k = 0; k < 5; ++k)
            h.FRatioTexts[m][k].setText(std::to_string(m) + ":" + std::to_string(k + 1));
    h.FitXOffset = -7.5;
    const std::vector<std::uint8_t> b = h.image();
    EXPECT_EQ(TextAt(b, 0, 22), "FT2024/03/15-142530");
    EXPECT_EQ(b[22], 0xAA);
    EXPECT_EQ(TextAt(b, 44, 81), "cal");
    EXPECT_EQ(TextAt(b, 125, 51), "Bob");
    EXPECT_EQ(TextAt(b, 176, 282), "long note");
    EXPECT_EQ(b[458], 1);
    EXPECT_EQ(b[459], 2);
    EXPECT_EQ(b[460], 3);
    EXPECT_EQ(F64At(b, 464), 1.25);
    EXPECT_EQ(F64At(b, 472), 2.25);
    EXPECT_EQ(F64At(b, 480), 3.25);
    EXPECT_EQ(F64At(b, 488), 4.25);
    EXPECT_EQ(F64At(b, 496), 5.25);
    EXPECT_EQ(I32At(b, 504), 9);
    EXPECT_EQ(I32At(b, 508), 8);
    EXPECT_EQ(I32At(b, 512), 7);
    EXPECT_EQ(b[516], 6);
    EXPECT_EQ(b[517], 5);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(F64At(b, 520 + 8 * k), k + 0.125);
    // Here k runs from 1, hence the k - 1 in the offset. For m = 3 and k = 2 the text "3:2" lies
    // at 568 + 300 + 20 = 888.
    for (int m = 0; m < 8; ++m)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(TextAt(b, 568 + 100 * m + 20 * (k - 1), 20), std::to_string(m) + ":" + std::to_string(k));
    EXPECT_EQ(F64At(b, 1408), -7.5);

    TFitCurveRowRec r;
    r.RowID.setText("FT2024/03/15@142530");
    r.NumberCell.setText("1");
    r.XCell.setText("0.5");
    r.YCell.setText("12");
    r.TimeCell.setText("2024/03/15-142530");
    r.X = 0.75;
    r.Y = 12.5;
    const std::vector<std::uint8_t> rb = r.image();
    EXPECT_EQ(TextAt(rb, 0, 22), "FT2024/03/15@142530");
    EXPECT_EQ(TextAt(rb, 22, 50), "1");
    EXPECT_EQ(TextAt(rb, 72, 20), "0.5");
    EXPECT_EQ(TextAt(rb, 92, 20), "12");
    EXPECT_EQ(TextAt(rb, 112, 24), "2024/03/15-142530");
    EXPECT_EQ(F64At(rb, 136), 0.75);
    EXPECT_EQ(F64At(rb, 144), 12.5);
    // The 56 bytes behind Y were never set, so this also shows that a default-constructed row
    // starts with zeros there.
    for (std::size_t i = 152; i < 208; ++i)
        EXPECT_EQ(rb[i], 0);
}

// The entry, operator and note widths differ between the two headers (81, 51 and 424 bytes against
// 100, 50 and 100), so offsets cannot be carried over from one record to the other.
TEST(SheetRecordsTest, ApplicationAndSpectrumRecordsLieAtTheirOffsets)
{
    TCalByFitCurveHeaderRec m;
    m.SheetID.setText("MS2024/05/01-080000");
    m.FitCurveID.setText("FT2024/03/15-142530");
    m.Entry.setText("batch");
    m.Operator.setText("Cy");
    m.RowCount = 12;
    m.Note.setText("n");
    std::vector<std::uint8_t> b = m.image();
    EXPECT_EQ(TextAt(b, 0, 22), "MS2024/05/01-080000");
    EXPECT_EQ(TextAt(b, 22, 22), "FT2024/03/15-142530");
    EXPECT_EQ(TextAt(b, 44, 81), "batch");
    EXPECT_EQ(TextAt(b, 125, 51), "Cy");
    EXPECT_EQ(I32At(b, 176), 12);
    // The note takes the rest of the record: 180 + 424 = 604.
    EXPECT_EQ(TextAt(b, 180, 424), "n");

    TSpectrumHeaderRec s;
    s.SheetID.setText("SP2024/03/15-142530");
    s.Entry.setText("e");
    s.Operator.setText("o");
    s.Note.setText("nn");
    s.SpectrumPointCount = 40;
    s.PeakCount = 3;
    s.PeakWidth = 9;
    s.SpectrumXDecimals = 2;
    s.SpectrumYDecimals = 4;
    s.NoiseLevel = 0.5;
    s.ResultYMax = 999.5;
    b = s.image();
    EXPECT_EQ(TextAt(b, 0, 22), "SP2024/03/15-142530");
    EXPECT_EQ(TextAt(b, 22, 100), "e");
    EXPECT_EQ(TextAt(b, 122, 50), "o");
    EXPECT_EQ(TextAt(b, 172, 100), "nn");
    EXPECT_EQ(I32At(b, 272), 40);
    EXPECT_EQ(I32At(b, 276), 3);
    EXPECT_EQ(I32At(b, 280), 9);
    EXPECT_EQ(I32At(b, 284), 2);
    EXPECT_EQ(I32At(b, 288), 4);
    // The five counts end at 292, and the first double waits until 296, a multiple of 8.
    EXPECT_EQ(F64At(b, 296), 0.5);
    EXPECT_EQ(F64At(b, 304), 999.5);

    TSpectrumRowRec r;
    r.RowID.setText("SP2024/03/15@142530");
    r.XCell.setText("1.25");
    r.YCell.setText("300");
    r.BackgroundCell.setText("12.5");
    r.X = 1.25;
    r.Y = 300;
    r.Background = 12.5;
    r.Net = 287.5;
    b = r.image();
    EXPECT_EQ(TextAt(b, 0, 22), "SP2024/03/15@142530");
    EXPECT_EQ(TextAt(b, 22, 21), "1.25");
    EXPECT_EQ(TextAt(b, 43, 21), "300");
    EXPECT_EQ(TextAt(b, 64, 24), "12.5");
    // The texts end at 64 + 24 = 88, already a multiple of 8, so no gap comes before the doubles.
    EXPECT_EQ(F64At(b, 88), 1.25);
    EXPECT_EQ(F64At(b, 96), 300);
    EXPECT_EQ(F64At(b, 104), 12.5);
    EXPECT_EQ(F64At(b, 112), 287.5);
}

TEST(SheetRecordsTest, LongTextsAreCutAndKeepTheirNul)
{
    TextField<10> f;
    // The filler makes it visible which bytes setText writes and which it leaves alone.
    f.bytes.fill('#');
    f.setText("abc");
    EXPECT_EQ(f.text(), "abc");
    EXPECT_EQ(f.bytes[3], '\0');
    EXPECT_EQ(f.bytes[4], '#'); // the bytes behind the NUL keep what they held
    // Thirteen characters meet a width of 10: nine are kept and the tenth byte is the NUL.
    f.setText("0123456789ABC");
    EXPECT_EQ(f.text(), "012345678");
    EXPECT_EQ(f.bytes[9], '\0');
    f.setText("");
    EXPECT_EQ(f.text(), "");

    // A field without a NUL (a damaged file) is read to its width only.
    TextField<4> raw;
    raw.bytes = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(raw.text(), "wxyz");

    TCalcSheetHeaderRec h;
    // 150 characters in a field of 100 leave 99 and a NUL at 22 + 99 = 121; 60 in a field of 50
    // leave 49 and a NUL at 125 + 49 = 174. A write past the end would show in the byte that
    // follows.
    h.Entry.setText(std::string(150, 'e'));
    h.Operator.setText(std::string(60, 'o'));
    const std::vector<std::uint8_t> b = h.image();
    EXPECT_EQ(TextAt(b, 22, 100), std::string(99, 'e'));
    EXPECT_EQ(b[121], 0);
    EXPECT_EQ(b[122], 0); // SavedMode untouched
    EXPECT_EQ(TextAt(b, 125, 50), std::string(49, 'o'));
    EXPECT_EQ(b[174], 0);
}

TEST(SheetRecordsTest, PackedTextsKeepTheirPlacesWhenTheyDoNotFit)
{
    // 16 texts of 50 characters cannot share 361 bytes.
    std::array<std::string, 16> cells;
    // Each text needs 50 characters and a NUL, so all sixteen would take 16 * 51 = 816 bytes. Each
    // uses a different letter, so a text that landed in another's place would fail the prefix
    // check.
    for (int i = 0; i < 16; ++i)
        cells[i] = std::string(50, static_cast<char>('a' + i));
    PackedTexts<361> p;
    p.pack(cells);
    std::array<std::string, 16> back = p.unpack();
    std::size_t used = 0;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i], cells[i].substr(0, back[i].size())); // a cut text is a prefix of its own
        // The + 1 is the NUL each text needs even when it was cut to nothing; these sixteen NULs
        // are what keep the later places from moving.
        used += back[i].size() + 1;
    }
    EXPECT_LE(used, 361u);
    EXPECT_EQ(back[0].size(), 50u);
    EXPECT_EQ(p.bytes[360], '\0');

    // A field that runs out without its NULs (a damaged file) unpacks inside it.
    PackedTexts<20> d;
    // The one NUL, at index 2, splits the field: text 0 is bytes 0 and 1, text 1 is bytes 3 to 19,
    // which is 17 characters, and nothing is left for the texts after it.
    d.bytes.fill('x');
    d.bytes[2] = '\0';
    std::array<std::string, 16> dt = d.unpack();
    EXPECT_EQ(dt[0], "xx");
    EXPECT_EQ(dt[1], std::string(17, 'x'));
    EXPECT_EQ(dt[2], "");
}

TEST(SheetRecordsTest, DecodeThenEncodeGivesTheSameBytes)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // A generic lambda, so one body serves the seven record types. A failed ASSERT_TRUE leaves
        // just the lambda, and the next record type is still checked.
        auto check = [seed](auto rec) {
            using Rec = decltype(rec);
            // Random bytes also fill gaps, text tails and doubles with odd bit patterns, so the
            // codec has to carry all of them through unchanged. They hold senseless counts too,
            // which decode() must accept: judging values is left to the damage checks.
            std::vector<std::uint8_t> b = RandomBytes(Rec::Size, seed);
            ASSERT_TRUE(rec.decode(ConstByteSpan(b)));
            EXPECT_EQ(rec.image(), b);
            // A buffer one byte short is refused.
            Rec other;
            EXPECT_FALSE(other.decode(ConstByteSpan(b).first(Rec::Size - 1)));
        };
        check(TCalcSheetHeaderRec());
        check(TCalcSheetRowRec());
        check(TFitCurveHeaderRec());
        check(TFitCurveRowRec());
        check(TCalByFitCurveHeaderRec());
        check(TSpectrumHeaderRec());
        check(TSpectrumRowRec());
    }
}

TEST(SheetRecordsTest, CountsAndIndexesOutOfBoundsMarkAHeaderDamaged)
{
    EXPECT_EQ(CalcSheetHeaderDamage(TCalcSheetHeaderRec::Cleared()), "");
    EXPECT_EQ(CalcSheetHeaderDamage(TCalcSheetHeaderRec()), "");
    // Each case pairs a label for the trace with a captureless lambda, which converts to a plain
    // function pointer. The shape cases raise ShapeCount first, because a bad value in a shape
    // that is not counted would go unnoticed.
    struct CalcCase {
        const char* what;
        void (*damage)(TCalcSheetHeaderRec&);
    } calc[] = {
        {"SavedMode 8", [](TCalcSheetHeaderRec& h) { h.SavedMode = 8; }},
        {"SavedMode 12", [](TCalcSheetHeaderRec& h) { h.SavedMode = 12; }},
        {"SavedMode 255", [](TCalcSheetHeaderRec& h) { h.SavedMode = 255; }},
        {"SavedLastField", [](TCalcSheetHeaderRec& h) { h.SavedLastField = 16; }},
        {"SavedCurrentField", [](TCalcSheetHeaderRec& h) { h.SavedCurrentField = 200; }},
        {"SavedSubMode", [](TCalcSheetHeaderRec& h) { h.SavedSubMode = 2; }},
        {"TableRowCount huge", [](TCalcSheetHeaderRec& h) { h.TableRowCount = 0x7fffffff; }},
        {"TableRowCount negative", [](TCalcSheetHeaderRec& h) { h.TableRowCount = -1; }},
        {"TableRowCount past the grid", [](TCalcSheetHeaderRec& h) { h.TableRowCount = 8020; }},
        {"ColumnKinds", [](TCalcSheetHeaderRec& h) { h.ColumnKinds[3] = 3; }},
        {"ColumnRowCounts", [](TCalcSheetHeaderRec& h) { h.ColumnRowCounts[15] = -5; }},
        {"RedRows", [](TCalcSheetHeaderRec& h) { h.RedRows[0] = 100000; }},
        {"GreenRows", [](TCalcSheetHeaderRec& h) { h.GreenRows[9] = -1; }},
        {"ShapeCount", [](TCalcSheetHeaderRec& h) { h.ShapeCount = 8; }},
        {"ShapeKinds", [](TCalcSheetHeaderRec& h) { h.ShapeCount = 1; h.ShapeKinds[0] = 3; }},
        {"ShapeColours", [](TCalcSheetHeaderRec& h) { h.ShapeCount = 2; h.ShapeColours[1] = 4; }},
        {"ShapeAnchorRows", [](TCalcSheetHeaderRec& h) { h.ShapeCount = 7; h.ShapeAnchorRows[6] = -2; }},
        {"shape position", [](TCalcSheetHeaderRec& h) { h.ShapeCount = 1; h.ShapeLeft[0] = 0x40000000; }},
        {"UsedFitCurve FitMode", [](TCalcSheetHeaderRec& h) { h.UsedFitCurve.FitMode = 8; }},
    };
    for (const CalcCase& c : calc) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh sound header, so the one value it spoils has to be enough
        // to be reported.
        TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
        c.damage(h);
        EXPECT_NE(CalcSheetHeaderDamage(h), "");
    }
    // Values at their bounds are sound; shapes beyond ShapeCount are not looked at.
    TCalcSheetHeaderRec edge = TCalcSheetHeaderRec::Cleared();
    edge.SavedMode = 11;
    edge.SavedLastField = 15;
    edge.SavedCurrentField = 15;
    // One less than the 8020 refused above; together the two values pin the limit from both sides.
    edge.TableRowCount = 8019;
    edge.ShapeCount = 7;
    edge.ShapeKinds[7] = 99;
    edge.DataKinds[0] = 22;
    EXPECT_EQ(CalcSheetHeaderDamage(edge), "");
    // Both matrix kinds here give the kind less 10: 12 gives 2 and 22 gives 12. Kinds outside the
    // range give 0, including 255, the largest a byte can hold.
    EXPECT_EQ(MatrixSizeOfDataKind(12), 2);
    EXPECT_EQ(MatrixSizeOfDataKind(22), 12);
    EXPECT_EQ(MatrixSizeOfDataKind(23), 0);
    EXPECT_EQ(MatrixSizeOfDataKind(255), 0);
    EXPECT_EQ(MatrixSizeOfDataKind(2), 0);

    // A sound starting point at its limits: 8 pairs is the most that a LastDataRow of 9 allows,
    // and all 8 are usable. One more pair or one more usable value is damage.
    TFitCurveHeaderRec f;
    f.LastDataRow = 9;
    f.PairCount = 8;
    f.UsableCount = 8;
    f.FitMode = 7;
    f.FitOrder = 5;
    EXPECT_EQ(FitCurveHeaderDamage(f), "");
    // The case with 2511 pairs also raises LastDataRow to 8000, so that the pair limit itself is
    // hit and not the rule about data rows.
    struct FitCase {
        const char* what;
        void (*damage)(TFitCurveHeaderRec&);
    } fit[] = {
        {"PairCount above the data rows", [](TFitCurveHeaderRec& h) { h.PairCount = 9; }},
        {"PairCount above FitPairs", [](TFitCurveHeaderRec& h) { h.LastDataRow = 8000; h.PairCount = 2511; }},
        {"PairCount negative", [](TFitCurveHeaderRec& h) { h.PairCount = -1; }},
        {"UsableCount", [](TFitCurveHeaderRec& h) { h.UsableCount = 9; }},
        {"LastDataRow", [](TFitCurveHeaderRec& h) { h.LastDataRow = 1 << 30; }},
        {"FitMode", [](TFitCurveHeaderRec& h) { h.FitMode = 8; }},
        {"FitOrder 0", [](TFitCurveHeaderRec& h) { h.FitOrder = 0; }},
        {"FitOrder 6", [](TFitCurveHeaderRec& h) { h.FitOrder = 6; }},
    };
    for (const FitCase& c : fit) {
        SCOPED_TRACE(c.what);
        TFitCurveHeaderRec h = f;
        c.damage(h);
        EXPECT_NE(FitCurveHeaderDamage(h), "");
    }

    TCalByFitCurveHeaderRec m;
    // The limit is one lower than for the calculation sheet's TableRowCount: 8018 rows pass here
    // and 8019 do not.
    m.RowCount = 8018;
    EXPECT_EQ(CalByFitCurveHeaderDamage(m), "");
    m.RowCount = 8019;
    EXPECT_NE(CalByFitCurveHeaderDamage(m), "");
    m.RowCount = -3;
    EXPECT_NE(CalByFitCurveHeaderDamage(m), "");

    TSpectrumHeaderRec s;
    // With 40 points, the 41 peaks of a case below are refused for exceeding the points.
    s.SpectrumPointCount = 40;
    s.PeakCount = 3;
    s.PeakWidth = 9;
    s.SpectrumXDecimals = 2;
    s.SpectrumYDecimals = 4;
    EXPECT_EQ(SpectrumHeaderDamage(s), "");
    struct SpCase {
        const char* what;
        void (*damage)(TSpectrumHeaderRec&);
    } sp[] = {
        {"point count", [](TSpectrumHeaderRec& h) { h.SpectrumPointCount = 9000; }},
        {"peaks above points", [](TSpectrumHeaderRec& h) { h.PeakCount = 41; }},
        {"peak count negative", [](TSpectrumHeaderRec& h) { h.PeakCount = -1; }},
        {"peak width", [](TSpectrumHeaderRec& h) { h.PeakWidth = -4; }},
        {"x decimals", [](TSpectrumHeaderRec& h) { h.SpectrumXDecimals = 1000000; }},
        {"y decimals", [](TSpectrumHeaderRec& h) { h.SpectrumYDecimals = -1; }},
    };
    for (const SpCase& c : sp) {
        SCOPED_TRACE(c.what);
        TSpectrumHeaderRec h = s;
        c.damage(h);
        EXPECT_NE(SpectrumHeaderDamage(h), "");
    }
}

// In a packed field the NUL separates the texts. Were the one inside "ab\0cd" stored, unpacking
// would give "ab" and "cd" as two texts and push "next" from place 1 to place 2.
TEST(SheetRecordsTest, ANulInsideATextIsLeftOutSoNoLaterTextMoves)
{
    using namespace std::string_literals;
    // The texts use the s suffix because it keeps the literal's full length; a string built from a
    // plain literal would end at the first NUL.
    struct Case {
        const char* name;
        std::array<std::string, 16> texts;
        std::array<std::string, 16> stored;
    } cases[] = {
        {"inside", {"ab\0cd"s, "next"}, {"abcd", "next"}},
        {"alone", {"\0"s, "next"}, {"", "next"}},
        {"at both ends", {"\0x\0"s, "y", "\0\0z"s}, {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackedTexts<361> cells;
        cells.pack(c.texts);
        EXPECT_EQ(cells.unpack(), c.stored);
        TextField<25> field;
        field.setText(c.texts[0]);
        EXPECT_EQ(field.text(), c.stored[0]);
    }
    // A full field of NULs and letters stays within its width.
    TextField<4> small;
    // The NULs are dropped before the width is counted. The nine characters become "abcde", of
    // which three fit beside the closing NUL; cutting first would have left "ab".
    small.setText("a\0b\0c\0d\0e"s);
    EXPECT_EQ(small.text(), "abc");
}

} // namespace
} // namespace numexa
