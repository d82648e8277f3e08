#pragma once

#include <QFont>

class QString;

// How wide a stand-in face may be.
enum class FaceWidth {
    Regular, // the metrics of the Windows face: layouts measured from its characters keep
    Narrow,  // the narrowest metric-compatible face: texts fit the fixed widths of data controls
};

// A font of the Windows face `family`, as the forms ask for it. A face that Linux lacks is drawn
// with the first installed metric-compatible face rather than with fontconfig's much wider
// default (DejaVu Sans): "MS Sans Serif" (a Windows bitmap face) with a face of Arial's widths
// (Liberation Sans, Arimo, Nimbus Sans), or, Narrow, of Arial Narrow's (Liberation Sans Narrow,
// Nimbus Sans Narrow) before those. Other families are asked for as they are.
QFont WindowsFont(const QString& family, FaceWidth width = FaceWidth::Regular);
