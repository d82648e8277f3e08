/*
 * Supplies the font of data controls and strips a window of default buttons.
 */
#include "FormLook.h"

#include "WindowsFonts.h"

#include <QPushButton>

QFont DataControlFont() {
    QFont font = WindowsFont(QStringLiteral("MS Sans Serif"), FaceWidth::Narrow);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void ClearDefaultButtons(QWidget& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // An auto-default button in a dialog would become the default on gaining focus.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}
