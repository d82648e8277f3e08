#include "DBMemo.h"

TDBMemo::TDBMemo(QWidget* parent)
    : QPlainTextEdit(parent), link_(*new FieldLink(this, [this](const QString& text) {
          if (text == toPlainText())
              return;
          showing_ = true;
          setPlainText(text);
          showing_ = false;
      })) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            link_.Write(toPlainText());
    });
}
