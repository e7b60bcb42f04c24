#include "table/GridTableModel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace numexa;

namespace {

// The dataChanged notices of a model, as (first row, first column, last row, last column).
struct Notices {
    explicit Notices(GridTableModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& tl, const QModelIndex& br) {
                             list.push_back({tl.row(), tl.column(), br.row(), br.column()});
                         });
    }
    std::vector<std::array<int, 4>> list;
};

} // namespace

TEST(GridTableModelTest, ShapeAndTextsRoundTripAsLatin1)
{
    GridModel grid(8000);
    GridTableModel model(grid);
    EXPECT_EQ(model.rowCount(), 8020);
    EXPECT_EQ(model.columnCount(), 17);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    grid.setCell(3, 0, "D");
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("D"));

    // A degree sign typed into the view reaches the grid as the byte 0xB0.
    const QString typed = QStringLiteral("45") + QChar(0xB0);
    EXPECT_TRUE(model.setData(model.index(5, 2), typed, Qt::EditRole));
    EXPECT_EQ(grid.cell(2, 5), "45\xB0");
    EXPECT_EQ(model.data(model.index(5, 2), Qt::EditRole).toString(), typed);
    EXPECT_EQ(model.data(model.index(5, 2), Qt::DisplayRole).toString(), typed);
    EXPECT_FALSE(model.data(model.index(5, 2), Qt::ToolTipRole).isValid());
    EXPECT_TRUE(model.flags(model.index(5, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(QModelIndex(), typed));
}

TEST(GridTableModelTest, OneNoticePerChangedColumnRange)
{
    GridModel grid(100);
    GridTableModel model(grid);
    Notices notices(model);
    std::vector<int> chained;
    model.setChainedListener([&](int col, int, int) { chained.push_back(col); });

    // A single cell: one notice for that cell; an unchanged text: none.
    grid.setCell(4, 9, "1");
    grid.setCell(4, 9, "1");
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0], (std::array<int, 4>{9, 4, 9, 4}));

    // A batch over two columns: one notice per column with exactly its range.
    notices.list.clear();
    {
        GridModel::ColumnBatch batch(grid);
        for (int r = 5; r <= 10; ++r)
            grid.setCell(2, r, "x");
        grid.setCell(3, 7, "y");
        grid.setCell(2, 8, "z");
        EXPECT_TRUE(notices.list.empty());
    }
    ASSERT_EQ(notices.list.size(), 2u);
    EXPECT_EQ(notices.list[0], (std::array<int, 4>{5, 2, 10, 2}));
    EXPECT_EQ(notices.list[1], (std::array<int, 4>{7, 3, 7, 3}));

    // Everything changed: one notice over the whole grid.
    notices.list.clear();
    grid.clearAll();
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0], (std::array<int, 4>{0, 0, 119, 16}));

    // Edits through the model are told once, by the grid.
    notices.list.clear();
    model.setData(model.index(2, 0), QStringLiteral("12"));
    EXPECT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(chained, (std::vector<int>{4, 2, 3, -1, 0}));
}

TEST(GridTableModelTest, ReleasesTheGridsListener)
{
    GridModel grid(10);
    {
        GridTableModel model(grid);
    }
    grid.setCell(0, 2, "still fine"); // no listener left pointing at the gone model
    EXPECT_EQ(grid.cell(0, 2), "still fine");
}

TEST(GridTableModelTest, AGridThatGoesFirstLeavesAnEmptyModel)
{
    auto grid = std::make_unique<GridModel>(10);
    GridTableModel model(*grid);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    grid.reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
}
