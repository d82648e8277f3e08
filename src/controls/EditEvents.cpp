/*
 * Reduces Qt key events to single characters and focus events to one entry and one exit per visit.
 */
#include "EditEvents.h"

#include <QKeyEvent>

#include <utility>

std::optional<QChar> TypedCharacter(const QKeyEvent& event) {
    if (event.modifiers() & Qt::AltModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    // Tested after the named keys, so Ctrl+Enter still gives 13; Ctrl+C gives 3.
    if (event.modifiers() & Qt::ControlModifier) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QChar(event.key() - Qt::Key_A + 1);
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty() || text.front().unicode() < 32 || text.front().unicode() == 127)
        return std::nullopt;
    return text.front();
}

bool EntryTracker::focusIn() {
    // The old state decides: after a popup closes, entered_ is still true because focusOut kept
    // it, so the returning focus is not a second entry.
    return !std::exchange(entered_, true);
}

bool EntryTracker::focusOut(Qt::FocusReason reason) {
    if (!entered_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    entered_ = false;
    return true;
}
