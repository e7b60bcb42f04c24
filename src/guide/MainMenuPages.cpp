/*
 * Describes the guide pages as lists of items and works out where the items go. MainMenuPageFor
 * picks a page by id and builds it from small item helpers; LayoutMainMenuPage then walks its
 * items from first to last, asking the caller through two callbacks for text widths and font
 * heights. MainMenuFormSize turns the resulting height into sizes for the form and the panel. The
 * order of a page's items matters, because runs and some pictures take their place or width from
 * items before them. An item's name has to be in one of the three name lists, from which the
 * caller makes its widgets.
 */
#include "guide/MainMenuPages.h"

namespace numexa {

namespace {

MenuAmount P(int pitches, int pixels = 0) { return {pitches, 0, 0, 0, pixels}; }
MenuAmount PC(int pitches, int continuations) { return {pitches, continuations, 0, 0, 0}; }
MenuAmount C(int continuations = 1) { return {0, continuations, 0, 0, 0}; }
MenuAmount Px(int pixels) { return {0, 0, 0, 0, pixels}; }

// The default advance is nothing, which leaves y where it stands; the pages use it for a first
// line, which then starts at firstTop.
MenuItem Line(std::string name, std::string text, MenuAmount advance = {})
{
    MenuItem item;
    item.kind = MenuItemKind::Line;
    item.name = std::move(name);
    item.text = std::move(text);
    item.amount = advance;
    return item;
}

// A line whose left is that of an item above.
MenuItem LineUnder(std::string name, std::string text, MenuAmount advance, std::string leftOf)
{
    MenuItem item = Line(std::move(name), std::move(text), advance);
    item.left = MenuLeft::SameAs;
    item.leftOf = std::move(leftOf);
    return item;
}

// The offset shifts this one item down or, when negative, up from the line's top: on the fitting
// page Px(-4) lifts the large "f( )" by 4 pixels.
MenuItem Run(std::string name, std::string text, MenuAmount offset = {})
{
    MenuItem item;
    item.kind = MenuItemKind::Run;
    item.name = std::move(name);
    item.text = std::move(text);
    item.amount = offset;
    item.left = MenuLeft::AfterPrevious;
    return item;
}

MenuItem RunUnder(std::string name, std::string text, MenuAmount offset, std::string leftOf)
{
    MenuItem item = Run(std::move(name), std::move(text), offset);
    item.left = MenuLeft::SameAs;
    item.leftOf = std::move(leftOf);
    return item;
}

// For PictureWidth::OfItem the caller must fill in widthOf afterwards; without a matching item the
// width comes out as 0.
MenuItem Picture(std::string name, MenuAmount advance, MenuAmount height, PictureWidth rule)
{
    MenuItem item;
    item.kind = MenuItemKind::Picture;
    item.name = std::move(name);
    item.amount = advance;
    item.height = height;
    item.widthRule = rule;
    item.left = MenuLeft::Centred;
    return item;
}

MenuItem PictureFraction(std::string name, MenuAmount advance, MenuAmount height, int numerator, int denominator)
{
    MenuItem item = Picture(std::move(name), advance, height, PictureWidth::PanelFraction);
    item.numerator = numerator;
    item.denominator = denominator;
    return item;
}

MenuItem PictureLess(std::string name, MenuAmount advance, MenuAmount height, int less)
{
    MenuItem item = Picture(std::move(name), advance, height, PictureWidth::PanelLess);
    item.less = less;
    return item;
}

MainMenuPage GeneralPage()
{
    MainMenuPage page;
    page.id = 0;
    page.mainMenuBase = true;
    // The two red runs stand beside the large mBigBlue2 in two rows. With c = 16 the first lies 8
    // - 2 = 6 pixels below that line's top and the second 16 + 8 - 2 = 22. Runs don't move y, so
    // the advance of mBigBlue3, one pitch and two continuations, has to clear the second row.
    page.items = {
        Line("mLargeRed1", "The evolution of calculators! You will enjoy me!"),
        Line("mBigBlue1", "Complete function", {1, 0, 1, 0, 0}),
        Line("mBmess1", "(1) Calculating maximum 16 consecutive mathematic expressions. An expression can", P(1, 3)),
        Line("mBmess5", "     include the results of the prior expressions.", C()),
        Line("mBmess2", "     It may involve addition, subtraction, multiplication, division, power, root, exponential,",
             P(1)),
        Line("mBmess3", "     denary and natural logarithm, trigonometric, inverse trigonometric and hyperbolic functions,",
             C()),
        Line("mBmess4", "     matrix (dimension 2 to 12), date/time, and a polynomial fitting (calibration) curve", C()),
        Line("mBmess9", "     made by the Special calculus.", C()),
        Line("mBmess6", "(2) Table data processing, coordinate chart of any mathematic function in any range,",
             {1, 0, 1, 0, 0}),
        Line("mBmess7", "     and region-of-interest analysis of experimental spectra: homogeneity, area and peak,", C()),
        Line("mBmess8", "     curve fitting.", C()),
        Line("mBigBlue2", "Time saving: ", PC(1, 1)),
        Run("mBred1", "Automatic calculating!   Automatic checking!", {0, 0, 1, 0, -2}),
        RunUnder("mBred2", "Automatic saving and accessing data!", {0, 1, 1, 0, -2}, "mBred1"),
        Line("mBigBlue3", "Demonstration", PC(1, 2)),
        Run("mBmess13", " 1 to 7 let you be easily qualified with the software, and enjoy the", {0, 0, 0, 1, 0}),
        RunUnder("mBmess12", " excellent functions.", P(1), "mBmess13"),
    };
    // The last line's top is the base, but mBmess12 hangs one pitch below it, so the pad has to
    // include that pitch.
    page.heightPad = P(1, 8);
    page.heightOf = "mBigBlue3";
    return page;
}

MainMenuPage FittingPage()
{
    MainMenuPage page;
    page.id = 1;
    // Built ahead of the list because some fields differ from the helper's: the width follows the
    // mBmess4 line, and the left goes to the margin to match it. mBmess4 has to come before the
    // picture in the list, since BoxOf looks backwards.
    MenuItem picture = Picture("FitCurveImage", PC(1, 1), P(12), PictureWidth::OfItem);
    picture.widthOf = "mBmess4";
    picture.left = MenuLeft::Margin;
    page.items = {
        Line("mBmess1", "Logarithmic polynomial fitting is available in addition to general polynomial fitting.", C()),
        Line("mBmess2", "Let ", P(1)),
        Run("mBigBlue3", "f( )", Px(-4)),
        Run("mBmess7", " denote the polynomial, the 8 fitting modes (polynomial order 1 to 5) are:"),
        Line("mBigBlue1", "    Y=f(x), y=f(log(x)), log(y)=f(x), log(y)=f(log(x)),", P(1, 4)),
        Line("mBigBlue2", "    x=f(y), x=f(log(y)), log(x)=f(y), log(x)=f(log(y)).", PC(1, 1)),
        Line("mBmess3", "The fitting gives the coefficients of the polynomial, its F-ratio and its rms residue.",
             PC(1, 1)),
        Line("mBmess4", "By default the mode and order with the highest F-ratio and the lowest rms residue are taken;",
             C()),
        Line("mBmess5", "you can select another mode and order.", C()),
        Line("mBmess6", "Logarithmic fitting often improves the precision of the calibration curve.", C()),
        picture,
    };
    page.heightBase = MenuHeightBase::PictureBottom;
    page.heightPad = Px(10);
    return page;
}

MainMenuPage CompoundEquationPage()
{
    MainMenuPage page;
    page.id = 2;
    // One sentence is cut into several labels so that the formulas can have their own colour. Runs
    // are set edge to edge, so the spaces between the words belong to the texts.
    page.items = {
        Line("mBmess1", "Arithmetical solution of algebraic compound polynomial equation ", C()),
        Run("mBred1", "F(U(x))=0"),
        Line("mBmess2", "Here ", P(1)),
        Run("mBred2", "F( )"),
        Run("mBmess3", " represents the polynomial, intermediate  function "),
        Run("mBred3", "U(x)"),
        Run("mBmess4", " may be"),
        Line("mSred1", " x, ln(x), log(x), sin(x), cos(x), tan(x), e<x>, sh(x), ch(x), or  th(x)", P(1)),
        Line("mBmess5", "The solution accuracy is about 1 per million. The maximum polynomial order is 8.", PC(1, 1)),
        Line("mBmess6", "For higher order please use routine ", P(1)),
        Run("mBlue1", "Arithmetical solution of equation F(x)=0."),
        PictureFraction("PolynomialEquationImage", PC(1, 1), P(10), 3, 4),
    };
    page.heightBase = MenuHeightBase::PictureBottom;
    page.heightPad = Px(10);
    return page;
}

MainMenuPage GeneralEquationPage()
{
    MainMenuPage page;
    page.id = 3;
    page.items = {
        Line("mBmess1", "Arithmetical solution of a general algebraic equation ", C()),
        Run("mBred1", "F(x)=0"),
        Run("mBmess2", "."),
        Run("mBred2", " F(x)"),
        Run("mBmess3", " may be any mathematic"),
        Line("mBmess4", "function.", P(1)),
        Run("mBmess5", " Maximum 8 solutions are obtained providing more than 8 solutions exist."),
        Line("mBmess6", "The range of solution is limited in ", P(1)),
        Run("mBlue1", "-10000"),
        Run("mBmess7", " < x < "),
        Run("mBlue2", "10000"),
        Run("mBmess8", ". If necessary, you can adapt the"),
        Line("mBmess9", "equation by enlarging the unit of quantity x.", P(1)),
        Line("mBmess10", "The solution accuracy is about 1 per million.", P(1)),
        PictureLess("GeneralEquationImage", PC(1, 1), P(12), 4),
    };
    page.heightBase = MenuHeightBase::PictureBottom;
    page.heightPad = Px(10);
    return page;
}

MainMenuPage IntegrationPage()
{
    MainMenuPage page;
    page.id = 4;
    // A name stands for one widget, so a page may use it once: a second use would replace the text
    // and the place of the first. The numbers needn't follow the reading order, as mBmess12 after
    // mBmess14 shows.
    page.items = {
        Line("mBmess1", "Digital integration of a mathematical function ", C()),
        Run("mBred1", "F(x)"),
        Line("mBmess2", "The region of integration (", P(1)),
        Run("mBred2", "xo"),
        Run("mBmess3", ", "),
        Run("mBred3", "x1"),
        Run("mBmess4", ") is limited in range -10000 to 10000. If necessary, you can"),
        Line("mBmess5", "adapt function ", P(1)),
        Run("mBred5", "F(x)"),
        Run("mBmess6", " by enlarging the unit of quantity "),
        Run("mBred6", "x"),
        Run("mBmess7", "."),
        Line("mBmess9", "If ", P(1)),
        Run("mBred7", "F(x)"),
        Run("mBmess10", " is not a continuous function in the region of integration, the integration crosses over"),
        Line("mBmess11", "the area where the function is not defined.", P(1)),
        Line("mBmess13", "The accuracy of the integration is about 1 per million.", P(1)),
        Line("mBmess14", "About area integration of experimental curves please use ", P(1, 4)),
        Run("mBmess12", "coordinate chart analysis->Area and"),
        Line("mBmess8", " peak (Demonstration 7) of", C()),
        Run("mGreen1", "Zorvo calculator"),
        Run("mBmess15", "."),
    };
    page.heightPad = Px(10);
    page.heightOf = "mBmess15";
    return page;
}

MainMenuPage SpectrumPage()
{
    MainMenuPage page;
    page.id = 5;
    page.items = {
        Line("mBmess1", "Analyze any spectrum with the peaks fitting Gaussian distribution"),
        Line("mBmess2", "Accuracy of the analyis is about 1% for most of the experimental spectra, and less than 5%",
             P(1)),
        Line("mBmess3", "for the spectra with strong background and overlapped peaks.", P(1)),
        Line("mBmess4", "The analysis runs by itself once the spectrum data are entered and you", P(1)),
        Line("mBmess5", "click ", P(1)),
        Run("mGreen1", "Analysis"),
        Run("mBmess9", " button. The background curve is determined and subtracted from the original"),
        Line("mBmess6", "spectrum, and the net spectrum is analysed to obtain the data of all peaks.", P(1)),
        Line("mBmess7", "You can modify the background curve; the analysis then runs again", P(1)),
        Line("mBmess8", "with the modified background.", P(1)),
        PictureLess("SpectrumImage", P(1), P(20), 20),
    };
    page.heightBase = MenuHeightBase::PictureBottom;
    page.heightPad = Px(10);
    return page;
}

MainMenuPage LoanPage()
{
    MainMenuPage page;
    page.id = 6;
    page.items = {
        Line("mBigBlue1", " Bank loan simulation"),
        Line("mGreen1", "Initial data", PC(1, 1)),
        Run("mBmess1", ": amount, term (in month) and annual interest rate (effective or nominal rate)"),
        Line("mBred1", "        Issue", P(1)),
        Run("mBmess2", ": monthly debit, gross interests and list of amortization"),
        Line("mBmess3", "The monthly debit is usually fixed, but another mode can be used, in which the whole term",
             PC(1, 1)),
        Line("mBmess4", "is divided into two partial terms: you give the number of months and the monthly debit", P(1)),
        Line("mBmess5", "of the first one, and the program computes the monthly debit of the second one", P(1)),
        Line("mBmess6", "and lists the amortization of both.", P(1)),
    };
    page.heightPad = Px(10);
    // No item here uses mBmess7. Its font height is what counts, and that equals the height of
    // mBmess6, the last line, since both labels get the same look.
    page.heightOf = "mBmess7";
    return page;
}

MainMenuPage AboutPage()
{
    MainMenuPage page;
    page.id = 7;
    page.firstTop = 4;
    page.mainMenuBase = true;
    // mBigBlue2 is a line and not a run, so y moves on to the second row of the title, yet it
    // starts under mBigBlue1 instead of at the margin. Edit boxes such as EmailEdit are ordinary
    // runs to the layout; the caller's textWidth tells them from labels.
    page.items = {
        Line("mLargeRed1", "Numexa 1.0"),
        Run("mBigBlue1", "   Formulas, data tables and special calculations:"),
        LineUnder("mBigBlue2", "   fitting, equations, spectra, loans and loading", P(1), "mBigBlue1"),
        Line("mBmess2", "Release date: 1 December 2026", PC(1, 1)),
        Line("mBmess3", "Rights holder: The Numexa developers", P(1)),
        Line("mBmess4", "Author: The Numexa developers", C()),
        Line("mGreen1", "Contact", PC(1, 1)),
        Line("mBlue2", "Contact person: ", P(1)),
        Run("mBmess5", "The Numexa developers"),
        Run("mBlue3", "     E-mail: "),
        Run("EmailEdit", "contact@example.org"),
        Line("mBlue4", "Mobile phone: ", P(1)),
        Run("MobilePhoneEdit", "+00 000 000 000"),
        Line("mBlue5", "Telephone: ", P(1)),
        Run("mBmess8", "+00 000 000 001"),
        Run("mBlue6", "     Fax: "),
        Run("mBmess9", "+00 000 000 002"),
        Line("mBlue7", "Messaging accounts: ", P(1)),
        Run("QQEdit", "000000000"),
        Run("WechatEdit", "numexa-example"),
        Line("mBlue8", "Web: ", P(1)),
        Run("Web1Edit", "https://www.example.org"),
        Run("Web2Edit", "https://numexa.example.org"),
        Line("mBmess6", "Example Company", PC(1, 1)),
        Run("mMess1", "   1 Example Street, Example City"),
        Line("mBmess7", "Example Company, distribution", P(1)),
        Run("mMess2", "   2 Example Street, Example City"),
    };
    page.heightPad = Px(9);
    page.heightOf = "mBmess7";
    return page;
}

MainMenuPage MaxLoadingPage()
{
    MainMenuPage page;
    page.id = 9;
    // The page has no items, so the layout reports 12 pixels plus a label's height;
    // MainMenuFormSize then decides how far down the panel reaches.
    page.heightBase = MenuHeightBase::Nothing;
    page.heightPad = Px(12);
    page.heightOf = "mBmess7";
    return page;
}

MainMenuPage MinSurfacePage()
{
    MainMenuPage page;
    page.id = 10;
    page.items = {
        Line("mBigBlue1", "Carton saving!"),
        Line("mBigBlue2", "Design of container with the minimum surface area", P(1)),
        Line("mBred1", "Initial data:", P(1, 5)),
        Line("mBmess1", "    Required number of charged units (goods) in the container,", C()),
        Line("mBmess2", "    Dimension of a unit: length/width/height for a box, diameter/height for a cylinder", C()),
        Line("mBred2", "Issue:", P(1)),
        Line("mBmess4", "    Length/width/height of the container with the minimum surface area, the loading pattern",
             C()),
        PictureFraction("MinSurfaceImage", C(), P(23), 11, 12),
    };
    page.heightBase = MenuHeightBase::PictureBottom;
    page.heightPad = Px(-2);
    return page;
}

// The quotients c / 2 and c / 3 are rounded down before they are multiplied. With p = 21 and c =
// 16, {0, 1, 1, 0, -2} gives 16 + 8 - 2 = 22, and one third is 5. The result may be negative.
int Amount(const MenuAmount& a, int p, int c)
{
    return a.pitches * p + a.continuations * c + a.halves * (c / 2) + a.thirds * (c / 3) + a.pixels;
}

// The box of the last item of that name placed before index `before`.
const MenuBox* BoxOf(const MainMenuPage& page, const MainMenuLayout& layout, const std::string& name,
                     std::size_t before)
{
    // Testing before the decrement lets the unsigned index reach 0 without wrapping. Going
    // backwards finds the nearest earlier item should a name occur twice; the item being placed is
    // left out, as it has no box yet.
    for (std::size_t i = before; i-- > 0;)
        if (page.items[i].name == name)
            return &layout.boxes[i];
    return nullptr;
}

} // namespace

// Builds the page anew at each call, so the caller owns its copy. Id 8 has no page and falls to
// the default.
std::optional<MainMenuPage> MainMenuPageFor(int id)
{
    switch (id) {
    case 0: return GeneralPage();
    case 1: return FittingPage();
    case 2: return CompoundEquationPage();
    case 3: return GeneralEquationPage();
    case 4: return IntegrationPage();
    case 5: return SpectrumPage();
    case 6: return LoanPage();
    case 7: return AboutPage();
    case 9: return MaxLoadingPage();
    case 10: return MinSurfacePage();
    default: return std::nullopt;
    }
}

const std::vector<std::string>& MainMenuLabelNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 15; ++i)
            n.push_back("mBmess" + std::to_string(i));
        for (int i : {1, 2, 3, 5, 6, 7})
            n.push_back("mBred" + std::to_string(i));
        for (int i = 1; i <= 8; ++i)
            n.push_back("mBlue" + std::to_string(i));
        n.push_back("mGreen1");
        for (int i = 1; i <= 3; ++i)
            n.push_back("mBigBlue" + std::to_string(i));
        for (const char* s : {"mLargeRed1", "mSred1", "mMess1", "mMess2"})
            n.emplace_back(s);
        return n;
    }();
    return names;
}

const std::vector<std::string>& MainMenuEditNames()
{
    static const std::vector<std::string> names{"Web1Edit", "Web2Edit", "QQEdit", "WechatEdit", "EmailEdit",
                                                "MobilePhoneEdit"};
    return names;
}

const std::vector<std::string>& MainMenuPictureNames()
{
    static const std::vector<std::string> names{"FitCurveImage", "PolynomialEquationImage", "GeneralEquationImage",
                                                "SpectrumImage", "MinSurfaceImage"};
    return names;
}

// Carries y, the top of the current line, from item to item. With a bold label 14 high, p is 21
// and c is 16, and the general page begins with tops of 2 for mLargeRed1, 2 + 21 + 8 = 31 for
// mBigBlue1, 31 + 21 + 3 = 55 for mBmess1 and 55 + 16 = 71 for mBmess5. One box is added per item,
// so box i belongs to item i, which BoxOf and the caller rely on.
MainMenuLayout LayoutMainMenuPage(const MainMenuPage& page, int boldLabelHeight, int panelWidth,
                                  const std::function<int(const MenuItem&)>& textWidth,
                                  const std::function<int(const std::string&)>& labelHeight)
{
    constexpr int kMargin = 2;
    const int p = boldLabelHeight + 7;
    const int c = p - 5;
    MainMenuLayout layout;
    layout.boxes.reserve(page.items.size());
    int y = page.firstTop;
    int pictureBottom = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const MenuItem& item = page.items[i];
        MenuBox box;
        if (item.kind == MenuItemKind::Picture) {
            // y ends at the picture's top and not at its bottom, so a line after a picture would
            // be placed from that top; the pages that have a picture put it last.
            y += Amount(item.amount, p, c);
            switch (item.widthRule) {
            case PictureWidth::OfItem: {
                const MenuBox* of = BoxOf(page, layout, item.widthOf, i);
                box.width = of ? of->width : 0;
                break;
            }
            case PictureWidth::PanelFraction:
                // Multiplies before it divides to lose less in rounding: 11 * 800 / 12 is 733,
                // while 800 / 12 * 11 would be 726. A denominator of 0 or less gives the full
                // width instead of a division by zero.
                box.width = item.denominator > 0 ? item.numerator * panelWidth / item.denominator : panelWidth;
                break;
            case PictureWidth::PanelLess: box.width = panelWidth - item.less; break;
            }
            box.height = Amount(item.height, p, c);
            box.top = y;
            // A picture is either centred or at the margin; AfterPrevious and SameAs have no
            // effect on it. A width of 733 in a panel of 800 leaves 67, so the left is 33.
            box.left = item.left == MenuLeft::Centred ? (panelWidth - box.width) / 2 : kMargin;
            pictureBottom = box.top + box.height;
            layout.boxes.push_back(box);
            continue;
        }
        if (item.kind == MenuItemKind::Line) {
            y += Amount(item.amount, p, c);
            box.top = y;
        } else {
            // y is left alone, so the next run starts from the line's top again and offsets don't
            // add up.
            box.top = y + Amount(item.amount, p, c);
        }
        // The callback may set the item's text and resize its widget, as ShowMainMenuGuide does,
        // so the layout can't run without touching the widgets there. The box's height stays 0.
        box.width = textWidth(item);
        box.left = kMargin;
        // The last box is that of the item just before, so a run after one at left 2 and 60 wide
        // starts at 62. A run that opens a page has nothing before it and keeps the margin.
        if (item.left == MenuLeft::AfterPrevious && i > 0) {
            const MenuBox& before = layout.boxes.back();
            box.left = before.left + before.width;
        } else if (item.left == MenuLeft::SameAs) {
            if (const MenuBox* of = BoxOf(page, layout, item.leftOf, i))
                box.left = of->left;
        }
        layout.boxes.push_back(box);
    }
    int height = 0;
    switch (page.heightBase) {
    // y is the top of the last line and leaves out the offsets of its runs, so the pad and the
    // heightOf label have to supply the room for the text itself.
    case MenuHeightBase::LineTop: height = y; break;
    case MenuHeightBase::PictureBottom: height = pictureBottom; break;
    case MenuHeightBase::Nothing: height = 0; break;
    }
    height += Amount(page.heightPad, p, c);
    if (!page.heightOf.empty())
        height += labelHeight(page.heightOf);
    layout.panelHeight = height;
    return layout;
}

// With a bar of 30 and a panel of 500, need is 560: a base of 480 gives a form of 560 and a panel
// of 500, while a base of 700 stays and stretches the panel to 640. When need equals the base,
// both branches give the same sizes.
MenuFormSize MainMenuFormSize(int panelHeight, int menuBarHeight, int baseHeight)
{
    const int need = panelHeight + 2 * menuBarHeight;
    if (need > baseHeight)
        return {need, panelHeight};
    return {baseHeight, baseHeight - 2 * menuBarHeight};
}

} // namespace numexa
