// The loading window's texts as the user reads them on both tried screens:
// the help beside the rotate buttons stands whole, both its lines, and the
// design list and the record list give every text its whole width, the long
// arrangement of a staggered layer included.

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <filesystem>
#include <string>
#include <vector>

#include "loading/LoadingRecords.h"
#include "loading/LoadingWindowFixture.h"
#include "loading/MaxLoadingForm.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class LoadingTextsScreenTest : public LoadingWindowFixture<ScreenWindowTest> {
protected:
    // A cell's text is whole when the item view has room for its whole
    // width, fractions of a pixel included (it shortens the text with "..."
    // otherwise), inside the margin it keeps on each side.
    static void ExpectCellsWhole(const QTableView* grid)
    {
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const QFontMetricsF fm(grid->font());
        const QAbstractItemModel* m = grid->model();
        int texts = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            for (int r = 1; r < m->rowCount(); ++r) {
                const QString text = m->index(r, c).data().toString();
                if (text.isEmpty())
                    continue;
                ++texts;
                EXPECT_LE(fm.horizontalAdvance(text), grid->columnWidth(c) - 2 * margin)
                    << "column " << c << " cuts \"" << text.toStdString() << "\"";
            }
        }
        EXPECT_GT(texts, 0);
    }
};

TEST_P(LoadingTextsScreenTest, TheRotateHelpStandsWholeBesideTheButtons)
{
    Open([&](TMaxLoadingForm& w) {
        QLabel* help = w.RotateHelpLabel;
        ASSERT_NE(help, nullptr);
        const QStringList lines = help->text().split('\n');
        EXPECT_EQ(lines, (QStringList{"X/Y/Z button: Hold mouse left (right) button down to",
                                      "rotate clockwise (anticlockwise) the loading pattern"}));
        EXPECT_EQ(HowHidden(help), "");
        // Each line within the label's width, both lines within its height.
        const QFontMetrics fm(help->font());
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), help->contentsRect().width()) << line.toStdString();
        EXPECT_GE(help->contentsRect().height(), 2 * fm.height());
        // Beside the buttons: right of the Zoom button, on the same bar.
        for (QPushButton* b : {w.XRotateBtn, w.YRotateBtn, w.ZRotateBtn, w.ScaleBtn})
            EXPECT_EQ(HowHidden(b), "");
        const QRect zoom(w.ScaleBtn->mapTo(&w, QPoint(0, 0)), w.ScaleBtn->size());
        const QRect text(help->mapTo(&w, QPoint(0, 0)), help->size());
        EXPECT_GT(text.left(), zoom.right());
        EXPECT_TRUE(text.top() <= zoom.bottom() && zoom.top() <= text.bottom());
    });
    EXPECT_TRUE(notices.empty());
}

TEST_P(LoadingTextsScreenTest, ArrangementsAreWholeInTheDesignsAndInTheRecords)
{
    Open([&](TMaxLoadingForm& w) {
        QTest::mouseClick(w.TypeCylinderRadio, Qt::LeftButton);
        ASSERT_TRUE(w.TypeCylinderRadio->isChecked());
        TypeInto(w.TaskEdit, "drums");
        TypeInto(w.CylinderDiameterEdit, "300");
        TypeInto(w.CylinderLenEdit, "400");
        TypeInto(w.RequiredNumBoxEdit, "1000");
        QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton);
        ASSERT_FALSE(w.AreaCell(0, 1).empty());
        ExpectCellsWhole(w.AreaGrid);
        // The three columns stand side by side inside the list, not past its edge.
        const QTableView* grid = w.AreaGrid;
        EXPECT_EQ(HowHidden(grid), "");
        for (int c = 0; c < 3; ++c) {
            const QRect cell = grid->visualRect(grid->model()->index(1, c));
            EXPECT_GE(cell.left(), 0) << c;
            EXPECT_LE(cell.right(), grid->viewport()->width() - 1) << c;
        }
    });
    Open([&](TMaxLoadingForm& w) {
        ASSERT_FALSE(w.LoadingArgIDEdit->text().isEmpty());
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        ASSERT_FALSE(w.AccessDBPanel->isHidden());
        ASSERT_EQ(HowHidden(w.dbGrid), "");
        // The stored design's arrangement stands in the record's row.
        const QString arrangement = w.dbGrid->model()->index(1, 7).data().toString();
        EXPECT_TRUE(arrangement.contains('+')) << arrangement.toStdString();
        ExpectCellsWhole(w.dbGrid);
        // A note typed longer than its column widens the column with it.
        TypeInto(w.NoteEdit, "a note that is longer than the column it is listed in");
        ExpectCellsWhole(w.dbGrid);
    });
    EXPECT_TRUE(notices.empty());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, LoadingTextsScreenTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
