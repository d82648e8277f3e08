/* Sorvi: letters, faxes and reminder letters from word-processor templates, filled with data
 * from the office database and archived in it. The public C interface of libsorvi. */
#ifndef SORVI_SORVI_H
#define SORVI_SORVI_H

/* The exports use the standard Windows convention on 32-bit Windows, the C convention elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define SORVI_CALL __stdcall
#else
#define SORVI_CALL
#endif

#if defined(_WIN32)
#define SORVI_API __declspec(dllimport)
#else
#define SORVI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
class TOracleSession;
extern "C" {
#else
/* A database session of the library; C hosts hold it through a pointer only. */
typedef struct TOracleSession TOracleSession;
#endif

/* Opens a session on a database URL: "sqlite:PATH", "postgresql://user:password@host:port/db"
 * or "postgresql://user@/db?host=/socket/folder". NULL on failure (see sorvi_last_error). */
SORVI_API TOracleSession* sorvi_session_open(const char* url);
/* Commits the session's transaction; 0 on success, -1 on failure. */
SORVI_API int sorvi_session_commit(TOracleSession* session);
/* Rolls the session's transaction back; 0 on success, -1 on failure. */
SORVI_API int sorvi_session_rollback(TOracleSession* session);
/* Closes the session; uncommitted changes are rolled back. NULL is allowed. */
SORVI_API void sorvi_session_close(TOracleSession* session);
/* The message of the last failure of a call of this interface on this thread, UTF-8: the error
 * that left the call, or the reason of a failure the call showed a message about itself (the
 * database's words for a failing template statement, why a template cannot be opened); an empty
 * text when the last call succeeded. Valid until the next call. */
SORVI_API const char* sorvi_last_error(void);
/* The full path of the document the last successful Sorvi call produced, UTF-8; empty when it
 * produced none. Valid until the next call. */
SORVI_API const char* sorvi_last_document(void);
/* Makes another folder the program folder (settings, logs, the reprint file); NULL restores
 * the folder of the running executable. */
SORVI_API void sorvi_set_program_folder(const char* folder);

/* Whether the letters window commits the session after each letter it stores ("Potrdi"), so that
 * the workstation holds no lock while the window stays open; a letter that cannot be stored is
 * rolled back (with whatever else the session held uncommitted). 0 (the default): the windows
 * commit nothing of their own, and the host commits or rolls back after the call. */
SORVI_API void sorvi_set_commit_confirmed_changes(int on);

/* Translation of the interactive windows (PisarniskiPodatki, IzpisSorvov, IzpisSorvov2) from the
 * translation tables: with a language code (of PREVOD_JEZIKI), each of these calls reads the
 * translation settings as Sorvi does, then translates its windows into that language as they
 * become active, in write mode and in the family's colours when asked (non-zero). "Velmor.ini"
 * is not written. NULL (the default) leaves the windows as they are. */
SORVI_API void sorvi_set_translation(const char* language, int write_mode, int use_colors);

/* The template administration window, shown modally. */
SORVI_API void SORVI_CALL PisarniskiPodatki(TOracleSession* Session);
/* The reminder letters window of one customer, shown modally. */
SORVI_API void SORVI_CALL IzpisSorvov(TOracleSession* Session, int CustomerId,
                                      const char* UserName);
/* As IzpisSorvov, recording a vessel number in new letters. */
SORVI_API void SORVI_CALL IzpisSorvov2(TOracleSession* Session, int CustomerId, int VesselId,
                                       const char* UserName);
/* One document from template TemplateId; blank texts take the template's values. A value of
 * ParameterList never changes the query: it is bound where an expression stands and written with
 * its quotes doubled inside a quoted literal. Mode (lowest 8 bits): 0 print, 1 show, other save
 * only. Returns 0 when the document was produced (or a statement failure was reported), 1 when
 * the template file is missing or cannot be opened, -1 when an error left the call (see
 * sorvi_last_error). Texts are UTF-8; NULL is empty. */
SORVI_API int SORVI_CALL Sorvi(TOracleSession* Session, int TemplateId, const char* QueryText,
                               const char* ParameterList, const char* TemplateFile,
                               const char* DocumentFile, const char* UserName, int Mode);

#ifdef __cplusplus
}
#endif

#endif
