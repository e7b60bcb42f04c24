// The radio of the running demonstration, clicked again on its circle or on
// its caption, starts the demonstration afresh: the work so far is stored
// and the fields are empty for the guide's first step, on a large and on a
// low screen.

#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "sheets/SheetList.h"
#include "sheets/SheetPaths.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"

namespace {

using numexa::test::HowHidden;

class DemonstrationRestartTest : public numexa::test::InCalculator<numexa::test::OverEmptySheetRoot<numexa::test::ScreenWindowTest>> {
protected:
    std::size_t StoredSheets() const
    {
        numexa::SheetListRequest request;
        request.yearText = std::to_string(QDate::currentDate().year());
        request.listMode = 3; // the sheets of demonstration 3
        return numexa::ListSheets(request).rows.size();
    }

    // Where on the radio the user clicks: its circle or its caption.
    enum class Part { Circle, Caption };
    static QPoint PointOf(const QRadioButton* r, Part part)
    {
        QStyleOptionButton option;
        option.initFrom(r);
        option.text = r->text();
        const QStyle::SubElement element =
            part == Part::Circle ? QStyle::SE_RadioButtonIndicator : QStyle::SE_RadioButtonContents;
        const QRect area = r->style()->subElementRect(element, &option, r);
        if (part == Part::Circle)
            return area.center();
        // The caption's text starts at the contents' left.
        const int textWidth = r->fontMetrics().horizontalAdvance(r->text());
        return QPoint(area.left() + std::max(1, textWidth / 2), area.center().y());
    }

    // A left click there, given to whatever lies on top at that point.
    void ClickOn(QRadioButton* r, Part part)
    {
        QWidget* window = r->window();
        const QPoint at = r->mapTo(window, PointOf(r, part));
        QWidget* target = window->childAt(at);
        ASSERT_EQ(target, r) << "the click lands on "
                             << (target ? target->objectName().toStdString() : std::string("nothing"));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    }
};

TEST_P(DemonstrationRestartTest, TheRunningDemonstrationsRadioStartsItAfresh)
{
    QRadioButton* three = form->ExampleRadios[2];
    ASSERT_EQ(HowHidden(three), "");
    ClickOn(three, Part::Circle);
    ASSERT_EQ(form->CalcMode, 3);
    ASSERT_TRUE(three->isChecked());
    ASSERT_EQ(form->GuideId, 3);

    struct Case {
        const char* name;
        Part part;
    };
    const Case cases[] = {{"its circle", Part::Circle}, {"its caption", Part::Caption}};
    int formula = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some work in the demonstration.
        Type(QStringLiteral("%1+3").arg(formula++));
        ASSERT_EQ(form->FormulaTexts[0], std::to_string(formula - 1) + "+3");
        const std::size_t storedBefore = StoredSheets();

        ASSERT_EQ(HowHidden(three), "");
        ClickOn(three, c.part);
        EXPECT_TRUE(three->isChecked());
        EXPECT_EQ(form->CalcMode, 3);
        EXPECT_EQ(form->GuideId, 3);
        // Afresh: the work stored, the fields empty, field A current.
        EXPECT_EQ(StoredSheets(), storedBefore + 1);
        EXPECT_EQ(form->FormulaTexts[0], "");
        EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "");
        EXPECT_EQ(form->CurrentField, 0);
        EXPECT_EQ(HowHidden(form->FormulaAEdit), "");
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, DemonstrationRestartTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
