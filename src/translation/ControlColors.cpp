// The colour scheme of the translation component: the background rule, then the font rule, for
// each visual control of a walked form.
#include "OraclePrevod.h"

#include "ComponentKind.h"
#include "ComponentModel.h"
#include "ControlKinds.h"

#include <QWidget>

using namespace ComponentModel;

namespace {

// Controls that take their parent's colour and font.
bool followsParent(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Panel:
    case ComponentKind::Label:
    case ComponentKind::CheckBox:
    case ComponentKind::RadioButton:
    case ComponentKind::RadioGroup:
    case ComponentKind::GroupBox:
        return true;
    default:
        return kind == ControlKinds::XCheckBox;
    }
}

// Controls into which the user types: their text takes the control font colour.
bool entersData(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Edit:
    case ComponentKind::ComboBox:
        return true;
    default:
        return kind == ControlKinds::ACComboBox || kind == ControlKinds::FloatEdit ||
               kind == ControlKinds::DateEdit;
    }
}

} // namespace

void TOraclePrevod::HandleControlColor(QObject* Component) {
    if (!useColors_ || !Component->isWidgetType() || Tag(Component) == -1)
        return;
    auto* control = static_cast<QWidget*>(Component);
    const ComponentKind kind = KindOf(control);
    const bool inverted = Tag(control) == 2;
    if (kind == ControlKinds::XPanel) {
        SetParentColor(control, false);
        SetColor(control, inverted ? backColor_ : backFontColor_);
        SetParentFont(control, false);
        SetFontColor(control, inverted ? backFontColor_ : backColor_);
        return;
    }
    if (followsParent(kind)) {
        SetParentColor(control, true);
        SetParentFont(control, true);
    } else if (kind == ComponentKind::PageControl) {
        SetParentFont(control, true);
    } else if (entersData(kind)) {
        if (ParentFont(control)) {
            SetParentFont(control, false);
            SetFontColor(control, controlFontColor_);
        }
    } else if (kind == ComponentKind::SpeedButton) {
        if (ParentFont(control))
            SetParentFont(control, true);
    }
}
