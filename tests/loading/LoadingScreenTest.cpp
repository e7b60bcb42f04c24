// The loading window as the user sees it on a large and on a low screen:
// with a design shown and with the record list open, every control it lays
// out shows whole and uncovered, its frame stays on the available area, the
// texts fit their labels and cells, and the list's columns all can be
// reached.

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>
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

class LoadingScreenTest : public LoadingWindowFixture<ScreenWindowTest> {
protected:
    static void TypeDesign(TMaxLoadingForm& w, const char* entry, const char* designer)
    {
        TypeInto(w.TaskEdit, entry);
        TypeInto(w.UserEdit, designer);
        TypeInto(w.NoteEdit, "note");
        TypeInto(w.CylinderDiameterEdit, "300");
        TypeInto(w.CylinderLenEdit, "200");
        TypeInto(w.BoxHeightEdit, "150");
        TypeInto(w.RequiredNumBoxEdit, "20");
        TypeInto(w.ContainerThickEdit, "5");
        QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton);
    }

    // Whole, uncovered, and every label's text as wide as the real font draws it.
    static void ExpectSeen(const std::vector<QWidget*>& controls)
    {
        for (QWidget* c : controls) {
            EXPECT_EQ(HowHidden(c), "");
            if (auto* label = qobject_cast<QLabel*>(c); label && !label->text().isEmpty())
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << label->objectName().toStdString() << " cuts \"" << label->text().toStdString() << "\"";
        }
    }
    static std::vector<QWidget*> VisibleLabels(QWidget* in)
    {
        std::vector<QWidget*> out;
        for (QLabel* l : in->findChildren<QLabel*>())
            if (l->isVisible())
                out.push_back(l);
        return out;
    }

    // A cell's text fits when the column is as wide as the item view draws it.
    static int CellTextWidth(const QTableView* grid, const QString& text)
    {
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        return grid->fontMetrics().horizontalAdvance(text) + 2 * margin;
    }
    static int HeadingWidth(const QHeaderView* header, int section)
    {
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.section = section;
        opt.text = header->model()->headerData(section, Qt::Horizontal).toString();
        opt.fontMetrics = header->fontMetrics();
        return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
    }
    static void ExpectTextsFit(const QTableView* grid, int rows)
    {
        const QHeaderView* header = grid->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            SCOPED_TRACE(header->model()->headerData(c, Qt::Horizontal).toString().toStdString());
            EXPECT_GE(grid->columnWidth(c), HeadingWidth(header, c));
            for (int r = 1; r < rows; ++r)
                EXPECT_GE(grid->columnWidth(c), CellTextWidth(grid, grid->model()->index(r, c).data().toString()))
                    << grid->model()->index(r, c).data().toString().toStdString();
        }
    }
};

TEST_P(LoadingScreenTest, EveryControlShowsWholeWithADesignAndWithTheRecordList)
{
    Open([&](TMaxLoadingForm& w) {
        TypeDesign(w, "Job1", "Alice");
        now = NextSecond(now);
        QTest::mouseClick(w.ClearBtn, Qt::LeftButton);
        TypeDesign(w, "Job2", "Bob");
    });
    ASSERT_EQ(ReadLoadingMonthFile(1, "2026", "12").size(), 2u);

    Open([&](TMaxLoadingForm& w) {
        EXPECT_TRUE(InsideAvailableArea(&w, Tried().available));
        EXPECT_LE(DrawnFrame(&w).width(), Tried().available.width());
        // The window opens on Job2, designed again; Calculating shows Clear.
        ASSERT_FALSE(w.LoadingArgIDEdit->text().isEmpty());
        QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton);
        ASSERT_FALSE(w.WidEdit->text().isEmpty());
        std::vector<QWidget*> design = {
            w.LoadingArgIDEdit, w.TaskEdit, w.UserEdit, w.NoteEdit, w.TypeBoxRadio, w.TypeCylinderRadio,
            w.CylinderDiameterEdit, w.CylinderLenEdit, w.BoxHeightEdit, w.RequiredNumBoxEdit, w.BottomEdit,
            w.TopEdit, w.BackEdit, w.FrontEdit, w.LeftEdit, w.RightEdit, w.ContainerThickEdit, w.ExecuteBtn,
            w.ReadBtn, w.ClearBtn, w.AreaGrid, w.WidEdit, w.LenEdit, w.HeigEdit, w.extWidEdit, w.extLenEdit,
            w.extHeigEdit, w.AreaPerUnitEdit, w.XRotateBtn, w.YRotateBtn, w.ZRotateBtn, w.ScaleBtn, w.MainPaintBox};
        for (QWidget* panel : {static_cast<QWidget*>(w.TextPanel), static_cast<QWidget*>(w.MessPanel)})
            for (QWidget* l : VisibleLabels(panel))
                design.push_back(l);
        ExpectSeen(design);
        // The ID box shows the whole ID.
        EXPECT_GE(w.LoadingArgIDEdit->width(),
                  w.LoadingArgIDEdit->fontMetrics().horizontalAdvance(w.LoadingArgIDEdit->text()));
        int rows = 1;
        while (!w.AreaCell(0, rows).empty())
            ++rows;
        ExpectTextsFit(w.AreaGrid, rows);

        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        ASSERT_FALSE(w.AccessDBPanel->isHidden());
        std::vector<QWidget*> list = {w.AccessDBPanel, w.dbGrid,           w.FilterPanel,   w.YearSelectCombo,
                                      w.MonCombo,      w.FilterDataNCombo, w.FilterUserCombo, w.DeleteBtn,
                                      w.ReadBtn,       w.ClearBtn,         w.TaskEdit};
        for (QWidget* l : VisibleLabels(w.FilterPanel))
            list.push_back(l);
        ExpectSeen(list);
        EXPECT_TRUE(w.FilterPanel->findChild<QLabel*>(QStringLiteral("FilterHeadingLabel"))->isVisible());
        ExpectTextsFit(w.dbGrid, 3);

        // Every column can be reached: the scroll bar under the list, when
        // the columns are wider than the list, scrolls to the last one.
        QTableView* grid = w.dbGrid;
        const int last = grid->model()->columnCount() - 1;
        const int total = grid->horizontalHeader()->length();
        QScrollBar* bar = grid->horizontalScrollBar();
        if (total > grid->viewport()->width()) {
            ASSERT_EQ(HowHidden(bar), "");
            for (int k = 0; k < 100 && bar->value() < bar->maximum(); ++k)
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - bar->height() - 2, bar->height() / 2));
            EXPECT_EQ(bar->value(), bar->maximum());
        }
        const QRect operatorCell = grid->visualRect(grid->model()->index(1, last));
        EXPECT_TRUE(grid->viewport()->rect().contains(operatorCell)) << "the Operator column stays out of sight";
    });
    EXPECT_TRUE(notices.empty());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, LoadingScreenTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
