// The fitting mode's fields as the user sees them on both tried screens,
// entered through the main menu: field A draws the fitted formula in green,
// and every row of fields A to I wears the colours of a fresh start, whatever
// module the user came from.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/Colors.h"
#include "platform/Widgets.h"
#include "support/ModuleRoadTest.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class FittingFieldColoursTest : public ModuleRoadTest {
public:
    using ModuleRoadTest::form;
    using ModuleRoadTest::Next;
    using ModuleRoadTest::Type;
};

std::string ColourText(const QColor& c)
{
    return c.name().toStdString();
}

// The colours the user sees of every shown widget of the field panels: the
// text colour (a button's caption colour for buttons) and, where the widget
// paints its own background, that colour too.
std::map<std::string, std::string> FieldColours(TMainForm& form)
{
    std::map<std::string, std::string> out;
    for (QWidget* w : form.CalculatorPanel->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&form) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const bool button = qobject_cast<QPushButton*>(w) != nullptr;
        std::string seen = "text " + ColourText(w->palette().color(button ? QPalette::ButtonText : QPalette::WindowText));
        if (w->autoFillBackground())
            seen += ", ground " + ColourText(w->palette().color(QPalette::Window));
        out[w->objectName().toStdString()] = seen;
    }
    return out;
}

std::vector<std::string> ColourDifferences(const std::map<std::string, std::string>& fresh,
                                           const std::map<std::string, std::string>& now)
{
    std::vector<std::string> lines;
    for (const auto& [name, seen] : fresh) {
        const auto it = now.find(name);
        if (it == now.end())
            lines.push_back(name + " is no longer shown");
        else if (it->second != seen)
            lines.push_back(name + " shows " + it->second + ", after a fresh start " + seen);
    }
    for (const auto& [name, seen] : now)
        if (!fresh.count(name))
            lines.push_back(name + " is shown as well (" + seen + ")");
    return lines;
}

TEST_P(FittingFieldColoursTest, FieldAShowsTheFittedFormulaInGreen)
{
    Enter(&TMainForm::FitRoutineBtn);
    FitTenPairs();
    ASSERT_FALSE(form->FormulaTexts[0].empty());
    int drawn = 0;
    for (int i = 0; i < form->LabelsPerField; ++i) {
        QLabel* l = form->FormulaLabels[i];
        if (l->isHidden() || l->text().trimmed().isEmpty())
            continue;
        SCOPED_TRACE(l->text().toStdString());
        ++drawn;
        EXPECT_EQ(ColourText(l->palette().color(QPalette::WindowText)), ColourText(colors::Green));
        // Whole inside field A, which shows whole: the raised exponents
        // stand over the gaps the base line leaves for them.
        EXPECT_TRUE(form->FieldPanels[0]->rect().contains(l->geometry()));
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width());
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(HowHidden(form->FieldPanels[0]), "");
    // The coefficients and the RMS figures stay black.
    for (int f = 1; f <= 8; ++f)
        EXPECT_EQ(ColourText(form->ResultLabels[f]->palette().color(QPalette::WindowText)),
                  ColourText(colors::Black))
            << f;
}

TEST_P(FittingFieldColoursTest, TheFieldsLookAsAfterAFreshStartWhateverModuleCameBefore)
{
    // What a fresh start shows on entering the fitting and after its first fit.
    Enter(&TMainForm::FitRoutineBtn);
    const auto freshEntry = FieldColours(*form);
    FitTenPairs();
    const auto freshFit = FieldColours(*form);
    ASSERT_FALSE(HasFatalFailure());

    struct Road {
        const char* name;
        QPushButton* TMainForm::*before; // none: the Calculation picture
        void (*work)(FittingFieldColoursTest&); // what the user does there before leaving
    };
    const Road roads[] = {
        {"after the polynomial equation", &TMainForm::PolyEquationBtn,
         [](FittingFieldColoursTest& t) {
             // U^2 - 3U + 2, field by field.
             for (const char* c : {"2", "-3", "1"}) {
                 t.Type(QString::fromLatin1(c));
                 QTest::keyClick(t.form->FormulaAEdit, Qt::Key_Return);
             }
         }},
        {"after the calculator", nullptr,
         [](FittingFieldColoursTest& t) {
             t.Type(QStringLiteral("1+1"));
             t.Next();
             t.Type(QStringLiteral("A*2"));
         }},
        {"after the integration", &TMainForm::IntegrationBtn, [](FittingFieldColoursTest& t) { t.IntegrateSquare(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Restart();
        Enter(road.before);
        road.work(*this);
        Leave();
        Enter(&TMainForm::FitRoutineBtn);
        ASSERT_EQ(form->CalcMode, 8);
        for (const std::string& line : ColourDifferences(freshEntry, FieldColours(*form)))
            ADD_FAILURE() << "on entering: " << line;
        // The "=" of fields B to I is seen whole where it stands.
        for (int f = 1; f <= 8; ++f)
            EXPECT_EQ(HowHidden(form->EqualButtons[f]), "");
        FitTenPairs();
        for (const std::string& line : ColourDifferences(freshFit, FieldColours(*form)))
            ADD_FAILURE() << "after the fit: " << line;
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FittingFieldColoursTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
