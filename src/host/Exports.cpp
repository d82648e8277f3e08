/*
 * Gives C callers the document export and its produced path; exceptions end as a result code and
 * last error.
 */
#include "sorvi/sorvi.h"

#include "LastError.h"
#include "SorviExport.h"

#include <string>

extern "C" {

int SORVI_CALL Sorvi(TOracleSession* Session, int TemplateId, const char* QueryText,
                     const char* ParameterList, const char* TemplateFile, const char* DocumentFile,
                     const char* UserName, int Mode) {
    // -1 means an exception was caught, distinct from SorviExport's own 0 and 1.
    return CallReportingErrors<int>(-1, [&] {
        return SorviExport(Session, TemplateId, TextArgument(QueryText),
                           TextArgument(ParameterList), TextArgument(TemplateFile),
                           TextArgument(DocumentFile), TextArgument(UserName), Mode);
    });
}

const char* sorvi_last_document(void) {
    // Keeps the returned pointer valid until this thread's next call here.
    thread_local std::string path;
    path = LastProducedDocument().toStdString();
    return path.c_str();
}

} // extern "C"
