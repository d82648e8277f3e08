#pragma once

#include <QLoggingCategory>

// Logging category of the host unit ("sorvi.host"): why a call failed, beside the message the
// call showed. Its informational messages are off unless the rules turn them on.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
