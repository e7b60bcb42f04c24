#pragma once
// The pages of the main menu's guide panel as data, and where their labels,
// edit boxes and pictures go. A page is a list of items, each naming the
// label (or edit box, or picture) of the main-menu pool it uses: a line moves
// the line top y down by its advance and starts at the left margin; a run
// stands on the line's top (plus its offset) right of the item before it, or
// under the left of a named item; a picture stands at y with a width and a
// height given by its rule. Amounts are sums of line pitches p, continuation
// pitches c, the integer quotients c/2 and c/3, and pixels, where p is the
// height of the guide panel's first bold label + 7 and c = p - 5.
//
// Also here: the panel and form height rule that follows a page. Pure
// functions on plain numbers; the texts are Latin-1 byte strings.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace numexa {

struct MenuAmount {
    int pitches = 0;
    int continuations = 0;
    int halves = 0;  // c / 2
    int thirds = 0;  // c / 3
    int pixels = 0;
};

enum class MenuItemKind : std::uint8_t { Line, Run, Picture };
enum class MenuLeft : std::uint8_t { Margin, AfterPrevious, SameAs, Centred };
enum class PictureWidth : std::uint8_t { OfItem, PanelFraction, PanelLess };

struct MenuItem {
    MenuItemKind kind = MenuItemKind::Line;
    std::string name;     // the label, edit box or picture
    std::string text;
    MenuAmount amount;    // lines and pictures: added to y first; runs: offset from y
    MenuLeft left = MenuLeft::Margin;
    std::string leftOf;   // SameAs: the item whose left is taken
    // pictures
    PictureWidth widthRule = PictureWidth::PanelLess;
    std::string widthOf;  // OfItem
    int numerator = 1, denominator = 1; // PanelFraction
    int less = 0;         // PanelLess
    MenuAmount height;
};

// How the panel's height follows the page: from the last line's top or the
// picture's bottom (or from nothing), plus an amount, plus a label's height.
enum class MenuHeightBase : std::uint8_t { LineTop, PictureBottom, Nothing };

struct MainMenuPage {
    int id = 0;
    std::vector<MenuItem> items;
    int firstTop = 2;     // y before the first line's advance
    MenuHeightBase heightBase = MenuHeightBase::LineTop;
    MenuAmount heightPad;
    std::string heightOf; // the label whose height is added; empty: none
    bool mainMenuBase = false; // the form's base height is the main menu's, else the calculator's
};

// The page of an id: 0 to 7, 9 and 10; nothing for any other id.
std::optional<MainMenuPage> MainMenuPageFor(int id);

// Every label and edit box of the main-menu pool, and the five pictures.
const std::vector<std::string>& MainMenuLabelNames();
const std::vector<std::string>& MainMenuEditNames();
const std::vector<std::string>& MainMenuPictureNames();

struct MenuBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0; // pictures only; labels keep their own
};

struct MainMenuLayout {
    std::vector<MenuBox> boxes; // one per item
    int panelHeight = 0;
};

// Places a page's items in a panel of the given width. textWidth gives the
// width of an item's label or edit box with its text set; labelHeight the
// height of a named label.
MainMenuLayout LayoutMainMenuPage(const MainMenuPage& page, int boldLabelHeight, int panelWidth,
                                  const std::function<int(const MenuItem&)>& textWidth,
                                  const std::function<int(const std::string&)>& labelHeight);

struct MenuFormSize {
    int formHeight = 0;
    int panelHeight = 0;
};

// The form grows to hold the panel under the menu bar and a bar's height
// below it; a form that is already high enough keeps its base height and the
// panel reaches down to its bottom.
MenuFormSize MainMenuFormSize(int panelHeight, int menuBarHeight, int baseHeight);

} // namespace numexa
