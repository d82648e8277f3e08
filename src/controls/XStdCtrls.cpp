/*
 * Turns a Qt check box into a three-state control with its own toggling order and change report. A
 * click or the accelerator reaches ToggleState, which picks the next state and hands it to
 * SetState; that updates Qt's check state and calls Click, which emits OnClick. While
 * ClicksSuppressed is set by the base class, nextCheckState does not toggle and SetState changes
 * the box without the report.
 */
#include "XStdCtrls.h"

#include "ComponentKind.h"
#include "ControlKinds.h"

#include <QGuiApplication>

TXCustomCheckBox::TXCustomCheckBox(QWidget* parent) : TXButtonControl<QCheckBox>(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Other, "text");
    setTristate(true);
    resize(97, 17);
    setFocusPolicy(Qt::ClickFocus);
    SetInColor(clBtnFace);
    SetInFontColor(clBlack);
    connect(this, &QObject::objectNameChanged, this, &TXCustomCheckBox::FollowRename);
}

TXCustomCheckBox::TCheckBoxState TXCustomCheckBox::State() const {
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    case Qt::Unchecked:
        break;
    }
    return cbUnchecked;
}

void TXCustomCheckBox::SetState(TCheckBoxState state) {
    // Setting the state already shown reports nothing, so an OnClick handler may set it again
    // without recursing.
    if (state == State())
        return;
    setCheckState(state == cbChecked  ? Qt::Checked
                  : state == cbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
    if (!ClicksSuppressed)
        Click();
}

void TXCustomCheckBox::SetAlignment(TLeftRight alignment) {
    alignment_ = alignment;
    if (alignment == taRightJustify) {
        unsetLayoutDirection();
        return;
    }
    // Mirroring moves the caption across the box: under a left-to-right parent the box itself runs
    // right to left. The parent's direction is read only during this call.
    const Qt::LayoutDirection reading =
        parentWidget() ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();
    setLayoutDirection(reading == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TXCustomCheckBox::ToggleState() {
    switch (State()) {
    case cbUnchecked:
        SetState(allowGrayed_ ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TXCustomCheckBox::Click() {
    emit OnClick(this);
}

void TXCustomCheckBox::DoEnter() {
    TXButtonControl<QCheckBox>::DoEnter();
    emit OnEnter(this);
}

void TXCustomCheckBox::DoExit() {
    TXButtonControl<QCheckBox>::DoExit();
    emit OnExit(this);
}

void TXCustomCheckBox::nextCheckState() {
    if (!ClicksSuppressed)
        ToggleState();
}

bool TXCustomCheckBox::event(QEvent* event) {
    if (event->type() != QEvent::Shortcut)
        return TXButtonControl<QCheckBox>::event(event);
    // The accelerator of the caption.
    if (isEnabled() && isVisible()) {
        setFocus(Qt::ShortcutFocusReason);
        // A focus handler may have sent the focus elsewhere; the box then keeps its state.
        if (window()->focusWidget() == this)
            ToggleState();
    }
    return true;
}

void TXCustomCheckBox::FollowRename(const QString& name) {
    // A caption equal to the old name follows the name: "Box1" renamed to "Box2" reads "Box2",
    // while a caption "Save" stays.
    if (text() == name_)
        setText(name);
    name_ = name;
}

TXCheckBox::TXCheckBox(QWidget* parent) : TXCustomCheckBox(parent) {
    RegisterComponentClass(staticMetaObject, ControlKinds::XCheckBox, "text");
}
