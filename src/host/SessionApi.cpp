/*
 * The C interface to sessions and to the host's process-wide settings. Work that can throw runs
 * inside CallReportingErrors, which is given the result that stands for failure: null for a new
 * session, -1 for commit and rollback.
 */
#include "sorvi/sorvi.h"

#include "ConfirmedChanges.h"
#include "LastError.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "WindowTranslation.h"

#include <memory>

extern "C" {

TOracleSession* sorvi_session_open(const char* url) {
    return CallReportingErrors<TOracleSession*>(nullptr, [&] {
        auto session = std::make_unique<TOracleSession>();
        session->SetLogonDatabase(TextArgument(url));
        session->LogOn();
        // Ownership passes to the caller, who gives it back through sorvi_session_close. Until
        // here the unique_ptr deletes the session if LogOn throws.
        return session.release();
    });
}

int sorvi_session_commit(TOracleSession* session) {
    return CallReportingErrors<int>(-1, [&] {
        RequireSession(session).Commit();
        return 0;
    });
}

int sorvi_session_rollback(TOracleSession* session) {
    return CallReportingErrors<int>(-1, [&] {
        RequireSession(session).Rollback();
        return 0;
    });
}

void sorvi_session_close(TOracleSession* session) {
    ClearLastError();
    // Deleting null does nothing, so a null session may be closed.
    delete session;
}

// Does not clear the error first, as that would wipe out the text being asked for.
const char* sorvi_last_error(void) {
    return LastErrorText();
}

void sorvi_set_commit_confirmed_changes(int on) {
    ClearLastError();
    SetCommitConfirmedChanges(on != 0);
}

void sorvi_set_translation(const char* language, int write_mode, int use_colors) {
    ClearLastError();
    SetWindowTranslation(TextArgument(language), write_mode != 0, use_colors != 0);
}

void sorvi_set_program_folder(const char* folder) {
    ClearLastError();
    SetProgramFolder(TextArgument(folder));
}

} // extern "C"
