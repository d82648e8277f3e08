/*
 * Paints a form and the given panels navy and turns the labels at any depth below the form white.
 */
#include "NavyLook.h"

#include "Colors.h"
#include "ComponentModel.h"

#include <QLabel>

using namespace ComponentModel;

void ApplyNavyLook(QWidget& form, const QList<QWidget*>& panels, bool boldLabels) {
    SetColor(&form, clNavy);
    for (QWidget* panel : panels)
        SetColor(panel, clNavy);
    for (QLabel* label : form.findChildren<QLabel*>()) {
        SetFontColor(label, clWhite);
        if (boldLabels) {
            // Starts from the label's present font, so family and size are kept.
            QFont font = Font(label);
            font.setBold(true);
            SetFont(label, font);
        }
    }
}
