// Pointer-rest guides of the calculator: the button pages shown while the
// pointer rests on a button, the keypad hints written into the message memo,
// and the controls that bring the mode page back or close the hint. One
// event filter dispatches each mouse move on the exact widget it reached;
// the decisions are the pure functions of HoverGuides.h.

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"

using namespace numexa;

namespace {

// The application-wide cursor becomes the arrow: one override at most,
// changed in place when one is up already.
void SetScreenArrowCursor()
{
    // setOverrideCursor pushes onto a stack at each call. Handlers run on every mouse move, so
    // pushing each time would pile up cursors that each need their own restore.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
    else
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

// Whether a shown child covers the point (the parent's own rectangle aside:
// a child that sticks out still takes the moves over it).
bool ChildAtPoint(const QWidget* parent, QPoint pos)
{
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // geometry() is in the parent's coordinates, like pos. A child that is a window of its own
        // has screen coordinates instead and is left out.
        if (w && !w->isHidden() && !w->isWindow() && w->geometry().contains(pos))
            return true;
    }
    return false;
}

} // namespace

// Fills the two tables the rest of this code works from: HoverBindings says what a move over a
// widget means, HoverReference gives the widget a control is measured by.
void TMainForm::ConnectHoverGuides()
{
    using C = HoverControl;
    const std::pair<QWidget*, C> controls[] = {
        {AccessDBBtn, C::AccessDB}, {LeftP0Btn, C::LeftP0}, {LeftP1Btn, C::LeftP1}, {RightP0Btn, C::RightP0},
        {RightP1Btn, C::RightP1}, {FormatBtn, C::Format}, {IASBtn, C::IAS}, {TableControlBtn, C::TableControl},
        {MatrixBtn, C::Matrix}, {ConstantTimeBtn, C::ConstantTime}, {ChartBtn, C::Chart},
        {ExampleRadios[0], C::ExampleRadio}, {DemostrationLabel, C::DemostrationLabel}, {LoadFitCBtn, C::LoadFitC},
        {MultiBtn, C::Multi}, {DivBtn, C::Div}, {BackBtn, C::Back}, {PercentBtn, C::Percent},
        {StairMultiBtn, C::StairMulti}, {NextBtn, C::Next}, {PriorBtn, C::Prior}, {ResetBtn, C::Reset},
        {PowerBtn, C::Power}, {RootBtn, C::Root}, {BegPowBtn, C::BegPow}, {EndPowBtn, C::EndPow}, {PiBtn, C::Pi},
        {DegreeBtn, C::Degree}, {SinBtn, C::Sin}, {CosBtn, C::Cos}, {TanBtn, C::Tan}, {AsinBtn, C::Asin},
        {AcosBtn, C::Acos}, {AtanBtn, C::Atan}, {FabsBtn, C::Fabs}, {FmodBtn, C::Fmod}, {ExpBtn, C::Exp},
        {LogBtn, C::Log}, {LnBtn, C::Ln}, {SinhBtn, C::Sinh}, {CoshBtn, C::Cosh}, {TanhBtn, C::Tanh},
        {ClearBtn, C::Clear}, {FindBtn, C::Find}, {ReplaceBtn, C::Replace},
    };
    // A repeated call starts afresh instead of binding each widget twice.
    HoverBindings.clear();
    auto bind = [this](QWidget* w, HoverGroup group, C control) {
        if (!w)
            return;
        // Without tracking, Qt sends mouse moves only while a button is held down, and resting the
        // pointer would go unnoticed.
        w->setMouseTracking(true);
        w->installEventFilter(this);
        HoverBindings.push_back({w, group, control});
    };
    // The reference is stored even for a null widget, which bind skips; RunHover then treats its
    // size as zero.
    for (const auto& [w, control] : controls) {
        HoverReference[static_cast<std::size_t>(control)] = w;
        bind(w, HoverGroup::Control, control);
    }
    // The other example radios act as the same control, but HoverReference keeps the first one, so
    // that one's size stands for all of them.
    for (std::size_t i = 1; i < ExampleRadios.size(); ++i)
        bind(ExampleRadios[i], HoverGroup::Control, C::ExampleRadio);

    // Moves over these reset the clock and bring back the mode page, see EdittingPanelMouseMove.
    // The control given to bind is only a filler, since the filter reads it for the Control group
    // alone.
    std::vector<QWidget*> editing{FormulaAEdit, EdittingPanel, DecimalBtn, ComaBtn, MinusBtn, PlusBtn,
                                  CursorLeftBtn, CursorRightBtn, Example1Panel};
    editing.insert(editing.end(), DigitButtons.begin(), DigitButtons.end());
    for (QWidget* w : editing)
        bind(w, HoverGroup::Editing, C::AccessDB);

    // Moves over the bare surface of these close a hint but leave the guide page as it is, see
    // CalAPanelMouseMove. The control is a filler here too.
    std::vector<QWidget*> surrounding{TotMessagePanel, MessagePanel, SymbolPanel, SaveReadControlPanel,
                                      SaveReadButtonPanel, FileMarkPanel, ImageBtnPanel, TableBtnPanel,
                                      ColManagePanel};
    surrounding.insert(surrounding.end(), FieldPanels.begin(), FieldPanels.end());
    surrounding.insert(surrounding.end(), ResultPanels.begin(), ResultPanels.end());
    for (QWidget* w : surrounding)
        bind(w, HoverGroup::Surrounding, C::AccessDB);
}

// Only observes: it returns nothing, so it cannot hold back the event from the widget.
void TMainForm::HoverEventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return;
    // The first binding of the widget decides and ends the search, so a widget should be bound to
    // one group only.
    for (const HoverBinding& b : HoverBindings) {
        if (b.widget != watched)
            continue;
        // A move a child passed up to its panel belongs to the child: the
        // panel acts only on its own bare surface.
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (ChildAtPoint(static_cast<QWidget*>(watched), pos))
            return;
        if (b.group == HoverGroup::Editing)
            EdittingPanelMouseMove();
        else if (b.group == HoverGroup::Surrounding)
            CalAPanelMouseMove();
        else
            HoverMouseMove(b.control, pos.x(), pos.y());
        return;
    }
}

// Brings the 45 controls down to 17 handlers. The sender travels along because the zone size and
// the hint lines depend on the control itself, not just on its handler.
void TMainForm::HoverMouseMove(HoverControl sender, int x, int y)
{
    switch (HandlerOf(sender)) {
    case HoverHandler::AccessDBBtn: AccessDBBtnMouseMove(sender, x, y); break;
    case HoverHandler::LeftP0Btn: LeftP0BtnMouseMove(sender, x, y); break;
    case HoverHandler::FormatBtn: FormatBtnMouseMove(sender, x, y); break;
    case HoverHandler::IASBtn: IASBtnMouseMove(sender, x, y); break;
    case HoverHandler::TableControlBtn: TableControlBtnMouseMove(sender, x, y); break;
    case HoverHandler::MatrixBtn: MatrixBtnMouseMove(sender, x, y); break;
    case HoverHandler::ConstantTimeBtn: ConstantTimeBtnMouseMove(sender, x, y); break;
    case HoverHandler::ChartBtn: ChartBtnMouseMove(sender, x, y); break;
    case HoverHandler::Example1Radio: Example1RadioMouseMove(sender, x, y); break;
    case HoverHandler::LoadFitCBtn: LoadFitCBtnMouseMove(sender, x, y); break;
    case HoverHandler::MultiBtn: MultiBtnMouseMove(sender, x, y); break;
    case HoverHandler::NextBtn: NextBtnMouseMove(sender, x, y); break;
    case HoverHandler::PowerBtn: PowerBtnMouseMove(sender, x, y); break;
    case HoverHandler::SinBtn: SinBtnMouseMove(sender, x, y); break;
    case HoverHandler::LogBtn: LogBtnMouseMove(sender, x, y); break;
    case HoverHandler::ClearBtn: ClearBtnMouseMove(sender, x, y); break;
    case HoverHandler::FindBtn: FindBtnMouseMove(sender, x, y); break;
    }
}

namespace {

// One mouse move of any hover handler: measure, decide, act.
void RunHover(TMainForm& form, HoverHandler handler, HoverControl sender, int x, int y)
{
    // A missing reference widget counts as 0 by 0. No point lies strictly inside such a zone, so
    // its control never counts as rested on.
    auto sizeOf = [&form](HoverControl c) {
        const QWidget* w = form.HoverReference[static_cast<std::size_t>(c)];
        return w ? ZoneSize{w->width(), w->height()} : ZoneSize{};
    };
    const HoverHandlerRule& rule = RuleOf(handler);
    HoverState state;
    // The coordinates are relative to the widget under the pointer. For a button of 60 by 25 and a
    // divisor of 4 the margins are b = 15 and a = 5, so x from 16 to 44 and y from 6 to 19 are
    // inside.
    state.inZone = InCentralZone(x, y, ZoneSizeFor(sender, sizeOf), rule.divisor);
    // The comparison is strict: with a threshold of 300, a rest of 300 ms is too short and 301 ms
    // is enough.
    state.restedLongEnough = RestLongerThan(RunClockMs(), form.HoverClock, rule.thresholdMs);
    state.guideId = form.GuideId;
    // The matrix panel may not exist, which counts as not visible.
    state.matrixPanelVisible = form.MatrixPanel && !form.MatrixPanel->isHidden();
    state.messagePanelVisible = !form.MessControlPanel->isHidden();
    // The decision rests on the state gathered above. The steps below change GuideId and the
    // panels, so they must not be mixed with gathering it.
    const HoverAction action = DecideHover(handler, state);

    if (action.arrowCursor)
        SetScreenArrowCursor();
    // Page 0 is a valid page; a negative number means no page is to be shown.
    if (action.showPage >= 0)
        form.ShowGuide(action.showPage);
    // Like CloseKeypadHint, except that the memo keeps its text.
    if (action.leaving == LeavingStep::HideHintKeepMemo) {
        form.MessControlPanel->hide();
        form.FileMarkPanel->show();
    } else if (action.leaving == LeavingStep::CloseHint || action.closeHint) {
        form.CloseKeypadHint();
    }
    // Has to follow the closing above, because that shows FileMarkPanel again; in the reverse
    // order the panel would stay visible.
    if (action.hideFileMark)
        form.FileMarkPanel->hide();
    // Also after the closing, which would otherwise empty the memo just filled. The search and
    // replacement texts are read at this moment, so the hint quotes what the boxes hold now.
    if (action.openHint)
        form.OpenKeypadHint(KeypadHintLines(sender, ToLatin1(form.SearchEdit->text()),
                                            ToLatin1(form.ReplaceEdit->text())));
    // Takes a fresh reading rather than the one used for the decision, so the time spent showing
    // pages or hints does not count as rest.
    if (action.resetClock)
        form.HoverClock = RunClockMs();
    // Comes last and looks at GuideId again, so a page shown by this same move is taken into
    // account.
    if (action.restoreMode)
        form.RestoreModeGuide();
}

} // namespace

// This and the following handlers differ only in the HoverHandler they name. What sets them apart
// lies in RuleOf and DecideHover, so a change of behaviour belongs there.
void TMainForm::AccessDBBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::AccessDBBtn, s, x, y); }
void TMainForm::LeftP0BtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::LeftP0Btn, s, x, y); }
void TMainForm::FormatBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::FormatBtn, s, x, y); }
void TMainForm::IASBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::IASBtn, s, x, y); }
void TMainForm::TableControlBtnMouseMove(HoverControl s, int x, int y)
{
    RunHover(*this, HoverHandler::TableControlBtn, s, x, y);
}
void TMainForm::MatrixBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::MatrixBtn, s, x, y); }
void TMainForm::ConstantTimeBtnMouseMove(HoverControl s, int x, int y)
{
    RunHover(*this, HoverHandler::ConstantTimeBtn, s, x, y);
}
void TMainForm::ChartBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::ChartBtn, s, x, y); }
void TMainForm::Example1RadioMouseMove(HoverControl s, int x, int y)
{
    RunHover(*this, HoverHandler::Example1Radio, s, x, y);
}
void TMainForm::LoadFitCBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::LoadFitCBtn, s, x, y); }
void TMainForm::MultiBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::MultiBtn, s, x, y); }
void TMainForm::NextBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::NextBtn, s, x, y); }
void TMainForm::PowerBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::PowerBtn, s, x, y); }
void TMainForm::SinBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::SinBtn, s, x, y); }
void TMainForm::LogBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::LogBtn, s, x, y); }
void TMainForm::ClearBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::ClearBtn, s, x, y); }
void TMainForm::FindBtnMouseMove(HoverControl s, int x, int y) { RunHover(*this, HoverHandler::FindBtn, s, x, y); }

// Resets the clock so that a rest on a button counts from the last move over the editing area. An
// open hint stays open.
void TMainForm::EdittingPanelMouseMove()
{
    HoverClock = RunClockMs();
    RestoreModeGuide();
}

// Runs on every move over a bare panel, hint or not, so it also empties the memo and shows
// FileMarkPanel when nothing was open. A button's guide page stays up, because the mode page is
// not restored here.
void TMainForm::CalAPanelMouseMove()
{
    SetScreenArrowCursor();
    CloseKeypadHint();
    HoverClock = RunClockMs();
}

void TMainForm::RestoreModeGuide()
{
    // The number of the mode is also the id of its page. The test keeps mouse moves from
    // rebuilding a mode page that is already up.
    if (NeedsModePage(GuideId, FirstButtonGuide))
        ShowGuide(CalcMode);
}

void TMainForm::OpenKeypadHint(const std::vector<std::string>& lines)
{
    // Both are set to fill their parents, so the hint lines get the whole panel.
    SetAlign(ErrorMessDispPanel, Align::Client);
    SetAlign(ErrorMemo, Align::Client);
    QStringList text;
    for (const std::string& line : lines)
        text << FromLatin1(line);
    ShowErrorLines(text);
}

// Clears whatever the memo holds, not only hint lines, and gives the place back to FileMarkPanel.
// It may be called with no hint open.
void TMainForm::CloseKeypadHint()
{
    MessControlPanel->hide();
    FileMarkPanel->show();
    ErrorMemo->clear();
}
