// The sheet panel of the spectrum analysis on the user's road: a spectrum
// analysed, listed with Read and deleted with the panel's button stays
// deleted; the Clear that follows stores nothing in its place.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "support/ModuleRoadTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

class SpectrumSheetPanelTest : public ModuleRoadTest {
protected:
    std::string ListedCount() const { return form->NumFilesLabel->text().toStdString(); }
};

TEST_P(SpectrumSheetPanelTest, ADeletedSpectrumDoesNotComeBack)
{
    Enter(&TMainForm::SpectrumBtn);
    RestartRandomBelow();
    Click(form->ClickMe);
    ASSERT_EQ(form->SpectrumPointCount, 512);
    Click(form->AnalysisBtn);

    // Read keeps the analysed spectrum as a sheet and lists it.
    Click(form->AccessDBBtn);
    ASSERT_FALSE(form->AccessDBPanel->isHidden());
    ASSERT_EQ(ListedCount(), "1");

    // The only listed spectrum deleted: none is listed and none is worked on.
    Click(form->DeleteSheetBtn);
    EXPECT_EQ(ListedCount(), "0");
    EXPECT_EQ(form->SpectrumPointCount, 0);
    EXPECT_TRUE(form->Grid().cell(1, 2).empty());

    // Clear stores nothing, so Read again lists none.
    Click(form->dbOkBtn);
    Click(form->ClearBtn);
    Click(form->AccessDBBtn);
    ASSERT_FALSE(form->AccessDBPanel->isHidden());
    EXPECT_EQ(ListedCount(), "0");
    EXPECT_TRUE(form->PanelCell(1, form->SheetListColumns[0]).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, SpectrumSheetPanelTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
