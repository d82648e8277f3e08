#pragma once

#include <QPushButton>

// A bitmap button: a push button with a picture, the standard picture of its Kind or a glyph of
// its own (the icon).
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE SetKind)

public:
    // The standard pictures; bkCustom leaves the picture to the glyph.
    enum TBitBtnKind {
        bkCustom,
        bkOK,
        bkCancel,
        bkHelp,
        bkYes,
        bkNo,
        bkClose,
        bkAbort,
        bkRetry,
        bkIgnore,
        bkAll
    };
    Q_ENUM(TBitBtnKind)

    explicit TBitBtn(QWidget* parent = nullptr);

    TBitBtnKind Kind() const { return kind_; }
    // Shows the kind's standard picture; bkCustom keeps the picture the button has.
    void SetKind(TBitBtnKind kind);

private:
    TBitBtnKind kind_ = bkCustom;
};
