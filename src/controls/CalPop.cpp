/*
 * Draws and runs a month calendar that pops up beside a date edit and hands the chosen day back to
 * it. currentDate_ is the state the rest follows: MoveBy changes it, derives currentCell_ from it
 * and refills cells_ when the month changes. Keys and mouse both work through MoveBy, the arrow
 * buttons by acting as keys. Enter or releasing the mouse after pressing a day gives the date to
 * the owner and closes with mrOk; other ways out go through FormCancel. Painting and hit testing
 * share the same rectangles, all computed from columnUnit_ and rowHeight_.
 */
#include "CalPop.h"

#include "Dedit.h"
#include "DeditDateText.h"
#include "UserInteraction.h"
#include "WindowsFonts.h"
#include "ui_CalPop.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

namespace {

// Six weeks of seven days. A month that starts in cell 7 and has 31 days ends in cell 37, so the
// last cell stays blank.
constexpr int CellCount = 42;

QColor ButtonFace() {
    return QGuiApplication::palette().color(QPalette::Button);
}
QColor ButtonShadow() {
    return QGuiApplication::palette().color(QPalette::Dark);
}

// A rectangle from its Windows edges: left and top inside, right and bottom outside.
QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// A point on or inside all four edges.
bool OnOrInside(const QRect& rect, QPoint point) {
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() &&
           point.y() >= rect.top() && point.y() <= rect.top() + rect.height();
}

// A 1-pixel frame: `light` along the left and top edges, `dark` along the right and bottom.
void DrawFrame(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark) {
    // The last pixel inside, so edges 4 and 20 draw at 4 and 19. The dark lines come second and
    // take the two corners they share with the light ones.
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    painter.setPen(light);
    painter.drawLine(rect.left(), rect.top(), right, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), bottom);
    painter.setPen(dark);
    painter.drawLine(right, rect.top(), right, bottom);
    painter.drawLine(rect.left(), bottom, right, bottom);
}

void DrawRaised(QPainter& painter, const QRect& rect) {
    DrawFrame(painter, rect, Qt::white, ButtonShadow());
}

void DrawSunken(QPainter& painter, const QRect& rect) {
    DrawFrame(painter, rect, ButtonShadow(), Qt::white);
}

void DrawTriangle(QPainter& painter, QPoint a, QPoint b, QPoint c) {
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({a, b, c}));
}

bool IsLeapYear(int year) {
    return QDate::isLeapYear(year);
}

// The form asks for "MS Sans Serif" at 6 points. That face is a bitmap font whose smallest size
// is 8 points, so Windows draws the request at 8 points; the face that stands in for it here is
// given the same size, or the buttons would cover the weekday row and the month name.
QFont DrawingFont() {
    QFont font = WindowsFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

} // namespace

TfrmCalPop::TfrmCalPop(TDateEdit* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::frmCalPop>()),
      owner_(owner), font_(DrawingFont()) {
    ui_->setupUi(this);
    const QFontMetrics metrics(font_);
    // Integer arithmetic: an average width of 5 gives 5 + 3 = 8, and a font height of 13 gives
    // rows of 13 + 4 = 17. A cell is three units wide and a row high, so this popup is 21 * 8 + 8
    // = 176 by 8 * 17 + 4 = 140 pixels.
    columnUnit_ = metrics.averageCharWidth() + (6 * metrics.averageCharWidth()) / 10;
    rowHeight_ = metrics.height() + metrics.height() / 3;
    setFixedSize(21 * columnUnit_ + 8, 8 * rowHeight_ + 4);
    // Needs the fixed size set just before, as it reads width() and height().
    PlaceBesideOwner();
    // Text that is no date opens the calendar on today.
    currentDate_ = owner_->ParseDate(owner_->Text()).value_or(QDate::currentDate());
    currentCell_ = FirstDayCell() + currentDate_.day() - 1;
    FillCells();
}

// Defined here, where ui_CalPop.h makes the type held by ui_ complete.
TfrmCalPop::~TfrmCalPop() = default;

void TfrmCalPop::PlaceBesideOwner() {
    const QPoint topLeft = owner_->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = owner_->mapToGlobal(QPoint(owner_->width(), owner_->height()));
    const QScreen* screen = owner_->screen();
    const QRect area = screen ? screen->geometry() : QRect();
    const int screenRight = area.x() + area.width();
    const int screenBottom = area.y() + area.height();
    // Below the owner and one pixel in from its left edge. A popup that would pass the right side
    // of the screen is moved left, and one that would pass the bottom goes above the owner.
    int left = topLeft.x() + 1;
    if (left + width() > screenRight)
        left = screenRight - width() - 1;
    int top = bottomRight.y() + 1;
    if (top + height() > screenBottom)
        top = topLeft.y() - height();
    move(left, top);
}

int TfrmCalPop::FirstDayCell() const {
    // The weekday of the 1st, Monday 1 to Sunday 7, which is also its cell in the first row. In
    // February 2024 the 1st is a Thursday, so it stands in cell 4 and the 15th in cell 4 + 15 - 1
    // = 18.
    return QDate(currentDate_.year(), currentDate_.month(), 1).dayOfWeek();
}

// month must be 1 to 12, as it indexes the table. The leap day is judged by the year of
// currentDate_, whichever month is asked for.
int TfrmCalPop::DaysInMonth(int month) const {
    static constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Days[static_cast<std::size_t>(month - 1)] +
           (month == 2 && IsLeapYear(currentDate_.year()) ? 1 : 0);
}

QRect TfrmCalPop::GridRect() const {
    return FromEdges(4, 2 * rowHeight_ + 2, 21 * columnUnit_ + 4, 8 * rowHeight_ + 2);
}

// Cells count from 1, row by row. With units of 8 and rows of 17, cell 18 is row 3, column 4: x
// from 76 to 100 and y from 70 to 87. Row 1 starts below the title and weekday rows, hence row +
// 1.
QRect TfrmCalPop::CellRect(int n) const {
    const int row = (n - 1) / 7 + 1;
    const int column = (n - 1) % 7 + 1;
    return FromEdges(4 + 3 * columnUnit_ * (column - 1), (row + 1) * rowHeight_ + 2,
                     4 + 3 * columnUnit_ * column, (row + 2) * rowHeight_ + 2);
}

// The upper buttons are 16 pixels square and stand in pairs at both ends of the title. The close
// button lies in the lower right corner, over the grid.
QRect TfrmCalPop::ButtonRect(Button button) const {
    const int u21 = 21 * columnUnit_;
    switch (button) {
    case Button::PreviousYear:
        return FromEdges(4, 2, 20, 18);
    case Button::PreviousMonth:
        return FromEdges(20, 2, 36, 18);
    case Button::NextMonth:
        return FromEdges(u21 - 28, 2, u21 - 12, 18);
    case Button::NextYear:
        return FromEdges(u21 - 12, 2, u21 + 4, 18);
    case Button::Close:
        return FromEdges(u21 - 12, height() - 18, u21 + 4, height() - 2);
    }
    return {};
}

// The inverse of CellRect, giving -1 outside the grid. With units of 8 and rows of 17, the point
// (80, 75) is in row 73 / 17 - 1 = 3 and, as 80 lies between 76 and 100, in column 4: cell 2 * 7 +
// 4 = 18.
int TfrmCalPop::CellAtPoint(QPoint point) const {
    const int x = point.x();
    const int y = point.y();
    if (!(x > 4 && x < 21 * columnUnit_ + 4 && y > 2 * rowHeight_ + 2 && y < 8 * rowHeight_ + 2))
        return -1;
    const int row = (y - 2) / rowHeight_ - 1;
    int column = 1;
    while (column < 7 && x > 4 + 3 * columnUnit_ * column)
        ++column;
    return (row - 1) * 7 + column;
}

// False for -1 and 0 as well, since the first day is in cell 1 or later; callers can pass the
// result of CellAtPoint unchecked.
bool TfrmCalPop::HoldsDay(int cell) const {
    return cell >= FirstDayCell() && cell < FirstDayCell() + DaysInMonth(currentDate_.month());
}

void TfrmCalPop::FillCells() {
    const int first = FirstDayCell();
    const int days = DaysInMonth(currentDate_.month());
    for (int n = 1; n <= CellCount; ++n)
        cells_[static_cast<std::size_t>(n - 1)] =
            n >= first && n < first + days ? QString::number(n - first + 1) : QStringLiteral("  ");
}

void TfrmCalPop::MoveBy(int days) {
    const QDate moved = currentDate_.addDays(days);
    // A move out of the years 1 to 9999 is dropped whole, leaving date and cells as they were.
    if (moved.year() < 1 || moved.year() > 9999)
        return;
    const QDate previous = currentDate_;
    // The highlighted cell may hold another day or none after the move, so the highlight waits for
    // the next mouse move.
    hotCell_ = 0;
    currentDate_ = moved;
    currentCell_ = FirstDayCell() + currentDate_.day() - 1;
    if (moved.month() != previous.month() || moved.year() != previous.year())
        FillCells();
    update();
}

void TfrmCalPop::FormKeyDown(int key) {
    // The year and month before any move. The second checks under Home and End read currentDate_
    // again, because they ask where the move landed.
    const int year = currentDate_.year();
    const int month = currentDate_.month();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        owner_->SetDateValue(ToOleDate(currentDate_));
        done(mrOk);
        break;
    case Qt::Key_Escape:
        FormCancel();
        break;
    case Qt::Key_Left:
        MoveBy(-1);
        break;
    case Qt::Key_Right:
        MoveBy(1);
        break;
    case Qt::Key_Up:
        MoveBy(-7);
        break;
    case Qt::Key_Down:
        MoveBy(7);
        break;
    case Qt::Key_PageUp:
        // Going back by the length of the previous month keeps the day number if that month has
        // it: 15 March 2023 less 28 days is 15 February. January is its own case because month - 1
        // would be 0; December has 31 days.
        MoveBy(-(month == 1 ? 31 : DaysInMonth(month - 1)));
        break;
    case Qt::Key_PageDown:
        // The length of the current month leads to the same day of the next, if it has one: 15
        // January plus 31 days is 15 February.
        MoveBy(DaysInMonth(month));
        break;
    case Qt::Key_Home:
        // One year on. From January or February of a leap year, 29 February lies ahead and takes
        // an extra day: 15 January 2024 goes to the 16th and then, by 365 days, to 15 January
        // 2025.
        if (IsLeapYear(year) && month <= 2)
            MoveBy(1);
        MoveBy(365);
        // The leap day may lie in the year arrived in: 15 May 2023 plus 365 days is 14 May 2024,
        // and one more day gives the 15th.
        if (IsLeapYear(currentDate_.year()) && currentDate_.month() >= 4)
            MoveBy(1);
        break;
    case Qt::Key_End:
        // One year back, mirroring Home: 15 May 2024 first goes to the 14th, from which 365 days
        // lead to 15 May 2023.
        if (IsLeapYear(year) && month >= 4)
            MoveBy(-1);
        MoveBy(-365);
        // 15 January 2025 less 365 days is 16 January 2024, so one more day is taken off.
        if (IsLeapYear(currentDate_.year()) && currentDate_.month() <= 2)
            MoveBy(-1);
        break;
    default:
        break;
    }
}

void TfrmCalPop::FormCancel() {
    // Ends a drag in progress, so the release that follows chooses nothing.
    mouseIsDown_ = false;
    done(mrCancel);
}

// Qt calls this when the dialog is closed in its own way, which thus ends like Escape.
void TfrmCalPop::reject() {
    FormCancel();
}

// The arrow buttons act as the keys for the same step, so their date arithmetic is in FormKeyDown
// alone.
void TfrmCalPop::FormMouseDown(QPoint point) {
    if (OnOrInside(ButtonRect(Button::PreviousMonth), point))
        FormKeyDown(Qt::Key_PageUp);
    if (OnOrInside(ButtonRect(Button::NextMonth), point))
        FormKeyDown(Qt::Key_PageDown);
    if (OnOrInside(ButtonRect(Button::PreviousYear), point))
        FormKeyDown(Qt::Key_End);
    if (OnOrInside(ButtonRect(Button::NextYear), point))
        FormKeyDown(Qt::Key_Home);
    if (OnOrInside(ButtonRect(Button::Close), point))
        FormCancel();
    if (!GridRect().contains(point))
        return;
    const int cell = CellAtPoint(point);
    // A press on a blank cell starts no drag, so its release leaves the popup open.
    mouseIsDown_ = HoldsDay(cell);
    // Within one month a cell is a day, so the difference of cells is the move: from cell 18 to
    // cell 20 is two days on.
    if (mouseIsDown_)
        MoveBy(cell - currentCell_);
}

void TfrmCalPop::FormMouseMove(QPoint point) {
    const int cell = GridRect().contains(point) ? CellAtPoint(point) : -1;
    if (HoldsDay(cell) && cell != currentCell_) {
        // With the button held the date follows the mouse; otherwise the day under it is just
        // highlighted. Dragging off the days keeps the last date reached, and releasing there
        // chooses it.
        if (mouseIsDown_)
            MoveBy(cell - currentCell_);
        else
            hotCell_ = cell;
    } else {
        hotCell_ = 0;
    }
    update();
}

void TfrmCalPop::FormMouseUp() {
    // A press that closed the popup (its close button over the grid) chooses nothing.
    if (!mouseIsDown_ || !isVisible())
        return;
    mouseIsDown_ = false;
    // The mouse hands over text in the owner's current format, while Enter hands over a date
    // value.
    owner_->SetText(FormatDate(currentDate_, owner_->CurrentFormat(), owner_->DateSettings()));
    done(mrOk);
}

void TfrmCalPop::PaintCell(QPainter& painter, int n) const {
    const QRect cell = CellRect(n);
    const QString& text = cells_[static_cast<std::size_t>(n - 1)];
    const bool blank = text.trimmed().isEmpty();
    // The selected day is sunken and the highlighted one raised, both in bold; a cell that is both
    // counts as selected.
    const bool selected = !blank && n == currentCell_ && n < CellCount;
    const bool hot = !blank && !selected && n == hotCell_ && n < CellCount;
    // Clears the frame and bold text of an earlier state before drawing the new one.
    painter.fillRect(cell, ButtonFace());
    QFont font = font_;
    font.setBold(selected || hot);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
    if (selected)
        DrawSunken(painter, cell);
    else if (hot)
        DrawRaised(painter, cell);
}

void TfrmCalPop::FormPaint(QPainter& painter) const {
    const QRect client = rect();
    painter.fillRect(client, ButtonFace());
    painter.setPen(Qt::black);
    // One pixel less each way, as drawRect with a thin pen draws its right and bottom lines just
    // outside the rectangle.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    DrawRaised(painter, client.adjusted(1, 1, -1, -1));

    const RegionalSettings& settings = owner_->DateSettings();
    QFont header = font_;
    header.setBold(true);
    painter.setFont(header);
    const QRect title = FromEdges(36, 2, width() - 36, rowHeight_);
    painter.fillRect(title, ButtonFace());
    painter.setPen(QColor(0, 0, 128));
    // The format shows month and year alone, so the first of the month stands for all its days.
    const QDate first(currentDate_.year(), currentDate_.month(), 1);
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     FormatDate(first, QStringLiteral("mmmm yyyy"), settings));
    for (int column = 1; column <= 7; ++column) {
        const QRect span = FromEdges(4 + 3 * columnUnit_ * (column - 1), rowHeight_ + 2,
                                     4 + 3 * columnUnit_ * column, 2 * rowHeight_ + 2);
        painter.drawText(span, Qt::AlignCenter | Qt::TextSingleLine,
                         settings.shortDayNames.value(column - 1).left(2));
    }
    const int gridRight = 21 * columnUnit_ + 4;
    // A dark line with a white one directly below looks like a groove between the weekday names
    // and the days.
    painter.setPen(ButtonShadow());
    painter.drawLine(4, 2 * rowHeight_ - 1, gridRight, 2 * rowHeight_ - 1);
    painter.setPen(Qt::white);
    painter.drawLine(4, 2 * rowHeight_, gridRight, 2 * rowHeight_);

    for (int n = 1; n <= CellCount; ++n)
        PaintCell(painter, n);

    // Drawn after the cells, because the close button lies over the grid and would be painted
    // over.
    for (const Button button : {Button::PreviousYear, Button::PreviousMonth, Button::NextMonth,
                                Button::NextYear, Button::Close})
        DrawRaised(painter, ButtonRect(button));
    // Left, top, right and bottom, the last two outside as in FromEdges; QRect::right() would be
    // one less. For the previous month button they are 20, 2, 36 and 18, so its triangle runs
    // through (31, 5), (31, 14) and (23, 9) and points left.
    const auto corners = [this](Button button) {
        const QRect r = ButtonRect(button);
        return std::array<int, 4>{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    {
        const auto [l, t, r, b] = corners(Button::PreviousMonth);
        DrawTriangle(painter, {r - 5, t + 3}, {r - 5, b - 4}, {l + 3, t + 7});
    }
    {
        const auto [l, t, r, b] = corners(Button::NextMonth);
        DrawTriangle(painter, {l + 4, t + 3}, {l + 4, b - 4}, {r - 4, t + 7});
    }
    {
        const auto [l, t, r, b] = corners(Button::PreviousYear);
        DrawTriangle(painter, {r - 3, t + 3}, {r - 3, b - 4}, {r - 8, t + 7});
        DrawTriangle(painter, {l + 7, t + 3}, {l + 7, b - 4}, {l + 2, t + 7});
    }
    {
        const auto [l, t, r, b] = corners(Button::NextYear);
        DrawTriangle(painter, {r - 8, t + 3}, {r - 8, b - 4}, {r - 3, t + 7});
        DrawTriangle(painter, {l + 2, t + 3}, {l + 2, b - 4}, {l + 7, t + 7});
    }
    {
        const auto [l, t, r, b] = corners(Button::Close);
        const QColor maroon(128, 0, 0);
        painter.setPen(QPen(maroon, 2));
        painter.drawLine(l + 4, b - 4, r - 4, t + 3);
        painter.setPen(QPen(maroon, 3));
        painter.drawLine(l + 4, t + 3, r - 4, b - 4);
    }
}

// Does not pass the key on to QDialog, whose own handling of Enter and Escape would otherwise act
// as well.
void TfrmCalPop::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
}

void TfrmCalPop::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event->position().toPoint());
}

void TfrmCalPop::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove(event->position().toPoint());
}

void TfrmCalPop::mouseReleaseEvent(QMouseEvent*) {
    FormMouseUp();
}

void TfrmCalPop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FormPaint(painter);
}
