// The main menu's guide panel and the calculator's pointer-rest guides on
// the real window, with a run clock the test sets and advances: the pages
// and pictures of the main menu with the form's size and place, the keypad
// hints in the message memo, the button pages and their way back to the
// mode page, and the guards.

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <optional>

#include "guide/HoverGuides.h"
#include "guide/MainMenuPages.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "support/MainWindowTest.h"

using namespace numexa;
using numexa::test::CalculatorWindowTest;
using numexa::test::MainWindowTest;

namespace {

// Run-clock milliseconds. The tests use only differences from this value, since each SetUp copies
// the same reading into the form's HoverClock.
constexpr std::int64_t kStart = 1'000'000;

// Holds the run clock for the fixture and gives it back after.
struct HeldClock {
    // Kept equal to the run clock, so a test can compare HoverClock with it to see whether a move
    // restarted the measured rest.
    std::int64_t now = kStart;
    HeldClock() { SetRunClockForTests(now); }
    ~HeldClock()
    {
        // An empty optional hands the clock back, so later tests in the same process don't run on
        // a frozen time.
        SetRunClockForTests(std::nullopt);
        // Qt keeps override cursors on an application-wide stack and each restore takes off one.
        // The loop empties the stack, otherwise an arrow left by one test would still be there
        // when the next one checks for it.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    void advance(std::int64_t ms)
    {
        // Time passes only here, so waits are exact and take no real time. No event is sent: a
        // rest is noticed at the next MoveOver.
        now += ms;
        SetRunClockForTests(now);
    }
};

// Delivers a button-less move straight to the widget's handlers, which have finished when this
// returns. The real pointer stays where it is, and the position is in the widget's own
// coordinates.
void MoveOver(QWidget* w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Shows a control of another mode (the clear key, the table's search
// buttons) with every hidden panel around it.
void Reveal(QWidget* w)
{
    // A Qt widget is visible only when its ancestors are shown too, so the walk goes up through
    // the parents. It stops before the window, which is left as it is.
    for (; w && !w->isWindow(); w = w->parentWidget())
        w->show();
}

// Converts expected hint lines to the form that Memo() returns, so that the two lists can be
// compared directly.
QStringList Lines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << FromLatin1(l);
    return out;
}

// Compares each pixel with the top-left one and stops at the first difference. The image must have
// at least one pixel, which is why the caller asserts that it is not null.
bool OfOneColour(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// The mask drops the alpha byte, so only red, green and blue count. The match is exact: a shade
// blended at a line's edge doesn't count as the line's colour.
bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

// Fixture for the guide panel of the main menu. The held clock is a member, so it is already set
// when SetUp runs and is given back only after the test is torn down.
class MainMenuGuideTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Starts the rest at zero; after this, clock.advance(250) means a rest of exactly 250 ms.
        form->HoverClock = clock.now;
    }
    QWidget* Item(const char* name) const { return form->MainMenuGuideItem(name); }
    // The distance between two text lines, from the real label font: a 13-px-high font gives 20.
    // Expected positions are built from it because font heights differ between machines.
    int Pitch() const { return QFontMetrics(form->Bmess1->font()).height() + 7; }
    // Asks isHidden rather than isVisible, so an item counts by its own state even when a panel
    // above it is hidden. Sorting makes the order of the children irrelevant when the list is
    // compared with PageItems.
    QStringList ShownItems() const
    {
        QStringList shown;
        for (QWidget* w : form->MainBtnMessPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                shown << w->objectName();
        shown.sort();
        return shown;
    }
    // The id must have a page, because the optional is read unchecked. The page is copied into a
    // local so that its items outlive the loop over them.
    QStringList PageItems(int id) const
    {
        QStringList names;
        const MainMenuPage page = *MainMenuPageFor(id);
        for (const MenuItem& item : page.items)
            names << QString::fromStdString(item.name);
        names.sort();
        return names;
    }
    // The panel under the menu bar, beside the drop-down; the form at the
    // main menu's place and width, as high as the page and its base need.
    void ExpectPlaced(int id, int base)
    {
        // By their use in these checks, MainMenuBounds holds height, width, left and top, in that
        // order.
        EXPECT_EQ(form->MainMenuGuideId, id);
        EXPECT_FALSE(form->MainMenuMessPanel->isHidden());
        EXPECT_EQ(form->MainMenuMessPanel->geometry().topLeft(), QPoint(0, BottomOf(form->MainMenuPanel) + 1));
        EXPECT_EQ(form->MainMenuMessPanel->width(), RightOf(form->SpecialCalPanel) - form->SubMenuPanel->width());
        EXPECT_EQ(ShownItems().join(' ').toStdString(), PageItems(id).join(' ').toStdString());
        // The form's height is the panel plus two bar heights. With a bar of 44 and a base of 400,
        // a 382-px panel needs 470 and the form grows; a 25-px panel would need only 113, so the
        // form stays at 400 and the panel is stretched to 312.
        const int bar = form->MainMenuPanel->height();
        EXPECT_GE(form->height(), base);
        if (form->height() > base)
            EXPECT_EQ(form->MainMenuMessPanel->height() + 2 * bar, form->height());
        else
            EXPECT_EQ(form->MainMenuMessPanel->height(), base - 2 * bar);
        EXPECT_EQ(form->width(), form->MainMenuBounds[1]);
        EXPECT_EQ(form->pos(), QPoint(form->MainMenuBounds[2], form->MainMenuBounds[3]));
    }
    HeldClock clock;
};

TEST_F(MainMenuGuideTest, RestingOnTheCalculationPictureShowsTheGeneralPage)
{
    QWidget* picture = form->CalculationImage;
    // The first move comes with no time passed, so it must not open the panel. The same move after
    // 250 ms does, which shows that elapsed time decides and not the arrival on the picture.
    MoveOver(picture, picture->rect().center());
    EXPECT_TRUE(form->MainMenuMessPanel->isHidden()) << "no rest yet";
    clock.advance(250);
    MoveOver(picture, picture->rect().center());
    ExpectPlaced(0, form->MainMenuBounds[0]);
    const int p = Pitch();
    // With a 13-px font p is 20 and c is 15, so mBigBlue1 stands at 2 + 20 + 7 = 29, the second
    // line top in the windowless page test.
    const int c = p - 5;
    EXPECT_EQ(Item("mLargeRed1")->pos(), QPoint(2, 2));
    EXPECT_EQ(qobject_cast<QLabel*>(Item("mLargeRed1"))->text(),
              QStringLiteral("The evolution of calculators! You will enjoy me!"));
    EXPECT_EQ(Item("mBigBlue1")->y(), 2 + p + c / 2);
    // The second red run is placed under the first, not after it, and both start where the title
    // mBigBlue2 ends.
    EXPECT_EQ(Item("mBred2")->x(), Item("mBred1")->x());
    EXPECT_EQ(Item("mBred1")->x(), RightOf(Item("mBigBlue2")));

    // Leaving the picture's centre hides the panel and gives the form its height back.
    MoveOver(picture, QPoint(0, 0));
    EXPECT_TRUE(form->MainMenuMessPanel->isHidden());
    EXPECT_EQ(form->MainMenuGuideId, -1);
    EXPECT_EQ(form->height(), form->MainMenuBounds[0]);
    // Leaving restarts the measured rest, so the time already spent on the picture doesn't count
    // towards the next one.
    EXPECT_EQ(form->HoverClock, clock.now);
}

TEST_F(MainMenuGuideTest, ModuleButtonsShowTheirPagesAndPictures)
{
    // After the calculator was used its layout is taller than the main menu.
    form->CalcFormHeight = form->MainMenuBounds[0] + 300;
    struct Row {
        QPushButton* button;
        int id;
        const char* picture;
    };
    // A null picture marks a page that has none. Ids 7 and 8 are absent: 7 belongs to the question
    // mark and 8 has no page.
    const Row rows[] = {
        {form->FitRoutineBtn, 1, "FitCurveImage"}, {form->PolyEquationBtn, 2, "PolynomialEquationImage"},
        {form->GeneralEquationBtn, 3, "GeneralEquationImage"}, {form->IntegrationBtn, 4, nullptr},
        {form->SpectrumBtn, 5, "SpectrumImage"}, {form->BankLoanBtn, 6, nullptr},
        {form->MaxLoadingBtn, 9, nullptr}, {form->MinSurfaceBtn, 10, "MinSurfaceImage"},
    };
    const int p = Pitch();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // Each leave at the end of the loop restarts the clock, so each button gets a rest of its
        // own of 200 ms.
        clock.advance(200);
        MoveOver(r.button, r.button->rect().center());
        // Module pages take the calculator's height as their base, so the form must be at least
        // CalcFormHeight here and not the lower MainMenuBounds height.
        ExpectPlaced(r.id, form->CalcFormHeight);
        if (r.picture)
            EXPECT_FALSE(Item(r.picture)->isHidden());
        MoveOver(r.button, QPoint(0, 0));
        EXPECT_TRUE(form->MainMenuMessPanel->isHidden());
    }
    // Page 1's picture is as wide as its mBmess4 line and twelve pitches high.
    form->ShowMainMenuGuide(1);
    EXPECT_EQ(Item("FitCurveImage")->size(), QSize(Item("mBmess4")->width(), 12 * p));
    EXPECT_EQ(Item("FitCurveImage")->x(), 2);
    // Page 9 shows nothing, yet the form takes the calculator's height.
    form->ShowMainMenuGuide(9);
    EXPECT_TRUE(ShownItems().isEmpty());
    EXPECT_EQ(form->height(), form->CalcFormHeight);
    // The general page keeps to the main menu's height.
    form->ShowMainMenuGuide(0);
    // The form was at the calculator's height a moment ago, so this also shows that a page can
    // shrink the window again.
    EXPECT_LT(form->height(), form->CalcFormHeight);
    ExpectPlaced(0, form->MainMenuBounds[0]);
}

TEST_F(MainMenuGuideTest, ReleasingTheQuestionMarkShowsTheAboutPage)
{
    // A release opens this page without any rest, so the clock isn't advanced.
    QTest::mouseRelease(form->InfoBtn, Qt::LeftButton, {}, form->InfoBtn->rect().center());
    ExpectPlaced(7, form->MainMenuBounds[0]);
    auto* email = qobject_cast<QLineEdit*>(Item("EmailEdit"));
    // The cast gives null if the item is missing or of another type; the assert ends the test
    // before the pointer is used.
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text(), QStringLiteral("contact@example.org"));
    EXPECT_TRUE(email->isReadOnly());
    EXPECT_FALSE(email->hasFrame());
    // The whole value fits in its box, so it can be selected and copied.
    EXPECT_GE(email->width(), QFontMetrics(email->font()).horizontalAdvance(email->text()));
    for (const char* edit : {"Web1Edit", "Web2Edit", "QQEdit", "WechatEdit", "MobilePhoneEdit"})
        EXPECT_FALSE(Item(edit)->isHidden()) << edit;
}

TEST_F(MainMenuGuideTest, IdsWithoutAPageLeaveThePanelEmptyAndTheFormAlone)
{
    // A real page comes first, so that the panel has a size and the window a geometry that the
    // empty ids could disturb.
    form->ShowMainMenuGuide(3);
    const QSize panel = form->MainMenuMessPanel->size();
    const QRect window = form->geometry();
    // 8 and 11 lie beside the listed ids, and -1 is the value MainMenuGuideId holds when no page
    // is shown.
    for (int id : {8, 11, -1}) {
        SCOPED_TRACE(id);
        form->ShowMainMenuGuide(id);
        // The id is recorded even though nothing is laid out, and the panel stays open but empty.
        EXPECT_EQ(form->MainMenuGuideId, id);
        EXPECT_FALSE(form->MainMenuMessPanel->isHidden());
        EXPECT_TRUE(ShownItems().isEmpty()) << ShownItems().join(',').toStdString();
        EXPECT_EQ(form->MainMenuMessPanel->size(), panel);
        EXPECT_EQ(form->geometry(), window);
    }
}

TEST_F(MainMenuGuideTest, HidingTheGuidesHidesEveryItemOfThePanel)
{
    form->ShowMainMenuGuide(7);
    // Without this check the test would also pass if page 7 had shown nothing to hide.
    ASSERT_FALSE(ShownItems().isEmpty());
    // HideGuides differs from the pointer leaving a button: it hides the items and resets the id,
    // while leaving hides the panel itself.
    form->HideGuides();
    EXPECT_TRUE(ShownItems().isEmpty()) << ShownItems().join(',').toStdString();
    EXPECT_EQ(form->MainMenuGuideId, -1);
    // The panel itself stays; its next page lays itself out again.
    EXPECT_FALSE(form->MainMenuMessPanel->isHidden());
    form->ShowMainMenuGuide(5);
    EXPECT_FALSE(Item("SpectrumImage")->isHidden());
}

TEST_F(MainMenuGuideTest, APageIsLaidOutWithoutRunningPendingMessages)
{
    bool ran = false;
    // A zero timer fires only when events are processed, so it tells whether laying out a page
    // runs the event loop. If it did, queued input could call back into the form halfway through
    // the layout.
    QTimer::singleShot(0, form.get(), [&ran] { ran = true; });
    form->ShowMainMenuGuide(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(form->MainMenuGuideId, 5);
    // Running the loop now must fire the timer, which proves that it was really waiting during the
    // layout.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(MainMenuGuideTest, ShowingAPageTwiceGivesTheSameLayout)
{
    // Hidden items are recorded as empty boxes, because the place they keep from another page has
    // no meaning. The panel's own geometry is part of the comparison.
    auto snapshot = [this] {
        QList<QRect> boxes;
        for (QWidget* w : form->MainBtnMessPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            boxes << (w->isHidden() ? QRect() : w->geometry());
        return std::make_pair(boxes, form->MainMenuMessPanel->geometry());
    };
    form->ShowMainMenuGuide(3);
    const auto first = snapshot();
    // Pages share labels: mBred1 is on both 0 and 3, so page 0 moves it and page 3 has to put it
    // back from scratch.
    form->ShowMainMenuGuide(0);
    form->ShowMainMenuGuide(3);
    EXPECT_EQ(snapshot(), first);
}

// Every page fits its panel: no label, box or picture runs past the panel's
// right edge or below its bottom (the container page's panel, as designed,
// ends 2 pixels above its picture's bottom, and its frame takes 2 more), and
// the form holds the panel.
TEST_F(MainMenuGuideTest, EveryPageFitsItsPanel)
{
    // Page 9 is left out because it has no items to measure.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 10}) {
        SCOPED_TRACE(id);
        form->ShowMainMenuGuide(id);
        const QSize panel = form->MainBtnMessPanel->size();
        for (QWidget* w : form->MainBtnMessPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            // With the heights of the windowless test the picture ends at 127 + 460 = 587 in a
            // 585-px panel; those 2 pixels and the frame's 2 make the 4 allowed here.
            const int covered = w->objectName() == "MinSurfaceImage" ? 4 : 0;
            EXPECT_GE(w->x(), 0);
            EXPECT_LE(RightOf(w), panel.width());
            EXPECT_LE(BottomOf(w) - covered, panel.height());
        }
        EXPECT_TRUE(QRect(QPoint(), form->size()).contains(form->MainMenuMessPanel->geometry()));
    }
}

TEST_F(MainMenuGuideTest, EachPictureIsDrawn)
{
    struct Row {
        const char* name;
        QRgb mark; // a colour the picture must hold: its curve or background line
    };
    const Row rows[] = {{"FitCurveImage", qRgb(0xFF, 0, 0)},
                        {"PolynomialEquationImage", qRgb(0xFF, 0, 0)},
                        {"GeneralEquationImage", qRgb(0, 0, 0xFF)},
                        {"SpectrumImage", qRgb(0, 0, 0xFF)},
                        {"MinSurfaceImage", qRgb(0x80, 0, 0x80)}}; // the drums' purple ends
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto* l = qobject_cast<QLabel*>(Item(r.name));
        ASSERT_NE(l, nullptr);
        const QImage image = l->pixmap().toImage();
        // Both colour helpers read pixels, which a null image doesn't have.
        ASSERT_FALSE(image.isNull());
        // A picture that was only filled with a background fails here; one drawn without its curve
        // fails on the mark colour.
        EXPECT_FALSE(OfOneColour(image));
        EXPECT_TRUE(HasColour(image, r.mark));
    }
}

// Fixture for the calculator's own controls. Rest and Leave move the pointer, Memo and HintOpen
// read what the form did with it.
class HoverGuideTest : public CalculatorWindowTest {
protected:
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        form->HoverClock = clock.now;
    }
    // The pointer comes to rest in the control's middle once the time has passed.
    void Rest(QWidget* w, int ms)
    {
        // The time must pass before the move, since the move is what measures it. Rests add up
        // while nothing opens: 300 and then 1 make 301.
        clock.advance(ms);
        MoveOver(w, w->rect().center());
    }
    // The corner lies inside the widget but outside the area that counts as resting on it, so this
    // is a leave without a move to another control.
    void Leave(QWidget* w) { MoveOver(w, QPoint(0, 0)); }
    // Splitting an empty text gives a list with one empty string, so the tests check for an empty
    // memo on the text itself.
    QStringList Memo() const { return form->ErrorMemo->toPlainText().split(QLatin1Char('\n')); }
    bool HintOpen() const { return !form->MessControlPanel->isHidden(); }
    HeldClock clock;
};

TEST_F(HoverGuideTest, KeypadKeysWriteTheirHintAfterTheRest)
{
    Rest(form->MultiBtn, 300);
    EXPECT_FALSE(HintOpen()) << "a rest of exactly the threshold does nothing";
    Rest(form->MultiBtn, 1);
    ASSERT_TRUE(HintOpen());
    // The hint panel and FileMarkPanel take turns: one is hidden while the other is open.
    EXPECT_TRUE(form->FileMarkPanel->isHidden());
    EXPECT_EQ(Memo(), Lines(KeypadHintLines(HoverControl::Multi)));

    Leave(form->MultiBtn);
    EXPECT_FALSE(HintOpen());
    EXPECT_FALSE(form->FileMarkPanel->isHidden());
    EXPECT_TRUE(form->ErrorMemo->toPlainText().isEmpty());
    EXPECT_EQ(form->HoverClock, clock.now);

    struct Row {
        QPushButton* key;
        HoverControl control;
        int restMs;
    };
    // The clear key belongs to another mode, so it and the panels around it are shown before it is
    // used.
    Reveal(form->ClearBtn);
    // restMs is the first rest that opens the hint: 301 for a threshold of 300, and 501 for the
    // next and clear keys with theirs of 500.
    const Row rows[] = {{form->TanhBtn, HoverControl::Tanh, 301}, {form->BegPowBtn, HoverControl::BegPow, 301},
                        {form->NextBtn, HoverControl::Next, 501}, {form->ClearBtn, HoverControl::Clear, 501},
                        {form->CoshBtn, HoverControl::Cosh, 301}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key->objectName().toStdString());
        // Restarts the clock, so that restMs - 1 lands exactly on the threshold and the next
        // millisecond passes it.
        Leave(r.key);
        Rest(r.key, r.restMs - 1);
        EXPECT_FALSE(HintOpen());
        Rest(r.key, 1);
        ASSERT_TRUE(HintOpen());
        EXPECT_EQ(Memo(), Lines(KeypadHintLines(r.control)));
        Leave(r.key);
    }
}

TEST_F(HoverGuideTest, AMessageAlreadyShownStaysUntilThePointerLeaves)
{
    // The memo is already in use, so a rest that is long enough must not overwrite it. Leaving the
    // key then clears the message just as it clears a hint.
    form->ShowErrorLines({QStringLiteral("7: a message of the calculator")});
    Rest(form->SinBtn, 400);
    EXPECT_EQ(Memo(), QStringList{QStringLiteral("7: a message of the calculator")});
    Leave(form->SinBtn);
    EXPECT_FALSE(HintOpen());
    EXPECT_TRUE(form->ErrorMemo->toPlainText().isEmpty());
}

TEST_F(HoverGuideTest, SearchHintsQuoteTheBoxesAndNeverRestoreTheModePage)
{
    Reveal(form->FindBtn);
    Reveal(form->ReplaceBtn);
    form->ShowGuide(12);
    // Leaving most buttons with a page brings the mode page back; leaving a search button keeps
    // page 12.
    Leave(form->FindBtn);
    EXPECT_EQ(form->GuideId, 12);
    Rest(form->FindBtn, 201);
    ASSERT_TRUE(HintOpen());
    EXPECT_EQ(Memo(), Lines(KeypadHintLines(HoverControl::Find, "")));
    EXPECT_EQ(form->GuideId, 12);
    Leave(form->FindBtn);
    // The boxes are filled just before the rest, so the expected quotes show that the hint takes
    // their text at that time.
    form->SearchEdit->setText(QStringLiteral("abc"));
    form->ReplaceEdit->setText(QStringLiteral("xyz"));
    Rest(form->ReplaceBtn, 201);
    EXPECT_EQ(Memo(), (QStringList{QStringLiteral("Replace 'abc'"), QStringLiteral("with 'xyz'"),
                                   QStringLiteral("in table from current position to the end. Click with mouse "
                                                  "right button to replace all")}));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
}

TEST_F(HoverGuideTest, AButtonPageGivesWayToTheModePage)
{
    // The mode page here is 0. The returns checked below mean something only if the test starts
    // from it.
    ASSERT_EQ(form->GuideId, 0);
    Rest(form->AccessDBBtn, 301);
    EXPECT_EQ(form->GuideId, 12);
    // Onto the digit keys: the mode page comes back at once.
    MoveOver(form->DigitButtons[5], form->DigitButtons[5]->rect().center());
    EXPECT_EQ(form->GuideId, 0);

    // This time the way back is a move to the button's own corner instead of another control.
    Rest(form->ChartBtn, 301);
    EXPECT_EQ(form->GuideId, 23);
    Leave(form->ChartBtn);
    EXPECT_EQ(form->GuideId, 0);
    EXPECT_EQ(form->HoverClock, clock.now);

    // A bracket key other than the first is measured as the first.
    Rest(form->RightP1Btn, 301);
    EXPECT_EQ(form->GuideId, 15);
    // A formula box also brings the mode page back, with no time passed since the rest.
    MoveOver(form->FormulaAEdit, QPoint(3, 3));
    EXPECT_EQ(form->GuideId, 0);
}

TEST_F(HoverGuideTest, TheColumnButtonHidesAHintButKeepsItsLines)
{
    Rest(form->MultiBtn, 301);
    ASSERT_TRUE(HintOpen());
    // Leaving a key clears the memo, but this button only closes the panel, so the lines of the
    // Multi hint are still there.
    Leave(form->TableControlBtn);
    EXPECT_FALSE(HintOpen());
    EXPECT_FALSE(form->FileMarkPanel->isHidden());
    EXPECT_EQ(Memo(), Lines(KeypadHintLines(HoverControl::Multi)));
}

TEST_F(HoverGuideTest, TheMatrixPanelStopsItsGuardedControls)
{
    form->MatrixPanel->show();
    // A guarded control must return before it touches the clock, both on a rest and on a leave. An
    // unchanged HoverClock proves it.
    const std::int64_t before = form->HoverClock;
    for (QPushButton* b : {form->PowerBtn, form->SinBtn, form->ConstantTimeBtn, form->MatrixBtn, form->LoadFitCBtn}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // 400 ms is above the 300 ms of the keypad keys, so the open matrix panel is what keeps
        // the hint away, not a short rest.
        Rest(b, 400);
        EXPECT_FALSE(HintOpen());
        EXPECT_EQ(form->GuideId, 0);
        Leave(b);
        EXPECT_EQ(form->HoverClock, before);
    }
    // An unguarded key still hints.
    Rest(form->LogBtn, 301);
    EXPECT_TRUE(HintOpen());
    form->MatrixPanel->hide();
}

TEST_F(HoverGuideTest, TheDemonstrationRadiosListTheDemonstrationsOutsideOne)
{
    QRadioButton* radio = form->ExampleRadios[2];
    // The threshold of the radios is 500 ms: exactly 500 does nothing and one more opens page 25.
    Rest(radio, 500);
    EXPECT_EQ(form->GuideId, 0);
    Rest(radio, 1);
    EXPECT_EQ(form->GuideId, 25);
    // With page 3 open a demonstration counts as running, so even 600 ms must leave its page in
    // place.
    form->ShowGuide(3);
    Leave(radio);
    Rest(radio, 600);
    EXPECT_EQ(form->GuideId, 3);
}

TEST_F(HoverGuideTest, TheSurroundingPanelsCloseTheHintWithOneArrowCursor)
{
    Rest(form->PercentBtn, 301);
    ASSERT_TRUE(HintOpen());
    QWidget* panel = form->FieldPanels[0];
    // Looks for a point of the panel that no child covers, so that the move lies on the panel
    // itself. Setting bare ends both loops at the first such point.
    std::optional<QPoint> bare;
    for (int y = 1; y < panel->height() && !bare; ++y)
        for (int x = 1; x < panel->width() && !bare; ++x)
            if (!panel->childAt(x, y))
                bare = QPoint(x, y);
    ASSERT_TRUE(bare.has_value());
    // Moves the clock on so that the later check can tell a restarted HoverClock from an untouched
    // one.
    clock.advance(50);
    MoveOver(panel, *bare);
    // The second move finds the arrow already set and must not push another. One restore must
    // therefore leave no override at all.
    MoveOver(panel, *bare);
    EXPECT_FALSE(HintOpen());
    EXPECT_TRUE(form->ErrorMemo->toPlainText().isEmpty());
    EXPECT_EQ(form->HoverClock, clock.now);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor override was stacked";
}
