#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTableView>

// Whether texts show whole where the user reads them.

// The label's text, laid out as the label lays it out, needs no more room than the label has.
inline bool TextFitsItsLabel(const QLabel& label) {
    const QRect room = label.contentsRect();
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label.fontMetrics().boundingRect(room, flags, label.text());
    return room.contains(needed);
}

// The button's caption, its accelerator mark left out, fits the room its style leaves for it.
inline bool CaptionFitsItsButton(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QRect needed = button.fontMetrics().boundingRect(
        room, Qt::AlignCenter | Qt::TextShowMnemonic, button.text());
    return room.contains(needed);
}

// The text of a table cell fits the room the view's style leaves for it: the cell less its grid
// line and the text margin on each side (the focus frame's margin and one pixel).
inline bool CellTextFits(const QTableView& view, const QModelIndex& index) {
    QRect room = view.visualRect(index);
    if (view.showGrid())
        room.adjust(0, 0, -1, 0);
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    room.adjust(margin, 0, -margin, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    return QFontMetrics(view.font()).horizontalAdvance(text) <= room.width();
}
