/*
 * Builds a status bar from sunken labels, one per panel, and keeps them in panel order so that an
 * index reaches its text. The labels are children of the bar, which deletes them when it goes.
 */
#include "StatusBar.h"

#include "ComponentKind.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Other);
    setSizeGripEnabled(false);
}

void TStatusBar::SetPanels(const QList<TStatusPanel>& panels) {
    // A deleted label also leaves the bar's layout, so the old panels leave no gap.
    qDeleteAll(panels_);
    panels_.clear();
    for (const TStatusPanel& panel : panels) {
        auto* label = new QLabel(panel.text, this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(panel.width); // wider when its text needs it
        label->setAlignment(panel.alignment | Qt::AlignVCenter);
        addWidget(label);
        panels_ << label;
    }
}

// The index must lie in 0 to PanelCount() - 1.
QString TStatusBar::PanelText(int index) const {
    return panels_.at(index)->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    panels_.at(index)->setText(text);
}
