#pragma once
// The main window on the tried screens, driven through the main menu as a
// user goes from module to module: a fresh program start, the drop-down's
// module buttons and the Calculation picture, a close request that leaves
// the mode, and the few roads of work the module tests share. The data
// root starts empty and message boxes are answered Ok.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/MainForm.h"
#include "platform/MessageBox.h"
#include "platform/Widgets.h"
#include "sheets/SheetPaths.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {

class ModuleRoadTest : public ScreenWindowTest {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        CreateSheetDataRoot();
        previous = SetMessageResponder([](const MessageRequest&) { return MessageAnswer::Ok; });
        ScreenWindowTest::SetUp();
    }
    void TearDown() override
    {
        ScreenWindowTest::TearDown();
        SetMessageResponder(previous);
    }

    // The program starts afresh: a new main window on the main menu.
    void Restart()
    {
        form.reset();
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
    }

    // The Calculation picture, or a module button of the drop-down.
    void Enter(QPushButton* TMainForm::*button)
    {
        if (!button) {
            RestOn(form.get(), form->CalculationImage);
            QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
            ASSERT_EQ(form->CalcMode, 0);
            return;
        }
        EnterModuleByMenu(form.get(), form.get()->*button);
    }

    // A close request: the mode is left and the main menu comes back. A
    // window as wide as the screen ends the program instead; the user then
    // starts it again.
    void Leave()
    {
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        if (event.isAccepted()) {
            ASSERT_GT(form->width(), ScreenRectOf(form.get()).width() - 5);
            Restart();
            return;
        }
        ASSERT_EQ(form->CalcMode, -1);
    }

    void Type(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }
    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }
    // A click on the middle of a control that is seen whole.
    void Click(QWidget* w)
    {
        ASSERT_EQ(HowHidden(w), "") << "clicking " << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

public:
    // Ten X, Y pairs pasted into the fitting table with ctrl-V, then Fitting.
    void FitTenPairs()
    {
        QString text;
        for (int i = 1; i <= 10; ++i)
            text += QStringLiteral("%1\t%2\n").arg(i).arg(3 * i * i + 2);
        QApplication::clipboard()->setText(text);
        QTableView* grid = form->TableGrid;
        const QModelIndex cell = grid->model()->index(2, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClick(form->CellEditor ? form->CellEditor : grid, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(form->FitBtn->isEnabled());
        QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    }
    void IntegrateSquare()
    {
        Type(QStringLiteral("x<2>"));
        Next();
        Next();
        Type(QStringLiteral("0"));
        Next();
        Type(QStringLiteral("3"));
        QTest::mouseClick(form->LetterButtons[4], Qt::LeftButton);
    }
    void LoanToFieldE()
    {
        Type(QStringLiteral("28000"));
        Next();
        Type(QStringLiteral("120"));
        Next();
        Type(QStringLiteral("5.36%"));
        Next();
        if (form->CurrentField < 4)
            Next();
        ASSERT_EQ(form->CurrentField, 4);
    }
    void ReadAndOk()
    {
        QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        ASSERT_FALSE(form->AccessDBPanel->isHidden());
        QTest::mouseClick(form->dbOkBtn, Qt::LeftButton);
    }

protected:
    MessageResponder previous;
};

} // namespace numexa::test
