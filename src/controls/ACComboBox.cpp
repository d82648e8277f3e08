/*
 * Matches the text of an editable combo box against the beginnings of its items, in list order,
 * and selects the first that fits. Typing takes the path from keyReleaseEvent to MatchTypedText,
 * which marks the completed rest or drops a character that fits nothing; text set by code takes
 * MatchCurrentText. Both choose the item through SelectItem, then place the caret or selection,
 * then emit OnMatch.
 */
#include "ACComboBox.h"

#include "AsciiCase.h"
#include "ComponentKind.h"
#include "ControlKinds.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// The keys whose release never starts matching: those whose Windows key code is at most that
// of Delete (46).
constexpr std::array nonMatchingKeys{
    Qt::Key_Cancel,        Qt::Key_Backspace,    Qt::Key_Tab,         Qt::Key_Backtab,
    Qt::Key_Clear,         Qt::Key_Return,       Qt::Key_Enter,       Qt::Key_Shift,
    Qt::Key_Control,       Qt::Key_Alt,          Qt::Key_AltGr,       Qt::Key_Pause,
    Qt::Key_CapsLock,      Qt::Key_Kana_Lock,    Qt::Key_Kana_Shift,  Qt::Key_Hangul,
    Qt::Key_Hangul_Jeonja, Qt::Key_Hangul_Hanja, Qt::Key_Kanji,       Qt::Key_Escape,
    Qt::Key_Henkan,        Qt::Key_Muhenkan,     Qt::Key_Mode_switch, Qt::Key_Space,
    Qt::Key_PageUp,        Qt::Key_PageDown,     Qt::Key_End,         Qt::Key_Home,
    Qt::Key_Left,          Qt::Key_Up,           Qt::Key_Right,       Qt::Key_Down,
    Qt::Key_Select,        Qt::Key_Printer,      Qt::Key_Execute,     Qt::Key_Print,
    Qt::Key_Insert,        Qt::Key_Delete,
};

// Backspace and Delete must not match, or the completion would put back what was just deleted.
// Auto-repeat is left out, so a held key matches once, on its real release.
bool startsMatching(const QKeyEvent& event) {
    return !event.isAutoRepeat() &&
           std::find(nonMatchingKeys.begin(), nonMatchingKeys.end(), event.key()) ==
               nonMatchingKeys.end() &&
           !(event.modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

} // namespace

TACComboBox::TACComboBox(QWidget* parent) : QComboBox(parent) {
    RegisterComponentClass(staticMetaObject, ControlKinds::ACComboBox, "currentText");
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Comes after setEditable, which creates the line edit and its completer.
    SwitchOffQtCompletion();
}

// Ignores the switches: it works with AutoComplete off, and text that fits no item stays as it is
// even with ExactMatch on.
void TACComboBox::MatchCurrentText() {
    const QString text = currentText();
    if (text.isEmpty() || !isEditable())
        return;
    const QString key = AsciiUpperCase(text);
    for (int i = 0; i < count(); ++i) {
        if (AsciiUpperCase(itemText(i).left(text.size())) == key) {
            SelectItem(i);
            lineEdit()->setCursorPosition(0);
            emit OnMatch(this);
            return;
        }
    }
}

void TACComboBox::keyPressEvent(QKeyEvent* event) {
    // Checked at each key press because making the combo box editable again brings a new
    // completer.
    SwitchOffQtCompletion();
    QComboBox::keyPressEvent(event);
}

void TACComboBox::keyReleaseEvent(QKeyEvent* event) {
    // The base class handles the event first; the text itself already changed when the key was
    // pressed.
    QComboBox::keyReleaseEvent(event);
    if (autoComplete_ && startsMatching(*event) && isEditable() && !currentText().isEmpty())
        MatchTypedText();
}

void TACComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // A popup or a switch to another window takes the focus for a while, so the selection is kept
    // for the return.
    if (lineEdit() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        lineEdit()->setSelection(0, 0);
}

void TACComboBox::SwitchOffQtCompletion() {
    if (lineEdit() && lineEdit()->completer())
        setCompleter(nullptr);
}

// Compares by the locale's upper case, so accented letters match in either case, unlike in
// MatchCurrentText. The first item in the list wins, even if a later one equals the text.
void TACComboBox::MatchTypedText() {
    const QString typed = currentText();
    const QLocale locale;
    const QString key = locale.toUpper(typed);
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (locale.toUpper(item.left(typed.size())) != key)
            continue;
        SelectItem(i);
        if (selectOnFound_ && AsciiUpperCase(typed) == AsciiUpperCase(item))
            lineEdit()->selectAll();
        else
            lineEdit()->setSelection(typed.size(), item.size() - typed.size());
        emit OnMatch(this);
        return;
    }
    if (exactMatch_)
        setEditText(typed.chopped(1));
}

void TACComboBox::SelectItem(int index) {
    setCurrentIndex(index);
    // Shows the item's own spelling in place of the typed one. This moves the caret, so callers
    // set caret and selection afterwards.
    setEditText(itemText(index));
}
