#pragma once

#include <QList>

class QWidget;

// The look the office's windows were drawn with: the form and its panels navy, every label's
// text white, in bold when asked. Set as the controls' own colours, so that the translation's
// colour scheme can replace them.
void ApplyNavyLook(QWidget& form, const QList<QWidget*>& panels, bool boldLabels);
