#pragma once

#include "ComponentKind.h"

// The kinds of the family's own controls, which the walk of a form tells apart from the kinds
// of Qt's widgets whatever they derive from: a TXPanel is no panel, a TXCheckBox no check box.
namespace ControlKinds {

constexpr ComponentKind unitKind(int offset) {
    return ComponentKind(int(ComponentKind::FirstUnitKind) + offset);
}

inline constexpr ComponentKind XPanel = unitKind(0);
inline constexpr ComponentKind XCheckBox = unitKind(1);
inline constexpr ComponentKind ACComboBox = unitKind(2);
inline constexpr ComponentKind FloatEdit = unitKind(3);
inline constexpr ComponentKind DateEdit = unitKind(4);

} // namespace ControlKinds
