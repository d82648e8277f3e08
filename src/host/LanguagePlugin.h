#pragma once

#include <QString>

class QWidget;

// The language text plugin: a shared library in the current directory whose function
// PolniTekstIzDLL gives the texts that replace the windows' captions and the message texts.

// The plugin to apply: "SORVI_SLO.DLL" when that file exists in the current directory, else
// "SORVI_CRO.DLL" when that one exists, else an empty name (no plugin).
QString ChoosePlugin();
// Fills PluginTexts from the plugin of that name in the current directory, a "Napaka..." or a
// null text being an empty entry. A file that cannot be loaded leaves the table as it was; a
// library without the text function shows "Error: " and the name, and requests termination.
void LoadPluginTexts(const QString& file);
// Loads the plugin, then sets the template window's captions from texts 15001 to 15005 and
// MessageTexts 15 to 17 from texts 15015 to 15017.
void ApplyTemplateAdminTexts(const QString& file, QWidget& templateWindow);
// Loads the plugin, then sets the letters window's captions from texts 15006 to 15011 and the
// caption of lblIzberiVzorec from text 15018.
void ApplyLetterFormTexts(const QString& file, QWidget& lettersWindow);
