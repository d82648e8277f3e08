#pragma once

#include "XStdCtrlsNavigation.h"

#include <QCheckBox>

// A keyboard-navigating three-state check box. Its state changes only through State and
// ToggleState: a click, Space or the accelerator (Alt and the underlined letter of the caption,
// which also focuses it) toggles it. While it has the focus it shows the button-face colour
// with black text.
class TXCustomCheckBox : public TXButtonControl<QCheckBox> {
    Q_OBJECT

public:
    // The three states of the box.
    enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
    Q_ENUM(TCheckBoxState)
    // The side of the box the caption is aligned to.
    enum TLeftRight { taLeftJustify, taRightJustify };
    Q_ENUM(TLeftRight)

    // A check box of 97 by 17 pixels, out of the tab order, unchecked.
    explicit TXCustomCheckBox(QWidget* parent = nullptr);

    // The state shown.
    TCheckBoxState State() const;
    // Shows a new state and, unless clicks are suppressed, runs Click.
    void SetState(TCheckBoxState state);
    // True exactly when the state is checked; setting chooses checked or unchecked.
    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    // Whether toggling passes through grayed on the way from unchecked to checked.
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allow) { allowGrayed_ = allow; }
    // Where the caption stands beside the box, in left-to-right reading: right by default.
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight alignment);

    // Unchecked becomes grayed (with AllowGrayed) or checked; checked unchecked; grayed checked.
    void ToggleState();

signals:
    // The state changed (by the user or by code).
    void OnClick(QObject* sender);
    // The control received the focus.
    void OnEnter(QObject* sender);
    // The control lost the focus.
    void OnExit(QObject* sender);

protected:
    // Reports a change of state.
    virtual void Click();
    // The focused colours, then OnEnter.
    void DoEnter() override;
    // The normal colours, then OnExit.
    void DoExit() override;
    // A click toggles the state.
    void nextCheckState() override;
    // The accelerator focuses the box and toggles it.
    bool event(QEvent* event) override;

private:
    void FollowRename(const QString& name);

    bool allowGrayed_ = false;
    TLeftRight alignment_ = taRightJustify;
    QString name_;
};

// The keyboard-navigating check box that forms place; its kind is its own (never a check box).
class TXCheckBox : public TXCustomCheckBox {
    Q_OBJECT
    Q_PROPERTY(TXCustomCheckBox::TCheckBoxState State READ State WRITE SetState)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)
    Q_PROPERTY(TXCustomCheckBox::TLeftRight Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int InColor READ InColor WRITE SetInColor)
    Q_PROPERTY(int InFontColor READ InFontColor WRITE SetInFontColor)

public:
    // A check box as TXCustomCheckBox creates it.
    explicit TXCheckBox(QWidget* parent = nullptr);
};
