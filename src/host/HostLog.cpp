/*
 * Defines the host's logging category, with warnings as the default threshold.
 */
#include "HostLog.h"

Q_LOGGING_CATEGORY(lcHost, "sorvi.host", QtWarningMsg)
