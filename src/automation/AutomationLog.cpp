/*
 * Defines the category with debug messages off unless logging rules enable them.
 */
#include "AutomationLog.h"

Q_LOGGING_CATEGORY(lcAutomation, "sorvi.automation", QtInfoMsg)
