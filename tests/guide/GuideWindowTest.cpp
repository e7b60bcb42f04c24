// The guide panel on the real main window: the pages the calculator's
// buttons and radios ask for, the label pools, the "Click me" labels, and the
// hiding of the guides.

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "guide/GuidePages.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"

using namespace numexa;
using numexa::test::CalculatorWindowTest;

namespace {

// Looks at the panel's direct children and skips labels nested deeper. Hidden labels are included,
// because the pools keep labels that the current page does not use.
std::vector<QLabel*> GuideChildren(const TMainForm& form)
{
    const QList<QLabel*> children = form.MessagePanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return {children.begin(), children.end()};
}

// Asks isHidden() and not isVisible(): a label that was shown still counts when a parent widget is
// not on screen, so the result depends on the label's own state.
std::vector<QLabel*> ShownGuideLabels(const TMainForm& form)
{
    std::vector<QLabel*> shown;
    for (QLabel* l : GuideChildren(form))
        if (!l->isHidden())
            shown.push_back(l);
    return shown;
}

// Children come in the panel's stacking order, not in reading order, so the texts are sorted. The
// comparison in ExpectPage is then one of contents: a text shown twice must also occur twice in
// the page.
QStringList ShownTexts(const TMainForm& form)
{
    QStringList texts;
    for (QLabel* l : ShownGuideLabels(form))
        texts << l->text();
    texts.sort();
    return texts;
}

// The expected side of ShownTexts: one entry for each run of each line, sorted the same way. The
// row limit is passed in because some pages quote it. The text is read as Latin-1 with its
// explicit length, one byte to a character.
QStringList PageTexts(GuidePageKey key, int maxRows)
{
    QStringList texts;
    for (const GuideLine& line : GuidePageOf(key, maxRows).lines)
        for (const GuideRun& run : line.runs)
            texts << QString::fromLatin1(run.text.data(), static_cast<qsizetype>(run.text.size()));
    texts.sort();
    return texts;
}

// What two layouts of a page are compared by. The defaulted equality covers both the list and the
// panel rectangle, so a label moved by one pixel makes two snapshots differ.
struct Snapshot {
    std::vector<std::pair<QString, QRect>> shown; // object name, geometry
    QRect panel;
    bool operator==(const Snapshot&) const = default;
};

// Joins name and text into one key, so a label that keeps its place but changes its words is
// noticed too. Sorting by that key makes equality independent of the order of the children.
Snapshot Take(const TMainForm& form)
{
    Snapshot s;
    for (QLabel* l : ShownGuideLabels(form))
        s.shown.emplace_back(l->objectName() + "|" + l->text(), l->geometry());
    std::sort(s.shown.begin(), s.shown.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    s.panel = form.MessagePanel->geometry();
    return s;
}

class GuideWindowTest : public CalculatorWindowTest {
protected:
    // Takes id and key separately because an id does not fix the page: id 0 stands for the
    // introduction or for column activation, depending on the sheet. The checks do not abort, so a
    // caller's loop goes on after a mismatch.
    void ExpectPage(int id, GuidePageKey key)
    {
        EXPECT_EQ(form->GuideId, id);
        EXPECT_EQ(ShownTexts(*form), PageTexts(key, form->MaxRows));
        EXPECT_FALSE(form->MessagePanel->isHidden());
        EXPECT_EQ(form->MessagePanel->pos(), QPoint(0, 0));
    }
};

} // namespace

TEST_F(GuideWindowTest, EnteringTheCalculatorShowsTheIntroduction)
{
    ExpectPage(0, GuidePageKey::Introduction);
    EXPECT_EQ(form->MainMenuGuideId, -1);
    // The blue line is in a blue label of the design font.
    QLabel* blue = nullptr;
    // Finds the label by its text, since which label of the pool gets the line is up to the
    // layout. The assertion after the loop must come before the pointer is used.
    for (QLabel* l : ShownGuideLabels(*form))
        if (l->text().startsWith("Move slowly"))
            blue = l;
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->objectName().startsWith("Blue"));
    EXPECT_EQ(FontColorOf(blue), colors::Blue);
    EXPECT_TRUE(blue->font().bold());
    // Qt reports -1 here for a font set in points, so this also checks that the size was given in
    // pixels.
    EXPECT_EQ(blue->font().pixelSize(), 11);
    EXPECT_EQ(blue->textFormat(), Qt::PlainText);
    // The panel holds its width line.
    EXPECT_GT(form->MessagePanel->width(), blue->width());
}

TEST_F(GuideWindowTest, BindingFieldAToAColumnTurnsPageZeroToColumnActivation)
{
    ExpectPage(0, GuidePageKey::Introduction);
    QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
    // Stops here if the click bound no column; the page check below would then fail for a reason
    // unrelated to the guides.
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    ExpectPage(0, GuidePageKey::ColumnActivation);
}

TEST_F(GuideWindowTest, EachDemonstrationRadioShowsItsPageAndResetBringsBackPageZero)
{
    // Entry i belongs to radio i and to page id i + 1, so the order of this array matters.
    const GuidePageKey keys[] = {GuidePageKey::Demonstration1, GuidePageKey::Demonstration2,
                                 GuidePageKey::Demonstration3, GuidePageKey::Demonstration4,
                                 GuidePageKey::Demonstration5, GuidePageKey::Demonstration6,
                                 GuidePageKey::Demonstration7};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        QTest::mouseClick(form->ExampleRadios[static_cast<std::size_t>(i)], Qt::LeftButton);
        // Separates a click that missed the radio from a radio that brought up the wrong page.
        ASSERT_TRUE(form->ExampleRadios[static_cast<std::size_t>(i)]->isChecked());
        ExpectPage(i + 1, keys[i]);
        // The container holds the panel: the window grew where it had to.
        EXPECT_GE(form->TotMessagePanel->height(), form->MessagePanel->height());
    }
    QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
    ExpectPage(0, GuidePageKey::Introduction);
}

TEST_F(GuideWindowTest, TheMatrixButtonShowsTheMatrixPage)
{
    QTest::mouseClick(form->MatrixBtn, Qt::LeftButton);
    ExpectPage(20, GuidePageKey::Matrix);
}

TEST_F(GuideWindowTest, TheClickLabelsAreShownWithTheirPageAndReportClicks)
{
    QTest::mouseClick(form->ExampleRadios[3], Qt::LeftButton);
    ExpectPage(4, GuidePageKey::Demonstration4);
    // Each pass ends by disconnecting the label from the window. The disconnect returns true only
    // if there was a connection to break, which is how the test proves it exists; later clicks on
    // the label in this test would no longer reach the window.
    for (ClickLabel* l : {form->ClickMe, form->Sub_ClickMe}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(l->parentWidget(), form->MessagePanel);
        EXPECT_FALSE(l->isHidden());
        EXPECT_EQ(l->text(), "Click me");
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(FontColorOf(l), colors::Green);
        EXPECT_EQ(ColorOf(l), colors::Yellow);
        // The spy must be attached before the click. The signal is counted right after it, without
        // running the event loop, since mouseClick delivers its events directly.
        QSignalSpy spy(l, &ClickLabel::clicked);
        QTest::mouseClick(l, Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1);
        // The window listens to it (the data it loads arrive with the modules).
        EXPECT_TRUE(QObject::disconnect(l, &ClickLabel::clicked, form.get(), nullptr));
    }
    // The two sit on different lines: step (3) and step (6).
    EXPECT_LT(form->ClickMe->y(), form->Sub_ClickMe->y());

    // Demonstration 7 offers one.
    QTest::mouseClick(form->ExampleRadios[6], Qt::LeftButton);
    // Demonstration 4 left both labels shown, so the second one has to be hidden again by the page
    // change.
    EXPECT_FALSE(form->ClickMe->isHidden());
    EXPECT_TRUE(form->Sub_ClickMe->isHidden());
}

TEST_F(GuideWindowTest, APageLaidOutTwiceHasTheSameGeometry)
{
    form->ShowGuide(12);
    const Snapshot first = Take(*form);
    // Two empty snapshots would compare equal and prove nothing.
    ASSERT_FALSE(first.shown.empty());
    form->ShowGuide(12);
    EXPECT_EQ(Take(*form), first);
    // Other pages in between move the shared labels; page 12 puts them back.
    form->ShowGuide(3);
    form->ShowGuide(25);
    form->ShowGuide(12);
    EXPECT_EQ(Take(*form), first);
    EXPECT_EQ(form->GuideId, 12);
}

TEST_F(GuideWindowTest, HidingTheGuidesKeepsThePanelAndTheIdAndTwiceChangesNothing)
{
    // Page 4 shows both click labels, so the checks that they are hidden afterwards have something
    // to detect.
    form->ShowGuide(4);
    const QRect panel = form->MessagePanel->geometry();
    // Any value other than -1 serves here; it makes the reset by HideGuides visible.
    form->MainMenuGuideId = 3;
    form->HideGuides();
    EXPECT_TRUE(ShownGuideLabels(*form).empty());
    EXPECT_TRUE(form->ClickMe->isHidden());
    EXPECT_TRUE(form->Sub_ClickMe->isHidden());
    EXPECT_EQ(form->MainMenuGuideId, -1);
    EXPECT_EQ(form->GuideId, 4);
    EXPECT_FALSE(form->MessagePanel->isHidden());
    EXPECT_EQ(form->MessagePanel->geometry(), panel);
    EXPECT_FALSE(form->TotMessagePanel->isHidden());

    // No label is shown any more, so this snapshot mainly holds the panel's rectangle; the window
    // height is compared separately.
    const Snapshot once = Take(*form);
    const int height = form->height();
    form->HideGuides();
    EXPECT_EQ(Take(*form), once);
    EXPECT_EQ(form->MainMenuGuideId, -1);
    EXPECT_EQ(form->GuideId, 4);
    EXPECT_EQ(form->height(), height);
}

TEST_F(GuideWindowTest, AnIdWithoutAPageLeavesThePanelEmptyWithItsFormerSize)
{
    // Gives the panel a real page's size first. That size must survive all the ids below, which
    // are shown one after another without a page in between.
    form->ShowGuide(1);
    const QSize size = form->MessagePanel->size();
    const QRect window = form->geometry();
    for (int id : {-1, 13, 14, 19, 21, 24, 27}) {
        SCOPED_TRACE(id);
        form->ShowGuide(id);
        // The id is stored even though it has no page, so GuideId alone does not tell that
        // something is on the panel.
        EXPECT_EQ(form->GuideId, id);
        EXPECT_TRUE(ShownGuideLabels(*form).empty());
        EXPECT_FALSE(form->MessagePanel->isHidden());
        EXPECT_EQ(form->MessagePanel->pos(), QPoint(0, 0));
        EXPECT_EQ(form->MessagePanel->size(), size);
        EXPECT_EQ(form->geometry(), window);
    }
}

TEST_F(GuideWindowTest, ThePoolsCarryTheirNamesAndLooksAndGrowOnDemand)
{
    struct Row {
        const char* name;
        int pixelSize;
        bool bold;
        QColor colour;
    };
    // Similar names can differ in look: Bred0 and Bred01 are red but Bred1 is maroon, and Red10 is
    // bold while Red11 is not.
    const Row rows[] = {
        {"Mess1", 11, false, colors::Black},   {"Mess48", 11, false, colors::Black},
        {"Bmess26", 11, true, colors::Black},  {"Blue12", 11, true, colors::Blue},
        {"BBlue4", 13, true, colors::Blue},    {"Green10", 11, true, colors::Green},
        {"Red10", 11, true, colors::Red},      {"Bred0", 11, true, colors::Red},
        {"Bred01", 11, true, colors::Red},     {"Red11", 11, false, colors::Red},
        {"Red16", 11, false, colors::Red},     {"Bred1", 11, true, colors::Maroon},
        {"Bred17", 11, true, colors::Maroon},  {"Cyan1", 11, true, colors::Teal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* l = form->MessagePanel->findChild<QLabel*>(QString::fromLatin1(row.name));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->font().pixelSize(), row.pixelSize);
        EXPECT_EQ(l->font().bold(), row.bold);
        EXPECT_EQ(FontColorOf(l), row.colour);
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        // With no margin or indent the text starts at the label's own edge, so the label's
        // position is the position of its text.
        EXPECT_EQ(l->margin(), 0);
        EXPECT_EQ(l->indent(), 0);
    }
    // The pool must end at 48 here, or the request below would return an existing label and not
    // test growth.
    EXPECT_EQ(form->MessagePanel->findChild<QLabel*>("Mess49"), nullptr);
    EXPECT_EQ(form->Bmess1->parentWidget(), form->MessagePanel);
    EXPECT_EQ(form->Bmess1->objectName(), "Bmess1");

    // A page that needs a 49th plain run gets one of the same look.
    const auto plain = static_cast<int>(RunKind::Plain);
    // The index counts from zero and the names from one, so index 48 yields "Mess49".
    QLabel* extra = form->GuideLabel(plain, 48);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->objectName(), "Mess49");
    EXPECT_EQ(extra->parentWidget(), form->MessagePanel);
    EXPECT_EQ(extra->font(), form->GuideLabel(plain, 0)->font());
    EXPECT_EQ(form->GuideLabels[0].size(), 49u);
    EXPECT_EQ(form->GuideLabel(plain, 48), extra); // no second copy
    // Shown by hand so that HideGuides has to reach labels added later, not just the initial pool.
    extra->show();
    form->HideGuides();
    EXPECT_TRUE(extra->isHidden());
}

TEST_F(GuideWindowTest, ThePageRowCountFollowsMaxRows)
{
    const int rows = form->MaxRows;
    form->ShowGuide(17);
    EXPECT_TRUE(ShownTexts(*form).contains(QString::number(rows)));
    form->ShowGuide(4);
    EXPECT_TRUE(ShownTexts(*form).contains("1-" + QString::number(rows)));
}

TEST_F(GuideWindowTest, ShowingAPageRunsNoPendingHandler)
{
    // A handler waiting in the queue runs after the page is laid out, not in the middle of it.
    int guideSeenByHandler = -2;
    // The timer fires only when the event loop runs. Capturing the local by reference works
    // because qWait below runs the handler before the test returns.
    QTimer::singleShot(0, form.get(), [this, &guideSeenByHandler] {
        guideSeenByHandler = form->GuideId;
        form->ShowGuide(16);
    });
    form->ShowGuide(3);
    // Still the starting value: ShowGuide returned without processing events.
    EXPECT_EQ(guideSeenByHandler, -2);
    ExpectPage(3, GuidePageKey::Demonstration3);
    QTest::qWait(20);
    EXPECT_EQ(guideSeenByHandler, 3);
    ExpectPage(16, GuidePageKey::Format);
}

TEST_F(GuideWindowTest, AGrowRuleMakesALowWindowTallerAndAMaximizedOneKeepsItsSize)
{
    // Page 11 (G(10)) in a window too low for it.
    form->resize(form->width(), 420);
    // Lets the layout react to the resize before the two heights are read; the sum below needs
    // settled values.
    QTest::qWait(20);
    const int before = form->height();
    const int container = form->TotMessagePanel->height();
    form->ShowGuide(11);
    const int panel = form->MessagePanel->height();
    ASSERT_LT(container, panel);
    // The window grows by what the container lacks plus 10. With a container of 300, a panel of
    // 380 and a window of 420, that gives 380 - 300 + 420 + 10 = 510.
    EXPECT_EQ(form->height(), panel - container + before + 10);
    QTest::qWait(20);
    EXPECT_EQ(form->TotMessagePanel->height(), panel + 10);

    // Once the container holds the panel, the page leaves the window alone.
    const int height = form->height();
    form->ShowGuide(11);
    EXPECT_EQ(form->height(), height);

    form->showMaximized();
    QTest::qWait(50);
    if (!form->isMaximized())
        GTEST_SKIP() << "the platform does not maximize";
    const QRect maximized = form->geometry();
    // A different page from the one just shown, so a layout really takes place while the window is
    // maximized.
    form->ShowGuide(3);
    EXPECT_EQ(form->geometry(), maximized);
}
