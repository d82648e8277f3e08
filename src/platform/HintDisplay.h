#pragma once

// Keeps the running application from showing the tooltip of a control whose ShowHint switch
// (ComponentModel::ShowHint) is off. Calls after the first in one application do nothing.
void KeepSwitchedOffHintsHidden();
