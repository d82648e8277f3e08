#include "DocumentBatch.h"

#include "AutomationError.h"
#include "DocumentArchive.h"
#include "DocumentAssembly.h"
#include "DocumentTemplate.h"
#include "Interruption.h"
#include "LastError.h"
#include "OracleSession.h"
#include "Progress.h"
#include "SorviExport.h"
#include "sorvi/sorvi.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Prints why a job's document was not produced and counts it as failed. A message the document
// showed is a line of its own; this one gives its reason.
void reportFailure(BatchOutcome& outcome, const Job& job, const QString& reason) {
    const QString where = job.line ? QStringLiteral("line %1").arg(job.line) : QString();
    const QString line = where.isEmpty()    ? reason
                         : reason.isEmpty() ? where + QStringLiteral(" failed")
                                            : where + QStringLiteral(": ") + reason;
    if (!line.isEmpty())
        std::fprintf(stderr, "sorvi document: %s\n", qPrintable(line));
    outcome.failed << job.line;
}

// The reason of a document that ended with result without a reason of its own.
QString resultReason(const DocumentRequest& request, int result, bool messageShown,
                     const QString& reason) {
    if (result == 1 && !messageShown && reason.isEmpty())
        return QStringLiteral("template %1 has no template file").arg(request.templateId);
    return reason;
}

// The jobs from the first one not done on, counted as not tried.
void leaveUntried(BatchOutcome& outcome, int count, int firstLine) {
    outcome.notTried = count;
    outcome.firstNotTried = firstLine;
}

// One Sorvi call per job, committed or rolled back.
BatchOutcome runOneByOne(TOracleSession& session, const DocumentRequest& request,
                         const std::vector<Job>& jobs, const int& messages) {
    BatchOutcome outcome;
    Progress progress(int(jobs.size()));
    for (size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        outcome.interrupted = Interruption::requested();
        if (session.ConnectionLost() || outcome.interrupted) {
            leaveUntried(outcome, int(jobs.size() - j), job.line);
            break;
        }
        const int before = messages;
        const QByteArray list = job.parameters.toUtf8();
        const QByteArray out = job.output.toUtf8();
        const int result = Sorvi(&session, request.templateId, request.sql.constData(),
                                 list.constData(), request.templatePath.constData(),
                                 out.constData(), request.user.constData(), request.mode);
        QString reason = QString::fromUtf8(sorvi_last_error());
        bool produced = result == 0 && messages == before;
        try {
            if (produced)
                session.Commit();
            else
                session.Rollback();
        } catch (const std::exception& error) {
            produced = false;
            reason = QString::fromUtf8(error.what());
        }
        if (produced) {
            ++outcome.produced;
            outcome.lastDocument = QString::fromUtf8(sorvi_last_document());
        } else {
            reportFailure(outcome, job, resultReason(request, result, messages != before, reason));
        }
        progress.step();
    }
    progress.finish();
    return outcome;
}

// The documents filled on worker threads: this thread runs each job's template query on the
// session (in one data module for the run), the workers fill and write the documents from the
// template read once (unnamed, beside their output files), and this thread archives them in the
// jobs' order. A document's file takes its name just before its entry is committed, and loses it
// again when the entry is not; several entries are committed at once, at most 50 ms apart, and a
// document counts as produced only then. At most two documents per worker are under way, which
// bounds the memory.
class ParallelRun {
public:
    ParallelRun(TOracleSession& session, const DocumentRequest& request,
                const std::vector<Job>& jobs, int workers, const int& messages)
        : session_(session), request_(request), jobs_(jobs), messages_(messages),
          window_(size_t(2 * workers)), done_(jobs.size(), false) {
        for (int i = 0; i < workers; ++i)
            workers_.emplace_back([this] { work(); });
    }

    ~ParallelRun() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        toFill_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    ParallelRun(const ParallelRun&) = delete;
    ParallelRun& operator=(const ParallelRun&) = delete;

    BatchOutcome run();

private:
    // One job under way.
    struct Document {
        size_t index; // in jobs_
        PreparedExport prepared;
        bool failed = false; // before the fill: its reason, result and message are known
        int result = 0;
        bool messageShown = false;
        QString reason;
        QString openError; // the template cannot be opened
        std::shared_ptr<const DocumentTemplate> source;
        // Set by the worker that filled it, under mutex_.
        bool filled = false;
        EngineDocument engine;
        QString fillError;
    };

    // A document whose entry waits for the commit, its file already named.
    struct Stored {
        size_t index;
        QString path;
    };

    void prepare(size_t index);
    const std::shared_ptr<const DocumentTemplate>& templateFor(Document& document);
    void finish(Document& document);
    void store(Document& document);
    void commit();
    // Reports the job as failed, unless the connection is lost.
    void fail(size_t index, const QString& reason);
    // True when the connection is lost; keeps the first reason given for it.
    bool noteLoss(const QString& reason);
    // True when the first job under way needs no more of a worker.
    bool headReady();
    // Wakes waiting workers until wanted are filling or on their way, under mutex_.
    void wakeWorkers(size_t wanted);
    void work();

    TOracleSession& session_;
    const DocumentRequest& request_;
    const std::vector<Job>& jobs_;
    const int& messages_;
    const size_t window_;
    BatchOutcome outcome_;
    std::optional<ExportPreparation> preparation_;
    std::vector<bool> done_; // produced or failed, by job
    std::unique_ptr<Progress> progress_;

    // The template of the last job, read once for all that share it.
    QString templatePath_;
    std::shared_ptr<const DocumentTemplate> template_;
    QString templateError_;

    QString lostReason_; // why the connection was lost

    std::vector<Stored> uncommitted_;
    std::chrono::steady_clock::time_point firstUncommitted_;

    std::deque<std::unique_ptr<Document>> underWay_; // in the jobs' order
    std::mutex mutex_;
    std::condition_variable toFill_;
    std::condition_variable filled_;
    std::deque<Document*> queue_; // waiting for a worker
    size_t idle_ = 0;             // workers waiting for a document
    size_t waking_ = 0;           // of them, told to take one and not yet up
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// How long entries may wait for their commit: this thread waits for each commit's fdatasync, a
// few milliseconds however few entries it holds.
constexpr std::chrono::milliseconds groupCommitDelay(50);

// How many documents may wait for each worker that is filling one; before this thread waits for
// a document, every waiting one gets a worker.
constexpr size_t queuedPerWorker = 2;

BatchOutcome ParallelRun::run() {
    progress_ = std::make_unique<Progress>(int(jobs_.size()));
    size_t next = 0;
    while (!session_.ConnectionLost()) {
        outcome_.interrupted = Interruption::requested();
        if (outcome_.interrupted)
            break;
        if (!uncommitted_.empty() &&
            std::chrono::steady_clock::now() - firstUncommitted_ >= groupCommitDelay) {
            commit();
            continue;
        }
        if (!underWay_.empty() && headReady()) {
            finish(*underWay_.front());
            underWay_.pop_front();
            continue;
        }
        if (next < jobs_.size() && underWay_.size() < window_) {
            prepare(next++);
            continue;
        }
        if (underWay_.empty()) {
            if (uncommitted_.empty())
                break;
            commit();
            continue;
        }
        // Waiting for a worker, until the entries stored so far are due; the wait also ends
        // now and then for SIGINT, which no condition can announce.
        auto wait = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        if (!uncommitted_.empty())
            wait = std::min(wait, firstUncommitted_ + groupCommitDelay);
        std::unique_lock lock(mutex_);
        wakeWorkers(queue_.size());
        filled_.wait_until(lock, wait, [this] { return underWay_.front()->filled; });
    }
    // What is stored is whole: an interrupted run commits it too.
    if (!uncommitted_.empty())
        commit();
    // After a lost connection the first job not done fails with it, and the rest are not tried.
    const auto firstLeft = std::find(done_.begin(), done_.end(), false);
    if (session_.ConnectionLost() && firstLeft != done_.end()) {
        if (lostReason_.isEmpty())
            lostReason_ =
                QStringLiteral("The connection to %1 was lost").arg(session_.DisplayName());
        reportFailure(outcome_, jobs_[size_t(firstLeft - done_.begin())], lostReason_);
        *firstLeft = true;
    }
    for (const Stored& stored : uncommitted_)
        QFile::remove(stored.path);
    uncommitted_.clear();
    progress_->finish();
    const auto left = std::find(done_.begin(), done_.end(), false);
    if (left != done_.end())
        leaveUntried(outcome_, int(std::count(done_.begin(), done_.end(), false)),
                     jobs_[size_t(left - done_.begin())].line);
    return outcome_;
}

void ParallelRun::wakeWorkers(size_t wanted) {
    while (idle_ > waking_ && workers_.size() - idle_ + waking_ < wanted) {
        ++waking_;
        toFill_.notify_one();
    }
}

bool ParallelRun::headReady() {
    const Document& head = *underWay_.front();
    if (!head.source)
        return true;
    const std::lock_guard lock(mutex_);
    return head.filled;
}

void ParallelRun::prepare(size_t index) {
    const Job& job = jobs_[index];
    auto document = std::make_unique<Document>();
    document->index = index;
    const int before = messages_;
    ClearLastError();
    try {
        // Made on the first job that gets this far: a job that cannot make it fails alone.
        if (!preparation_)
            preparation_.emplace(&session_);
        document->prepared = preparation_->prepare(
            request_.templateId, QString::fromUtf8(request_.sql), job.parameters,
            QString::fromUtf8(request_.templatePath), job.output);
        if (document->prepared.ended) {
            document->failed = true;
            document->result = *document->prepared.ended;
        }
    } catch (const std::exception& error) {
        document->failed = true;
        document->result = -1;
        SetLastError(QString::fromUtf8(error.what()));
    }
    document->messageShown = messages_ != before;
    document->failed = document->failed || document->messageShown;
    // A failed statement has undone itself; the job's other statements only read.
    if (document->failed) {
        document->reason = QString::fromUtf8(LastErrorText());
        noteLoss(document->reason);
    } else {
        document->source = templateFor(*document);
    }
    Document* toFill = document.get();
    const bool fill = document->source != nullptr;
    underWay_.push_back(std::move(document));
    if (fill) {
        const std::lock_guard lock(mutex_);
        queue_.push_back(toFill);
        // A worker takes the next document when it is done with one: waking one costs this
        // thread more than the wait costs the document.
        wakeWorkers((queue_.size() + queuedPerWorker - 1) / queuedPerWorker);
    }
}

const std::shared_ptr<const DocumentTemplate>& ParallelRun::templateFor(Document& document) {
    const QString path = QFileInfo(document.prepared.templateFile).absoluteFilePath();
    if (path != templatePath_ || (!template_ && templateError_.isEmpty())) {
        templatePath_ = path;
        template_.reset();
        templateError_.clear();
        try {
            template_ = DocumentTemplate::open(path);
        } catch (const AutomationError& error) {
            templateError_ = error.reason();
        }
    }
    document.openError = templateError_;
    return template_;
}

void ParallelRun::finish(Document& document) {
    if (document.failed) {
        fail(document.index,
             resultReason(request_, document.result, document.messageShown, document.reason));
    } else if (!document.openError.isEmpty()) {
        ClearLastError();
        ReportUnopenableTemplate(document.prepared.templateFile, document.openError);
        fail(document.index, QString::fromUtf8(LastErrorText()));
    } else if (!document.fillError.isEmpty()) {
        fail(document.index, document.fillError);
    } else {
        store(document);
    }
}

void ParallelRun::store(Document& document) {
    AtomicFile::Pending& file = *document.engine.file;
    bool named = false;
    try {
        file.publish();
        named = true;
        StoreArchiveEntry(session_,
                          {request_.templateId, file.path(), QString::fromUtf8(request_.user),
                           document.engine.bytes, std::nullopt});
    } catch (const std::exception& error) {
        // Nothing of the document stays: neither its entry nor its file.
        if (named)
            QFile::remove(file.path());
        fail(document.index, QString::fromUtf8(error.what()));
        return;
    }
    if (uncommitted_.empty())
        firstUncommitted_ = std::chrono::steady_clock::now();
    uncommitted_.push_back({document.index, file.path()});
}

void ParallelRun::commit() {
    const bool lostBefore = session_.ConnectionLost();
    QString failure;
    try {
        session_.Commit();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // After a lost connection a commit has nothing to commit, though it may not say so; the end
    // of the run tells what became of these entries. A commit that the loss cut off may have
    // been carried out, so its documents keep their files.
    if (noteLoss(failure)) {
        if (!lostBefore)
            uncommitted_.clear();
        return;
    }
    if (!failure.isEmpty()) {
        for (const Stored& stored : uncommitted_) {
            QFile::remove(stored.path);
            fail(stored.index, failure);
        }
        uncommitted_.clear();
        try {
            session_.Rollback();
        } catch (const std::exception&) {
            // Nothing is left to roll back.
        }
        return;
    }
    for (const Stored& stored : uncommitted_) {
        done_[stored.index] = true;
        ++outcome_.produced;
        outcome_.lastDocument = stored.path;
        progress_->step();
    }
    uncommitted_.clear();
}

bool ParallelRun::noteLoss(const QString& reason) {
    if (!session_.ConnectionLost())
        return false;
    if (lostReason_.isEmpty())
        lostReason_ = reason;
    return true;
}

void ParallelRun::fail(size_t index, const QString& reason) {
    // After a lost connection the run ends, naming the first job not done.
    if (noteLoss(reason))
        return;
    reportFailure(outcome_, jobs_[index], reason);
    done_[index] = true;
    progress_->step();
}

void ParallelRun::work() {
    for (;;) {
        Document* document = nullptr;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            while (!stopping_ && queue_.empty()) {
                toFill_.wait(lock);
                // Up, told to or not: one fewer on its way, also when another took the document.
                waking_ -= std::min<size_t>(waking_, 1);
            }
            --idle_;
            if (stopping_)
                return;
            document = queue_.front();
            queue_.pop_front();
        }
        EngineDocument engine;
        QString error;
        try {
            engine = FillOnEngine(*document->source, document->prepared.documentFile,
                                  document->prepared.writes);
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        } catch (...) {
            error = QStringLiteral("Unknown error");
        }
        // Freed here rather than by the thread that archives, which sets the pace.
        std::vector<BookmarkWrite>().swap(document->prepared.writes);
        {
            const std::lock_guard lock(mutex_);
            document->engine = std::move(engine);
            document->fillError = error;
            document->filled = true;
        }
        filled_.notify_one();
    }
}

// The most worker threads a batch starts, whatever --jobs asks for.
constexpr int maxWorkers = 64;

// True when the documents can be filled off the word processor: saved only, not as PDF.
bool fillsOnEngine(const DocumentRequest& request, const std::vector<Job>& jobs) {
    const int mode = request.mode & 0xFF;
    if (mode == 0 || mode == 1)
        return false;
    for (const Job& job : jobs) {
        if (job.output.trimmed().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace

BatchOutcome RunDocuments(TOracleSession& session, const DocumentRequest& request,
                          const std::vector<Job>& jobs, int workers, const int& messages) {
    // More workers than a few per core would only wait for this thread, and cost memory.
    const int cores = int(std::max(1U, std::thread::hardware_concurrency()));
    const int threads = std::min({workers, int(jobs.size()), 4 * cores, maxWorkers});
    if (threads <= 1 || !fillsOnEngine(request, jobs))
        return runOneByOne(session, request, jobs, messages);
    ParallelRun run(session, request, jobs, threads, messages);
    return run.run();
}

QString BatchSummary(const BatchOutcome& outcome) {
    QString summary = QStringLiteral("%1 documents produced, %2 failed")
                          .arg(outcome.produced)
                          .arg(outcome.failed.size());
    // Lines in a row as one range: "line 4", "lines 9-12".
    QStringList lines;
    for (qsizetype i = 0; i < outcome.failed.size(); ++i) {
        const int first = outcome.failed[i];
        if (first == 0)
            continue;
        while (i + 1 < outcome.failed.size() && outcome.failed[i + 1] == outcome.failed[i] + 1)
            ++i;
        lines << (outcome.failed[i] == first
                      ? QStringLiteral("line %1").arg(first)
                      : QStringLiteral("lines %1-%2").arg(first).arg(outcome.failed[i]));
    }
    if (!lines.isEmpty())
        summary += QStringLiteral(": ") + lines.join(QStringLiteral(", "));
    if (outcome.notTried > 0)
        summary += QStringLiteral("; %1 not tried, from line %2")
                       .arg(outcome.notTried)
                       .arg(outcome.firstNotTried);
    if (outcome.interrupted)
        summary += QStringLiteral("; interrupted");
    return summary;
}
