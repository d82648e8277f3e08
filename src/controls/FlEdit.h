#pragma once

#include "EditEvents.h"

#include <QLineEdit>
#include <QString>

#include <functional>

// A one-line edit for a decimal number with a fixed number of decimals between two bounds.
// Keystrokes are filtered so that the text stays a plausible number; leaving the edit with a
// text that is not a number within the bounds restores the value it had on entry.
class TFloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget* parent = nullptr);

    // The text ErrorMessage has at creation; while it holds it, rejections are not reported.
    static QString DefaultErrorMessage();

    // Number of decimals shown, at most 18.
    int Digits() const { return digits_; }
    // Sets the decimals (a larger number stores 18) and re-formats the text.
    void SetDigits(quint8 digits);
    // The number: "-", the separator alone and an empty text read as 0, an unparsable text as
    // Min; limited to the bounds.
    long double Value() const;
    // Shows a number; outside a non-zero bound it is reported and limited to that bound.
    void SetValue(long double value);
    // Lower bound.
    long double Min() const { return min_; }
    // Sets the lower bound (refusing one above Max) and re-writes the value.
    void SetMin(long double value);
    // Upper bound.
    long double Max() const { return max_; }
    // Sets the upper bound (refusing one below Min) and re-writes the value.
    void SetMax(long double value);
    // The text that reports a rejected entry.
    QString ErrorMessage() const { return errorMessage_; }
    // Sets the text that reports a rejected entry.
    void SetErrorMessage(const QString& text) { errorMessage_ = text; }

    // Fires for every typed character, also a refused one; setting it to null discards it.
    std::function<void(QChar& key)> OnKeyPress;
    // Fires when the edit is entered, after the entry value is taken.
    std::function<void()> OnEnter;
    // Fires when the edit is left, and once more when the entry was accepted.
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows ErrorMessage unless it is the creation text.
    void Report();
    // Applies the character rules; true when the character may be typed.
    bool Accepts(QChar key);
    // The exit check: accepts the entry or restores EntryValue and keeps the focus.
    void Exit();

    QChar separatorChar_;
    int digits_ = 2;
    long double min_;
    long double max_;
    QString errorMessage_;
    long double entryValue_ = 0;
    EntryTracker entry_;
};
