/*
 * A date line edit that treats its text as a fixed pattern, with separators staying in place while
 * digits are overwritten, blanked or shifted around them. Key presses pass through built-in
 * editing and the owner's hooks, and the base class sees just caret, copy and select-all keys.
 * SetText and SetDateValue keep the text, date_ and dateValue_ in step by calling each other, with
 * inSetDateValue_ stopping the recursion. Gaining focus narrows the edit to fit a calendar button
 * and remembers the text for Esc. Losing focus restores the width and either reformats the date or
 * completes a partial one.
 */
#include "Dedit.h"

#include "CalPop.h"
#include "ComponentKind.h"
#include "ControlKinds.h"
#include "DeditDateText.h"
#include "EditEvents.h"
#include "SloDial3.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {

const QString EditHint = QStringLiteral(
    "Insert(Koledarček); D,V,J(Danes,Včeraj,Jutri); +,- (Inkrement, Dekrement datuma)");

// The first occurrence of `what` (any case) replaced by `with`.
QString ReplaceFirst(QString text, const QString& what, const QString& with) {
    // With no match, at is −1 and the text comes back unchanged.
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.replace(at, what.size(), with);
}

// Every day, month and year letter of a format replaced by a space.
QString MakeBlank(QString format) {
    // Separators stay and the length is kept, so positions computed from the format also fit the
    // blank: "dd.mm.yyyy" gives two spaces, a dot, two spaces, a dot and four spaces.
    for (QChar& c : format) {
        const QChar letter = c.toLower();
        if (letter == QLatin1Char('d') || letter == QLatin1Char('m') || letter == QLatin1Char('y'))
            c = QLatin1Char(' ');
    }
    return format;
}

// Keys the line edit itself still handles: caret movement, selection and copying.
bool MovesCaretOrCopies(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::SelectAll);
    }
}

// Clears a flag however the scope is left.
class FlagScope {
public:
    // The flag ends up false, not at its earlier value, so scopes on the same flag must not nest.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent), regional_(Regional()) {
    RegisterComponentClass(staticMetaObject, ControlKinds::DateEdit, "text");
    // The year is first cut to two digits and the long format is then built from that result, so
    // both formats exist whichever year length the regional mask has.
    shortFormat_ =
        ReplaceFirst(MaskDateFormat(regional_), QStringLiteral("yyyy"), QStringLiteral("yy"));
    longFormat_ = ReplaceFirst(shortFormat_, QStringLiteral("yy"), QStringLiteral("yyyy"));
    ComputeBlanks();
    ComputeLayout();
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    SetText(FormatDate(QDate::currentDate(), longFormat_, regional_));
    date_ = text();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
}

// The button is a child of the edit's parent, not of the edit, so Qt would not delete it together
// with the edit.
TDateEdit::~TDateEdit() {
    delete calendarButton_;
}

// Replaces the current date set by the constructor with the blank pattern.
void TDateEdit::Loaded() {
    ComputeLayout();
    ComputeBlanks();
    ClearDate();
}

void TDateEdit::ComputeBlanks() {
    blankShort_ = MakeBlank(shortFormat_);
    blankLong_ = MakeBlank(longFormat_);
}

// Positions are 1-based, with 0 for a part the format lacks. For "dd.mm.yyyy" the separators are
// at 3 and 6, and day, month and year start at 1, 4 and 7. Read as a caret position, a separator's
// number is the place just after it. The result depends on yearType_, so this must run again
// whenever that changes.
void TDateEdit::ComputeLayout() {
    const QString format = CurrentFormat();
    const QChar separator = regional_.dateSeparator;
    firstSeparatorPos_ = static_cast<int>(format.indexOf(separator)) + 1;
    secondSeparatorPos_ = firstSeparatorPos_ == 0
                              ? 0
                              : static_cast<int>(format.indexOf(separator, firstSeparatorPos_)) + 1;
    dayPos_ = static_cast<int>(format.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive)) + 1;
    monthPos_ = static_cast<int>(format.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive)) + 1;
    yearPos_ = static_cast<int>(format.indexOf(QLatin1Char('y'), 0, Qt::CaseInsensitive)) + 1;
    yearLength_ = yearType_ == ytFourDigit ? 4 : 2;
}

QString TDateEdit::CurrentFormat() const {
    return yearType_ == ytFourDigit ? longFormat_ : shortFormat_;
}

QString TDateEdit::CurrentBlank() const {
    return yearType_ == ytFourDigit ? blankLong_ : blankShort_;
}

std::optional<QDate> TDateEdit::ParseDate(const QString& text) const {
    return ParseShortDate(text, regional_);
}

// An empty or blank field counts as acceptable because it means "no date". A real date must have a
// value above 0, since dateValue_ uses 0 for no date.
bool TDateEdit::IsDateAcceptable(const QString& text) const {
    if (text.isEmpty() || text == blankShort_ || text == blankLong_)
        return true;
    const std::optional<QDate> date = ParseDate(text);
    return date && ToOleDate(*date) > 0;
}

void TDateEdit::SetYearType(TYearType type) {
    if (type == yearType_)
        return;
    yearType_ = type;
    // The layout must follow the new year type before the text is rewritten, because the caret and
    // key handling rely on these positions.
    ComputeLayout();
    const QString current = text();
    if (IsDateAcceptable(current))
        Reformat(current);
    else
        ClearDate();
    update();
}

// More than a getter: it refreshes date_, which becomes empty for a blank field, while the
// returned text still holds the blank pattern.
QString TDateEdit::Text() {
    const QString current = text();
    date_ = current == blankShort_ || current == blankLong_ ? QString() : current;
    return current;
}

void TDateEdit::SetText(const QString& value) {
    // Setting an equal text is skipped because setText would still move the caret to the end and
    // drop the selection.
    if (text() != value)
        setText(value);
    const QString current = Text();
    const std::optional<QDate> date = ParseDate(current);
    if (date && ToOleDate(*date) > 0) {
        if (!inSetDateValue_)
            SetDateValue(ToOleDate(*date));
        return;
    }
    // Text that is no usable date stays visible in the edit, but date_ and dateValue_ no longer
    // hold a date.
    date_.clear();
    if (!inSetDateValue_)
        dateValue_ = 0;
}

// Stores the value and rewrites the text when it shows another date. With "05.03.2024" (45356)
// shown and 45357 passed in, the text becomes "06.03.2024"; the SetText call made for this sees
// the flag and does not call back. A value of 0 is stored without touching the text.
void TDateEdit::SetDateValue(double value) {
    const FlagScope assigning(inSetDateValue_);
    dateValue_ = value;
    if (value == 0)
        return;
    const QString current = text();
    if (!current.isEmpty() && current != blankShort_ && current != blankLong_) {
        const std::optional<QDate> shown = ParseDate(current);
        if (shown && ToOleDate(*shown) == value)
            return;
    }
    const QDate date = FromOleDate(value);
    if (date.isValid())
        SetText(FormatDate(date, CurrentFormat(), regional_));
}

// Text that cannot be parsed is replaced by the blank of the current year length.
void TDateEdit::Reformat(const QString& text) {
    const std::optional<QDate> date = ParseDate(text);
    SetText(date ? FormatDate(*date, CurrentFormat(), regional_) : CurrentBlank());
}

void TDateEdit::ClearDate() {
    SetText(CurrentBlank());
}

void TDateEdit::ShowCalendar() {
    auto* popup = new TfrmCalPop(this);
    // exec blocks until the popup closes. Its result is not needed, because the popup itself
    // writes the chosen date into this edit.
    popup->exec();
    popup->deleteLater();
}

// With a selection this is its left end, wherever the caret itself is, so that editing starts at
// the first selected character.
int TDateEdit::CaretPosition() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Takes a 0-based caret position: for "dd.mm.yyyy" it is true at 2 and 5. A missing separator has
// position 0 and yields −1, which no caret position equals.
bool TDateEdit::StandsBeforeSeparator(int position) const {
    return position == firstSeparatorPos_ - 1 || position == secondSeparatorPos_ - 1;
}

void TDateEdit::BlankRange(QString& s, int from, int length) const {
    for (int i = from; i < from + length && i < s.size(); ++i)
        if (s[i] != regional_.dateSeparator)
            s[i] = QLatin1Char(' ');
}

// Moves the characters from index after onwards into the free places from index from onwards,
// flowing across separators and padding the end with spaces. Deleting the first digit of
// "12.05.2024" (from 0, after 1) collects "2052024" and gives "20.52.024" plus a space.
void TDateEdit::ShiftLeft(QString& s, int from, int after) const {
    QString collected;
    for (int i = after; i < s.size(); ++i)
        if (s[i] != regional_.dateSeparator)
            collected += s[i];
    qsizetype next = 0;
    for (int i = from; i < s.size(); ++i)
        if (s[i] != regional_.dateSeparator)
            s[i] = next < collected.size() ? collected[next++] : QLatin1Char(' ');
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift, Ctrl and Alt combinations skip the built-in keys, but the keypad modifier does not,
    // as KeyDown needs it to recognise the keypad's +, − and *.
    if (allowEdit_ && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        KeyDown(key, modifiers.testFlag(Qt::KeypadModifier));
    if (OnKeyDown)
        OnKeyDown(key, modifiers);
    // Other keys are withheld from the line edit, which would otherwise insert or delete
    // characters and break the pattern. Enter and Alt combinations are left unaccepted so that the
    // parent can still act on them.
    if (MovesCaretOrCopies(*event))
        QLineEdit::keyPressEvent(event);
    else
        event->setAccepted(key != Qt::Key_Return && key != Qt::Key_Enter &&
                           !(modifiers & Qt::AltModifier));
    if (const std::optional<QChar> typed = TypedCharacter(*event)) {
        if (allowEdit_)
            KeyPress(*typed);
        if (OnKeyPress)
            OnKeyPress(*typed);
    }
}

void TDateEdit::KeyDown(int key, bool keypad) {
    Text();
    const QDate today = QDate::currentDate();
    switch (key) {
    case Qt::Key_Right: {
        const int p = CaretPosition();
        // The base class moves the caret one more place afterwards. In "dd.mm.yyyy" a caret at 1
        // is set to 2 here and then lands on 3, past the separator.
        const bool stepsOver = p == firstSeparatorPos_ - 2 || p == secondSeparatorPos_ - 2;
        setCursorPosition(stepsOver ? p + 1 : p);
        break;
    }
    case Qt::Key_Insert:
        ShowCalendar();
        break;
    case Qt::Key_Delete:
        DeleteDigits();
        break;
    case Qt::Key_D:
    case Qt::Key_F12:
        ShowDay(today);
        break;
    case Qt::Key_V:
        ShowDay(today.addDays(-1));
        break;
    case Qt::Key_J:
        ShowDay(today.addDays(1));
        break;
    case Qt::Key_Plus:
        if (keypad)
            SetDateValue(dateValue_ + 1);
        break;
    case Qt::Key_Minus:
        if (keypad)
            SetDateValue(dateValue_ - 1);
        break;
    case Qt::Key_Asterisk:
        if (keypad)
            JumpByDays();
        break;
    default:
        break;
    }
}

void TDateEdit::ShowDay(QDate day) {
    // The day goes through text and back, so it ends up in the edit's own format whatever the
    // regional one looks like.
    Reformat(FormatDate(day, regional_.shortDateFormat, regional_));
    setCursorPosition(0);
}

void TDateEdit::JumpByDays() {
    if (!IsDateAcceptable(text()))
        return;
    QString entry;
    if (PromptForText(QStringLiteral("Calculate date..."), QStringLiteral("Nr of days:"), entry)) {
        // The sum must stay within years 1 to 9999 to fit a four-digit year. From 05.03.2024, an
        // entry of −10 gives 24.02.2024. An entry that is no whole number, or a field without a
        // date, leads to the error box.
        const std::optional<QDate> date = ParseDate(text());
        bool isNumber = false;
        const int days = entry.toInt(&isNumber);
        const QDate sum = date && isNumber ? date->addDays(days) : QDate();
        if (sum.isValid() && sum.year() >= 1 && sum.year() <= 9999)
            SetText(FormatDate(sum, CurrentFormat(), regional_));
        else
            ShowErrorBox(QStringLiteral(
                "Vpisati morate število dni (pozitivno ali negativno celo število)!"));
    }
    setFocus();
}

void TDateEdit::DeleteDigits() {
    const int p = CaretPosition();
    if (p == MaxLength())
        return;
    QString s = text();
    if (hasSelectedText()) {
        const int length = static_cast<int>(selectedText().size());
        BlankRange(s, p, length);
        ShiftLeft(s, p, p + length);
    } else {
        // k is the 1-based place of the character to remove. Before a separator it is the one
        // behind it: with "dd.mm.yyyy" and the caret at 2, k is 4, the first month digit.
        const int k = StandsBeforeSeparator(p) ? p + 2 : p + 1;
        if (k > s.size())
            return;
        s[k - 1] = QLatin1Char(' ');
        ShiftLeft(s, p, k);
    }
    SetText(s);
    // Setting a new text puts the caret at the end, so it has to be restored.
    setCursorPosition(p);
}

void TDateEdit::KeyPress(QChar key) {
    if (key == regional_.dateSeparator)
        JumpToSeparator();
    else if (key == QChar(27)) {
        // Esc brings back the text saved when the edit was entered.
        const int p = CaretPosition();
        SetText(entryText_);
        setCursorPosition(p);
    } else if (key == QChar(8))
        Backspace();
    else if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        TypeDigit(key);
}

// Moves just behind the next separator. In "dd.mm.yyyy" carets 0 to 3 go to 3, 4 to 6 go to 6, and
// later ones stay. A caret that typing has already carried past the first separator is therefore
// not pushed over the month.
void TDateEdit::JumpToSeparator() {
    const int p = CaretPosition();
    if (firstSeparatorPos_ >= p)
        setCursorPosition(firstSeparatorPos_);
    else if (p <= secondSeparatorPos_)
        setCursorPosition(secondSeparatorPos_);
}

// Unlike Delete, this blanks in place and shifts nothing. Behind a separator it clears the digit
// in front of it: from caret 3 in "dd.mm.yyyy", the second day digit is blanked and the caret goes
// to 1.
void TDateEdit::Backspace() {
    const int p = CaretPosition();
    QString s = text();
    int caret = p;
    if (hasSelectedText()) {
        BlankRange(s, p, static_cast<int>(selectedText().size()));
    } else {
        if (p == 0 || p > s.size())
            return;
        if (s[p - 1] == regional_.dateSeparator) {
            if (p < 2)
                return;
            s[p - 2] = QLatin1Char(' ');
            caret = p - 2;
        } else {
            s[p - 1] = QLatin1Char(' ');
            caret = p - 1;
        }
    }
    SetText(s);
    setCursorPosition(caret);
}

// Overwrites instead of inserting and hops over separators. In "05.03.2024" with the caret at 1,
// typing 7 gives k = 2 and "07.03.2024", and the caret moves on to 3, ready for the month.
void TDateEdit::TypeDigit(QChar digit) {
    const int p = CaretPosition();
    if (p == MaxLength())
        return;
    const int k = StandsBeforeSeparator(p) ? p + 2 : p + 1;
    QString s = text();
    if (k > s.size())
        return;
    if (hasSelectedText()) {
        BlankRange(s, p, static_cast<int>(selectedText().size()));
        SetText(s);
    }
    s[k - 1] = digit;
    SetText(s);
    setCursorPosition(StandsBeforeSeparator(k) ? k + 1 : k);
}

void TDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (entry_.focusIn())
        Enter();
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Not each focus change counts as leaving: entry_ decides from the reason whether Exit runs,
    // just as it decides about Enter.
    if (entry_.focusOut(event->reason()))
        Exit();
}

void TDateEdit::Enter() {
    if (toolTip().isEmpty())
        setToolTip(EditHint);
    // Must be taken before the edit is narrowed, because Exit restores this width.
    savedWidth_ = width();
    if (QWidget* parent = parentWidget()) {
        const int buttonWidth = width() >= 75 ? 15 : 10;
        resize(width() - buttonWidth, height());
        calendarButton_ = new QToolButton(parent);
        calendarButton_->setAutoRaise(true);
        // Without this, clicking the button would take the focus from the edit, and leaving the
        // edit deletes the button.
        calendarButton_->setFocusPolicy(Qt::NoFocus);
        calendarButton_->setText(QStringLiteral("?"));
        QFont bold = calendarButton_->font();
        bold.setBold(true);
        calendarButton_->setFont(bold);
        calendarButton_->setToolTip(QStringLiteral("Iskanje"));
        // The width is read after the resize, so the button fills the freed strip: an edit 100
        // wide at x 20 shrinks to 85 and the button sits at 105, 15 wide.
        calendarButton_->setGeometry(x() + width(), y(), buttonWidth,
                                     calendarButton_->sizeHint().height());
        connect(calendarButton_, &QToolButton::clicked, this, &TDateEdit::ShowCalendar);
        calendarButton_->show();
    }
    entryText_ = Text();
    if (!IsDateAcceptable(entryText_))
        setCursorPosition(0);
    if (OnEnter)
        OnEnter();
}

void TDateEdit::Exit() {
    resize(savedWidth_, height());
    delete calendarButton_;
    const QString current = text();
    if (IsDateAcceptable(current))
        Reformat(current);
    else
        CompleteEntry();
    // Called last, so the handler sees the reformatted or completed text.
    if (OnExit)
        OnExit();
}

void TDateEdit::CompleteEntry() {
    QString s = text();
    const QString blank = CurrentBlank();
    if (s.size() < blank.size())
        s += blank.mid(s.size());
    // Reads a number from a 1-based position. A blank field, or one with a gap such as "2 24",
    // yields nothing and is treated as missing.
    const auto field = [&s](int position, int length) {
        bool isNumber = false;
        const int value = s.mid(position - 1, length).trimmed().toInt(&isNumber);
        return isNumber ? std::optional<int>(value) : std::nullopt;
    };
    const auto write = [&s](int position, int length, int value) {
        s.replace(position - 1, length,
                  QStringLiteral("%1").arg(value, length, 10, QLatin1Char('0')));
    };
    // A missing year is taken from today's date in the same format, so it has the right number of
    // digits.
    if (!field(yearPos_, yearLength_)) {
        const QString today =
            FormatDate(QDate::currentDate(), CurrentFormat(), regional_).trimmed();
        write(yearPos_, yearLength_, today.mid(yearPos_ - 1, yearLength_).toInt());
    }
    write(monthPos_, 2, std::clamp(field(monthPos_, 2).value_or(1), 1, 12));
    int day = std::clamp(field(dayPos_, 2).value_or(1), 1, 31);
    // Lowers the day until the date exists: "31. 2.2024" is tried as 31.02, then 30.02, and stops
    // at 29.02.2024. The loop ends after day 1 at the latest, and each try goes through SetText,
    // so change notifications can fire more than once.
    do {
        write(dayPos_, 2, day);
        SetText(s);
        --day;
    } while (day >= 1 && !IsDateAcceptable(text()));
}

// Composed input is refused, as are drags and drops below, because it would bypass the
// digit-by-digit editing that keeps the pattern intact.
void TDateEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

void TDateEdit::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}

void TDateEdit::dropEvent(QDropEvent* event) {
    event->ignore();
}

void TDateEdit::mouseReleaseEvent(QMouseEvent* event) {
    // A middle click would paste the selection clipboard.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Replaces the line edit's standard menu, whose cut, paste and delete entries would change the
// text without regard to the separators.
void TDateEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"));
    copyAction->setEnabled(hasSelectedText());
    connect(copyAction, &QAction::triggered, this, &QLineEdit::copy);
    QAction* selectAllAction = menu.addAction(tr("Select All"));
    connect(selectAllAction, &QAction::triggered, this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}
