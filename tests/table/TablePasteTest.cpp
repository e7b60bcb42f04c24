// Copy and paste on the real main window as desktop users make them, with the
// system clipboard of the offscreen platform: the table's menu on a right
// click (over the cell editor too), Shift+Insert and Ctrl+Insert beside
// ctrl-V and ctrl-C, the messages of a refused paste that stay after the
// key-ups, and the notices of what a paste could not take as it came.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

const char* const kMessage18 = "Only the inputted data columns can accept the paste data";

class TablePasteTest : public numexa::test::CalculatorWindowTest {
protected:
    void TearDown() override
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        CalculatorWindowTest::TearDown();
    }

    std::string Cell(int col, int row) { return form->Grid().cell(col, row); }
    std::string Memo() const { return form->ErrorMemo->toPlainText().toStdString(); }
    bool ErrorPanelShown() const { return !form->MessControlPanel->isHidden(); }
    static bool IsStamp(const std::string& s)
    {
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d-\\d{6}$"));
        return stamp.match(QString::fromStdString(s)).hasMatch();
    }

    // A is an input column and B = A*10 a calculated one; field A is current.
    void InputAndCalculatedColumns()
    {
        QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
        QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        Type(QStringLiteral("A*10"));
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
        QTest::mouseClick(form->PriorBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, 0);
        form->resize(1400, form->height());
        QApplication::processEvents();
    }

    QPoint CellPoint(int col, int row) const
    {
        const QModelIndex index = form->TableGrid->model()->index(row, col);
        form->TableGrid->scrollTo(index);
        return form->TableGrid->visualRect(index).center();
    }

    // A click on a cell as the user makes it (on its editor when it is open there).
    void ClickCell(int col, int row)
    {
        const QPoint p = CellPoint(col, row);
        QTableView* grid = form->TableGrid;
        if (QWidget* editor = grid->indexWidget(grid->model()->index(row, col)); editor && editor->isVisible())
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    }

    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(form->CellEditor); }
    QWidget* KeyTarget() const { return form->CellEditor ? form->CellEditor : form->TableGrid; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(KeyTarget(), key, modifiers); }

    // A right click through the window, as the pointer makes it: the press
    // brings the context menu event to the widget under the pointer.
    void RightClick(QWidget* w, QPoint at)
    {
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, w->mapTo(form.get(), at));
        QApplication::processEvents();
    }

    void ChooseMenuEntry(QAction* entry)
    {
        QMenu* menu = form->GridPopupMenu;
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QApplication::processEvents();
    }

    void SelectBlock(int left, int top, int right, int bottom)
    {
        QAbstractItemModel* model = form->TableGrid->model();
        form->TableGrid->selectionModel()->select(
            QItemSelection(model->index(top, left), model->index(bottom, right)), QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(TablePasteTest, ARightClickAnywhereInTheTableShowsTheTablesMenu)
{
    InputAndCalculatedColumns();
    struct Place {
        const char* name;
        int col, row; // -1: the heading of column A
        bool onEditor;
    };
    const Place places[] = {
        {"the open cell editor", 0, 4, true},
        {"a cell of a calculated column", 1, 3, false},
        {"the heading", -1, 0, false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        if (place.onEditor) {
            ClickCell(place.col, place.row);
            ASSERT_NE(Editor(), nullptr);
            RightClick(Editor(), Editor()->rect().center());
        } else if (place.col < 0) {
            QWidget* heading = form->TableGrid->horizontalHeader()->viewport();
            RightClick(heading, QPoint(form->TableGrid->columnWidth(0) / 2, heading->height() / 2));
        } else {
            RightClick(form->TableGrid->viewport(), CellPoint(place.col, place.row));
        }
        EXPECT_EQ(QApplication::activePopupWidget(), static_cast<QWidget*>(form->GridPopupMenu));
        EXPECT_TRUE(form->Paste->isVisible());
        // The menu took the button's release: the press's guard is over, so
        // the formula box and the grid's selection are heard again.
        EXPECT_EQ(form->ChangeGuard, 0);
        QTest::keyClick(form->GridPopupMenu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(TablePasteTest, TheMenusPasteOverTheCellEditorFillsTheBlockStampsAndRecalculates)
{
    InputAndCalculatedColumns();
    ClickCell(0, 5);
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
    RightClick(editor, editor->rect().center());
    ChooseMenuEntry(form->Paste);

    EXPECT_EQ(Cell(0, 5), "1");
    EXPECT_EQ(Cell(0, 6), "3");
    EXPECT_EQ(form->Grid().value(0, 6), 3);
    EXPECT_EQ(Cell(1, 5), "10"); // calculated, not pasted over
    EXPECT_EQ(Cell(1, 6), "30");
    EXPECT_TRUE(IsStamp(Cell(16, 5))) << Cell(16, 5);
    EXPECT_TRUE(IsStamp(Cell(16, 6))) << Cell(16, 6);
    EXPECT_EQ(Cell(0, 7), "");

    // The next copy sends the block out as it stands, tab-separated.
    SelectBlock(0, 5, 1, 6);
    RightClick(form->TableGrid->viewport(), CellPoint(0, 5));
    ChooseMenuEntry(form->Copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "1\t10\r\n3\t30\r\n");
}

TEST_F(TablePasteTest, ShiftInsertAndCtrlInsertDoWhatCtrlVAndCtrlCDo)
{
    InputAndCalculatedColumns();
    struct Keys {
        const char* name;
        Qt::Key paste;
        Qt::KeyboardModifiers pasteHeld;
        Qt::Key copy;
        Qt::KeyboardModifiers copyHeld;
    };
    const Keys keys[] = {
        {"ctrl-V and ctrl-C", Qt::Key_V, Qt::ControlModifier, Qt::Key_C, Qt::ControlModifier},
        {"Shift+Insert and Ctrl+Insert", Qt::Key_Insert, Qt::ShiftModifier, Qt::Key_Insert, Qt::ControlModifier},
    };
    for (const Keys& k : keys) {
        SCOPED_TRACE(k.name);
        for (int r = 2; r <= 6; ++r)
            form->Grid().clearCell(0, r);
        form->RecalculateFields(0, 15, -1);

        // Pasted from the open cell editor: the table's paste, not the editor's.
        ClickCell(0, 2);
        ASSERT_NE(Editor(), nullptr);
        QApplication::clipboard()->setText(QStringLiteral("11\n22\n33\n"));
        Key(k.paste, k.pasteHeld);
        EXPECT_EQ(Cell(0, 2), "11");
        EXPECT_EQ(Cell(0, 3), "22");
        EXPECT_EQ(Cell(0, 4), "33");
        EXPECT_EQ(Cell(1, 4), "330");
        EXPECT_TRUE(IsStamp(Cell(16, 3))) << Cell(16, 3);
        EXPECT_EQ(form->ClipboardKey, 0); // the paste's own key-ups are counted away

        // Copied from the grid with the editing off.
        Key(Qt::Key_F4);
        form->TableGrid->setFocus();
        SelectBlock(0, 2, 1, 3);
        QApplication::clipboard()->clear();
        QTest::keyClick(form->TableGrid, k.copy, k.copyHeld);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "11\t110\r\n22\t220\r\n");
        EXPECT_EQ(form->ClipboardKey, 0);

        // The first key typed after the copy is typing again: stamp and recalculation.
        ClickCell(0, 6);
        ASSERT_NE(Editor(), nullptr);
        Key(Qt::Key_7);
        EXPECT_EQ(Cell(0, 6), "7");
        EXPECT_EQ(Cell(1, 6), "70");
        EXPECT_TRUE(IsStamp(Cell(16, 6))) << Cell(16, 6);
    }
}

TEST_F(TablePasteTest, AChangeMadeWithCtrlHeldInTheEditorIsProcessed)
{
    InputAndCalculatedColumns();
    ClickCell(0, 2);
    ASSERT_NE(Editor(), nullptr);
    Key(Qt::Key_1);
    Key(Qt::Key_2);
    ASSERT_EQ(Cell(1, 2), "120");
    ASSERT_TRUE(IsStamp(Cell(16, 2)));
    // The editor's own undo takes the typing back; the row follows at the
    // Ctrl key's release.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(Cell(16, 2), "");
    Key(Qt::Key_1);
    ASSERT_EQ(Cell(1, 2), "10");
    // Select all in the editor, then the next key replaces the text and is processed.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_5);
    EXPECT_EQ(Cell(0, 2), "5");
    EXPECT_EQ(Cell(1, 2), "50");
}

TEST_F(TablePasteTest, ACellEditorKeepsOneCellsTextHoweverTheTextComes)
{
    InputAndCalculatedColumns();
    ClickCell(0, 2);
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    struct Case {
        const char* name;
        QString text;
        std::string cell;
    };
    const Case cases[] = {
        {"tabs and line feeds", QStringLiteral("11\t12\n21\t22\n"), "11"},
        {"a carriage return", QStringLiteral("7\r8"), "7"},
        {"a NUL byte", QString::fromLatin1("ab\0cd", 5), "abcd"},
        {"a character outside Latin-1", QStringLiteral("\u20AC5"), "?5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As the program sets it, and as the editor's own paste inserts it.
        editor->setText(c.text);
        EXPECT_EQ(editor->text().toLatin1().toStdString(), c.cell);
        EXPECT_EQ(Cell(0, 2), c.cell);
        editor->clear();
        QApplication::clipboard()->setText(c.text);
        editor->paste();
        EXPECT_EQ(editor->text().toLatin1().toStdString(), c.cell);
        EXPECT_EQ(Cell(0, 2), c.cell);
        editor->clear();
    }
}

TEST_F(TablePasteTest, TheMessageOfARefusedKeyPasteStaysAfterTheKeyUps)
{
    InputAndCalculatedColumns();
    struct Case {
        const char* name;
        int col;
        Qt::Key key;
        Qt::KeyboardModifiers held;
    };
    const Case cases[] = {
        {"ctrl-V into a calculated column", 1, Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert into a calculated column", 1, Qt::Key_Insert, Qt::ShiftModifier},
        {"ctrl-V into the stamp column", 16, Qt::Key_V, Qt::ControlModifier},
    };
    QApplication::clipboard()->setText(QStringLiteral("5\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->MessControlPanelClick();
        ClickCell(c.col, 3);
        form->TableGrid->setFocus();
        QTest::keyClick(form->TableGrid, c.key, c.held);
        EXPECT_TRUE(ErrorPanelShown());
        EXPECT_EQ(Memo(), kMessage18);
        EXPECT_EQ(form->ClipboardKey, 0);
        EXPECT_NE(Cell(c.col, 3), "5");
    }

    // The notice about the cells of a date-time column stays as well.
    form->MessControlPanelClick();
    CalcSheetHeader.DataKinds[0] = 2;
    ClickCell(0, 3);
    form->TableGrid->setFocus();
    QTest::keyClick(form->TableGrid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(ErrorPanelShown());
    EXPECT_NE(Memo().find("1 cell(s) of date-time columns were not pasted"), std::string::npos) << Memo();
    EXPECT_EQ(Cell(0, 3), "");
}

TEST_F(TablePasteTest, LinesBeyondTheLastDataRowAreCountedNotWritten)
{
    InputAndCalculatedColumns();
    QString text;
    for (int i = 1; i <= 9000; ++i)
        text += QString::number(i) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
    ClickCell(0, 2);
    Key(Qt::Key_V, Qt::ControlModifier);

    const int lastDataRow = form->MaxRows + 1;
    EXPECT_EQ(Cell(0, lastDataRow), "8000");
    EXPECT_EQ(Cell(1, lastDataRow), "80000"); // the calculated cell follows to the end
    EXPECT_TRUE(IsStamp(Cell(16, lastDataRow)));
    for (int row = lastDataRow + 1; row < form->Grid().rowCount(); ++row)
        for (int col = 0; col < numexa::GridModel::ColumnCount; ++col)
            ASSERT_EQ(Cell(col, row), "") << col << ", " << row;
    EXPECT_TRUE(ErrorPanelShown());
    EXPECT_EQ(Memo(), "1000 line(s) did not fit into the 8000 data rows of the table and were not pasted");
}

TEST_F(TablePasteTest, APasteTellsHowManyCharactersBecameQuestionMarks)
{
    InputAndCalculatedColumns();
    QApplication::clipboard()->setText(QStringLiteral("\u20AC5\r\n\u201Ehi\u201C\r\n"));
    ClickCell(0, 2);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 2), "?5");
    EXPECT_EQ(Cell(0, 3), "?hi?");
    EXPECT_TRUE(ErrorPanelShown());
    EXPECT_EQ(Memo(), "3 character(s) that the table cannot hold were pasted as \"?\"");

    // Latin-1 text arrives whole and says nothing.
    form->MessControlPanelClick();
    QApplication::clipboard()->setText(QStringLiteral("\u00E9t\u00E9 20\u00B0\r\n"));
    ClickCell(0, 4);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 4), "\xE9t\xE9 20\xB0");
    EXPECT_FALSE(ErrorPanelShown());
}

TEST_F(TablePasteTest, APastedNulByteIsDroppedAndTheNextColumnKeepsItsText)
{
    QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
    QTest::mouseClick(form->NextBtn, Qt::LeftButton);
    QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 1);
    form->Grid().setCell(1, 2, "keep");
    QApplication::clipboard()->setText(QString::fromLatin1("ab\0cd\r\n", 7));
    ClickCell(0, 2);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 2), "abcd");
    EXPECT_EQ(Cell(1, 2), "keep");
    EXPECT_TRUE(IsStamp(Cell(16, 2)));
}

} // namespace
