/*
 * Filters typed characters so that the text stays close to a number, and checks the whole number
 * when the edit is left. The text is the only store of the value: Value parses it and SetValue
 * formats it back, so changing the digits or a bound re-reads and re-writes the text. Entering the
 * edit saves entryValue_, which Escape and a rejected exit put back.
 */
#include "FlEdit.h"

#include "ComponentKind.h"
#include "ControlKinds.h"
#include "EditEvents.h"
#include "FlEditNumberText.h"
#include "RegionalSettings.h"
#include "SloDial3.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr int MaxDigits = 18;

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TFloatEdit::TFloatEdit(QWidget* parent)
    : QLineEdit(parent), separatorChar_(Regional().decimalSeparator), min_(-9999999999.99L),
      max_(9999999999.99L), errorMessage_(DefaultErrorMessage()) {
    RegisterComponentClass(staticMetaObject, ControlKinds::FloatEdit, "text");
    SetValue(0);
}

QString TFloatEdit::DefaultErrorMessage() {
    return QStringLiteral("Neveljavno število.");
}

void TFloatEdit::SetDigits(quint8 digits) {
    if (digits == digits_)
        return;
    digits_ = std::min<int>(digits, MaxDigits);
    // Fewer decimals round the number for good, since the text is its only store.
    SetValue(Value());
}

long double TFloatEdit::Value() const {
    QString current = text();
    if (current.isEmpty() || current == QStringLiteral("-") || current == QString(separatorChar_))
        current = QStringLiteral("0");
    const long double value = ParseNumber(current, separatorChar_).value_or(min_);
    return std::clamp(value, min_, max_);
}

void TFloatEdit::SetValue(long double value) {
    // A bound of 0 is not applied here, although Value does clamp to it.
    if (value > max_ && max_ != 0) {
        Report();
        value = max_;
    }
    if (value < min_ && min_ != 0) {
        Report();
        value = min_;
    }
    setText(FormatFixed(value, digits_, separatorChar_));
}

void TFloatEdit::SetMin(long double value) {
    if (value == min_)
        return;
    // A bound beyond the other one is replaced by it, which keeps min_ <= max_ as std::clamp in
    // Value requires.
    if (value > max_) {
        ShowMessage(QStringLiteral("Min-Value has to be less than or equal to Max-Value !"));
        value = max_;
    }
    min_ = value;
    SetValue(Value());
}

void TFloatEdit::SetMax(long double value) {
    if (value == max_)
        return;
    if (value < min_) {
        ShowMessage(QStringLiteral("Max-Value has to be greater than or equal to Min-Value !"));
        value = min_;
    }
    max_ = value;
    SetValue(Value());
}

void TFloatEdit::Report() {
    if (errorMessage_ != DefaultErrorMessage())
        ShowErrorBox(errorMessage_);
}

// Judges the text as it would be after the key replaces the selection, so a separator may be typed
// over a selected separator. Control characters pass, which lets Backspace and the Ctrl shortcuts
// reach QLineEdit.
bool TFloatEdit::Accepts(QChar key) {
    if (key.unicode() < 32)
        return true;
    const QChar minus = QLatin1Char('-');
    if (!IsDigit(key) && key != separatorChar_ && key != minus)
        return false;
    const QString current = text();
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype length = selectedText().size();
    const QString withoutSelection = QString(current).remove(start, length);
    const QString typed = QString(current).replace(start, length, key);
    if (key == separatorChar_ && withoutSelection.contains(separatorChar_))
        return false;
    if (key == minus && (withoutSelection.contains(minus) || min_ >= 0))
        return false;
    if (key == separatorChar_ && digits_ == 0)
        return false;
    // With two decimals, a 4 typed at the end of "1.23" would leave three and is refused; typed at
    // the start it gives "41.23" and passes.
    const qsizetype separatorAt = typed.indexOf(separatorChar_);
    if (separatorAt >= 0 && typed.size() - separatorAt - 1 > digits_)
        return false;
    if (key == minus && start != 0)
        return false;
    // A lone minus becomes "-0" with the zero selected, so the next digit replaces it. The text is
    // already written, hence false; the lone separator below works alike.
    if (typed == QString(minus)) {
        setText(QStringLiteral("-0"));
        setSelection(1, 1);
        return false;
    }
    if (typed == QString(separatorChar_)) {
        setText(QLatin1Char('0') + separatorChar_ + QLatin1Char('0'));
        setSelection(2, 1);
        return false;
    }
    return true;
}

void TFloatEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<QChar> typed = TypedCharacter(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = *typed;
    if (key == QChar(27)) {
        SetValue(entryValue_);
        selectAll();
        if (OnKeyPress)
            OnKeyPress(key);
        event->accept();
        return;
    }
    // The rules run before the handler, so Accepts may already have changed the text when
    // OnKeyPress fires. A handler can discard the key but not swap it, because QLineEdit receives
    // the original event.
    const bool accepted = Accepts(key);
    if (OnKeyPress)
        OnKeyPress(key);
    if (accepted && !key.isNull())
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void TFloatEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!entry_.focusIn())
        return;
    entryValue_ = Value();
    if (OnEnter)
        OnEnter();
}

void TFloatEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (entry_.focusOut(event->reason()))
        Exit();
}

void TFloatEdit::Exit() {
    // Taken before OnExit runs, so a text the handler writes does not change what is checked. An
    // empty text fails to parse here, although Value reads it as 0.
    const QString entered = text();
    if (OnExit)
        OnExit();
    const std::optional<long double> number = ParseNumber(entered, separatorChar_);
    if (!number || *number < min_ || *number > max_) {
        Report();
        SetValue(entryValue_);
        selectAll();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    setText(FormatFixed(*number, digits_, separatorChar_));
    // Parses the rounded text again so that the bounds are applied to the number shown.
    SetValue(ParseNumber(text(), separatorChar_).value_or(*number));
    if (OnExit)
        OnExit();
}
