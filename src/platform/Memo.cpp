/*
 * Holds typed and pasted text to maxLength_ by asking room() before anything is inserted.
 */
#include "Memo.h"

#include "ComponentKind.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <limits>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Edit);
}

QString TMemo::FirstLine() const {
    const QString line = document()->firstBlock().text();
    // Without a carriage return indexOf() gives -1, and left(-1) returns the whole line.
    return line.left(line.indexOf(u'\r'));
}

void TMemo::SetLine(const QString& line) {
    setPlainText(line);
}

qsizetype TMemo::room() const {
    if (maxLength_ <= 0)
        return std::numeric_limits<qsizetype>::max();
    const QTextCursor cursor = textCursor();
    // characterCount() includes the final paragraph separator, which is not part of the text.
    const qsizetype length = document()->characterCount() - 1;
    // Selected text counts as free because the insertion replaces it: limit 10, length 10 and 3
    // selected leave room for 3.
    return maxLength_ - (length - (cursor.selectionEnd() - cursor.selectionStart()));
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys such as Backspace, whose text is not printable, must still work in a full memo.
    const bool inserts = !text.isEmpty() && !isReadOnly() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                         (text.front().isPrint() || event->key() == Qt::Key_Return ||
                          event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab);
    if (inserts && room() < text.size()) {
        if (room() > 0)
            textCursor().insertText(text.left(room()));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    const qsizetype fits = room();
    if (fits <= 0)
        return;
    // Pasted text is cut to what fits, not refused.
    textCursor().insertText(source->text().left(fits));
    ensureCursorVisible();
}
