#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TOracleSession;

// One document to produce: its line of the parameter file (0 without one), its parameter list and
// its output file.
struct Job {
    int line;
    QString parameters;
    QString output;
};

// What the command passes on to every document.
struct DocumentRequest {
    int templateId;
    QByteArray sql;
    QByteArray templatePath;
    QByteArray user;
    int mode;
};

// How a run of documents went.
struct BatchOutcome {
    int produced = 0;
    // The lines of the documents that failed, in order; 0 for a document without a line.
    QList<int> failed;
    int notTried = 0;
    int firstNotTried = 0;
    bool interrupted = false;
    QString lastDocument;
};

// Produces one document per job and archives them in the jobs' order; every failure is printed
// with its reason and the others go on. A lost connection stops the run at once, and so does
// SIGINT, between documents. With workers 1 (and for printed or shown documents, PDF output or a
// single job) each document is one Sorvi call, committed or rolled back; with more, that many
// threads (at most four per core, and 64) fill the documents while this thread runs their queries
// and archives them, each file taking its name as its entry is stored and committed. messages
// counts the messages shown so far.
BatchOutcome RunDocuments(TOracleSession& session, const DocumentRequest& request,
                          const std::vector<Job>& jobs, int workers, const int& messages);

// The last line of a run of several documents.
QString BatchSummary(const BatchOutcome& outcome);
