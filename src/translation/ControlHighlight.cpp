/*
 * Paints a control red for as long as a ControlHighlight lives: the constructor remembers the look
 * before changing it, and the destructor puts it back. control_ is null when nothing was
 * highlighted or the control has since been destroyed, and the destructor then does nothing.
 */
#include "ControlHighlight.h"

#include "ComponentModel.h"

using namespace ComponentModel;

ControlHighlight::ControlHighlight(QObject* component, Kind kind, bool on) : kind_(kind) {
    if (!on || !component->isWidgetType())
        return;
    control_ = static_cast<QWidget*>(component);
    QWidget* control = control_;
    color_ = Color(control);
    parentColor_ = ParentColor(control);
    autoFill_ = control->autoFillBackground();
    fontColor_ = FontColor(control);
    parentFont_ = ParentFont(control);
    if (kind_ == Kind::ColorAndText) {
        SetColor(control, clRed);
        SetFontColor(control, clBlack);
    } else {
        SetFontColor(control, clRed);
    }
}

ControlHighlight::~ControlHighlight() {
    QWidget* control = control_;
    if (!control)
        return;
    if (kind_ == Kind::ColorAndText) {
        // A control that followed its parent gets the switch back rather than a fixed colour.
        if (parentColor_)
            SetParentColor(control, true);
        else
            SetColor(control, color_);
        control->setAutoFillBackground(autoFill_);
    }
    if (parentFont_)
        SetParentFont(control, true);
    else
        SetFontColor(control, fontColor_);
}
