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

// Whether losing the focus for this reason leaves the control: focus taken by a popup or by
// another window comes back to it, so the control has not been exited.
bool LeavesControl(Qt::FocusReason reason);
