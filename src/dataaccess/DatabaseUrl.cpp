#include "DatabaseUrl.h"

#include "OracleError.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString schemeOf(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const auto match = scheme.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The URL's text without the password of its user part, however malformed the rest is: the user
// part ends at the last "@".
QString withoutPassword(const QString& text) {
    const qsizetype start = text.indexOf(QLatin1String("://"));
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = start < 0 ? -1 : text.indexOf(QLatin1Char(':'), start + 3);
    if (colon < 0 || at < colon)
        return text;
    return text.left(colon) + text.mid(at);
}

// Why QUrl refused a URL, without its quotation of the text (which holds the password).
QString urlProblem(const QUrl& url) {
    const QString problem = url.errorString().section(QLatin1String("; source was"), 0, 0);
    return problem.contains(QLatin1String("password"), Qt::CaseInsensitive)
               ? QStringLiteral("Invalid password (not shown)")
               : problem;
}

DatabaseUrl parsePostgres(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    DatabaseUrl result;
    result.kind = DatabaseUrl::Kind::Postgres;
    if (!url.isValid())
        throw EOracleError(QStringLiteral("Invalid PostgreSQL URL %1: %2")
                               .arg(withoutPassword(text), urlProblem(url)));
    result.user = url.userName();
    result.password = url.password();
    result.host = url.host();
    result.port = url.port(-1);
    result.database = url.path().mid(1);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        result.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (result.database.isEmpty())
        throw EOracleError(
            QStringLiteral("PostgreSQL URL %1 names no database").arg(result.displayText()));
    return result;
}

} // namespace

DatabaseUrl DatabaseUrl::parse(const QString& text) {
    const QString scheme = schemeOf(text);
    if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres"))
        return parsePostgres(text);
    DatabaseUrl result;
    if (scheme == QLatin1String("sqlite"))
        result.path = text.mid(scheme.size() + 1);
    else if (scheme.isEmpty())
        result.path = text;
    else
        throw EOracleError(QStringLiteral("Unknown database URL scheme \"%1:\"; use sqlite:PATH "
                                          "or postgresql://user@host/dbname")
                               .arg(scheme));
    if (result.path.startsWith(QLatin1String("//")))
        result.path = result.path.mid(2);
    if (result.path.isEmpty())
        throw EOracleError(QStringLiteral("The SQLite URL names no file"));
    result.path = QDir::cleanPath(QDir::current().absoluteFilePath(result.path));
    return result;
}

QString DatabaseUrl::displayText() const {
    if (kind == Kind::Sqlite)
        return QStringLiteral("sqlite:") + path;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    const bool socket = host.startsWith(QLatin1Char('/'));
    if (!socket)
        url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    if (socket)
        url.setQuery(QStringLiteral("host=") + host);
    return url.toString();
}
