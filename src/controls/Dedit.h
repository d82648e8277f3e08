#pragma once

#include "EditEvents.h"
#include "FormLoader.h"
#include "RegionalSettings.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>
#include <optional>

// The width of the year in the date edit's mask.
enum TYearType { ytTwoDigit, ytFourDigit };

// A one-line edit for one date. Its text is a fixed-position mask of the system short date
// format: separators stay in place, digits overwrite, deleting shifts digits across the
// separators, and keys give today (D, F12), yesterday (V), tomorrow (J), a day on or back
// (keypad + and -), a jump by a number of days (keypad *) and the calendar (Insert, or the "?"
// button shown while the edit has focus). Leaving the edit normalises a date and completes an
// incomplete one.
//
// The mask comes from the regional settings taken at creation (MaskDateFormat): day and month
// two digits wide, fields in the system's order. Editing steps over a separator wherever it
// stands, completion writes each field at its own position, and the Right arrow steps over a
// separator from the position two before it, so every field order works alike; under d.M.yyyy
// the long mask is "  .  .    ".
//
// The edit stays editable so that it draws a caret, but only its own handlers change the text:
// typing, pasting, cutting, undoing, dropping and input-method text are blocked; caret movement,
// selection and copying work as usual.
class TDateEdit : public QLineEdit, public LoadedComponent {
    Q_OBJECT
public:
    // An edit created in code shows today's date.
    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    // The form's loaded step: an edit read from a form resource always starts blank.
    void Loaded() override;

    // Width of the year in the mask.
    TYearType YearType() const { return yearType_; }
    // Changes the year width: a date is re-written in the new mask, anything else blanked.
    void SetYearType(TYearType type);
    // Whether the edit's own key and character handling is on.
    bool AllowEdit() const { return allowEdit_; }
    // Switches the edit's own key and character handling.
    void SetAllowEdit(bool allow) { allowEdit_ = allow; }
    // The text; reading it sets Date to it, or to empty for a blank mask.
    QString Text();
    // Shows a text; a date text sets DateValue, any other text sets it to 0.
    void SetText(const QString& text);
    // The text when it is a date text, else empty.
    QString Date() const { return date_; }
    // Stores a date text (nothing else changes).
    void SetDate(const QString& text) { date_ = text; }
    // The date shown (days from 30 December 1899); 0 means no date.
    double DateValue() const { return dateValue_; }
    // Shows a date; 0 and the date already shown leave the text as it is.
    void SetDateValue(double value);
    // The empty mask for a two-digit year.
    QString BlankShort() const { return blankShort_; }
    // Stores the empty mask for a two-digit year.
    void SetBlankShort(const QString& text) { blankShort_ = text; }
    // The empty mask for a four-digit year.
    QString BlankLong() const { return blankLong_; }
    // Stores the empty mask for a four-digit year.
    void SetBlankLong(const QString& text) { blankLong_ = text; }
    // Shows the empty mask of the current year type.
    void ClearDate();
    // Opens the calendar popup on the edit's date, modally.
    void ShowCalendar();

    // The mask format with a two-digit year, e.g. "dd.MM.yy".
    QString ShortFormat() const { return shortFormat_; }
    // The mask format with a four-digit year, e.g. "dd.MM.yyyy".
    QString LongFormat() const { return longFormat_; }
    // LongFormat for ytFourDigit, ShortFormat for ytTwoDigit.
    QString CurrentFormat() const;
    // The longest text typing fills: 10 for ytFourDigit, 8 for ytTwoDigit.
    int MaxLength() const { return yearType_ == ytFourDigit ? 10 : 8; }
    // Whether a text is empty, a blank mask, or a date after 30 December 1899.
    bool IsDateAcceptable(const QString& text) const;
    // The regional settings the edit took at creation; its dates are read and written in them.
    const RegionalSettings& DateSettings() const { return regional_; }
    // The platform's short-date parser under the edit's settings.
    std::optional<QDate> ParseDate(const QString& text) const;
    // The "?" button while the edit has focus, else null.
    QToolButton* CalendarButton() const { return calendarButton_; }

    // Fires when the text changes.
    std::function<void()> OnChange;
    // Fires when the edit is entered, after the entry handling.
    std::function<void()> OnEnter;
    // Fires when the edit is left, after the exit handling.
    std::function<void()> OnExit;
    // Fires for every key, after the edit's own key handling.
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    // Fires for every typed character, after the edit's own character handling.
    std::function<void(QChar key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ComputeLayout();
    void ComputeBlanks();
    QString CurrentBlank() const;
    void Reformat(const QString& text);
    // The key table of a key pressed without Shift, Ctrl or Alt.
    void KeyDown(int key, bool keypad);
    // The character rules.
    void KeyPress(QChar key);
    void ShowDay(QDate day);
    void JumpByDays();
    void DeleteDigits();
    void Backspace();
    void TypeDigit(QChar digit);
    void JumpToSeparator();
    void Enter();
    void Exit();
    void CompleteEntry();
    // The caret, or the start of the selection.
    int CaretPosition() const;
    bool StandsBeforeSeparator(int position) const;
    // Blanks the non-separator characters of [from, from + length) in s.
    void BlankRange(QString& s, int from, int length) const;
    // Fills the non-separator positions from `from` on with the characters after `after`.
    void ShiftLeft(QString& s, int from, int after) const;

    RegionalSettings regional_;
    QString shortFormat_;
    QString longFormat_;
    QString blankShort_;
    QString blankLong_;
    TYearType yearType_ = ytFourDigit;
    bool allowEdit_ = true;
    QString date_;
    double dateValue_ = 0;
    bool inSetDateValue_ = false;
    int firstSeparatorPos_ = 0;
    int secondSeparatorPos_ = 0;
    int dayPos_ = 0;
    int monthPos_ = 0;
    int yearPos_ = 0;
    int yearLength_ = 4;
    QString entryText_;
    int savedWidth_ = 0;
    QPointer<QToolButton> calendarButton_;
    EntryTracker entry_;
};
