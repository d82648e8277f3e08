/*
 * Registers frames under their own component kind.
 */
#include "Frame.h"

#include "ComponentKind.h"

TFrame::TFrame(QWidget* parent) : QWidget(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::Frame);
}
