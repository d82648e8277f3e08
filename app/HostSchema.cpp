#include "HostSchema.h"

const std::vector<HostTable>& HostTables() {
    static const std::vector<HostTable> tables{
        {QStringLiteral("KUPCI"),
         QStringLiteral("CREATE TABLE KUPCI (ID INTEGER, IME VARCHAR2(20), PRIIMEK VARCHAR2(40), "
                        "NASLOV VARCHAR2(60), MESTO VARCHAR2(20), POSTA VARCHAR2(10), "
                        "NDRZAVA VARCHAR2(3), PRIMARY KEY (ID))")},
        {QStringLiteral("NPISMO"),
         QStringLiteral("CREATE TABLE NPISMO (NPISMO VARCHAR2(10), OPIS VARCHAR2(50), "
                        "PRIMARY KEY (NPISMO))")},
        {QStringLiteral("OPOMINI"),
         QStringLiteral("CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST VARCHAR2(1000), "
                        "DATUM_KREIRANJA DATE, DATUM_SPREMEMBE DATE, USER_KREIRANJA VARCHAR2(20), "
                        "USER_SPREMEMBE VARCHAR2(20), PRIMARY KEY (ID))")},
        {QStringLiteral("PREVOD_FORME"),
         QStringLiteral("CREATE TABLE PREVOD_FORME (ID_PREVODA INTEGER, FORMNAME VARCHAR2(100), "
                        "PROGRAMNAME VARCHAR2(50), DT_CHANGE DATE, PRIMARY KEY (ID_PREVODA))")},
        {QStringLiteral("PREVOD_ORG"),
         QStringLiteral(
             "CREATE TABLE PREVOD_ORG (ID_PREVODA INTEGER, ID_PREVOD_ORG INTEGER, "
             "NAME VARCHAR2(200), ORGTEXT VARCHAR2(2000), PRIMARY KEY (ID_PREVOD_ORG))")},
        {QStringLiteral("PREVOD_DATA"),
         QStringLiteral("CREATE TABLE PREVOD_DATA (ID_PREVODA INTEGER, ID_PREVOD_ORG INTEGER, "
                        "ID_PREVOD_DATA INTEGER, NAME VARCHAR2(200), TRANSLTEXT VARCHAR2(2000), "
                        "TRANSLATED VARCHAR2(1), KODA_JEZIKA VARCHAR2(5), "
                        "PRIMARY KEY (ID_PREVOD_DATA))")},
        {QStringLiteral("PREVOD_JEZIKI"),
         QStringLiteral("CREATE TABLE PREVOD_JEZIKI (KODA_JEZIKA VARCHAR2(5), OPIS VARCHAR2(50), "
                        "PRIMARY KEY (KODA_JEZIKA))")},
        {QStringLiteral("S_NASTAVITVE"),
         QStringLiteral("CREATE TABLE S_NASTAVITVE (FILTER VARCHAR2(50), SEKCIJA VARCHAR2(50), "
                        "NAZIV VARCHAR2(50), VREDNOST VARCHAR2(255))")},
        {QStringLiteral("S_KLJUCI"),
         QStringLiteral("CREATE TABLE S_KLJUCI (IDKLJUC VARCHAR2(50), STEVEC INTEGER, "
                        "PREDPONA VARCHAR2(20), PRIPONA VARCHAR2(20), TIP VARCHAR2(1), "
                        "VIDEN INTEGER, PRIMARY KEY (IDKLJUC))")},
    };
    return tables;
}
