#pragma once

class QDialog;

// The application's terminate request and the library's modal loops, which honour it.

// Requests termination: the request stays for the rest of the process, and a quit is posted to
// the application's event loop.
void RequestTerminate();
// True once termination has been requested.
bool TerminateRequested();
// Withdraws the request; for tests only, which run many calls in one process.
void ResetTerminateRequest();
// Shows the dialog modally and returns its result; after a terminate request it returns
// QDialog::Rejected at once without showing it.
int ExecModal(QDialog& dialog);
