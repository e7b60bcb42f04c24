// The main menu's guide panel: the pool of labels, contact edit boxes and
// pictures under MainBtnMessPanel, and ShowMainMenuGuide, which lays a page
// of MainMenuPages.h out in it and sizes the panel and the form.

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "app/MainForm.h"
#include "guide/GuidePictures.h"
#include "guide/MainMenuPages.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {

struct MenuLook {
    int pixelSize;
    bool bold;
    QColor colour;
};

// The first prefix that fits decides, and case counts: names such as mBmess1 match neither "mBlue"
// nor "mBred" and fall through to the bold 11-pixel black of the last line. Labels whose names
// begin with mMess don't come here, since CreateMainMenuGuideComponents gives them the form's
// font.
MenuLook LookOfMenuLabel(const std::string& name)
{
    auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("mBigBlue"))
        return {16, true, colors::Blue};
    if (starts("mLargeRed"))
        return {16, true, colors::Maroon};
    if (starts("mSred"))
        return {13, false, colors::Maroon};
    if (starts("mBred"))
        return {11, true, colors::Maroon};
    if (starts("mBlue"))
        return {11, true, colors::Blue};
    if (starts("mGreen"))
        return {11, true, colors::Green};
    return {11, true, colors::Black};
}

// Takes one byte as one character, so a byte above 127 isn't read as part of a UTF-8 sequence.
QString Latin1Text(const std::string& s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// MainMenuMessPanel must exist by now, as it is handed to the new panel. The labels, edit boxes
// and pictures are children of MainBtnMessPanel, which deletes them with itself, and their object
// names are the keys MainMenuGuideItem searches by. The pictures are drawn last because drawing
// looks their labels up by name.
void TMainForm::CreateMainMenuGuideComponents()
{
    MainBtnMessPanel = new Panel(MainMenuMessPanel, QStringLiteral("MainBtnMessPanel"));
    SetColor(MainBtnMessPanel, colors::Info);
    SetAlign(MainBtnMessPanel, Align::Client);
    for (const std::string& name : MainMenuLabelNames()) {
        auto* l = new QLabel(MainBtnMessPanel);
        l->setObjectName(QString::fromStdString(name));
        // Left to its default, QLabel guesses the format from the text, and the brackets of a text
        // such as "e<x>" could be taken for markup.
        l->setTextFormat(Qt::PlainText);
        // No margin or indent, so that a run placed at the right edge of the item before it
        // continues the text without a gap.
        l->setMargin(0);
        l->setIndent(0);
        l->setWordWrap(false);
        if (name.rfind("mMess", 0) == 0) {
            l->setFont(font()); // the form's own
        } else {
            const MenuLook look = LookOfMenuLabel(name);
            l->setFont(DesignFont(look.pixelSize, look.bold));
            SetFontColor(l, look.colour);
        }
        l->hide();
    }
    // Contact values the user may select and copy.
    for (const std::string& name : MainMenuEditNames()) {
        auto* e = new QLineEdit(MainBtnMessPanel);
        e->setObjectName(QString::fromStdString(name));
        e->setReadOnly(true);
        e->setFrame(false);
        e->setFont(DesignFont(11, true));
        e->setTextMargins(0, 0, 0, 0);
        QPalette palette = e->palette();
        palette.setColor(QPalette::Base, colors::Info);
        palette.setColor(QPalette::Text, colors::Black);
        e->setPalette(palette);
        e->hide();
    }
    for (const std::string& name : MainMenuPictureNames()) {
        auto* picture = new QLabel(MainBtnMessPanel);
        picture->setObjectName(QString::fromStdString(name));
        // The picture is drawn once at a fixed size; scaling lets it fill the box the layout works
        // out from the panel's width and the font.
        picture->setScaledContents(true);
        picture->hide();
    }
    DrawMainMenuGuidePictures();
}

void TMainForm::DrawMainMenuGuidePictures()
{
    auto put = [this](const char* name, const QImage& image) {
        if (auto* l = qobject_cast<QLabel*>(MainMenuGuideItem(name)))
            l->setPixmap(QPixmap::fromImage(image));
    };
    put("FitCurveImage", DrawFitCurvePicture(QSize(560, 240)));
    put("PolynomialEquationImage", DrawPolynomialEquationPicture(QSize(450, 200)));
    put("GeneralEquationImage", DrawGeneralEquationPicture(QSize(600, 240)));
    put("SpectrumImage", DrawSpectrumPicture(QSize(580, 400)));
    DrawMinSurfaceImage();
}

// Returns null for a name that no direct child of the panel has; callers test for it.
QWidget* TMainForm::MainMenuGuideItem(const std::string& name) const
{
    return MainBtnMessPanel->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

void TMainForm::HideMainMenuGuideItems()
{
    for (const auto* names : {&MainMenuPictureNames(), &MainMenuLabelNames(), &MainMenuEditNames()})
        for (const std::string& name : *names)
            if (QWidget* w = MainMenuGuideItem(name))
                w->hide();
}

// An id without a page, such as 8, leaves the function after the panel is shown and before the
// form is resized.
void TMainForm::ShowMainMenuGuide(int id)
{
    HideGuides();
    // Under the menu bar, beside the drop-down of module buttons: the panel
    // never lies over a button the user may click.
    MainMenuMessPanel->setGeometry(0, BottomOf(MainMenuPanel) + 1,
                                   RightOf(SpecialCalPanel) - SubMenuPanel->width(), MainMenuMessPanel->height());
    MainMenuMessPanel->show();
    MainMenuMessPanel->raise();
    SubMenuPanel->raise();
    SetAlign(MainBtnMessPanel, Align::Client);
    MainBtnMessPanel->show();
    // No window messages run here: a pointer move must not lay out another
    // page in the middle of this one.
    MainMenuGuideId = id;
    const std::optional<MainMenuPage> page = MainMenuPageFor(id);
    if (!page)
        return;

    // Each item's text is set (and its label sized) as it is placed.
    auto textWidth = [this](const MenuItem& item) {
        QWidget* w = MainMenuGuideItem(item.name);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(Latin1Text(item.text));
            l->adjustSize();
            return l->width();
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(Latin1Text(item.text));
            e->setCursorPosition(0);
            const QFontMetrics fm(e->font());
            e->resize(fm.horizontalAdvance(e->text()) + 8, fm.height() + 2);
            return e->width();
        }
        // A name without a widget takes no room, so the next run starts where it would have.
        return 0;
    };
    // Measures the font and not the text, so it also answers for a label the page doesn't place,
    // such as mBmess7 on the loan page.
    auto labelHeight = [this](const std::string& name) {
        QWidget* w = MainMenuGuideItem(name);
        return w ? QFontMetrics(w->font()).height() : 0;
    };
    const int boldHeight = QFontMetrics(Bmess1->font()).height();
    const MainMenuLayout layout =
        LayoutMainMenuPage(*page, boldHeight, MainMenuMessPanel->width(), textWidth, labelHeight);
    for (std::size_t i = 0; i < page->items.size(); ++i) {
        QWidget* w = MainMenuGuideItem(page->items[i].name);
        if (!w)
            continue;
        const MenuBox& box = layout.boxes[i];
        // Labels and edit boxes were sized when textWidth measured them and need just a position;
        // a picture gets its size from the box too.
        if (page->items[i].kind == MenuItemKind::Picture)
            w->setGeometry(box.left, box.top, box.width, box.height);
        else
            w->move(box.left, box.top);
        w->show();
    }

    const int base = page->mainMenuBase ? MainMenuBounds[0] : CalcFormHeight;
    const MenuFormSize size = MainMenuFormSize(layout.panelHeight, MainMenuPanel->height(), base);
    MainMenuMessPanel->resize(MainMenuMessPanel->width(), size.panelHeight);
    // MainMenuBounds holds height, width, left and top in that order, while setGeometry takes
    // left, top, width and height.
    setGeometry(MainMenuBounds[2], MainMenuBounds[3], MainMenuBounds[1], size.formHeight);
}
