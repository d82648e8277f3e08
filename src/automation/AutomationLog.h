#pragma once

#include <QLoggingCategory>

// Logging category of the automation module ("sorvi.automation").
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
