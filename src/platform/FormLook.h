#pragma once

#include <QFont>

class QWidget;

// The look the library's windows share.

// The font of data controls: bold 13-pixel MS Sans Serif (or the face fontconfig puts in its
// place).
QFont DataControlFont();
// No button of the window is a default button: Enter belongs to the focused control.
void ClearDefaultButtons(QWidget& window);
