/*
 * Carries text both ways between the editor and one field through a FieldLink.
 */
#include "DBMemo.h"

#include "ComponentKind.h"

TDBMemo::TDBMemo(QWidget* parent)
    : QPlainTextEdit(parent), link_(*new FieldLink(this, [this](const QString& text) {
          // Setting equal text again would still reset the cursor and the undo history.
          if (text == toPlainText())
              return;
          showing_ = true;
          setPlainText(text);
          showing_ = false;
      })) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Edit);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            link_.Write(toPlainText());
    });
}
