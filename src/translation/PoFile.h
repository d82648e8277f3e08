#pragma once

#include "TranslationExchange.h"

#include <QByteArray>

// GNU gettext's .po files of a program's translations: a header with the language, one entry
// per source row with the context FORMNAME|NAME, the source text as msgid and the translation
// as msgstr; a placeholder with a text of its own is fuzzy.

// The file of the catalogue's entries, in their order, in UTF-8.
QByteArray WritePoFile(const ExchangeCatalogue& catalogue, const QString& program);
// The entries of a file, its X-Sorvi-Language as language and its Language as isoLanguage.
// Throws EExchangeError naming the line of anything it cannot read: a broken string or escape,
// a keyword out of place, plural forms, an entry without a context FORMNAME|NAME.
ExchangeCatalogue ReadPoFile(const QByteArray& bytes);
