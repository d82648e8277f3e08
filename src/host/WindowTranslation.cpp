/*
 * Keeps the host's translation choice for the process and applies it to the data module of each
 * window call. The choice may be set before a data module exists, but applying it needs DM.
 */
#include "WindowTranslation.h"

#include "OraclePrevod.h"
#include "uDM.h"

namespace {

struct WindowTranslationChoice {
    QString language;
    bool writeMode = false;
    bool useColors = false;
};

WindowTranslationChoice& choice() {
    static WindowTranslationChoice chosen;
    return chosen;
}

} // namespace

void SetWindowTranslation(const QString& language, bool writeMode, bool useColors) {
    // Trimmed first, so a language of spaces alone also switches translation off.
    choice() = {language.trimmed().toUpper(), writeMode, useColors};
}

void StartWindowTranslation() {
    const WindowTranslationChoice& chosen = choice();
    if (chosen.language.isEmpty())
        return;
    TOraclePrevod& translation = *DM->OraclePrevod1;
    translation.InitTranslationData();
    translation.UseLanguage(chosen.language);
    translation.SetWriteMode(chosen.writeMode);
    translation.SetUseColors(chosen.useColors);
    translation.SetTranslation(true);
}
