/*
 * Builds a row of tool buttons from lines of text and reports mouse releases on them through one
 * signal of the panel. Loaded creates the buttons, and size or margin changes lay them out again.
 * The panel filters its buttons' events to record presses and emit OnMouseUp. Buttons and lines
 * are paired by index only, so after the lines change, RefreshXPanelButtons has to carry the new
 * contents over.
 */
#include "uXPanel.h"

#include "ComponentKind.h"
#include "ComponentModel.h"
#include "ControlKinds.h"
#include "uXPanelItem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

void applyItem(QToolButton* button, const QString& line) {
    const XPanelItem item = ParseXPanelItem(line);
    button->setEnabled(item.enabled);
    // A line that gives no tooltip leaves the button's present one in place.
    if (item.tooltip)
        button->setToolTip(*item.tooltip);
    button->setAutoRaise(item.flat);
    button->setText(item.caption);
}

} // namespace

TXPanel::TXPanel(QWidget* parent) : QFrame(parent), caption_(QStringLiteral(" ")) {
    RegisterComponentClass(staticMetaObject, ControlKinds::XPanel, "Caption");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    ComponentModel::SetColor(this, clHighlightText);
}

void TXPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TXPanel::SetLeftMargin(int margin) {
    leftMargin_ = margin;
    LayoutButtons();
}

void TXPanel::SetRightMargin(int margin) {
    rightMargin_ = margin;
    LayoutButtons();
}

void TXPanel::SetTopMargin(int margin) {
    topMargin_ = margin;
    LayoutButtons();
}

void TXPanel::SetBottomMargin(int margin) {
    bottomMargin_ = margin;
    LayoutButtons();
}

void TXPanel::Loaded() {
    CreateButtons();
}

// Appends to buttons_ without clearing it, so a second run would add a second set of buttons to
// the row.
void TXPanel::CreateButtons() {
    for (const QString& line : std::as_const(items_)) {
        auto* button = new QToolButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        applyItem(button, line);
        button->installEventFilter(this);
        // Qt keeps a child hidden when it is added to a parent already visible, until it is shown
        // explicitly.
        button->show();
        buttons_.append(button);
    }
    LayoutButtons();
}

void TXPanel::LayoutButtons() {
    const auto count = static_cast<int>(buttons_.size());
    // Margins and resizing can bring the layout here before Loaded has run; the return also keeps
    // the division below from a zero count.
    if (count == 0)
        return;
    const int rowWidth = width() - leftMargin_ - rightMargin_;
    const int buttonWidth = rowWidth / count;
    const int buttonHeight = height() - topMargin_ - bottomMargin_;
    int x = leftMargin_;
    for (int i = 0; i < count; ++i) {
        // The last button takes the remainder of the division. A panel 106 wide with margins of 3
        // and three buttons has a row of 100: widths 33, 33 and 34 at x 3, 36 and 69, ending at
        // 103.
        const int width = i == count - 1 ? rowWidth - (count - 1) * buttonWidth : buttonWidth;
        buttons_[i]->setGeometry(x, topMargin_, width, buttonHeight);
        x += buttonWidth;
    }
}

void TXPanel::EnableButtons() {
    // Reads the panel's own flag, not isEnabled, which is also false under a disabled parent. Qt
    // already disables the buttons in that case, and they need no flag of their own.
    const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        // A button beyond the last line follows the panel as well; the test on the index keeps
        // items_ from being read past its end.
        if (i >= items_.size() || !items_[i].startsWith(u'!'))
            buttons_[i]->setEnabled(enabled);
    }
}

void TXPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        EnableButtons();
    QFrame::changeEvent(event);
}

void TXPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayoutButtons();
}

void TXPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

void TXPanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
    QFrame::mouseReleaseEvent(event);
}

bool TXPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !buttons_.contains(button))
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && button->isEnabled()) {
        pressedIndex_ = static_cast<int>(buttons_.indexOf(button));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A disabled button leaves the mouse to the panel.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (button->isEnabled()) {
            emit OnMouseUp(button, mouse->button(), mouse->modifiers(), at.x(), at.y());
        } else {
            // The release point is relative to the button, but the sender is the panel: (5, 4) on
            // a button at (36, 3) is reported as (41, 7).
            const QPoint onPanel = button->mapToParent(at);
            emit OnMouseUp(this, mouse->button(), mouse->modifiers(), onPanel.x(), onPanel.y());
        }
    }
    // The event is only observed here; the base answer lets the button go on to handle its own
    // click.
    return QFrame::eventFilter(watched, event);
}

void RefreshXPanelButtons(TXPanel* panel) {
    const qsizetype lines = std::min(panel->buttons_.size(), panel->items_.size());
    for (qsizetype i = 0; i < lines; ++i) {
        QToolButton* button = panel->buttons_[i];
        applyItem(button, panel->items_[i]);
        // CreateButtons has no such fallback, so a caption serves as tooltip only once this
        // function has run.
        if (button->toolTip().isEmpty())
            button->setToolTip(button->text());
    }
}
