/*
 * Pins the table from message codes to text lines and the rule that decides, from mode and
 * submode, whether a message is shown, recorded or both. Both are plain lookups: the result
 * depends only on the arguments, and a code without text gives an empty list. Message texts are
 * compared byte by byte, so odd spacing and spelling in the expected strings belong to the check.
 */
#include "formula/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace numexa;

TEST(MessagesTest, EveryCodeHasItsLines)
{
    struct Case {
        unsigned code;
        std::vector<std::string> lines;
    };
    // Codes 6, 7, 17 and 23 have no text, and neither do values far past the table such as
    // UINT_MAX. Code 3 is the one case with two lines, because it covers both arc sine and arc
    // cosine.
    const Case cases[] = {
        {0, {"Root of a negative value, no calculation !"}},
        {1, {"Floating point overflow !"}},
        {2, {"No logarithm for zero or negative value !"}},
        {3, {"Arc sine definition range: -1 to 1", "Arc cosine definition range: -1 to 1"}},
        {4, {"Even root of negative value, no calculation !"}},
        {5, {"Divided by zero !"}},
        {6, {}},
        {7, {}},
        {8, {"This column already contains data for calculation !"}},
        {9, {"Table grid contains maximum 8000 rows"}},
        {10, {"The mathematic expression should not include a table column containing text info"}},
        {11, {"Current field is not empty !"}},
        {12, {"Data of text can not be used here !"}},
        {13, {"Do not delete a calibration which has been used by some application sheet(s)"}},
        {14, {"At least 3 data points for fitting"}},
        {15, {"Here Y is not simply increasing (or decreasing). Some fitting modes can not be used"}},
        {16, {std::string(" tan(x) is not defined (infinitive) as x= 90") + '\xB0' + " or -90" + '\xB0'}},
        {17, {}},
        {18, {"Only the inputted data columns can accept the paste data"}},
        {19, {"The corresponding table column has already been activated"}},
        {20, {"Please click Time button to input or modify Date/Time"}},
        {21, {"Calculated data can not be modified"}},
        {22, {"The first term must be 2 months less than the whole term"}},
        {23, {}},
        {1000, {}},
        {UINT_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The row limit matters for code 9 alone in this table, where 8000 appears in the expected
        // text.
        EXPECT_EQ(MessageLines(c.code, 8000), c.lines);
    }
}

TEST(MessagesTest, TangentMessageIsLatin1)
{
    const std::vector<std::string> lines = MessageLines(16, 8000);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_EQ(line.front(), ' ');
    // The cast is needed where char is signed: the stored byte is then -80 and would not equal the
    // int 0xB0, which is 176. The count of 2 stands for the signs after 90 and -90.
    EXPECT_EQ(std::count(line.begin(), line.end(), static_cast<char>(0xB0)), 2);
    // One byte per character: no UTF-8 sequence for the degree sign.
    EXPECT_EQ(line.find("\xC2"), std::string::npos);
}

TEST(MessagesTest, RowLimitMessageWritesTheGivenRowCount)
{
    EXPECT_EQ(MessageLines(9, 8000), std::vector<std::string>{"Table grid contains maximum 8000 rows"});
    EXPECT_EQ(MessageLines(9, 123), std::vector<std::string>{"Table grid contains maximum 123 rows"});
}

TEST(MessagesTest, ActionPerMode)
{
    struct Case {
        int mode;
        int subMode;
        MessageAction action;
    };
    // Mode 9 records without showing, whatever the submode. In mode 10 only submode 1 also shows
    // the message, on the right, while 0 and 2 just record it. The modes on either side, 8 and 11,
    // show it, which pins both ends of the special range.
    const Case cases[] = {
        {-1, 0, MessageAction::Show},
        {0, 0, MessageAction::Show},
        {7, 1, MessageAction::Show},
        {8, 1, MessageAction::Show},
        {9, 0, MessageAction::RecordOnly},
        {9, 1, MessageAction::RecordOnly},
        {10, 0, MessageAction::RecordOnly},
        {10, 1, MessageAction::RecordAndShowRight},
        {10, 2, MessageAction::RecordOnly},
        {11, 1, MessageAction::Show},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.subMode);
        EXPECT_EQ(MessageActionFor(c.mode, c.subMode), c.action);
    }
}
