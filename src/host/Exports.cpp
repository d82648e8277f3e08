/*
 * Forms the C boundary of the library: the calls that do work turn their text arguments into
 * QString and run inside CallReportingErrors, so a C++ exception ends as a result and a stored
 * message. The lambdas may capture by reference because they run before the entry point returns.
 */
#include "sorvi/sorvi.h"

#include "LastError.h"
#include "LettersWindow.h"
#include "SorviExport.h"
#include "TemplateAdministration.h"

#include <string>

extern "C" {

int SORVI_CALL Sorvi(TOracleSession* Session, int TemplateId, const char* QueryText,
                     const char* ParameterList, const char* TemplateFile, const char* DocumentFile,
                     const char* UserName, int Mode) {
    // -1 stands for an exception; other results come from SorviExport itself.
    return CallReportingErrors<int>(-1, [&] {
        return SorviExport(Session, TemplateId, TextArgument(QueryText),
                           TextArgument(ParameterList), TextArgument(TemplateFile),
                           TextArgument(DocumentFile), TextArgument(UserName), Mode);
    });
}

void SORVI_CALL PisarniskiPodatki(TOracleSession* Session) {
    // The 0 is discarded, so a caller learns of a failure only from the last error text.
    CallReportingErrors<int>(0, [&] {
        TemplateAdministration(Session);
        return 0;
    });
}

void SORVI_CALL IzpisSorvov(TOracleSession* Session, int CustomerId, const char* UserName) {
    CallReportingErrors<int>(0, [&] {
        LettersWindow(Session, CustomerId, TextArgument(UserName));
        return 0;
    });
}

void SORVI_CALL IzpisSorvov2(TOracleSession* Session, int CustomerId, int VesselId,
                             const char* UserName) {
    CallReportingErrors<int>(0, [&] {
        LettersWindow(Session, CustomerId, VesselId, TextArgument(UserName));
        return 0;
    });
}

const char* sorvi_last_document(void) {
    // The string outlives the call, so the returned pointer holds until the same thread calls this
    // again.
    thread_local std::string path;
    path = LastProducedDocument().toStdString();
    return path.c_str();
}

} // extern "C"
