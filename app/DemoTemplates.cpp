/*
 * Installs two demo letter templates: their files on disk and the SORVI rows that point to them.
 * The table is created if necessary, and nothing more happens when it already holds rows.
 * Otherwise the folders are made first, then each template's file is copied from the program's
 * resources and its row inserted. Failures to create a folder or write a file are thrown as
 * EOracleError.
 */
#include "DemoTemplates.h"

#include "OracleError.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "Schema.h"

#include <QDir>
#include <QFile>

namespace {

// The customer's name and address, then letters' texts: the first placeholder takes the
// customer, the second the letter (as the letters window passes them: customer;letter;vessel).
const char* const customerQuery =
    "SELECT K.IME, K.PRIIMEK, K.NASLOV, K.POSTA, K.MESTO, K.IME || ' ' || K.PRIIMEK NAGOVOR, "
    "TRUNC(SYSDATE) DATUM FROM KUPCI K WHERE K.ID=:KUPEC; ";

// Describes one template. file names both the resource and the copy on disk, output is the
// document's file name, and letters is the second statement of the query, appended to
// customerQuery.
struct DemoTemplate {
    int id;
    const char* description;
    const char* file;
    const char* output;
    const char* letters;
};

// With the demo letters and the values "1;1", template 1 selects letter 1, while template 2
// selects letters 1 and 3, both of customer 1.
const DemoTemplate demoTemplates[] = {
    // One letter.
    {1, "Opomin (Word)", "opomin.docx", "Opomin-DOKUMENT.docx",
     "SELECT O.TEKST FROM OPOMINI O WHERE O.ID=:OPOMIN"},
    // Every letter of the letter's customer: one TEKST paragraph each.
    {2, "Vsi opomini kupca (OpenDocument)", "opomin.odt", "Opomin-DOKUMENT.odt",
     "SELECT O.TEKST FROM OPOMINI O WHERE O.ID_KUPCA=(SELECT L.ID_KUPCA FROM OPOMINI L WHERE "
     "L.ID=:OPOMIN) ORDER BY O.ID"},
};

void writeResource(const QString& resource, const QString& path) {
    // QFile::copy refuses to overwrite, so an older copy has to go first; a missing file is no
    // error here. Files copied out of the resources are read-only, hence the permissions that let
    // the owner edit the template.
    QFile::remove(path);
    if (!QFile::copy(resource, path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther))
        throw EOracleError(QStringLiteral("Cannot write the demo template %1").arg(path));
}

} // namespace

QStringList AddDemoTemplates(TOracleSession& session, const QString& folder) {
    TOracleQuery query;
    query.SetSession(&session);
    query.SQL() << CreateSorviStatement();
    try {
        query.Execute();
    } catch (const EOracleError&) {
        // SORVI exists already.
    }
    // Assigning replaces the CREATE statement, where << would add to it. If creation failed for
    // another reason than an existing table, this query fails too and its error reaches the
    // caller.
    query.SQL() = QStringList{QStringLiteral("SELECT COUNT(*) FROM SORVI")};
    query.Execute();
    // Returns before any folder or file is touched, so templates already in use are not
    // overwritten.
    if (query.FieldAsInteger(0) > 0)
        return {};

    const QDir templates(QDir(folder).filePath(QStringLiteral("vzorci")));
    const QDir documents(QDir(folder).filePath(QStringLiteral("dokumenti")));
    if (!QDir().mkpath(templates.path()) || !QDir().mkpath(documents.path()))
        throw EOracleError(QStringLiteral("Cannot create the folders in %1").arg(folder));
    QStringList added;
    query.SQL() = QStringList{
        QStringLiteral("INSERT INTO SORVI (ID, OPIS, PARAMETRI, VPRASANJE, VZOREC, DOKUMENT) "
                       "VALUES (:ID, :OPIS, :PARAMETRI, :VPRASANJE, :VZOREC, :DOKUMENT)")};
    for (const DemoTemplate& demo : demoTemplates) {
        const QString path = templates.filePath(QLatin1String(demo.file));
        // Written before the row is inserted, so a failed copy leaves no row naming a missing
        // file.
        writeResource(QStringLiteral(":/demo/") + QLatin1String(demo.file), path);
        query.SetVariable(QStringLiteral("ID"), demo.id);
        query.SetVariable(QStringLiteral("OPIS"), QString::fromUtf8(demo.description));
        // Each placeholder takes the next value: customer 1, then letter 1.
        query.SetVariable(QStringLiteral("PARAMETRI"), QStringLiteral("1;1"));
        // customerQuery ends in a semicolon, so the value holds two statements: :KUPEC comes in
        // the first and :OPOMIN in the second, the order in which PARAMETRI lists its values.
        query.SetVariable(QStringLiteral("VPRASANJE"),
                          QString::fromUtf8(customerQuery) + QString::fromUtf8(demo.letters));
        query.SetVariable(QStringLiteral("VZOREC"), path);
        query.SetVariable(QStringLiteral("DOKUMENT"),
                          documents.filePath(QLatin1String(demo.output)));
        query.Execute();
        added << QStringLiteral("SORVI: template %1, %2").arg(demo.id).arg(path);
    }
    return added;
}
