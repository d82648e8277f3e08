#pragma once

#include "TranslationExchange.h"

#include <QByteArray>

// Qt Linguist's .ts files (version 2.1) of a program's translations: one context per unit,
// named FORMNAME, one message per entry with the source text, the entry's name as comment and
// the translation, "unfinished" for placeholders and missing rows.

// The file of the catalogue's entries, in their order, in UTF-8.
QByteArray WriteTsFile(const ExchangeCatalogue& catalogue);
// The entries of a file and its language attribute as isoLanguage; obsolete and vanished
// messages are left out. Throws EExchangeError naming the line of anything it cannot read: XML
// that does not parse, another root, a message without comment, plural forms.
ExchangeCatalogue ReadTsFile(const QByteArray& bytes);
