#pragma once

#include "Colors.h"
#include "EditEvents.h"
#include "ErrorDisplay.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

// What makes a control keyboard-navigating: links naming the controls that Tab, Shift+Tab,
// Enter and Shift+Enter move the focus to, and the colours it shows while it has the focus.
// Setting a link fills its empty partner (PrevTab and PrevEnter, NextTab and NextEnter). A
// link names any control, but only keyboard-navigating ones can be reached; a destroyed target
// leaves the link empty.
class KeyboardNavigation {
public:
    virtual ~KeyboardNavigation() = default;
    KeyboardNavigation(const KeyboardNavigation&) = delete;
    KeyboardNavigation& operator=(const KeyboardNavigation&) = delete;

    // Target of Shift+Tab.
    QWidget* PrevTab() const { return prevTab_; }
    void SetPrevTab(QWidget* control);
    // Target of Tab.
    QWidget* NextTab() const { return nextTab_; }
    void SetNextTab(QWidget* control);
    // Target of Shift+Enter.
    QWidget* PrevEnter() const { return prevEnter_; }
    void SetPrevEnter(QWidget* control);
    // Target of Enter.
    QWidget* NextEnter() const { return nextEnter_; }
    void SetNextEnter(QWidget* control);

    // The background shown while the control has the focus; the normal one meanwhile.
    TColor InColor() const { return inColor_; }
    void SetInColor(TColor color) { inColor_ = color; }
    // The font colour shown while the control has the focus; the normal one meanwhile.
    TColor InFontColor() const { return inFontColor_; }
    void SetInFontColor(TColor color) { inFontColor_ = color; }

protected:
    explicit KeyboardNavigation(QWidget& control);

    // Chains the control for Enter with the component of its form created just before it,
    // when that one is keyboard-navigating too.
    void ChainAfterPreviousComponent();
    // Tab or Shift+Tab after the form's standard tab order has had it: follows the link.
    void FollowTabKey(const QKeyEvent& event);
    // Enter and Esc: a plain Enter goes to the form's active default button when there is
    // one, else it follows the link; Esc is offered to the window (a dialog's cancel button
    // takes it); neither goes further. False for other keys.
    bool HandleKeyPress(QKeyEvent& event);
    // The focus arrived or left; switches between the normal and the focused colours.
    void FocusIn();
    void FocusOut(Qt::FocusReason reason);
    // Shows the focused colours.
    virtual void DoEnter();
    // Shows the normal colours again.
    virtual void DoExit();

private:
    enum class Link { PrevTab, NextTab, PrevEnter, NextEnter };

    QWidget* LinkOf(Link link) const;
    void KeyDown(const QKeyEvent& event);
    // Focuses the first enabled and visible control along links of one kind; throws
    // EInvalidCast on reaching a control that is not keyboard-navigating.
    void FindFocusTarget(Link link) const;
    void ExchangeColors();

    QWidget& control_;
    QPointer<QWidget> prevTab_;
    QPointer<QWidget> nextTab_;
    QPointer<QWidget> prevEnter_;
    QPointer<QWidget> nextEnter_;
    TColor inColor_ = clBlack;
    TColor inFontColor_ = clBlack;
    EntryTracker entry_;
};

// A Qt widget class made keyboard-navigating. A key passes through it in this order: Tab and
// Shift+Tab (Backtab) first take the form's standard tab order and then the control's own
// links; a plain Enter goes to an active default button of the form, else to the links; Esc
// goes to the window's key handling; Tab, Enter and Esc never reach the widget's own key
// handling. Ctrl+Tab and Ctrl+Enter follow no
// link.
template <typename Widget> class TXWinControl : public Widget, public KeyboardNavigation {
public:
    explicit TXWinControl(QWidget* parent = nullptr)
        : Widget(parent), KeyboardNavigation(static_cast<QWidget&>(*this)) {
        ChainAfterPreviousComponent();
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const bool forward =
                    key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                this->focusNextPrevChild(forward);
                FollowTabKey(*key);
                return true;
            }
        }
        return Widget::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!HandleKeyPress(*event))
            Widget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        FocusIn();
        Widget::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        FocusOut(event->reason());
        Widget::focusOutEvent(event);
    }
};

// A keyboard-navigating button control. While a mouse press gives it the focus,
// ClicksSuppressed is set; a press after which the focus did not arrive is dropped.
template <typename Widget> class TXButtonControl : public TXWinControl<Widget> {
public:
    using TXWinControl<Widget>::TXWinControl;

protected:
    // Set while a mouse press gives the control the focus; clicks are not reported meanwhile.
    bool ClicksSuppressed = false;

    void focusInEvent(QFocusEvent* event) override {
        const bool byMouse = event->reason() == Qt::MouseFocusReason;
        if (byMouse)
            ClicksSuppressed = true;
        TXWinControl<Widget>::focusInEvent(event);
        if (byMouse)
            ClicksSuppressed = false;
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && (this->focusPolicy() & Qt::ClickFocus) &&
            this->window()->focusWidget() != this)
            return;
        TXWinControl<Widget>::mousePressEvent(event);
    }
};
