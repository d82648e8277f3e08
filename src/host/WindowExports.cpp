// The exports that show a window.
#include "sorvi/sorvi.h"

#include "LastError.h"
#include "LettersWindow.h"
#include "TemplateAdministration.h"

extern "C" {

void SORVI_CALL PisarniskiPodatki(TOracleSession* Session) {
    // With no return value, a failure reaches the calling code through the last error; both zeros
    // only satisfy the template.
    CallReportingErrors<int>(0, [&] {
        TemplateAdministration(Session);
        return 0;
    });
}

void SORVI_CALL IzpisSorvov(TOracleSession* Session, int CustomerId, const char* UserName) {
    CallReportingErrors<int>(0, [&] {
        // A null UserName becomes empty text here.
        LettersWindow(Session, CustomerId, TextArgument(UserName));
        return 0;
    });
}

void SORVI_CALL IzpisSorvov2(TOracleSession* Session, int CustomerId, int VesselId,
                             const char* UserName) {
    CallReportingErrors<int>(0, [&] {
        // The vessel argument selects the overload that records it in new letters.
        LettersWindow(Session, CustomerId, VesselId, TextArgument(UserName));
        return 0;
    });
}

} // extern "C"
