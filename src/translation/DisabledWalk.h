#pragma once

#include <functional>

class QWidget;

// Runs the walk of a form out of the user's reach: the form is disabled and paints nothing until
// the walk has ended (the pending messages the walk processes then repaint nothing). Afterwards,
// also when the walk throws, the form is enabled again and, when asked, repainted at once.
void RunDisabled(QWidget* form, const std::function<void()>& walk, bool repaint);
