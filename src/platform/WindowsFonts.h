#pragma once

#include <QFont>

class QString;

// A font of the Windows face `family`, as the forms ask for it. A face that Linux lacks is drawn
// with the narrowest metric-compatible face installed rather than with fontconfig's default:
// "MS Sans Serif" (a Windows bitmap face) with a sans serif of Arial Narrow's widths (Liberation
// Sans Narrow, Nimbus Sans Narrow), else of Arial's (Liberation Sans, Arimo, Nimbus Sans), not
// with the much wider DejaVu Sans, so that a date fits the letters grid's 66-pixel column.
QFont WindowsFont(const QString& family);
