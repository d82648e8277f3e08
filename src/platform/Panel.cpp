/*
 * Draws a raised frame with a centred caption; a new caption schedules a repaint.
 */
#include "Panel.h"

#include "ComponentKind.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Panel, "Caption");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    // The frame is painted first, so the caption lies on top of it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}
