#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>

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
