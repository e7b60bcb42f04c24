#pragma once
// The real main window in the calculator, with the small steps the window
// tests take there: a click on a control's middle, a column typed cell by
// cell, a cell of the data table read. OverEmptySheetRoot starts a test over
// an empty sheet data root.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "sheets/SheetPaths.h"
#include "table/GridModel.h"

namespace numexa::test {

template <class Base>
class InCalculator : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!Base::HasFatalFailure() && !Base::IsSkipped())
            this->EnterCalculator();
    }

    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    std::string Cell(int col, int row) const { return this->form->Grid().cell(col, row); }

    // Where a key typed into the grid goes: the open cell editor, else the grid.
    QWidget* KeyTarget() const { return this->form->CellEditor ? this->form->CellEditor : this->form->TableGrid; }
    // Activates the current field's column and types its cells from `row` down.
    void TypeColumn(int col, int row, const QStringList& texts)
    {
        QTest::mouseClick(this->form->TableControlBtn, Qt::LeftButton);
        this->ClickGridCell(col, row);
        for (const QString& t : texts) {
            QTest::keyClicks(KeyTarget(), t);
            QTest::keyClick(KeyTarget(), Qt::Key_Return);
        }
    }
};

template <class Base>
class OverEmptySheetRoot : public Base {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        Base::SetUp();
    }
};

} // namespace numexa::test
