// The loading window on the real main window: opened from its buttons, typed
// into as a user would, driven through its responder while it is shown.

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "loading/MaxLoadingForm.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "support/MainWindowTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

// Checks the loading window's two calculations: the container of least surface for a required
// number of units (mode 1) and the largest charge of a given container (mode 0). A test hands a
// body to Open, which installs it as the window's responder and then opens the window, so the body
// runs inside the opening call. Bodies fill the edits, run Calculate and read back texts, table
// cells and window fields such as Loading. The fixture answers message boxes with Ok and adds them
// to notices, which tests empty before a step whose messages they count. The last test removes
// that responder and clicks real boxes from a timer.
struct Notice {
    std::string text, caption;
};

// Owns the message hook for the length of one test. SetUp keeps the responder it replaces and
// TearDown puts it back, because the installed lambda captures this fixture and must not outlive
// it.
class LoadingWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Each test starts without stored loading records.
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that is absent or cannot be
        // removed does not end the test here.
        std::filesystem::remove_all(NativePath("C:\\Numexa\\"), ec);
        MainWindowTest::SetUp();
        previousMessages_ = SetMessageResponder([this](const MessageRequest& r) {
            notices.push_back({r.text.toStdString(), r.caption.toStdString()});
            // Runs before the answer is returned, so the code that raised the message is still in
            // the middle of its work. A test can use this to act on the window during a
            // calculation.
            if (onNotice)
                onNotice();
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        // The responder set by Open captures locals of that call by reference, and Open leaves it
        // installed when it returns. It has to be dropped here so that no later window calls it.
        TMaxLoadingForm::SetResponder({});
        SetMessageResponder(previousMessages_);
        MainWindowTest::TearDown();
    }

    // Opens the window in a mode from its main-menu button and runs body
    // while it is shown; the window is gone when this returns.
    void Open(int mode, const std::function<void(TMaxLoadingForm&)>& body)
    {
        // A QPointer turns null when its object is destroyed, so it can be tested after the window
        // has gone, where a plain pointer would dangle.
        QPointer<TMaxLoadingForm> seen;
        bool ran = false;
        TMaxLoadingForm::SetResponder([&](TMaxLoadingForm& w) {
            seen = &w;
            ran = true;
            // Qt gives keyboard focus only within the active window. Without this the checks on
            // focusWidget and on the focus colours would depend on the window system.
            QApplication::setActiveWindow(&w);
            body(w);
        });
        if (mode == 1)
            form->MinSurfaceBtn->click();
        else
            form->MaxLoadingBtnClick();
        // Guards against an empty pass: if the window did not open, none of the checks in body
        // would have run and the test would otherwise succeed.
        EXPECT_TRUE(ran);
        EXPECT_TRUE(seen.isNull()) << "the window is freed when it closes";
    }

    // Adds the keys to whatever the edit already holds, since nothing is selected or cleared here.
    // Callers that reuse a field clear it first. The keys pass through the window's key handlers,
    // which setText does not do.
    static void TypeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        QTest::keyClicks(e, text);
    }
    static std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
    // Takes column before row, the reverse of AreaModel->index(row, col). Row 0 gives the
    // headings, so the first arrangement is in row 1.
    static std::string Cell(const TMaxLoadingForm& w, int col, int row) { return w.AreaCell(col, row); }

    // Types a box design: unit, required number.
    static void TypeBoxes(TMaxLoadingForm& w, const char* width, const char* length, const char* height, const char* n)
    {
        TypeInto(w.CylinderDiameterEdit, width);
        TypeInto(w.CylinderLenEdit, length);
        TypeInto(w.BoxHeightEdit, height);
        TypeInto(w.RequiredNumBoxEdit, n);
    }
    // Chooses the kind before typing, because a change of kind counts as an input change and
    // clears earlier results. The box height is left out, as its edit is hidden for cylinders.
    static void TypeCylinders(TMaxLoadingForm& w, const char* d, const char* h, const char* n)
    {
        // A radio button reacts to clicks on its indicator and label, not on the whole of a wider
        // widget. Six pixels from the left at half height lands on the indicator, where the
        // default centre click could miss.
        QTest::mouseClick(w.TypeCylinderRadio, Qt::LeftButton, {}, QPoint(6, w.TypeCylinderRadio->height() / 2));
        TypeInto(w.CylinderDiameterEdit, d);
        TypeInto(w.CylinderLenEdit, h);
        TypeInto(w.RequiredNumBoxEdit, n);
    }
    static void Calculate(TMaxLoadingForm& w) { QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton); }

    // The colour in the lower right of a grid cell (the text starts at its left).
    static QColor CellColour(TMaxLoadingForm& w, int col, int row)
    {
        // The grab below holds just the visible part of the grid, so the cell must be scrolled
        // into view before its rectangle is used as image coordinates.
        w.AreaGrid->scrollTo(w.AreaModel->index(row, col));
        const QImage image = w.AreaGrid->viewport()->grab().toImage();
        const QRect r = w.AreaGrid->visualRect(w.AreaModel->index(row, col));
        // Stays a few pixels inside the cell, clear of the grid lines on its right and lower
        // border.
        return image.pixelColor(r.right() - 3, r.bottom() - 2);
    }

    // Grows over the whole test, across cases and steps. A check on its size means something only
    // after a clear() or at the first message.
    std::vector<Notice> notices;
    // Optional hook, empty by default, that the responder calls after it has stored the message.
    std::function<void()> onNotice;

private:
    MessageResponder previousMessages_;
};

// Fixes what mode 1 shows, hides and locks. The container sizes are results here and therefore
// read-only, while the unit sizes stay editable. It then switches the unit kind both ways to see
// that labels, orientation choices and the height edit follow.
TEST_F(LoadingWindowTest, SurfaceDesignWindowLayout)
{
    Open(1, [&](TMaxLoadingForm& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Minimum Container Surface Design");
        EXPECT_EQ(w.LoadingMode, 1);
        EXPECT_EQ(w.focusWidget(), w.TaskEdit);
        EXPECT_EQ(w.ShowInProgress, 0);
        for (QWidget* shown : std::initializer_list<QWidget*>{w.ContainerThickEdit, w.RequiredNumBoxEdit, w.extWidEdit,
                                                              w.extLenEdit, w.extHeigEdit, w.AreaPerUnitEdit,
                                                              w.AreaGrid, w.BoxHeightEdit, w.ExecuteBtn, w.MainPaintBox})
            EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 w.BoxOrientPanel, w.MaxlResultPanel, w.OrientComboBox, w.ChargeNameCombo, w.ChargeUnitWeightEdit,
                 w.ChargeLimitPanel, w.PrintBtn, w.FillStepBtn, w.ReadBtn, w.ClearBtn, w.AccessDBPanel,
                 w.UnitWeightImage, w.BoxWeightLabel, w.LabelOrient})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        for (QLineEdit* e : {w.WidEdit, w.LenEdit, w.HeigEdit, w.extWidEdit, w.AreaPerUnitEdit})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        for (QWidget* seen : std::initializer_list<QWidget*>{
                 w.TaskEdit, w.UserEdit, w.NoteEdit, w.LoadingArgIDEdit, w.TypeBoxRadio, w.TypeCylinderRadio,
                 w.CylinderDiameterEdit, w.CylinderLenEdit, w.BoxHeightEdit, w.RequiredNumBoxEdit, w.BottomEdit,
                 w.RightEdit, w.ContainerThickEdit, w.ExecuteBtn, w.AreaGrid, w.WidEdit, w.HeigEdit, w.extHeigEdit,
                 w.AreaPerUnitEdit, w.ScaleBtn, w.Label31})
            EXPECT_EQ(HowHidden(seen), "");
        EXPECT_FALSE(w.CylinderDiameterEdit->isReadOnly());
        // \xB2 is the superscript two as a single Latin-1 byte. AreaCell is compared with that
        // byte directly, so it must return Latin-1 text; the model holds a QString, hence the
        // fromLatin1 on the expected side.
        const char* headings[] = {"Number of layers", "Alignment per layer", "Container surface area (m\xB2)"};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(w.AreaCell(c, 0), headings[c]);
            EXPECT_EQ(w.AreaModel->headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(headings[c]));
        }
        EXPECT_EQ(w.AreaModel->rowCount(), 500);
        EXPECT_EQ(w.AreaGrid->rowHeight(1), 18);
        // A box stands on its base; the unit labels follow the kind.
        EXPECT_TRUE(w.TypeBoxRadio->isChecked());
        // The charge name combo is hidden in this mode but still follows the radio buttons: index
        // 1 for a box, 0 for a cylinder.
        EXPECT_EQ(w.ChargeNameCombo->currentIndex(), 1);
        EXPECT_EQ(w.OrientComboBox->currentText().toStdString(), "Height vertical");
        EXPECT_EQ(w.LabelDiameter->text().toStdString(), "W (mm)");
        EXPECT_EQ(w.CynderLenLabel->text().toStdString(), "L (mm)");
        QTest::mouseClick(w.TypeCylinderRadio, Qt::LeftButton, {}, QPoint(6, w.TypeCylinderRadio->height() / 2));
        EXPECT_EQ(w.ChargeNameCombo->currentIndex(), 0);
        EXPECT_EQ(w.OrientComboBox->currentText().toStdString(), "Along TU height");
        EXPECT_EQ(w.LabelDiameter->text().toStdString(), "D (mm)");
        EXPECT_EQ(w.CynderLenLabel->text().toStdString(), "H (mm)");
        EXPECT_FALSE(w.BoxHeightEdit->isVisible());
        EXPECT_FALSE(w.BoxHeightLabel->isVisible());
        QTest::mouseClick(w.TypeBoxRadio, Qt::LeftButton, {}, QPoint(6, w.TypeBoxRadio->height() / 2));
        EXPECT_TRUE(w.BoxHeightEdit->isVisible());
        // The orientation list is filled again for boxes after the switch back, with four entries
        // and no leftovers from the cylinder list.
        EXPECT_EQ(w.OrientComboBox->count(), 4);
    });
    EXPECT_TRUE(notices.empty());
}

// Types real keys, so the filters see one character at a time and what remains in the edit shows
// which keys were refused.
TEST_F(LoadingWindowTest, KeyFiltersOfTheInputs)
{
    Open(1, [&](TMaxLoadingForm& w) {
        struct Case {
            const char* typed;
            // With a point, one decimal is kept: "12.345" stops at "12.3". With a comma the digits
            // after it are not cut. In "1a2.3.4" the letter, the second point and the 4 are
            // dropped, leaving "12.3". A leading point is accepted.
            const char* left;
        } cases[] = {{"12.345", "12.3"}, {"12,345", "12,345"}, {"1a2.3.4", "12.3"}, {".5", ".5"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            w.BottomEdit->clear();
            TypeInto(w.BottomEdit, c.typed);
            EXPECT_EQ(Text(w.BottomEdit), c.left);
        }
        // The number of units is a whole number, so the letter and the minus sign are dropped and
        // the digits close up to 120.
        TypeInto(w.RequiredNumBoxEdit, "1x2-0");
        EXPECT_EQ(Text(w.RequiredNumBoxEdit), "120");
        // The typed edit is coloured while it has the focus; the carton edit is not.
        EXPECT_EQ(ColorOf(w.RequiredNumBoxEdit), colors::Yellow);
        w.ContainerThickEdit->setFocus();
        EXPECT_EQ(ColorOf(w.RequiredNumBoxEdit), colors::Window);
        EXPECT_NE(ColorOf(w.ContainerThickEdit), colors::Yellow);
    });
}

// Follows 20 boxes of 300 x 200 x 150 mm through the table, the container applied from it and a
// click on another row.
TEST_F(LoadingWindowTest, BoxDesignListsEveryArrangementAndAppliesTheMinimum)
{
    Open(1, [&](TMaxLoadingForm& w) {
        TypeBoxes(w, "300", "200", "150", "20");
        Calculate(w);
        struct Row {
            const char *layers, *arrangement, *surface;
        } rows[] = {{"1", "4x5 = 20", "3.0600"}, {"2", "2x5 = 10", "2.1600"}, {"4", "1x5 = 5", "2.1600"},
                    {"4", "2+3 = 5", "Min 1.9200"}, {"5", "2x2 = 4", "1.9800"}, {"10", "1x2 = 2", "2.3400"},
                    {"20", "1x1 = 1", "3.1200"}};
        for (int r = 0; r < 7; ++r) {
            SCOPED_TRACE(r + 1);
            EXPECT_EQ(Cell(w, 0, r + 1), rows[r].layers);
            EXPECT_EQ(Cell(w, 1, r + 1), rows[r].arrangement);
            EXPECT_EQ(Cell(w, 2, r + 1), rows[r].surface);
        }
        // Seven arrangements are expected, so the row after them must be blank.
        EXPECT_TRUE(Cell(w, 0, 8).empty());
        EXPECT_EQ(w.MinAreaRow, 4);
        // Calculating selects the minimum row itself, without a click, and applies its container
        // to the edits below.
        EXPECT_EQ(w.SelectedAreaRow, 4);
        EXPECT_EQ(w.AreaGridRow(), 4);
        // The two-block container, its carton per unit and its loading count.
        EXPECT_EQ(Text(w.WidEdit), "600.0");
        EXPECT_EQ(Text(w.LenEdit), "500.0");
        EXPECT_EQ(Text(w.HeigEdit), "600.0");
        // Surface divided by units: 1.92 / 20 = 0.096 square metres per box.
        EXPECT_EQ(Text(w.AreaPerUnitEdit), "0.09600000");
        EXPECT_TRUE(w.extWidEdit->text().isEmpty()); // no carton thickness
        EXPECT_EQ(w.Loading.reading.inputs.InputScale, 10);
        EXPECT_EQ(w.Loading.LoadedUnitCount, 20);
        EXPECT_TRUE(w.Loading.drawn);
        // rfind with position 0 can match only at the start, so this tests the prefix. Surface
        // designs get "MA", maximum charges "ML".
        EXPECT_TRUE(Text(w.LoadingArgIDEdit).rfind("MA", 0) == 0);
        // isHidden looks at the button's own flag, whatever its parents do, unlike isVisible.
        EXPECT_FALSE(w.ClearBtn->isHidden());
        EXPECT_EQ(CellColour(w, 0, 4), colors::Red);
        EXPECT_EQ(CellColour(w, 2, 4), colors::Red);

        // Another row: its container is applied and the red row moves; the
        // minimum's surface cell turns green.
        QTest::mouseClick(w.AreaGrid->viewport(), Qt::LeftButton, {},
                          w.AreaGrid->visualRect(w.AreaModel->index(2, 1)).center());
        EXPECT_EQ(w.SelectedAreaRow, 2);
        EXPECT_EQ(Text(w.WidEdit), "600.0");
        // Row 2 holds 2x5 boxes in two layers: 2 x 300 wide, 5 x 200 long and 2 x 150 high. Its
        // surface of 2.16 over 20 boxes gives the 0.108 per unit below.
        EXPECT_EQ(Text(w.LenEdit), "1000.0");
        EXPECT_EQ(Text(w.HeigEdit), "300.0");
        EXPECT_EQ(Text(w.AreaPerUnitEdit), "0.10800000");
        EXPECT_EQ(w.Loading.LoadedUnitCount, 20);
        EXPECT_EQ(CellColour(w, 1, 2), colors::Red);
        EXPECT_EQ(CellColour(w, 2, 4), colors::Green);
        EXPECT_NE(CellColour(w, 0, 4), colors::Red);
        // The "Min" mark belongs to the cheapest row and stays there when another row is selected.
        EXPECT_EQ(Cell(w, 2, 4), "Min 1.9200");
    });
    EXPECT_TRUE(notices.empty());
}

// Seven cylinders, 100 mm across and 200 mm high, give three rows of different kinds: one straight
// line, one staggered layer and a stack of seven single ones.
TEST_F(LoadingWindowTest, CylinderDesignAppliesStaggeredAndRectangularRows)
{
    Open(1, [&](TMaxLoadingForm& w) {
        TypeCylinders(w, "100", "200", "7");
        Calculate(w);
        EXPECT_EQ(Cell(w, 1, 1), "1x7 = 7");
        EXPECT_EQ(Cell(w, 1, 2), "3x2+1x1 = 7");
        // A width of 373.2 mm fits two staggered steps of 86.6 and one straight step of 100 after
        // the first 100 mm. With length and height of 200, 2(0.07464 + 0.07464 + 0.04) gives
        // 0.37856.
        EXPECT_EQ(Cell(w, 2, 2), "Min 0.37856");
        EXPECT_EQ(Cell(w, 1, 3), "1x1 = 1");
        EXPECT_EQ(w.MinAreaRow, 2);
        // The staggered container is 0.1 mm wider than the width of its surface.
        EXPECT_EQ(Text(w.WidEdit), "373.3");
        EXPECT_EQ(Text(w.LenEdit), "200.0");
        EXPECT_EQ(Text(w.HeigEdit), "200.0");
        EXPECT_EQ(w.Loading.LoadedUnitCount, 7);
        // Each row applied gives the count of its own arrangement.
        for (int row : {1, 3, 2}) {
            SCOPED_TRACE(row);
            QTest::mouseClick(w.AreaGrid->viewport(), Qt::LeftButton, {},
                              w.AreaGrid->visualRect(w.AreaModel->index(row, 0)).center());
            EXPECT_EQ(w.SelectedAreaRow, row);
            // The count must come from the arrangement in the row: 1x7, seven layers of one, and
            // 3x2+1x1 in one layer are all 7 units.
            EXPECT_EQ(w.Loading.LoadedUnitCount, 7);
            EXPECT_TRUE(w.Loading.drawn);
        }
        EXPECT_EQ(Text(w.WidEdit), "373.3");
    });
}

// Nine staggered rows need 100 + 8 x 86.6 = 792.8 mm and so fit in 800. Holding 8 and 7 in turn
// they take 5 x 8 + 4 x 7 = 68, more than the square 8x8. A plain search for the best filling
// would therefore report the wrong number for this row.
TEST_F(LoadingWindowTest, AppliedMinimumKeepsToItsArrangement)
{
    // The 8 x 8 container would take 68 nested cylinders: the count shown is
    // the 64 of the row applied, also when the design applies it itself.
    Open(1, [&](TMaxLoadingForm& w) {
        TypeCylinders(w, "100", "1000", "64");
        Calculate(w);
        ASSERT_EQ(w.MinAreaRow, 1);
        EXPECT_EQ(Cell(w, 1, 1), "8x8 = 64");
        EXPECT_EQ(w.SelectedAreaRow, 1);
        EXPECT_EQ(Text(w.WidEdit), "800.0");
        EXPECT_EQ(w.Loading.LoadedUnitCount, 64);
        EXPECT_EQ(Text(w.FillNumEdit), "64");
    });
}

// The AreaRow arrays hold outer sizes, carton included. With a thickness of 5 mm, the inner edits
// must show 10 mm less in each direction, one wall on either side.
TEST_F(LoadingWindowTest, CartonThicknessGivesInnerAndExteriorSizes)
{
    Open(1, [&](TMaxLoadingForm& w) {
        TypeBoxes(w, "300", "200", "150", "20");
        TypeInto(w.ContainerThickEdit, "5");
        Calculate(w);
        const int row = w.SelectedAreaRow;
        // The row is used as an array index just below, so the body stops here unless an
        // arrangement is selected.
        ASSERT_GT(row, 0);
        EXPECT_EQ(row, w.MinAreaRow);
        const double ext[] = {w.AreaRowWidth[row], w.AreaRowLength[row], w.AreaRowHeight[row]};
        QLineEdit* inner[] = {w.WidEdit, w.LenEdit, w.HeigEdit};
        QLineEdit* outer[] = {w.extWidEdit, w.extLenEdit, w.extHeigEdit};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(outer[k]->text().toDouble(), ext[k]);
            EXPECT_EQ(inner[k]->text().toDouble(), ext[k] - 10);
        }
        // The first row's outer width: 4 units and the carton on both sides.
        EXPECT_EQ(w.AreaRowWidth[1], 1210);
    });
}

// Separates two events: running again with the same inputs keeps the ID and refills the same
// table, while a changed input empties the table, the container edits and the drawn state.
TEST_F(LoadingWindowTest, InputChangeClearsAndCalculatingAgainKeepsTheID)
{
    Open(1, [&](TMaxLoadingForm& w) {
        TypeBoxes(w, "300", "200", "150", "20");
        Calculate(w);
        const std::string id = Text(w.LoadingArgIDEdit);
        ASSERT_FALSE(id.empty());
        Calculate(w);
        EXPECT_EQ(Text(w.LoadingArgIDEdit), id);
        EXPECT_EQ(Cell(w, 2, 4), "Min 1.9200");
        // The second run must replace the seven rows, not add to them.
        EXPECT_TRUE(Cell(w, 0, 8).empty());

        TypeInto(w.LeftEdit, "2");
        for (int r = 1; r <= 7; ++r)
            EXPECT_TRUE(Cell(w, 0, r).empty() && Cell(w, 2, r).empty()) << r;
        for (QLineEdit* e : {w.WidEdit, w.LenEdit, w.HeigEdit, w.AreaPerUnitEdit})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        // -1 stands for no minimum row; it must be reset along with the cells, or it would point
        // into an empty table.
        EXPECT_EQ(w.MinAreaRow, -1);
        EXPECT_EQ(w.ViewDrawn, 0);
        // The unit kind is an input too.
        Calculate(w);
        ASSERT_FALSE(Cell(w, 0, 1).empty());
        QTest::mouseClick(w.TypeCylinderRadio, Qt::LeftButton, {}, QPoint(6, w.TypeCylinderRadio->height() / 2));
        EXPECT_TRUE(Cell(w, 0, 1).empty());
        EXPECT_TRUE(w.WidEdit->text().isEmpty());
    });
}

// Covers the limits at three places: Calculating, the key handler while typing, and
// DesignMinSurface itself. Boxes stop at 3000 and cylinders at 1000, with the value on the limit
// still accepted.
TEST_F(LoadingWindowTest, RequiredNumberLimits)
{
    Open(1, [&](TMaxLoadingForm& w) {
        struct Case {
            bool cylinder;
            const char* required; // as pasted
            const char* message;  // empty: the design runs
        } cases[] = {
            {true, "1000", ""},
            {true, "1001", "Maximum 1000 units can be calculated"},
            {false, "3000", ""},
            {false, "3001", "Maximum 3000 units can be calculated"},
            {false, "99999999999999", "Maximum 3000 units can be calculated"},
            {false, "1 2", ""}, // filtered to 12
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.required);
            (c.cylinder ? w.TypeCylinderRadio : w.TypeBoxRadio)->click();
            // A run keeps an ID that is already there, so the edit is emptied first. Only then
            // does an empty ID after a refusal show that none was given.
            w.LoadingArgIDEdit->clear();
            w.CylinderDiameterEdit->setText("100");
            w.CylinderLenEdit->setText("100");
            w.BoxHeightEdit->setText("100");
            w.RequiredNumBoxEdit->setText(c.required);
            // Emptied after the setText calls, so that just the messages of Calculate are counted.
            notices.clear();
            Calculate(w);
            if (*c.message) {
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_EQ(notices[0].text, c.message);
                EXPECT_EQ(notices[0].caption, "");
                // The case before left a filled table. From 3000 to 3001 boxes the required number
                // is the only input that changes, and that alone must have cleared it.
                EXPECT_TRUE(Cell(w, 0, 1).empty());
                EXPECT_TRUE(w.LoadingArgIDEdit->text().isEmpty());
                EXPECT_TRUE(w.WidEdit->text().isEmpty());
            } else {
                EXPECT_TRUE(notices.empty());
                EXPECT_FALSE(Cell(w, 0, 1).empty());
                EXPECT_GT(w.MinAreaRow, 0);
                EXPECT_FALSE(w.WidEdit->text().isEmpty());
            }
        }
        // Left over from the last case, "1 2": the space is filtered even though setText sends no
        // keys.
        EXPECT_EQ(Text(w.RequiredNumBoxEdit), "12");

        // Typing past the limit: the key handler says so and caps the text.
        w.TypeCylinderRadio->click();
        w.RequiredNumBoxEdit->clear();
        notices.clear();
        // 1, 10 and 100 are within the cylinder limit, so the message comes once, at the fourth
        // digit, and the text is then cut back to 1000.
        TypeInto(w.RequiredNumBoxEdit, "1001");
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, "Maximum 1000 units can be calculated");
        EXPECT_EQ(Text(w.RequiredNumBoxEdit), "1000");

        // The design's own limit, reached when a stored design is read in.
        w.RequiredNumBoxEdit->setText("20001");
        notices.clear();
        // Called directly because ExecuteBtn would stop at the lower limit of 1000 or 3000 first.
        // The false result tells the caller that no design was made.
        EXPECT_FALSE(w.DesignMinSurface(0));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, "Maximum charged number of units is 20000");
        EXPECT_TRUE(Cell(w, 0, 1).empty());
    });
}

// Drives the column dragging with raw mouse events. A drag consists of a press, a first move that
// takes the column, and further moves of which every second one sets the width; the release ends
// it.
TEST_F(LoadingWindowTest, HeadingColumnsResizeWithTheMouse)
{
    Open(1, [&](TMaxLoadingForm& w) {
        QHeaderView* header = w.AreaGrid->horizontalHeader();
        const int before = w.AreaGrid->columnWidth(0);
        const int edge = header->sectionViewportPosition(0) + before;
        // The pointer's events reach the header's viewport, as on the screen.
        QWidget* heading = header->viewport();
        auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(x, 5), heading->mapToGlobal(QPointF(x, 5)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(heading, &e);
        };
        send(QEvent::MouseMove, edge + 40, Qt::NoButton);
        EXPECT_EQ(heading->cursor().shape(), Qt::ArrowCursor);
        send(QEvent::MouseMove, edge - 1, Qt::NoButton);
        EXPECT_EQ(heading->cursor().shape(), Qt::SplitHCursor);
        send(QEvent::MouseButtonPress, edge - 1, Qt::LeftButton);
        send(QEvent::MouseMove, edge - 1, Qt::LeftButton); // takes the column
        send(QEvent::MouseMove, edge + 19, Qt::LeftButton);
        send(QEvent::MouseMove, edge + 39, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + 39, Qt::NoButton);
        // The move from edge - 1 to edge + 19 adds 20 pixels. The next one, to edge + 39, is
        // passed over, so the width does not reach before + 40.
        EXPECT_EQ(w.AreaGrid->columnWidth(0), before + 20); // every second move resizes
        // Narrowed past its left edge, a column keeps 3 pixels.
        const int edge1 = header->sectionViewportPosition(1) + w.AreaGrid->columnWidth(1);
        send(QEvent::MouseButtonPress, edge1, Qt::LeftButton);
        send(QEvent::MouseMove, edge1, Qt::LeftButton);
        // Would make the width far below zero; the column stops at 3 pixels, which leaves an edge
        // that can still be taken.
        send(QEvent::MouseMove, edge1 - 1000, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge1 - 1000, Qt::NoButton);
        EXPECT_EQ(w.AreaGrid->columnWidth(1), 3);
        EXPECT_EQ(heading->cursor().shape(), Qt::ArrowCursor);
        // Away from every edge nothing is taken.
        send(QEvent::MouseButtonPress, 5, Qt::LeftButton);
        send(QEvent::MouseMove, 5, Qt::LeftButton);
        send(QEvent::MouseMove, 50, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 50, Qt::NoButton);
        EXPECT_EQ(w.AreaGrid->columnWidth(0), before + 20);
    });
}

// ---- the maximum loading mode ----------------------------------------------------

TEST_F(LoadingWindowTest, MaximumChargeWindowLayout)
{
    // Mode 0 turns the roles round: the container sizes are typed in, while the surface table, the
    // required number and the carton thickness are hidden.
    Open(0, [&](TMaxLoadingForm& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Maximum Container Charge");
        EXPECT_EQ(w.focusWidget(), w.TaskEdit);
        EXPECT_TRUE(w.BoxOrientPanel->isVisible());
        EXPECT_TRUE(w.MaxlResultPanel->isVisible());
        EXPECT_FALSE(w.AreaGrid->isVisible());
        EXPECT_FALSE(w.RequiredNumBoxEdit->isVisible());
        EXPECT_FALSE(w.ContainerThickEdit->isVisible());
        EXPECT_FALSE(w.WidEdit->isReadOnly());
        EXPECT_FALSE(w.LyingRadio->isVisible());
        EXPECT_EQ(w.OrientComboBox->currentIndex(), 0);
        for (QWidget* seen : std::initializer_list<QWidget*>{w.WidEdit, w.LenEdit, w.HeigEdit, w.NoLimitRadio,
                                                             w.StandRadio, w.FillNumEdit, w.EfficiencyEdit,
                                                             w.LeftEdit, w.ExecuteBtn})
            EXPECT_EQ(HowHidden(seen), "");
        QTest::mouseClick(w.TypeCylinderRadio, Qt::LeftButton, {}, QPoint(6, w.TypeCylinderRadio->height() / 2));
        // Lying is a choice for cylinders only. The radio buttons and the orientation combo must
        // stay in step, so each click is checked by the combo's text.
        EXPECT_TRUE(w.LyingRadio->isVisible());
        QTest::mouseClick(w.LyingRadio, Qt::LeftButton, {}, QPoint(6, w.LyingRadio->height() / 2));
        EXPECT_EQ(w.OrientComboBox->currentText().toStdString(), "Along TU wid./dep.");
        QTest::mouseClick(w.StandRadio, Qt::LeftButton, {}, QPoint(6, w.StandRadio->height() / 2));
        EXPECT_EQ(w.OrientComboBox->currentText().toStdString(), "Along TU height");
        QTest::mouseClick(w.TypeBoxRadio, Qt::LeftButton, {}, QPoint(6, w.TypeBoxRadio->height() / 2));
        // Going back to a box must also leave the lying choice, which boxes do not have, and fall
        // back to no limit.
        EXPECT_TRUE(w.NoLimitRadio->isChecked());
        EXPECT_FALSE(w.LyingRadio->isVisible());
        // The container edits are inputs here and take the sky-blue focus colour.
        w.WidEdit->setFocus();
        EXPECT_EQ(ColorOf(w.WidEdit), colors::SkyBlue);
        w.TaskEdit->setFocus();
        EXPECT_EQ(ColorOf(w.WidEdit), colors::Window);
    });
}

// Checks count, efficiency and refusals for cubes and one oversized box, then the scale used when
// a dimension has a decimal.
TEST_F(LoadingWindowTest, MaximumChargeCounts)
{
    Open(0, [&](TMaxLoadingForm& w) {
        struct Case {
            const char *width, *length, *height, *uw, *ul, *uh;
            const char *fill, *efficiency, *message, *caption;
        } cases[] = {
            {"1000", "1000", "1000", "100", "100", "100", "1000", "100.00", "", ""},
            {"1000", "1000", "1000", "300", "300", "300", "27", "72.90", "", ""},
            {"1000", "1000", "1000", "40", "40", "40", "", "", "Too muny (>10000) boxes can be loaded. No calculation",
             ""},
            {"100", "100", "100", "200", "50", "50", "0", "0.00",
             "Container dimension seems to be smaller than box(cylinder) dimension", "??"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.uw) + " in " + c.width);
            w.LoadingArgIDEdit->clear();
            QLineEdit* edits[] = {w.WidEdit, w.LenEdit, w.HeigEdit, w.CylinderDiameterEdit, w.CylinderLenEdit,
                                  w.BoxHeightEdit};
            const char* texts[] = {c.width, c.length, c.height, c.uw, c.ul, c.uh};
            for (int k = 0; k < 6; ++k) {
                // Needed since TypeInto appends: without it the second case would turn "1000" into
                // "10001000".
                edits[k]->clear();
                TypeInto(edits[k], texts[k]);
            }
            notices.clear();
            Calculate(w);
            EXPECT_EQ(Text(w.FillNumEdit), c.fill);
            EXPECT_EQ(Text(w.EfficiencyEdit), c.efficiency);
            if (*c.message) {
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_EQ(notices[0].text, c.message);
                EXPECT_EQ(notices[0].caption, c.caption);
                // Neither the refusal nor the run where nothing fits gives an ID.
                EXPECT_TRUE(w.LoadingArgIDEdit->text().isEmpty());
            } else {
                EXPECT_TRUE(notices.empty());
                EXPECT_TRUE(Text(w.LoadingArgIDEdit).rfind("ML", 0) == 0);
                // With whole numbers in all dimensions the values are kept in millimetres, at
                // scale 1.
                EXPECT_EQ(w.Loading.reading.inputs.InputScale, 1);
            }
        }
        // One side with a decimal: every dimension is read in tenths.
        QLineEdit* edits[] = {w.WidEdit, w.LenEdit, w.HeigEdit, w.CylinderDiameterEdit, w.CylinderLenEdit,
                              w.BoxHeightEdit};
        const char* texts[] = {"6000", "5000", "1000", "600", "500", "250"};
        for (int k = 0; k < 6; ++k)
            edits[k]->setText(texts[k]);
        TypeInto(w.LeftEdit, "0,5"); // read as 0.5; the comma is noted as the decimal separator in use
        // Set to zero after the typing, so the 6 counts just what the Calculate run adds.
        DecimalCommaCount = 0;
        Calculate(w);
        EXPECT_EQ(DecimalCommaCount, 6);
        const LoadingInputs& in = w.Loading.reading.inputs;
        EXPECT_EQ(in.InputScale, 10);
        // The scale applies to every dimension, not just to the one with the decimal: 6000 becomes
        // 60000 and the side of 0.5 becomes 5. Sizes at different scales could not be compared.
        EXPECT_EQ(in.ContainerWidth, 60000);
        EXPECT_EQ(in.ContainerLength, 50000);
        EXPECT_EQ(in.ContainerHeight, 10000);
        EXPECT_EQ(in.UnitWidth, 6000);
        EXPECT_EQ(in.UnitHeight, 2500);
        EXPECT_EQ(in.SideThickness[SideLeft], 5);
        EXPECT_EQ(w.SideSlabsShown[SideLeft], 1);
        EXPECT_EQ(w.SideSlabsShown[SideRight], 0);
        // Typing into an input clears the count.
        TypeInto(w.TopEdit, "1");
        EXPECT_TRUE(w.FillNumEdit->text().isEmpty());
        EXPECT_TRUE(w.EfficiencyEdit->text().isEmpty());
    });
}

// The weight caps the count after the pattern is found. Enter in either weight edit starts a run,
// but only if the weights differ from those of the last one.
TEST_F(LoadingWindowTest, WeightLimitAndEnterInTheWeightEdits)
{
    Open(0, [&](TMaxLoadingForm& w) {
        QLineEdit* edits[] = {w.WidEdit, w.LenEdit, w.HeigEdit, w.CylinderDiameterEdit, w.CylinderLenEdit,
                              w.BoxHeightEdit};
        const char* texts[] = {"1000", "1000", "1000", "100", "100", "100"};
        for (int k = 0; k < 6; ++k)
            edits[k]->setText(texts[k]);
        // The weight edits keep digits and one separator.
        QTest::keyClicks(w.ChargeLimitEdit, "1a0.0.");
        EXPECT_EQ(Text(w.ChargeLimitEdit), "10.0");
        w.ChargeLimitEdit->setText("100");
        QTest::keyClicks(w.ChargeUnitWeightEdit, "30");
        QTest::keyClick(w.ChargeUnitWeightEdit, Qt::Key_Return);
        // 100 / 30 = 3.33, rounded down to 3 units. The pattern would hold 10 x 10 x 10 = 1000,
        // which is kept beside it, and 3 of 1000 cubes fill 0.30 percent of the volume.
        EXPECT_EQ(Text(w.FillNumEdit), "3");
        EXPECT_EQ(w.Loading.reading.inputs.WeightLimitCount, 3);
        EXPECT_EQ(w.Loading.PatternUnitCount, 1000);
        EXPECT_EQ(Text(w.EfficiencyEdit), "0.30");

        // Enter again with the same weights: nothing runs (the cleared count stays empty).
        w.WidEdit->setText("900");
        EXPECT_TRUE(w.FillNumEdit->text().isEmpty());
        QTest::keyClick(w.ChargeLimitEdit, Qt::Key_Return);
        EXPECT_TRUE(w.FillNumEdit->text().isEmpty());
        // A new unit weight runs it on Enter.
        w.ChargeUnitWeightEdit->setText("50");
        QTest::keyClick(w.ChargeUnitWeightEdit, Qt::Key_Enter);
        // 100 / 50 = 2, so the weight limit still decides in the narrower container.
        EXPECT_EQ(Text(w.FillNumEdit), "2");
    });
}

// Uses a container that is refused (25 x 25 x 25 units) because its message gives a moment inside
// the run at which a second start can be tried.
TEST_F(LoadingWindowTest, NoCalculationStartsWhileOneRuns)
{
    Open(0, [&](TMaxLoadingForm& w) {
        QLineEdit* edits[] = {w.WidEdit, w.LenEdit, w.HeigEdit, w.CylinderDiameterEdit, w.CylinderLenEdit,
                              w.BoxHeightEdit};
        const char* texts[] = {"1000", "1000", "1000", "40", "40", "40"};
        for (int k = 0; k < 6; ++k)
            edits[k]->setText(texts[k]);
        // The refusal's message shows inside the run; Calculating and Enter
        // clicked meanwhile do nothing.
        onNotice = [&] {
            onNotice = nullptr;
            w.ExecuteBtn->click();
            w.ChargeLimitEdit->setText("10");
            w.ChargeUnitWeightEdit->setText("1");
            QTest::keyClick(w.ChargeLimitEdit, Qt::Key_Return);
        };
        Calculate(w);
        // A second run would meet the same refusal and add a second message, so one message means
        // the click and the Enter were both ignored.
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_FALSE(w.CalculationBusy);
        // Once it is over, Enter runs.
        QTest::keyClick(w.ChargeLimitEdit, Qt::Key_Return);
        // The weights set during the first run were not used by it, so Enter now finds them new
        // and starts; the second message shows that it did.
        EXPECT_EQ(notices.size(), 2u);
    });
}


// The message boxes of the loading window are its own: on a screen a box
// without an owner can open under the modal window, where the user never
// sees it until a click on Calculating brings it up.
TEST_F(LoadingWindowTest, TheRequiredNumberIsRefusedOnTheKeyReleaseInABoxOfTheWindow)
{
    // With no responder a real QMessageBox opens and waits in its own event loop. The fixture's
    // responder is kept to be put back at the end.
    const MessageResponder fixture = SetMessageResponder({});
    // What was on the screen when a box was open: its owner window, its text, and the required
    // number at that moment, before the window changes it.
    struct Seen {
        QWidget* owner = nullptr;
        std::string text, required;
    };
    std::vector<Seen> seen;
    QTimer watch;
    watch.setInterval(5);
    Open(1, [&](TMaxLoadingForm& w) {
        // The code that opened the box is blocked until it closes, so it has to be answered from a
        // timer, which keeps firing in the box's event loop.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Goes from the parent to its top-level window, so a box owned by any widget inside
            // the loading window counts as belonging to it.
            seen.push_back({box->parentWidget() ? box->parentWidget()->window() : nullptr, box->text().toStdString(),
                            Text(w.RequiredNumBoxEdit)});
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watch.start();
        struct Case {
            bool cylinder;
            const char* typed;
            const char* message;
            const char* capped;
        } cases[] = {
            {false, "10000", "Maximum 3000 units can be calculated", "3000"},
            {true, "1001", "Maximum 1000 units can be calculated", "1000"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            QRadioButton* kind = c.cylinder ? w.TypeCylinderRadio : w.TypeBoxRadio;
            QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(6, kind->height() / 2));
            for (auto [edit, text] : {std::pair{w.TaskEdit, "job"}, std::pair{w.CylinderDiameterEdit, "300"},
                                      std::pair{w.CylinderLenEdit, "200"}, std::pair{w.BoxHeightEdit, "150"}}) {
                edit->setFocus();
                // The second case finds the texts of the first; selecting them lets the typed keys
                // replace them.
                edit->selectAll();
                QTest::keyClicks(edit, text);
            }
            QTest::mouseClick(w.RequiredNumBoxEdit, Qt::LeftButton);
            w.RequiredNumBoxEdit->selectAll();
            seen.clear();
            // Key by key, to the box that has the window's focus.
            ASSERT_EQ(w.focusWidget(), w.RequiredNumBoxEdit);
            // Asks for the focus widget anew for each key, so a handler that moved the focus away
            // while typing would be noticed in the final text.
            for (char key : std::string(c.typed))
                QTest::keyClick(w.focusWidget(), key);
            // The limit is first passed by the last digit: 1000 is within 3000 and 10000 is not,
            // 100 is within 1000 and 1001 is not. One box is therefore expected.
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].owner, &w);
            EXPECT_EQ(seen[0].text, c.message);
            // The full number is still in the edit while the box is open. Acting on the key press
            // would show it without its last digit; the cut to the limit follows once the box is
            // closed.
            EXPECT_EQ(seen[0].required, c.typed); // on the release of the last key
            EXPECT_EQ(Text(w.RequiredNumBoxEdit), c.capped);

            // Pasted past the limit, Calculating refuses in a box of the
            // window too; the refusal keeps every text typed.
            w.RequiredNumBoxEdit->setText(c.typed);
            seen.clear();
            Calculate(w);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].owner, &w);
            EXPECT_EQ(seen[0].text, c.message);
            EXPECT_EQ(Text(w.TaskEdit), "job");
            EXPECT_EQ(Text(w.CylinderDiameterEdit), "300");
            // Calculating refuses without cutting the number back, in contrast to the key handler
            // above.
            EXPECT_EQ(Text(w.RequiredNumBoxEdit), c.typed);
            EXPECT_TRUE(w.LoadingArgIDEdit->text().isEmpty());
            EXPECT_TRUE(Cell(w, 0, 1).empty());
            // The boxes took the activation; the window gets it back so that the next case can set
            // and check focus.
            QApplication::setActiveWindow(&w);
        }
        // The slot reads w by reference, so the timer is stopped while the window still exists.
        watch.stop();
    });
    SetMessageResponder(fixture);
}

} // namespace
} // namespace numexa::test
