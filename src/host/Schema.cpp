/*
 * Builds the SQL texts for the library's tables and judges from a column list whether an
 * alteration of OPOMINI can be skipped. Nothing here talks to the database; callers run the texts.
 * The alterations are known by their position, so their list and the check below must keep the
 * same order.
 */
#include "Schema.h"

#include <algorithm>

QString CreateSorviStatement() {
    return QStringLiteral("CREATE TABLE SORVI ( ") + QStringLiteral(" ID INTEGER") +
           QStringLiteral(",OPIS VARCHAR2(50)") + QStringLiteral(",PARAMETRI VARCHAR2(50)") +
           QStringLiteral(",VPRASANJE VARCHAR2(2000)") + QStringLiteral(",VZOREC VARCHAR2(200)") +
           QStringLiteral(",DOKUMENT VARCHAR2(200)") + QStringLiteral(" , PRIMARY KEY(ID) )");
}

QStringList OpominiAlterations() {
    return {QStringLiteral(" ALTER TABLE OPOMINI ") + QStringLiteral(" ADD (ID_PLOVILA INTEGER) "),
            QStringLiteral(" ALTER TABLE OPOMINI ") +
                QStringLiteral(" ADD (IME VARCHAR2(20), PRIIMEK VARCHAR2(40),") +
                QStringLiteral("  NASLOV VARCHAR2(60), MESTO VARCHAR2(20),") +
                QStringLiteral(" POSTA VARCHAR2(10), NDRZAVA VARCHAR2(3), ") +
                QStringLiteral(" ID_VZORCA INTEGER) "),
            QStringLiteral(" ALTER TABLE OPOMINI ") +
                QStringLiteral(" MODIFY (TEKST VARCHAR2(2000) )")};
}

bool OpominiAlterationChangesNothing(int index, const QHash<QString, int>& columns) {
    // Entry i names the columns that alteration i adds. Index 2 has no entry here, so it must be
    // answered before this array is read.
    static const QStringList added[] = {{QStringLiteral("ID_PLOVILA")},
                                        {QStringLiteral("IME"), QStringLiteral("PRIIMEK"),
                                         QStringLiteral("NASLOV"), QStringLiteral("MESTO"),
                                         QStringLiteral("POSTA"), QStringLiteral("NDRZAVA"),
                                         QStringLiteral("ID_VZORCA")}};
    if (columns.isEmpty())
        return true;
    // The default of -1 keeps a missing TEKST from matching. A TEKST of 250 characters gives
    // false, so the MODIFY is sent; one of 2000 gives true.
    if (index == 2)
        return columns.value(QStringLiteral("TEKST"), -1) == 2000;
    // One match is enough: with IME present and ID_VZORCA absent, alteration 1 would still add
    // neither.
    return std::any_of(added[index].cbegin(), added[index].cend(),
                       [&](const QString& column) { return columns.contains(column); });
}

QString CreateArchiveStatement() {
    return QStringLiteral("CREATE TABLE DOKUMENTI_ARHIV (") + QStringLiteral(" ID INTEGER ") +
           QStringLiteral(", STEVILKA_VZORCA INTEGER") +
           QStringLiteral(", DOKUMENT VARCHAR2(255) ") +
           QStringLiteral(", KOMENTAR VARCHAR2(255) ") + QStringLiteral(", IDOPOMINA INTEGER ") +
           QStringLiteral(", IDPLOVILA INTEGER ") + QStringLiteral(", IDKUPCA INTEGER ") +
           QStringLiteral(", VZOREC VARCHAR2(255) ") + QStringLiteral(", DATOTEKA BLOB") +
           QStringLiteral(", USER_KREIRANJA VARCHAR2(20) ") +
           QStringLiteral(", DATUM_KREIRANJA DATE ") +
           QStringLiteral(", USER_SPREMEMBE VARCHAR2(20) ") +
           QStringLiteral(", DATUM_SPREMEMBE DATE ") + QStringLiteral(")");
}

// A plain index, not a unique one: it speeds up searches by ID but does not itself refuse
// duplicates.
QString CreateArchiveIndexStatement() {
    return QStringLiteral("CREATE INDEX DOKUMENTI_ARHIV_ID ON DOKUMENTI_ARHIV (ID)");
}
