#pragma once

#include <QChar>
#include <Qt>

#include <optional>

class QKeyEvent;

// The character a key event types, as a Windows edit receives it: Backspace 8, Tab 9, Enter 13,
// Escape 27, Ctrl with a letter its control code (Ctrl+V 22), otherwise the event's printable
// text. Keys that type nothing (Delete, arrows, function keys, modifiers) and keys with Alt held
// type no character.
std::optional<QChar> TypedCharacter(const QKeyEvent& event);

// Entering and leaving a control, told from its focus events: focus taken by a popup or by
// another window comes back to it, so the control has not been left.
class EntryTracker {
public:
    // On gaining the focus: true when this enters the control.
    bool focusIn();
    // On losing the focus for reason: true when this leaves the control.
    bool focusOut(Qt::FocusReason reason);

private:
    bool entered_ = false;
};
