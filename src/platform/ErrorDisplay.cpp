/*
 * Turns the exception being handled into a message; the bare rethrow terminates the program when
 * none is being handled.
 */
#include "ErrorDisplay.h"

#include "PlatformErrors.h"
#include "UserInteraction.h"

#include <exception>

void ShowCurrentException() {
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowMessage(QStringLiteral("Unknown error"));
    }
}
