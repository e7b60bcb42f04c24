// The loading window's records on the real window: every Calculating saves,
// the window opens on the last record of the year, and the list reads,
// filters, deletes and edits records. The clock of the record IDs is the
// test's, so every ID is known.

#include <QComboBox>
#include <algorithm>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "loading/LoadingRecords.h"
#include "loading/LoadingWindowFixture.h"
#include "loading/MaxLoadingForm.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "sheets/SheetTestFiles.h"
#include "support/ChildRole.h"
#include "support/MainWindowTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class LoadingRecordsWindowTest : public LoadingWindowFixture<MainWindowTest> {
protected:
    void SetUp() override
    {
        // IDs handed out once in a run are never handed out again: each test
        // saves on a day of its own.
        static int day = 0;
        base = {2016, 5, 1 + (day++ % 28), 10, 20, 30};
        now = base;
        LoadingWindowFixture::SetUp();
    }
    static std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
    static void TypeBoxes(TMaxLoadingForm& w, const char* entry, const char* designer, const char* n)
    {
        TypeInto(w.TaskEdit, entry);
        TypeInto(w.UserEdit, designer);
        TypeInto(w.CylinderDiameterEdit, "300");
        TypeInto(w.CylinderLenEdit, "200");
        TypeInto(w.BoxHeightEdit, "150");
        TypeInto(w.RequiredNumBoxEdit, n);
    }
    static void Calculate(TMaxLoadingForm& w) { QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton); }

    static Bytes MonthFile(int mode, const char* year, const char* month)
    {
        Bytes b;
        ReadWholeFile(LoadingFilePath(mode, year, month).monthFile, b);
        return b;
    }
    static std::vector<std::string> StoredIDs(int mode, const char* year, const char* month)
    {
        std::vector<std::string> ids;
        for (const Bytes& r : ReadLoadingMonthFile(mode, year, month))
            ids.push_back(FieldText(reinterpret_cast<const char*>(r.data()), 19));
        return ids;
    }
    static std::vector<std::string> ListedIDs(const TMaxLoadingForm& w)
    {
        std::vector<std::string> ids;
        for (int row = 1; row < w.ListRowCount() && !w.ListCell(0, row).empty(); ++row)
            ids.push_back(w.ListCell(0, row));
        return ids;
    }

    // Saves designs of the entries and designers given, one second apart,
    // from the clock's present moment on.
    void SaveDesigns(const std::vector<std::pair<const char*, const char*>>& designs)
    {
        Open(1, [&](TMaxLoadingForm& w) {
            for (const auto& [entry, designer] : designs) {
                QTest::mouseClick(w.ClearBtn, Qt::LeftButton);
                TypeBoxes(w, entry, designer, "20");
                Calculate(w);
                now = NextSecond(now);
            }
        });
    }

    // The ID of a design saved k seconds after the test's first moment.
    std::string ID(int k) const
    {
        SheetDateTime t = base;
        for (int i = 0; i < k; ++i)
            t = NextSecond(t);
        return FormatSheetID(MinSurfaceIDPrefix, t);
    }

    SheetDateTime base;
};

// One copy of the program in the two-copy test: forty designs and forty
// counts saved by Calculating, all at one fixed second, as two programs
// started together whose saves fall within one second: both propose the
// same IDs. The copies count containers of their own heights, so a count
// that a window opens on (the other copy's last) is never the one it saves.
int OneCopySavesFortyOfEachKind(int copy)
{
    ::alarm(120); // a copy that hangs ends instead of holding the test
    TMaxLoadingForm::SetLoadingClock([] { return SheetDateTime{2016, 7, 4, 9, 30, 0}; });
    SetMessageResponder([](const MessageRequest&) { return MessageAnswer::Ok; });
    auto type = [](QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    for (int mode : {1, 0}) {
        TMaxLoadingForm w;
        w.LoadingMode = mode;
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return 2;
        for (int i = 0; i < 40; ++i) {
            if (w.ClearBtn->isVisible())
                QTest::mouseClick(w.ClearBtn, Qt::LeftButton);
            type(w.TaskEdit, QString("copy %1 record %2").arg(::getpid()).arg(i));
            if (mode == 0) {
                type(w.WidEdit, "1200");
                type(w.LenEdit, "1000");
                type(w.HeigEdit, QString::number(500 + copy));
            }
            type(w.CylinderDiameterEdit, "600");
            type(w.CylinderLenEdit, "500");
            type(w.BoxHeightEdit, "250");
            if (mode == 1)
                type(w.RequiredNumBoxEdit, "2");
            QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton);
            if (w.LoadingArgIDEdit->text().isEmpty())
                return 3;
        }
    }
    return 0;
}
const test::ChildRole loadingCopy1("loading-copy-1", [] { return OneCopySavesFortyOfEachKind(1); });
const test::ChildRole loadingCopy2("loading-copy-2", [] { return OneCopySavesFortyOfEachKind(2); });

TEST_F(LoadingRecordsWindowTest, CalculatingSavesKeepsOrRenewsTheID)
{
    Open(1, [&](TMaxLoadingForm& w) {
        EXPECT_TRUE(w.ReadBtn->isHidden()); // nothing stored yet
        TypeBoxes(w, "crate", "Ann", "20");
        TypeInto(w.NoteEdit, "first");
        Calculate(w);
        ASSERT_EQ(Text(w.LoadingArgIDEdit), ID(0));

        // The month file holds exactly the record built from the boxes.
        const Bytes file = MonthFile(1, "2016", "05");
        ASSERT_EQ(file.size(), 833u);
        TMinSurfaceRec want;
        want.ID.setText(ID(0));
        want.Entry.setText("crate");
        want.Designer.setText("Ann");
        want.Note.setText("first");
        want.UnitKind = 1;
        want.UnitSizes[0].setText("300");
        want.UnitSizes[1].setText("200");
        want.UnitSizes[2].setText("150");
        want.RequiredNumber.setText("20");
        const int row = w.AreaGridRow();
        want.Layers.setText(w.AreaCell(0, row));
        want.Alignment.setText(w.AreaCell(1, row));
        want.SurfaceArea.setText(w.AreaCell(2, row));
        want.Exterior[0].setText(Text(w.extWidEdit));
        want.Exterior[1].setText(Text(w.extLenEdit));
        want.Exterior[2].setText(Text(w.extHeigEdit));
        EXPECT_EQ(want.SurfaceArea.text().rfind("Min ", 0), 0u);
        EXPECT_EQ(file, want.image());

        // Unchanged: the same ID, rewritten in place.
        now = NextSecond(now);
        Calculate(w);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(0));
        EXPECT_EQ(MonthFile(1, "2016", "05"), want.image());

        // A changed input in the same second: a new ID beside the old record,
        // never the one handed out before.
        TypeInto(w.RequiredNumBoxEdit, "24");
        Calculate(w);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(1));
        TypeInto(w.RequiredNumBoxEdit, "20");
        Calculate(w);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(2));
        EXPECT_EQ(StoredIDs(1, "2016", "05"),
                  (std::vector<std::string>{ID(0), ID(1), ID(2)}));

        // Clear, then Calculating with equal inputs: a new record.
        QTest::mouseClick(w.ClearBtn, Qt::LeftButton);
        EXPECT_TRUE(w.LoadingArgIDEdit->text().isEmpty());
        TypeBoxes(w, "crate", "Ann", "20");
        Calculate(w);
        EXPECT_EQ(StoredIDs(1, "2016", "05").size(), 4u);
    });
}

TEST_F(LoadingRecordsWindowTest, ARecordSavedAgainInTheNextMonthStaysInItsFile)
{
    now = {2016, 1, 31, 23, 59, 59};
    Open(1, [&](TMaxLoadingForm& w) {
        TypeBoxes(w, "crate", "Ann", "20");
        Calculate(w);
        now = {2016, 2, 1, 0, 0, 5};
        Calculate(w);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), "MA2016/01/31-235959");
    });
    EXPECT_EQ(StoredIDs(1, "2016", "01"), (std::vector<std::string>{"MA2016/01/31-235959"}));
    EXPECT_FALSE(PathExists(LoadingFilePath(1, "2016", "02").monthFile));
}

TEST_F(LoadingRecordsWindowTest, OpensOnTheLastRecordAndListsByMonthAndFilters)
{
    now = {2016, 1, 9, 8, 0, 0};
    SaveDesigns({{"drum", ""}});
    now = base;
    SaveDesigns({{"crate A", "Ann"}, {"crate B", "ANN"}, {"crate A", "Ann"}});

    Open(1, [&](TMaxLoadingForm& w) {
        // The last record of the present year is read in and designed again.
        EXPECT_FALSE(w.ReadBtn->isHidden());
        EXPECT_TRUE(w.AccessDBPanel->isHidden());
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(2));
        EXPECT_EQ(Text(w.TaskEdit), "crate A");
        EXPECT_FALSE(w.AreaCell(0, 1).empty());
        EXPECT_FALSE(w.WidEdit->text().isEmpty());

        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        EXPECT_FALSE(w.AccessDBPanel->isHidden());
        EXPECT_FALSE(w.FilterPanel->isHidden());
        EXPECT_EQ(ListedIDs(w), (std::vector<std::string>{"MA2016/01/09-080000", ID(0),
                                                          ID(1), ID(2)}));
        EXPECT_EQ(w.ListRow(), 4);
        EXPECT_EQ(w.ListCell(2, 2), "Box");
        EXPECT_EQ(w.ListCell(3, 2), "W-300 L-200 H-150");
        EXPECT_EQ(w.ListCell(9, 3), "ANN");

        // The designer items: distinct, in order of first appearance.
        ASSERT_EQ(w.FilterUserCombo->count(), 2);
        EXPECT_EQ(w.FilterUserCombo->itemText(0), "Ann");
        EXPECT_EQ(w.FilterUserCombo->itemText(1), "ANN");

        // Choosing a row reads that record in.
        w.SelectListRow(1);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), "MA2016/01/09-080000");
        EXPECT_EQ(Text(w.TaskEdit), "drum");

        // One month only.
        w.MonCombo->setCurrentIndex(5);
        w.YearSelectComboSelect();
        EXPECT_EQ(ListedIDs(w).size(), 3u);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(2));
        w.MonCombo->setCurrentIndex(0);
        w.YearSelectComboSelect();
        EXPECT_EQ(ListedIDs(w).size(), 4u);

        // Filters are case-sensitive substrings; the items stay.
        struct Case {
            const char* name;
            const char* entry;
            const char* designer;
            std::vector<std::string> ids;
        } cases[] = {
            {"lower case finds no capitals", "", "ann", {}},
            {"designer", "", "Ann", {ID(0), ID(2)}},
            {"entry and designer", "B", "AN", {ID(1)}},
            {"empty filters", "", "", ListedIDs(w)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            w.FilterDataNCombo->setEditText(QString::fromLatin1(c.entry));
            w.FilterUserCombo->setEditText(QString::fromLatin1(c.designer));
            w.FilterDataNComboSelect();
            EXPECT_EQ(ListedIDs(w), c.ids);
            EXPECT_EQ(w.FilterUserCombo->count(), 2);
            if (!c.ids.empty())
                EXPECT_EQ(Text(w.LoadingArgIDEdit), c.ids.back());
        }
    });
}

TEST_F(LoadingRecordsWindowTest, DeleteMiddleLastAndOnlyRecord)
{
    SaveDesigns({{"a", "x"}, {"b", "x"}, {"c", "x"}});
    Open(1, [&](TMaxLoadingForm& w) {
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        ASSERT_EQ(ListedIDs(w).size(), 3u);

        // The middle one: the record below moves up and is read in.
        w.SelectListRow(2);
        QTest::mouseClick(w.DeleteBtn, Qt::LeftButton);
        EXPECT_EQ(ListedIDs(w), (std::vector<std::string>{ID(0), ID(2)}));
        EXPECT_EQ(w.ListRow(), 2);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(2));
        EXPECT_EQ(Text(w.TaskEdit), "c");
        EXPECT_EQ(StoredIDs(1, "2016", "05"), ListedIDs(w));

        // The last one: the row above is read in.
        QTest::mouseClick(w.DeleteBtn, Qt::LeftButton);
        EXPECT_EQ(w.ListRow(), 1);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(0));
        EXPECT_EQ(Text(w.TaskEdit), "a");

        // The only one: the window is cleared and the month file goes.
        QTest::mouseClick(w.DeleteBtn, Qt::LeftButton);
        EXPECT_TRUE(ListedIDs(w).empty());
        EXPECT_TRUE(w.LoadingArgIDEdit->text().isEmpty());
        EXPECT_TRUE(w.TaskEdit->text().isEmpty());
        EXPECT_FALSE(PathExists(LoadingFilePath(1, "2016", "05").monthFile));
        EXPECT_TRUE(IsDirectory(LoadingFilePath(1, "2016", "05").yearFolder));
    });
}

TEST_F(LoadingRecordsWindowTest, EditedTextsReachTheRowAndTheStoredRecord)
{
    SaveDesigns({{"a", "x"}, {"b", "y"}});
    Open(1, [&](TMaxLoadingForm& w) {
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        ASSERT_EQ(Text(w.LoadingArgIDEdit), ID(1));
        const std::size_t size = MonthFile(1, "2016", "05").size();

        w.NoteEdit->setFocus();
        QTest::keyClicks(w.NoteEdit, "ab");
        EXPECT_EQ(w.ListCell(8, 2), "ab"); // at every key release
        EXPECT_TRUE(ReadLoadingMonthFile(1, "2016", "05")[1][172] == 0);
        w.UserEdit->setFocus(); // leaving the box writes the record
        TMinSurfaceRec stored;
        stored.decode(ConstByteSpan(ReadLoadingMonthFile(1, "2016", "05")[1]));
        EXPECT_EQ(stored.Note.text(), "ab");
        EXPECT_EQ(MonthFile(1, "2016", "05").size(), size);

        // The designer, written back when the window closes.
        QTest::keyClicks(w.UserEdit, "z");
        EXPECT_EQ(w.ListCell(9, 2), "yz");
    });
    TMinSurfaceRec stored;
    stored.decode(ConstByteSpan(ReadLoadingMonthFile(1, "2016", "05")[1]));
    EXPECT_EQ(stored.Designer.text(), "yz");
    TMinSurfaceRec other;
    other.decode(ConstByteSpan(ReadLoadingMonthFile(1, "2016", "05")[0]));
    EXPECT_EQ(other.Designer.text(), "x");
}

TEST_F(LoadingRecordsWindowTest, AStoredDesignRowThatNoLongerExistsLeavesTheMinimum)
{
    SaveDesigns({{"a", "x"}});
    std::vector<Bytes> recs = ReadLoadingMonthFile(1, "2016", "05");
    ASSERT_EQ(recs.size(), 1u);
    TMinSurfaceRec r;
    r.decode(ConstByteSpan(recs[0]));
    r.Layers.setText("99");
    r.Alignment.setText("no such row");
    ASSERT_TRUE(SaveLoadingRecord(1, r.image()));
    Open(1, [&](TMaxLoadingForm& w) {
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(0));
        ASSERT_GE(w.MinAreaRow, 1);
        EXPECT_EQ(w.AreaGridRow(), w.MinAreaRow);
        EXPECT_EQ(w.AreaCell(2, w.AreaGridRow()).rfind("Min ", 0), 0u);
    });
}

TEST_F(LoadingRecordsWindowTest, TheListGrowsWithSavesMadeWhileTheWindowIsOpen)
{
    SaveDesigns({{"a", "x"}});
    Open(1, [&](TMaxLoadingForm& w) {
        const int rows = w.ListRowCount();
        for (int k = 0; k < rows + 5; ++k) {
            QTest::mouseClick(w.ClearBtn, Qt::LeftButton);
            TypeBoxes(w, "more", "x", "20");
            Calculate(w);
            now = NextSecond(now);
        }
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        EXPECT_EQ(static_cast<int>(ListedIDs(w).size()), rows + 6);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), w.ListCell(0, rows + 6));
    });
}

TEST_F(LoadingRecordsWindowTest, ListColumnsAreSetPerModeAndResizeInTheHeading)
{
    SaveDesigns({{"a", "x"}});
    Open(1, [&](TMaxLoadingForm& w) {
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        ASSERT_EQ(w.dbModel->columnCount(), 10);
        EXPECT_EQ(w.dbModel->horizontalHeaderItem(3)->text(), "Unit W x L x H (D x H)(mm)");
        EXPECT_EQ(w.ListCell(0, 0), "File N\xB0 ");
        const QFontMetrics fm(w.dbGrid->font());
        EXPECT_GE(w.dbGrid->columnWidth(9), fm.horizontalAdvance("Operatorkkkkkkkk ")); // and its margins

        // The pointer's events reach the header's viewport, as on the screen.
        QHeaderView* header = w.dbGrid->horizontalHeader();
        QWidget* heading = header->viewport();
        auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(x, 5), heading->mapToGlobal(QPointF(x, 5)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(heading, &e);
        };
        const int before = w.dbGrid->columnWidth(1);
        const int edge = header->sectionViewportPosition(1) + before;
        send(QEvent::MouseMove, edge + 1, Qt::NoButton);
        EXPECT_EQ(heading->cursor().shape(), Qt::SplitHCursor);
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        send(QEvent::MouseMove, edge, Qt::LeftButton);
        send(QEvent::MouseMove, edge + 11, Qt::LeftButton);
        send(QEvent::MouseMove, edge + 30, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + 30, Qt::NoButton);
        EXPECT_EQ(w.dbGrid->columnWidth(1), before + 11); // only every second move resizes
        const int edge2 = header->sectionViewportPosition(2) + w.dbGrid->columnWidth(2);
        send(QEvent::MouseButtonPress, edge2, Qt::LeftButton);
        send(QEvent::MouseMove, edge2, Qt::LeftButton);
        send(QEvent::MouseMove, edge2 - 1000, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge2 - 1000, Qt::NoButton);
        EXPECT_EQ(w.dbGrid->columnWidth(2), 3);
    });
    Open(0, [&](TMaxLoadingForm& w) { EXPECT_EQ(w.dbModel->columnCount(), 12); });
}

TEST_F(LoadingRecordsWindowTest, MaximumLoadingRecordIsSavedAndReadBack)
{
    Open(0, [&](TMaxLoadingForm& w) {
        TypeInto(w.WidEdit, "6000");
        TypeInto(w.LenEdit, "5000");
        TypeInto(w.HeigEdit, "1000");
        TypeInto(w.CylinderDiameterEdit, "600");
        TypeInto(w.CylinderLenEdit, "500");
        TypeInto(w.BoxHeightEdit, "250");
        TypeInto(w.NoteEdit, "count");
        Calculate(w);
        ASSERT_FALSE(w.FillNumEdit->text().isEmpty());
        EXPECT_EQ(Text(w.LoadingArgIDEdit), FormatSheetID(MaxLoadingIDPrefix, base));
    });
    std::vector<Bytes> recs = ReadLoadingMonthFile(0, "2016", "05");
    ASSERT_EQ(recs.size(), 1u);
    TMaxLoadingRec r;
    r.decode(ConstByteSpan(recs[0]));
    EXPECT_EQ(r.Container[0].text(), "6000");
    EXPECT_EQ(r.UnitSizes[2].text(), "250");
    EXPECT_EQ(r.OrientText.text(), "No limit");
    EXPECT_EQ(r.UnitKind, 1);
    EXPECT_FALSE(r.UnitsLoaded.text().empty());
    // A design window does not see it.
    Open(1, [&](TMaxLoadingForm& w) { EXPECT_TRUE(w.ReadBtn->isHidden()); });
    Open(0, [&](TMaxLoadingForm& w) {
        EXPECT_EQ(Text(w.LoadingArgIDEdit), FormatSheetID(MaxLoadingIDPrefix, base));
        EXPECT_EQ(Text(w.NoteEdit), "count");
        EXPECT_EQ(Text(w.FillNumEdit), r.UnitsLoaded.text());
        EXPECT_EQ(Text(w.WidEdit), "6000");
    });
}

TEST_F(LoadingRecordsWindowTest, ItemBytesOutOfRangeReadAsNone)
{
    // A count whose orientation byte names no item, and a design whose unit
    // kind byte names none: both read in without indexing past a list.
    TMaxLoadingRec count;
    count.ID.setText(FormatSheetID(MaxLoadingIDPrefix, base));
    count.UnitKind = 1;
    count.OrientChoice = 9;
    count.Container[0].setText("6000");
    count.Container[1].setText("5000");
    count.Container[2].setText("1000");
    count.UnitSizes[0].setText("600");
    count.UnitSizes[1].setText("500");
    count.UnitSizes[2].setText("250");
    ASSERT_TRUE(SaveLoadingRecord(0, count.image()));
    Open(0, [&](TMaxLoadingForm& w) {
        EXPECT_EQ(Text(w.LoadingArgIDEdit), FormatSheetID(MaxLoadingIDPrefix, base));
        EXPECT_EQ(w.ChargeNameCombo->currentIndex(), 1);
        EXPECT_TRUE(w.OrientComboBox->currentIndex() == -1 || w.OrientComboBox->currentIndex() == 0);
    });

    TMinSurfaceRec design;
    design.ID.setText(ID(0));
    design.UnitKind = 100;
    design.UnitSizes[0].setText("300");
    design.UnitSizes[1].setText("200");
    design.RequiredNumber.setText("20");
    ASSERT_TRUE(SaveLoadingRecord(1, design.image()));
    Open(1, [&](TMaxLoadingForm& w) {
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(0));
        EXPECT_EQ(w.ChargeNameCombo->currentIndex(), -1);
        EXPECT_TRUE(w.AreaCell(0, 1).empty()); // no unit kind: nothing is designed
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        EXPECT_EQ(w.ListCell(2, 1), "");
    });
}


// Keys as the user types them: each goes to the widget that has the focus.
void TypeIntoFocus(const QString& text)
{
    for (QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

TEST_F(LoadingRecordsWindowTest, DeleteIsThereOnlyWhileTheListShows)
{
    Open(1, [&](TMaxLoadingForm& w) { EXPECT_FALSE(w.DeleteBtn->isVisible()); }); // nothing stored
    SaveDesigns({{"Job1", "Alice"}, {"Job2", "Bob"}});
    Open(1, [&](TMaxLoadingForm& w) {
        // The window opens on Job2 with the list closed: no delete button,
        // and a click where it stood beside Clear deletes nothing.
        ASSERT_EQ(Text(w.LoadingArgIDEdit), ID(1));
        EXPECT_FALSE(w.DeleteBtn->isVisible());
        const QPoint besideClear = w.ClearBtn->geometry().topRight() + QPoint(60, 13);
        QWidget* there = w.ExecutePanel->childAt(besideClear);
        QTest::mouseClick(there ? there : w.ExecutePanel, Qt::LeftButton, {},
                          there ? there->mapFrom(w.ExecutePanel, besideClear) : besideClear);
        EXPECT_EQ(StoredIDs(1, "2016", "05"), (std::vector<std::string>{ID(0), ID(1)}));
        EXPECT_EQ(Text(w.LoadingArgIDEdit), ID(1));

        // Read shows it in the filter panel, whole; it deletes the record chosen.
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        EXPECT_EQ(HowHidden(w.DeleteBtn), "");
        EXPECT_EQ(w.DeleteBtn->parentWidget(), w.FilterPanel);
        QTest::mouseClick(w.DeleteBtn, Qt::LeftButton);
        EXPECT_EQ(StoredIDs(1, "2016", "05"), (std::vector<std::string>{ID(0)}));

        // Clear closes the list and the button goes with it.
        QTest::mouseClick(w.ClearBtn, Qt::LeftButton);
        EXPECT_FALSE(w.DeleteBtn->isVisible());
    });
}

TEST_F(LoadingRecordsWindowTest, EachKeyTypedIntoAFilterBoxListsTheMatchingRecords)
{
    SaveDesigns({{"Job1", "Alice"}, {"Job2", "Bob"}});
    Open(1, [&](TMaxLoadingForm& w) {
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        ASSERT_EQ(ListedIDs(w).size(), 2u);
        struct Record {
            std::string id, entry, designer;
        };
        const Record records[] = {{ID(0), "Job1", "Alice"}, {ID(1), "Job2", "Bob"}};
        // The records whose entry and designer hold what the boxes show.
        auto matching = [&] {
            const std::string entry = w.FilterDataNCombo->currentText().toStdString();
            const std::string designer = w.FilterUserCombo->currentText().toStdString();
            std::vector<std::string> ids;
            for (const Record& r : records)
                if (r.entry.find(entry) != std::string::npos && r.designer.find(designer) != std::string::npos)
                    ids.push_back(r.id);
            return ids;
        };
        struct Case {
            QComboBox* box;
            const char* keys;
            std::vector<std::string> last; // listed after the last key
        } cases[] = {
            {w.FilterUserCombo, "Ali", {ID(0)}},
            {w.FilterUserCombo, "B", {ID(1)}},
            {w.FilterDataNCombo, "Job2", {ID(1)}},
            {w.FilterDataNCombo, "x", {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.keys);
            for (QComboBox* box : {w.FilterUserCombo, w.FilterDataNCombo}) {
                box->setEditText(QString());
            }
            QTest::mouseClick(c.box->lineEdit(), Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), c.box);
            for (char key : std::string(c.keys)) {
                TypeIntoFocus(QString(QChar(key)));
                EXPECT_EQ(ListedIDs(w), matching()) << "after " << key << ": " << c.box->currentText().toStdString();
            }
            EXPECT_EQ(ListedIDs(w), c.last);
            if (!c.last.empty())
                EXPECT_EQ(Text(w.LoadingArgIDEdit), c.last.back());
        }
        // Enter on a completed designer keeps the one record listed.
        w.FilterDataNCombo->setEditText(QString());
        w.FilterUserCombo->setEditText(QString());
        QTest::mouseClick(w.FilterUserCombo->lineEdit(), Qt::LeftButton);
        TypeIntoFocus("Ali");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.FilterUserCombo->currentText(), "Alice");
        EXPECT_EQ(ListedIDs(w), (std::vector<std::string>{ID(0)}));
        EXPECT_EQ(Text(w.TaskEdit), "Job1");
    });
}

TEST_F(LoadingRecordsWindowTest, AMonthWithoutRecordsShowsNoneAndClosingChangesNoRecord)
{
    SaveDesigns({{"Job1", "Alice"}, {"Job2", "Bob"}});
    const Bytes before = MonthFile(1, "2016", "05");
    ASSERT_EQ(before.size(), 2 * TMinSurfaceRec::Size);
    Open(1, [&](TMaxLoadingForm& w) {
        QTest::mouseClick(w.ReadBtn, Qt::LeftButton);
        // Month 11 and then 12 chosen with the keys: neither has records.
        QTest::mouseClick(w.MonCombo, Qt::LeftButton);
        if (QApplication::activePopupWidget())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        w.MonCombo->setFocus();
        QTest::keyClick(w.MonCombo, Qt::Key_End);
        EXPECT_EQ(w.MonCombo->currentText(), "12");
        QTest::keyClick(w.MonCombo, Qt::Key_Up);
        EXPECT_EQ(w.MonCombo->currentText(), "11");
        EXPECT_TRUE(ListedIDs(w).empty());
        for (QLineEdit* e : {w.LoadingArgIDEdit, w.TaskEdit, w.UserEdit, w.NoteEdit, w.CylinderDiameterEdit})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    });
    EXPECT_EQ(MonthFile(1, "2016", "05"), before);

    // A record shown and left as read is not rewritten either; an edited one is.
    Open(1, [&](TMaxLoadingForm& w) { ASSERT_EQ(Text(w.LoadingArgIDEdit), ID(1)); });
    EXPECT_EQ(MonthFile(1, "2016", "05"), before);
    Open(1, [&](TMaxLoadingForm& w) {
        w.NoteEdit->setFocus();
        TypeIntoFocus("n");
    });
    TMinSurfaceRec job2;
    job2.decode(ConstByteSpan(ReadLoadingMonthFile(1, "2016", "05")[1]));
    EXPECT_EQ(job2.Note.text(), "n");
    EXPECT_EQ(job2.Entry.text(), "Job2");
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + TMinSurfaceRec::Size,
                           MonthFile(1, "2016", "05").begin()));
}


TEST_F(LoadingRecordsWindowTest, AFailedSaveSaysWhyAndKeepsTheDesignWithoutAnUnstoredID)
{
    std::vector<std::string> told;
    const MessageResponder before = SetMessageResponder([&](const MessageRequest& r) {
        told.push_back(r.text.toStdString());
        return MessageAnswer::Ok;
    });
    const std::string month = LoadingFilePath(1, "2016", "05").monthFile;
    struct Case {
        const char* name;
        bool storedFirst;      // a record is saved before the failing save
        const char* cause;
    } cases[] = {
        {"full disk, first record of the month", false, "No space left on device"},
        {"full disk, a second record", true, "No space left on device"},
        {"read-only month file", true, "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(NativePath(std::string(LoadingRootPath)), ec);
        now = NextSecond(NextSecond(now));
        Open(1, [&](TMaxLoadingForm& w) {
            std::string storedID;
            if (c.storedFirst) {
                TypeBoxes(w, "first", "Ann", "20");
                Calculate(w);
                storedID = Text(w.LoadingArgIDEdit);
                ASSERT_EQ(StoredIDs(1, "2016", "05"), std::vector<std::string>{storedID});
                TypeInto(w.RequiredNumBoxEdit, "24"); // another design: a new record
            } else {
                TypeBoxes(w, "first", "Ann", "20");
            }
            const Bytes file = MonthFile(1, "2016", "05");
            told.clear();
            {
                std::unique_ptr<test::FullDisk> full;
                if (std::string(c.cause) == "No space left on device")
                    full = std::make_unique<test::FullDisk>();
                else
                    ASSERT_EQ(::chmod(month.c_str(), 0444), 0);
                Calculate(w);
                ::chmod(month.c_str(), 0644);
            }
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("could not be saved"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find(month), std::string::npos) << told[0];
            EXPECT_NE(told[0].find(c.cause), std::string::npos) << told[0];
            EXPECT_EQ(MonthFile(1, "2016", "05"), file);
            // The design stays on screen; the ID shown is only a stored one.
            EXPECT_FALSE(w.WidEdit->text().isEmpty());
            EXPECT_FALSE(w.AreaCell(0, 1).empty());
            EXPECT_EQ(w.ViewDrawn, 1);
            EXPECT_EQ(Text(w.LoadingArgIDEdit), storedID);
            // With room again, Calculating stores it under the ID it shows.
            Calculate(w);
            const std::vector<std::string> ids = StoredIDs(1, "2016", "05");
            ASSERT_EQ(ids.size(), c.storedFirst ? 2u : 1u);
            EXPECT_EQ(Text(w.LoadingArgIDEdit), ids.back());
        });
    }
    SetMessageResponder(before);
}


TEST_F(LoadingRecordsWindowTest, TwoCopiesSavingFortyRecordsOfEachKindKeepEveryOneUnderItsOwnID)
{
    // Two copies of the program, each saving forty designs and forty counts
    // at one fixed second (OneCopySavesFortyOfEachKind).
    const pid_t a = test::StartChildRole("loading-copy-1");
    const pid_t b = test::StartChildRole("loading-copy-2");
    ASSERT_EQ(test::WaitChild(a), 0);
    ASSERT_EQ(test::WaitChild(b), 0);

    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "designs" : "counts");
        const std::vector<std::string> ids = StoredIDs(mode, "2016", "07");
        EXPECT_EQ(ids.size(), 80u);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 80u);
        // Every record is one of the eighty typed, each kept once.
        std::set<std::string> entries;
        for (const Bytes& r : ReadLoadingMonthFile(mode, "2016", "07")) // the entry stands alike in both kinds
            entries.insert(FieldText(reinterpret_cast<const char*>(r.data()) + TMinSurfaceRec::OffEntry, 100));
        EXPECT_EQ(entries.size(), 80u);
    }
}

} // namespace
} // namespace numexa::test
