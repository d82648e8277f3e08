/*
 * Shows a linked field in a line edit and sends typing back to it.
 */
#include "DBEdit.h"

#include "ComponentKind.h"

TDBEdit::TDBEdit(QWidget* parent)
    : QLineEdit(parent),
      link_(*new FieldLink(this, [this](const QString& text) { setText(text); })) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Edit);
    // textEdited stays silent on setText, so showing a value writes nothing back.
    connect(this, &QLineEdit::textEdited, &link_, &FieldLink::Write);
}

void TDBEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
