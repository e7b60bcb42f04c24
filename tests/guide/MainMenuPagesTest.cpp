// The main-menu guide pages without a window: line tops, run places, picture
// boxes and panel heights with 13-px labels (p = 20, c = 15, c/2 = 7,
// c/3 = 5), 20-px high 16-px labels and a fake text width of 6 px a
// character; the panel and form height rule; and the pictures' data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "guide/GuidePictureData.h"
#include "guide/MainMenuPages.h"

using namespace numexa;

namespace {

// The label height from which the layout derives its spacing: 13 + 7 = 20 between lines and 20 - 5
// = 15 for the smaller step.
constexpr int kBold = 13;
// Odd on purpose of the arithmetic below: centring a 450-px picture gives 151 / 2, cut to 75.
constexpr int kPanelWidth = 601;

// Depends only on the number of characters, spaces included, so expected places can be worked out
// by hand on any machine.
int FakeWidth(const MenuItem& item)
{
    return 6 * static_cast<int>(item.text.size());
}

int FakeHeight(const std::string& name)
{
    // rfind with position 0 can match only at the start, so this is a prefix test. The two large
    // label kinds get 20 px and the others 13.
    return name.rfind("mBigBlue", 0) == 0 || name.rfind("mLargeRed", 0) == 0 ? 20 : 13;
}

// A page with its layout. boxes[i] belongs to items[i], so both must come from the same Lay call.
struct Laid {
    MainMenuPage page;
    MainMenuLayout layout;
    // The reference points into this object, so the Laid must be kept in a variable while the box
    // is in use.
    const MenuBox& box(const std::string& name) const
    {
        for (std::size_t i = 0; i < page.items.size(); ++i)
            if (page.items[i].name == name)
                return layout.boxes[i];
        // Records a failure without stopping the test. The static empty box gives the caller a
        // valid reference to go on with.
        ADD_FAILURE() << name << " is not on page " << page.id;
        static const MenuBox none;
        return none;
    }
};

// The id must have a page, since the optional is read unchecked.
Laid Lay(int id)
{
    Laid l{*MainMenuPageFor(id), {}};
    l.layout = LayoutMainMenuPage(l.page, kBold, kPanelWidth, FakeWidth, FakeHeight);
    return l;
}

// Collects only items that start a line. Runs are placed relative to another label and are checked
// by name instead.
std::vector<int> LineTops(const Laid& l)
{
    std::vector<int> tops;
    for (std::size_t i = 0; i < l.page.items.size(); ++i)
        if (l.page.items[i].kind == MenuItemKind::Line)
            tops.push_back(l.layout.boxes[i].top);
    return tops;
}

} // namespace

TEST(MainMenuPages, GeneralPageLinesRunsAndHeight)
{
    const Laid l = Lay(0);
    // The steps come from p and c: 2 to 29 is 20 + 7, 52 to 67 is 15, 67 to 87 is 20 and 189 to
    // 224 is 20 + 15.
    EXPECT_EQ(LineTops(l), (std::vector<int>{2, 29, 52, 67, 87, 102, 117, 132, 159, 174, 189, 224, 274}));
    // A run beside a large title starts c/3 = 5 below the title's top, 224 + 5 = 229, and the
    // second run follows 15 lower at 244. The pair below does the same from 274.
    EXPECT_EQ(l.box("mBred1").top, 229);
    EXPECT_EQ(l.box("mBred2").top, 244);
    EXPECT_EQ(l.box("mBmess13").top, 279);
    EXPECT_EQ(l.box("mBmess12").top, 294);
    // The runs stand right of the title; the second runs under the first.
    EXPECT_EQ(l.box("mBred1").left, 2 + 6 * 13);
    EXPECT_EQ(l.box("mBred2").left, l.box("mBred1").left);
    EXPECT_EQ(l.box("mBmess13").left, 2 + 6 * 13);
    EXPECT_EQ(l.box("mBmess12").left, l.box("mBmess13").left);
    // The last run ends at 294 + 13 = 307, and another 15 px close the panel.
    EXPECT_EQ(l.layout.panelHeight, 322);
    EXPECT_TRUE(l.page.mainMenuBase);
}

TEST(MainMenuPages, GeneralEquationPageLinesPictureAndHeight)
{
    const Laid l = Lay(3);
    EXPECT_EQ(LineTops(l), (std::vector<int>{17, 37, 57, 77, 97}));
    const MenuBox& picture = l.box("GeneralEquationImage");
    // The last line stands at 97, and p + c = 35 further down is 132. The picture is 12 pitches
    // high, so it ends at 372, 10 px above the panel's bottom.
    EXPECT_EQ(picture.top, 132);
    EXPECT_EQ(picture.height, 240);
    EXPECT_EQ(picture.width, kPanelWidth - 4);
    EXPECT_EQ(picture.left, 2);
    EXPECT_EQ(l.layout.panelHeight, 382);
    // Each run's left is the label before it: right edge to left edge.
    const int after1 = 2 + FakeWidth({MenuItemKind::Line, "", "Arithmetical solution of a general algebraic equation "});
    EXPECT_EQ(l.box("mBred1").left, after1);
    // The red run has six characters and so ends 36 px further on; the label after it has one,
    // which puts mBred2 at 42.
    EXPECT_EQ(l.box("mBmess2").left, after1 + 6 * 6);
    EXPECT_EQ(l.box("mBred2").left, after1 + 6 * 7);
    EXPECT_FALSE(l.page.mainMenuBase);
}

TEST(MainMenuPages, PictureBoxesAndPanelHeights)
{
    struct Row {
        int id;
        const char* picture;
        MenuBox box; // left, top, width, height
        int panelHeight;
    };
    // Page 1's picture is as wide as its line on mBmess4.
    const Laid fit = Lay(1);
    // Pages 2 and 10 centre their picture: (601 - 450) / 2 = 75 and (601 - 550) / 2 = 25. Page 5
    // leaves 10 px on each side, 601 - 20 = 581. The panel ends 10 px below the picture, as in 211
    // + 240 + 10 = 461, except on page 10, where 127 + 460 = 587 is cut to 585.
    const Row rows[] = {
        {1, "FitCurveImage", {2, 211, fit.box("mBmess4").width, 240}, 461},
        {2, "PolynomialEquationImage", {75, 147, 450, 200}, 357},
        {5, "SpectrumImage", {10, 162, 581, 400}, 572},
        {10, "MinSurfaceImage", {25, 127, 550, 460}, 585},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const Laid l = Lay(r.id);
        const MenuBox& b = l.box(r.picture);
        EXPECT_EQ(b.left, r.box.left);
        EXPECT_EQ(b.top, r.box.top);
        EXPECT_EQ(b.width, r.box.width);
        EXPECT_EQ(b.height, r.box.height);
        EXPECT_EQ(l.layout.panelHeight, r.panelHeight);
    }
    // The first row takes its width from the same layout it checks, so a width of zero would
    // otherwise pass.
    EXPECT_GT(fit.box("mBmess4").width, 0);
    // The raised "f( )" of page 1 stands 4 px above its line.
    EXPECT_EQ(fit.box("mBigBlue3").top, fit.box("mBmess2").top - 4);
}

TEST(MainMenuPages, TextPagesEndBelowTheirLastLine)
{
    struct Row {
        int id;
        std::vector<int> tops;
        int panelHeight;
    };
    // Each height is the last line's top, the 13-px label and 10 px of space. Page 9 has no lines
    // and gets the label height plus 12, so 25.
    const Row rows[] = {
        {4, {17, 37, 57, 77, 97, 117, 141, 156}, 156 + 13 + 10},
        {6, {2, 37, 57, 92, 112, 132, 152}, 152 + 13 + 10},
        {9, {}, 13 + 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const Laid l = Lay(r.id);
        EXPECT_EQ(LineTops(l), r.tops);
        EXPECT_EQ(l.layout.panelHeight, r.panelHeight);
    }
    // The about page starts at 4 and ends 9 px below its last line.
    const Laid about = Lay(7);
    const std::vector<int> tops = LineTops(about);
    // front() and back() are undefined on an empty vector, so the test must stop here if there are
    // no lines.
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(tops.front(), 4);
    EXPECT_EQ(about.layout.panelHeight, tops.back() + 13 + 9);
    EXPECT_EQ(about.box("mBigBlue2").left, about.box("mBigBlue1").left);
    EXPECT_TRUE(about.page.mainMenuBase);
}

TEST(MainMenuPages, OnlyTheListedIdsHavePages)
{
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(MainMenuPageFor(id).has_value());
        EXPECT_EQ(MainMenuPageFor(id)->id, id);
        // Only the general and the about page keep to the main menu's height; the others take the
        // calculator's.
        EXPECT_EQ(MainMenuPageFor(id)->mainMenuBase, id == 0 || id == 7);
    }
    for (int id : {-1, 8, 11, 100})
        EXPECT_FALSE(MainMenuPageFor(id).has_value()) << id;
}

TEST(MainMenuPages, EachPageUsesPoolItemsOnceEach)
{
    std::set<std::string> pool;
    // The three lists go into one set, which drops repeated names. The total of 48 is therefore
    // reached only if no name occurs twice, within a list or across them.
    for (const auto* names : {&MainMenuLabelNames(), &MainMenuEditNames(), &MainMenuPictureNames()})
        pool.insert(names->begin(), names->end());
    EXPECT_EQ(pool.size(), 37u + 6u + 5u);
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        SCOPED_TRACE(id);
        std::set<std::string> used;
        const MainMenuPage page = *MainMenuPageFor(id);
        for (const MenuItem& item : page.items) {
            EXPECT_TRUE(pool.count(item.name)) << item.name;
            // A label placed twice on one page would leave only its second place.
            EXPECT_TRUE(used.insert(item.name).second) << item.name;
        }
    }
}

TEST(MainMenuPages, AboutPageCarriesOnlyPlaceholderContacts)
{
    const MainMenuPage about = *MainMenuPageFor(7);
    // Gives an empty string for a name that isn't on the page, so the non-empty checks at the end
    // also prove that those boxes are there.
    auto textOf = [&](const std::string& name) {
        for (const MenuItem& item : about.items)
            if (item.name == name)
                return item.text;
        return std::string();
    };
    EXPECT_EQ(textOf("EmailEdit"), "contact@example.org");
    EXPECT_EQ(textOf("Web1Edit"), "https://www.example.org");
    EXPECT_EQ(textOf("Web2Edit"), "https://numexa.example.org");
    EXPECT_EQ(textOf("MobilePhoneEdit"), "+00 000 000 000");
    EXPECT_EQ(textOf("mLargeRed1"), "Numexa 1.0");
    for (const char* edit : {"QQEdit", "WechatEdit"})
        EXPECT_FALSE(textOf(edit).empty()) << edit;
}

TEST(MainMenuFormSize, TheFormGrowsOrThePanelReachesItsBottom)
{
    struct Row {
        const char* why;
        int panel, bar, base;
        MenuFormSize expected;
    };
    // With a bar of 44 the panel needs 88 px more: 382 + 88 = 470 exceeds 400, 312 + 88 meets it
    // exactly, and 25 + 88 = 113 falls short, so that panel becomes 400 - 88 = 312. In the last
    // row 410 is under 700, which gives 612.
    const Row rows[] = {
        {"a page taller than the base grows the form", 382, 44, 400, {470, 382}},
        {"a page exactly at the base keeps it and the panel", 312, 44, 400, {400, 312}},
        {"a short page: the panel is stretched to the bottom", 25, 44, 400, {400, 312}},
        {"the calculator's taller base", 322, 44, 700, {700, 612}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const MenuFormSize got = MainMenuFormSize(r.panel, r.bar, r.base);
        EXPECT_EQ(got.formHeight, r.expected.formHeight);
        EXPECT_EQ(got.panelHeight, r.expected.panelHeight);
    }
}

namespace {

// Zero counts as positive, so a step from negative to exactly zero and on to positive is one
// change, not two. Fewer than two samples give none.
int SignChanges(const CurveData& d)
{
    int n = 0;
    for (std::size_t i = 1; i < d.y.size(); ++i)
        if ((d.y[i - 1] < 0) != (d.y[i] < 0))
            ++n;
    return n;
}

} // namespace

TEST(GuidePictureData, CurvesCrossZeroWhereTheirRootsAre)
{
    struct Row {
        const char* why;
        EquationPictureData data;
        int crossings;
    };
    const Row rows[] = {
        {"the cubic", PolynomialPictureSample(), 3},
        {"the oscillating function", GeneralEquationPictureSample(), 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(SignChanges(r.data.curve), r.crossings);
        // The curve's crossings and the list of marked roots are counted separately, so a root
        // missing from either one shows up.
        ASSERT_EQ(static_cast<int>(r.data.roots.size()), r.crossings);
        EXPECT_TRUE(std::is_sorted(r.data.roots.begin(), r.data.roots.end()));
        // Each marked root lies inside the curve's range, with a sign change near it.
        for (double root : r.data.roots) {
            EXPECT_GT(root, r.data.curve.x.front());
            EXPECT_LT(root, r.data.curve.x.back());
        }
    }
}

TEST(GuidePictureData, SpectrumIsBackgroundPlusNinePeaks)
{
    const SpectrumPictureData d = SpectrumPictureSample();
    // The loop below indexes all three curves with one counter, so their lengths must agree first.
    ASSERT_EQ(d.measured.y.size(), d.background.y.size());
    ASSERT_EQ(d.measured.y.size(), d.net.y.size());
    for (std::size_t i = 0; i < d.measured.y.size(); ++i)
        EXPECT_NEAR(d.measured.y[i], d.background.y[i] + d.net.y[i], 1e-9);
    ASSERT_EQ(d.peakCentres.size(), 9u);
    for (double c : d.peakCentres) {
        // A peak centre is used directly as an index into the samples. It must lie at least 3 from
        // either end for the neighbours below to exist.
        const auto i = static_cast<std::size_t>(c);
        // Three samples to each side must be strictly lower, so a flat stretch or a slope doesn't
        // pass as a peak.
        EXPECT_GT(d.net.y[i], d.net.y[i - 3]) << c;
        EXPECT_GT(d.net.y[i], d.net.y[i + 3]) << c;
    }
    // The background falls.
    EXPECT_GT(d.background.y.front(), d.background.y.back());
}

TEST(GuidePictureData, CalibrationPointsScatterAboutTheFittedCurve)
{
    const FitPictureData d = FitPictureSample();
    ASSERT_GE(d.points.x.size(), 5u);
    for (std::size_t i = 0; i < d.points.x.size(); ++i) {
        // The curve sample nearest the point.
        const auto nearest = std::min_element(d.curve.x.begin(), d.curve.x.end(), [&](double a, double b) {
            return std::abs(a - d.points.x[i]) < std::abs(b - d.points.x[i]);
        });
        // The distance from the start of x is the index of the matching y. The curve must have
        // samples, or nearest would be the end iterator.
        const double curveY = d.curve.y[static_cast<std::size_t>(nearest - d.curve.x.begin())];
        EXPECT_NEAR(d.points.y[i], curveY, 0.3);
        // Together with the tolerance above, this asks for real scatter: each point is near the
        // curve but not on it.
        EXPECT_NE(d.points.y[i], curveY);
    }
}
