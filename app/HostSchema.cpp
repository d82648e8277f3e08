/*
 * Keeps a list of table names with their CREATE TABLE statements, three written out here and the
 * rest taken from TranslationTables, and finds a statement by its table's name.
 */
#include "HostSchema.h"

#include "TranslationTables.h"

#include <stdexcept>

const std::vector<HostTable>& HostTables() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static const std::vector<HostTable> tables = [] {
        std::vector<HostTable> all{
            {QStringLiteral("KUPCI"),
             QStringLiteral(
                 "CREATE TABLE KUPCI (ID INTEGER, IME VARCHAR2(20), PRIIMEK VARCHAR2(40), "
                 "NASLOV VARCHAR2(60), MESTO VARCHAR2(20), POSTA VARCHAR2(10), "
                 "NDRZAVA VARCHAR2(3), PRIMARY KEY (ID))")},
            {QStringLiteral("NPISMO"),
             QStringLiteral("CREATE TABLE NPISMO (NPISMO VARCHAR2(10), OPIS VARCHAR2(50), "
                            "PRIMARY KEY (NPISMO))")},
            {QStringLiteral("OPOMINI"),
             QStringLiteral(
                 "CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST VARCHAR2(1000), "
                 "DATUM_KREIRANJA DATE, DATUM_SPREMEMBE DATE, USER_KREIRANJA VARCHAR2(20), "
                 "USER_SPREMEMBE VARCHAR2(20), PRIMARY KEY (ID))")},
        };
        for (const TranslationTable& table : TranslationTables())
            all.push_back({table.name, table.createStatement});
        return all;
    }();
    return tables;
}

const QString& CreateHostTableStatement(const QString& name) {
    // The comparison is case-sensitive: "KUPCI" is found, "kupci" is not.
    for (const HostTable& table : HostTables()) {
        if (table.name == name)
            return table.createStatement;
    }
    // The function returns a reference and has no empty statement to offer, so an unknown name
    // throws.
    throw std::invalid_argument("no host table " + name.toStdString());
}
