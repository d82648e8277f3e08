#pragma once

#include <QLoggingCategory>

// Logging category of the translation engine ("sorvi.translation").
Q_DECLARE_LOGGING_CATEGORY(lcTranslation)

class QString;

// Logs a warning about a file once per path and process; later failures on the path are quiet.
void WarnOncePerFile(const QString& path, const QString& message);
