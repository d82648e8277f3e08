/*
 * Maps each button kind to a standard Qt picture and puts that on a push button, whose class
 * registers its component kind on construction.
 */
#include "BitBtn.h"

#include "ComponentKind.h"

#include <QStyle>

namespace {

QStyle::StandardPixmap pictureOf(TBitBtn::TBitBtnKind kind) {
    switch (kind) {
    case TBitBtn::bkOK:
        return QStyle::SP_DialogOkButton;
    case TBitBtn::bkCancel:
        return QStyle::SP_DialogCancelButton;
    case TBitBtn::bkHelp:
        return QStyle::SP_DialogHelpButton;
    case TBitBtn::bkYes:
        return QStyle::SP_DialogYesButton;
    case TBitBtn::bkNo:
        return QStyle::SP_DialogNoButton;
    case TBitBtn::bkClose:
        return QStyle::SP_DialogCloseButton;
    case TBitBtn::bkAbort:
        return QStyle::SP_DialogAbortButton;
    case TBitBtn::bkRetry:
        return QStyle::SP_DialogRetryButton;
    case TBitBtn::bkIgnore:
        return QStyle::SP_DialogIgnoreButton;
    case TBitBtn::bkAll:
        return QStyle::SP_DialogYesToAllButton;
    case TBitBtn::bkCustom:
        break;
    }
    // Reached by bkCustom, which SetKind filters out before it asks for a picture.
    return QStyle::SP_CustomBase;
}

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    // Runs on each construction and rewrites the same entry. Without it KindOf would climb to
    // QPushButton's entry and answer Button.
    RegisterComponentClass(staticMetaObject, ComponentKind::BitBtn, "text");
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    if (kind != bkCustom)
        setIcon(style()->standardIcon(pictureOf(kind), nullptr, this));
}
