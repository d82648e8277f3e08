#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The statements that create and extend the library's tables; each runs on every call that needs
// its table, and its failure (the table or column exists) is ignored.

// Creates the template table SORVI.
QString CreateSorviStatement();
// The three alterations of OPOMINI, in the order they run.
QStringList OpominiAlterations();
// Whether alteration `index` of OpominiAlterations would change nothing on an OPOMINI with these
// columns (TOracleSession::Columns, empty when there is no OPOMINI): a column it adds is there
// (the database then refuses the whole statement), or TEKST holds 2000 characters already.
bool OpominiAlterationChangesNothing(int index, const QHash<QString, int>& columns);
// Creates the archive table DOKUMENTI_ARHIV.
QString CreateArchiveStatement();
// The index on DOKUMENTI_ARHIV.ID, created with the table, so numbering and lookups stay fast.
QString CreateArchiveIndexStatement();
