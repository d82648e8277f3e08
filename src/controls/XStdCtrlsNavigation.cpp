/*
 * Moves the focus between controls along four links and swaps colours as the focus comes and goes.
 * Tab keys enter through FollowTabKey, Enter and Esc through HandleKeyPress; KeyDown turns Tab or
 * Enter into a link, and FindFocusTarget walks that link from control to control. Focus events
 * pass through entry_, which decides whether DoEnter or DoExit runs.
 */
#include "XStdCtrlsNavigation.h"

#include "ComponentModel.h"
#include "FormComponents.h"
#include "PlatformErrors.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSet>

namespace {

bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Enter on the numeric keypad carries KeypadModifier; without this mask it would not count as a
// plain Enter.
Qt::KeyboardModifiers shiftState(const QKeyEvent& event) {
    return event.modifiers() & ~Qt::KeypadModifier;
}

// The form's dialog-key handling of a plain Enter: its default button, when enabled and
// visible, is clicked.
bool formUsesEnter(const QWidget& control) {
    const auto buttons = control.window()->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

// The form's dialog-key handling of Esc: the window's own key handling (a dialog presses its
// cancel button). True when the window used the key.
bool formUsesEscape(const QWidget& control, const QKeyEvent& event) {
    QWidget* window = control.window();
    // A control that is its own window would get the key back in its own key handling and offer it
    // again without end.
    if (window == &control)
        return false;
    QKeyEvent offered(event.type(), event.key(), event.modifiers(), event.text());
    // A new event starts out accepted, so it is ignored first; otherwise an untouched key could
    // look used.
    offered.ignore();
    QCoreApplication::sendEvent(window, &offered);
    return offered.isAccepted();
}

// The control's own enabled and visible flags; its parents are not looked at.
bool canReceiveFocus(const QWidget& control) {
    return !control.isHidden() && !control.testAttribute(Qt::WA_ForceDisabled);
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QWidget& control) : control_(control) {}

void KeyboardNavigation::SetPrevTab(QWidget* control) {
    prevTab_ = control;
    if (!prevEnter_)
        prevEnter_ = control;
}

// Only an empty partner is filled, so the order of calls matters: with no links set, SetNextTab(A)
// sends Enter to A too, and a later SetNextEnter(B) redirects Enter alone.
void KeyboardNavigation::SetNextTab(QWidget* control) {
    nextTab_ = control;
    if (!nextEnter_)
        nextEnter_ = control;
}

void KeyboardNavigation::SetPrevEnter(QWidget* control) {
    prevEnter_ = control;
    if (!prevTab_)
        prevTab_ = control;
}

void KeyboardNavigation::SetNextEnter(QWidget* control) {
    nextEnter_ = control;
    if (!nextTab_)
        nextTab_ = control;
}

void KeyboardNavigation::ChainAfterPreviousComponent() {
    if (!control_.parentWidget())
        return;
    // The loop leaves the component just before this one, or the last one listed if this control
    // is not in the list. With navigating controls A, B and C in a row, Enter runs A, B, C and
    // Shift+Enter runs back; a component of another kind between two of them leaves them unlinked.
    // The setters also fill Tab links that are still empty.
    QObject* previous = nullptr;
    for (QObject* component : FormComponents(control_.window())) {
        if (component == &control_)
            break;
        previous = component;
    }
    if (auto* navigation = dynamic_cast<KeyboardNavigation*>(previous)) {
        navigation->SetNextEnter(&control_);
        SetPrevEnter(&navigation->control_);
    }
}

// Runs after the standard tab order has moved the focus, so a link that finds a target has the
// last word, and with no link the standard move stands.
void KeyboardNavigation::FollowTabKey(const QKeyEvent& event) {
    RunHandler([&] { KeyDown(event); });
}

bool KeyboardNavigation::HandleKeyPress(QKeyEvent& event) {
    if (shiftState(event) & Qt::ControlModifier)
        return false;
    if (isEnter(event)) {
        // Shift+Enter skips the default button and goes straight to the PrevEnter link.
        if (shiftState(event) != Qt::NoModifier || !formUsesEnter(control_))
            RunHandler([&] { KeyDown(event); });
    } else if (event.key() == Qt::Key_Escape) {
        formUsesEscape(control_, event);
    } else {
        return false;
    }
    event.accept();
    return true;
}

void KeyboardNavigation::KeyDown(const QKeyEvent& event) {
    const Qt::KeyboardModifiers shift = shiftState(event);
    if (shift & Qt::ControlModifier)
        return;
    const bool back = (shift & Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        FindFocusTarget(back ? Link::PrevTab : Link::NextTab);
    else if (isEnter(event))
        FindFocusTarget(back ? Link::PrevEnter : Link::NextEnter);
}

QWidget* KeyboardNavigation::LinkOf(Link link) const {
    switch (link) {
    case Link::PrevTab:
        return prevTab_;
    case Link::NextTab:
        return nextTab_;
    case Link::PrevEnter:
        return prevEnter_;
    case Link::NextEnter:
        return nextEnter_;
    }
    return nullptr;
}

void KeyboardNavigation::FindFocusTarget(Link link) const {
    const Qt::FocusReason reason = link == Link::PrevTab || link == Link::PrevEnter
                                       ? Qt::BacktabFocusReason
                                       : Qt::TabFocusReason;
    // Ends the walk on a ring of unavailable controls. With A to B to C to A and both B and C
    // disabled, the walk from A passes B and C and comes back to focus A, which is not in the set
    // at the start.
    QSet<QWidget*> visited;
    for (QWidget* target = LinkOf(link); target && !visited.contains(target);) {
        const auto* navigation = dynamic_cast<KeyboardNavigation*>(target);
        if (!navigation)
            throw EInvalidCast();
        if (canReceiveFocus(*target)) {
            target->setFocus(reason);
            return;
        }
        visited.insert(target);
        target = navigation->LinkOf(link);
    }
}

void KeyboardNavigation::FocusIn() {
    if (entry_.focusIn())
        DoEnter();
}

void KeyboardNavigation::FocusOut(Qt::FocusReason reason) {
    if (entry_.focusOut(reason))
        DoExit();
}

void KeyboardNavigation::DoEnter() {
    ExchangeColors();
}

void KeyboardNavigation::DoExit() {
    ExchangeColors();
}

// The swap is its own inverse, so entering and leaving must alternate. While focused, inColor_ and
// inFontColor_ hold the normal colours; setting InColor then changes what leaving restores, not
// what is shown now.
void KeyboardNavigation::ExchangeColors() {
    const TColor color = ComponentModel::Color(&control_);
    ComponentModel::SetColor(&control_, inColor_);
    inColor_ = color;
    const TColor fontColor = ComponentModel::FontColor(&control_);
    ComponentModel::SetFontColor(&control_, inFontColor_);
    inFontColor_ = fontColor;
}
