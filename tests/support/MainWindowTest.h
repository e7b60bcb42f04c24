#pragma once
// A test fixture around the real main window, shown offscreen. Tests that
// start in the calculator call EnterCalculator() (SetUp does it for
// CalculatorWindowTest).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Widgets.h"

namespace numexa::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DecimalCommaCount = 0;
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override { form.reset(); }

    // Rests on and clicks the Calculation picture of the main menu.
    void EnterCalculator()
    {
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        ASSERT_EQ(form->CalcMode, 0);
    }

    // Types into the formula box as a user would, key by key.
    void Type(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }

    // A click on a cell of the grid, as the user makes it (on the cell's
    // editor when it is open there).
    void ClickGridCell(int col, int row)
    {
        QTableView* grid = form->TableGrid;
        const QModelIndex index = grid->model()->index(row, col);
        grid->scrollTo(index);
        if (QWidget* editor = grid->indexWidget(index); editor && editor->isVisible()) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
            return;
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Clicks a cell and types into it key by key, replacing its text.
    void TypeGridCell(int col, int row, const QString& text)
    {
        ClickGridCell(col, row);
        ASSERT_EQ(form->GridCurrentRow(), row);
        ASSERT_EQ(form->GridCurrentColumn(), col);
        QWidget* target = form->CellEditor ? form->CellEditor : form->TableGrid;
        if (auto* line = qobject_cast<QLineEdit*>(form->CellEditor))
            line->selectAll();
        for (QChar ch : text)
            QTest::keyClick(target, ch.toLatin1());
    }

    std::unique_ptr<TMainForm> form;
};

class CalculatorWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!HasFatalFailure())
            EnterCalculator();
    }
};

} // namespace numexa::test
