// The guide panels of the main window. The guide panel shows the page of the
// current mode or of a button as lines of labels taken from pools made with
// the window; the main menu's panel is laid out in MainFormMainMenuGuide.cpp.

#include <QFontMetrics>
#include <QLabel>

#include "app/MainForm.h"
#include "guide/GuideLayout.h"
#include "guide/GuidePages.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"

using namespace numexa;

// The pools are indexed by the numeric value of a RunKind, so the window's array must have exactly
// PooledRunKinds entries. A kind added on one side only stops the build here.
static_assert(std::tuple_size_v<decltype(TMainForm::GuideLabels)> == PooledRunKinds);

namespace {

struct LabelLook {
    int pixelSize;
    bool bold;
    QColor colour;
};

LabelLook LookOf(RunKind kind)
{
    switch (kind) {
    case RunKind::Plain: return {11, false, colors::Black};
    case RunKind::Bold: return {11, true, colors::Black};
    case RunKind::Blue: return {11, true, colors::Blue};
    case RunKind::LargeBlue: return {13, true, colors::Blue};
    case RunKind::Green: return {11, true, colors::Green};
    case RunKind::Red: return {11, true, colors::Red};
    case RunKind::LightRed: return {11, false, colors::Red};
    case RunKind::Maroon: return {11, true, colors::Maroon};
    case RunKind::Teal: return {11, true, colors::Teal};
    case RunKind::Click: return {11, true, colors::Green};
    }
    // Reached only by a value outside the enumerators; such a run is drawn like plain text.
    return {11, false, colors::Black};
}

// The name of the index-th label of a kind (0-based): the window's own names
// for the labels made at start-up, the same scheme for those a page adds.
QString GuideLabelName(RunKind kind, int index)
{
    // Names count from 1 while pool positions count from 0.
    const int n = index + 1;
    switch (kind) {
    case RunKind::Plain: return QStringLiteral("Mess%1").arg(n);
    case RunKind::Bold: return QStringLiteral("Bmess%1").arg(n);
    case RunKind::Blue: return QStringLiteral("Blue%1").arg(n);
    case RunKind::LargeBlue: return QStringLiteral("BBlue%1").arg(n);
    case RunKind::Green: return QStringLiteral("Green%1").arg(n);
    case RunKind::Red:
        // Red labels change scheme along the pool: index 9 gives Red10, index 10 Bred0, index 11
        // Bred01 and index 12 BoldRed13. They stop using Red%1 after Red10 because the light red
        // labels go on from there.
        if (index < 10)
            return QStringLiteral("Red%1").arg(n);
        if (index == 10)
            return QStringLiteral("Bred0");
        if (index == 11)
            return QStringLiteral("Bred01");
        return QStringLiteral("BoldRed%1").arg(n);
    // Starts after the ten names of the bold red labels: index 0 gives Red11.
    case RunKind::LightRed: return QStringLiteral("Red%1").arg(10 + n);
    case RunKind::Maroon: return QStringLiteral("Bred%1").arg(n);
    case RunKind::Teal: return QStringLiteral("Cyan%1").arg(n);
    case RunKind::Click: break;
    }
    return QStringLiteral("ClickMe");
}

void StyleGuideLabel(QLabel* l, RunKind kind)
{
    const LabelLook look = LookOf(kind);
    // Captions are taken literally, so a character such as < in a formula is not read as markup.
    l->setTextFormat(Qt::PlainText);
    // With no margin or indent the label is as wide as its text. ShowGuide passes that width to
    // the layout, where any padding would show up as gaps between the runs of a line.
    l->setMargin(0);
    l->setIndent(0);
    l->setWordWrap(false);
    l->setFont(DesignFont(look.pixelSize, look.bold));
    SetFontColor(l, look.colour);
    l->adjustSize();
    l->hide();
}

QLabel* MakeGuideLabel(QWidget* parent, RunKind kind, int index)
{
    // The parent widget owns the label and deletes it; the pools hold plain pointers.
    auto* l = new QLabel(parent);
    l->setObjectName(GuideLabelName(kind, index));
    StyleGuideLabel(l, kind);
    return l;
}

ClickLabel* MakeClickLabel(QWidget* parent, const char* name)
{
    auto* l = new ClickLabel(QStringLiteral("Click me"), parent);
    l->setObjectName(QString::fromLatin1(name));
    SetColor(l, colors::Yellow);
    StyleGuideLabel(l, RunKind::Click);
    return l;
}

} // namespace

void TMainForm::CreateGuideComponents()
{
    // Asking for the last index of a pool makes all the labels before it too, see GuideLabel. Each
    // pool size must be at least 1, since a size of 0 would ask for index -1.
    for (int kind = 0; kind < PooledRunKinds; ++kind)
        GuideLabel(kind, GuidePoolSizes[static_cast<std::size_t>(kind)] - 1);
    // Needs the Bold pool filled by the loop above. ShowGuide takes the line height from this
    // label's font.
    Bmess1 = GuideLabels[static_cast<std::size_t>(RunKind::Bold)].front();
    ClickMe = MakeClickLabel(MessagePanel, "ClickMe");
    Sub_ClickMe = MakeClickLabel(MessagePanel, "Sub_ClickMe");
    connect(ClickMe, &ClickLabel::clicked, this, [this] { LoadSpectrumClick(); });
    connect(Sub_ClickMe, &ClickLabel::clicked, this, [this] { LoadSpectrumClick(); });
    CreateMainMenuGuideComponents();
}

// Returns a label of a pool, adding labels until the index exists: with 3 labels in the pool,
// index 5 makes those at 3, 4 and 5. Added labels stay for later pages. Earlier pointers remain
// valid when the pool grows, because the vector holds only pointers. A kind without a pool makes
// at() throw.
QLabel* TMainForm::GuideLabel(int kind, int index)
{
    std::vector<QLabel*>& pool = GuideLabels.at(static_cast<std::size_t>(kind));
    while (static_cast<int>(pool.size()) <= index)
        pool.push_back(MakeGuideLabel(MessagePanel, static_cast<RunKind>(kind), static_cast<int>(pool.size())));
    return pool[static_cast<std::size_t>(index)];
}

// Builds a page in passes: assign and measure labels, join lines if height is short, lay out, then
// fit the panel and the window. The order matters, since each pass uses the sizes found by the one
// before.
void TMainForm::ShowGuide(int id)
{
    // Labels are shared by all pages, so those of the previous page must go first; a shorter page
    // would leave some of them standing.
    HideGuides();
    MessagePanel->show();
    SetAlign(MessagePanel, Align::None);
    MessagePanel->move(0, 0);
    // Recorded before the lookup, so GuideId holds the requested id even when no page is found and
    // the panel stays blank.
    GuideId = id;

    GuideContext context;
    context.columnKinds = CalcSheetHeader.ColumnKinds;
    context.lastFieldIndex = LastFieldIndex;
    context.subMode = SubMode;
    context.maxRows = MaxRows;
    std::optional<GuidePage> page = GuidePageFor(id, context);
    if (!page)
        return;

    // Each run takes the next label of its kind; its caption sizes it.
    std::array<int, RunKindCount> taken{};
    // Both tables are indexed by line, then run, in step with page->lines. The layout's boxes are
    // read with the same indices.
    std::vector<std::vector<QLabel*>> labels;
    RunWidths widths;
    labels.reserve(page->lines.size());
    widths.reserve(page->lines.size());
    for (const GuideLine& line : page->lines) {
        std::vector<QLabel*>& lineLabels = labels.emplace_back();
        std::vector<int>& lineWidths = widths.emplace_back();
        for (const GuideRun& run : line.runs) {
            const auto kind = static_cast<std::size_t>(run.kind);
            QLabel* l = nullptr;
            // The click labels are not pooled: the first click run of a page takes ClickMe, a
            // later one Sub_ClickMe.
            if (run.kind == RunKind::Click)
                l = taken[kind]++ == 0 ? static_cast<QLabel*>(ClickMe) : static_cast<QLabel*>(Sub_ClickMe);
            else
                l = GuideLabel(static_cast<int>(kind), taken[kind]++);
            l->setText(QString::fromLatin1(run.text.data(), static_cast<qsizetype>(run.text.size())));
            l->adjustSize();
            lineLabels.push_back(l);
            lineWidths.push_back(l->width());
        }
    }

    // One line height serves the whole page, whatever kinds of run a line holds.
    const int labelHeight = QFontMetrics(Bmess1->font()).height();
    // Where the window cannot grow tall enough for the page, a line runs on
    // with its continuation into the width the screen leaves beside the window.
    const QRect area = AvailableScreenRectOf(this);
    if (!area.isEmpty() && MessagePanel->parentWidget() == TotMessagePanel && LeftControlPanel->isVisible()) {
        // Title bar and window edges. The screen area has to hold them too, but height() and
        // width() leave them out.
        const QSize border = frameGeometry().size() - geometry().size();
        const int inner = 2 * TotMessagePanel->frameWidth();
        // The room in the container now plus what the window can still grow. With a container of
        // 400, inner 2, screen area 1040, border 39 and window 700 this is 398 + 301 = 699.
        const int maxHeight = TotMessagePanel->height() - inner + area.height() - border.height() - height();
        const int maxWidth = TotMessagePanel->width() - inner + area.width() - border.width() - width();
        const std::size_t before = page->lines.size();
        // Changes the page and the widths in place; the labels know nothing of it and are
        // regrouped below.
        JoinContinuations(*page, widths, labelHeight, maxWidth, maxHeight,
                          QFontMetrics(GuideLabel(0, 0)->font()).horizontalAdvance(QLatin1Char(' ')));
        if (page->lines.size() != before) {
            // The labels follow the joined lines run for run.
            std::vector<QLabel*> flat;
            // Flattening and dealing out again works because joining keeps the runs in order.
            // Lines of 2 and 1 runs that become one line of 3 take labels 0, 1 and 2.
            for (const std::vector<QLabel*>& line : labels)
                flat.insert(flat.end(), line.begin(), line.end());
            labels.clear();
            std::size_t k = 0;
            for (const GuideLine& line : page->lines) {
                std::vector<QLabel*>& lineLabels = labels.emplace_back();
                for (std::size_t r = 0; r < line.runs.size() && k < flat.size(); ++r)
                    lineLabels.push_back(flat[k++]);
            }
        }
    }
    // Must come after the joining, since it places the lines as they now stand.
    const GuideLayout layout = LayoutGuidePage(*page, labelHeight, widths);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t r = 0; r < labels[i].size(); ++r) {
            QLabel* l = labels[i][r];
            const RunBox& box = layout.runs[i][r];
            l->setGeometry(box.left, box.top, box.width, l->height());
            if (l == ClickMe || l == Sub_ClickMe)
                l->show();
        }
    for (const std::vector<QLabel*>& line : labels)
        for (QLabel* l : line)
            l->show();
    MessagePanel->resize(layout.panelWidth, layout.panelHeight);
    // A panel wider than its container widens the left side and the window.
    if (MessagePanel->parentWidget() == TotMessagePanel) {
        // A page 520 wide in a container of 480 with a frame of 1 needs 520 + 2 - 480 = 42 more.
        // The left side and the window grow by the same amount, so the rest of the window keeps
        // its width. A narrower page never shrinks them here.
        const int wider = layout.panelWidth + 2 * TotMessagePanel->frameWidth() - TotMessagePanel->width();
        if (wider > 0) {
            LeftControlPanel->resize(LeftControlPanel->width() + wider, LeftControlPanel->height());
            resize(width() + wider, height());
            RealignChildren(this);
        }
    }

    WindowRuleInput in;
    // Read after the resizing above, so the rule sees the new panel height and the window as it
    // stands now.
    in.panelHeight = MessagePanel->height();
    in.containerHeight = TotMessagePanel->height();
    in.windowHeight = height();
    in.windowTop = y();
    in.screenHeight = ScreenRect().height();
    in.windowAligned = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    const WindowPlace place = ApplyWindowRule(page->rule, page->growth, in);
    // The window is touched only where the rule's answer differs from its present height or top.
    if (place.height != height())
        resize(width(), place.height);
    if (place.top != y())
        move(x(), place.top);
}

void TMainForm::RefitGuide()
{
    // Nothing to refit without a page, with the panel hidden, or while the panel sits in another
    // parent, whose height says nothing about this container.
    if (GuideId < 0 || MessagePanel->isHidden() || MessagePanel->parentWidget() != TotMessagePanel)
        return;
    // Rebuilds the page only when it is too tall: in a container of 400 with a frame of 1, a panel
    // of 399 is rebuilt and one of 398 is left alone.
    if (MessagePanel->height() > TotMessagePanel->height() - 2 * TotMessagePanel->frameWidth())
        ShowGuide(GuideId);
}

// Hides the contents only: MessagePanel itself stays as it is and GuideId keeps its value, which
// ShowGuide then replaces.
void TMainForm::HideGuides()
{
    MainMenuGuideId = -1;
    ClickMe->hide();
    Sub_ClickMe->hide();
    HideMainMenuGuideItems();
    for (const std::vector<QLabel*>& pool : GuideLabels)
        for (QLabel* l : pool)
            l->hide();
}
