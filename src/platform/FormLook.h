#pragma once

#include <QFont>

class QWidget;

// The look the library's windows share.

// The font of data controls: bold 13-pixel MS Sans Serif, drawn with the narrowest face that
// stands in for it (WindowsFont), so that a date fits the letters grid's 66-pixel column.
QFont DataControlFont();
// No button of the window is a default button: Enter belongs to the focused control.
void ClearDefaultButtons(QWidget& window);
