/*
 * Ties a page widget to its tab: the caption is not stored in the sheet but read from and written
 * to the tab on each call, after a walk up the parents has found the tab widget.
 */
#include "TabSheet.h"

#include "ComponentKind.h"

#include <QTabWidget>

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::TabSheet, "Caption");
}

QTabWidget* TTabSheet::PageControl() const {
    // A page lives in the page control's stack of pages.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        // The nearest tab widget decides: for a sheet nested inside one of its pages indexOf gives
        // -1, and the walk ends with null.
        if (auto* pages = qobject_cast<QTabWidget*>(parent))
            return pages->indexOf(this) >= 0 ? pages : nullptr;
    }
    return nullptr;
}

QString TTabSheet::Caption() const {
    const QTabWidget* pages = PageControl();
    return pages ? pages->tabText(pages->indexOf(this)) : QString();
}

void TTabSheet::SetCaption(const QString& caption) {
    if (QTabWidget* pages = PageControl())
        pages->setTabText(pages->indexOf(this), caption);
}
