#include "ui/SearchWorker.h"

#include "ui/ByteText.h"

#include <QElapsedTimer>
#include <QThread>
#include <sys/resource.h>
#include <unistd.h>

using namespace karbules;

namespace {

// Matches go to the window in batches, at most about twenty a second, so
// that a search that finds hundreds of thousands keeps the window's event
// loop as free as one that finds a few: each batch is one short step.
constexpr qsizetype BatchMatches = 8192;
constexpr qint64 BatchMilliseconds = 50;
constexpr qint64 ProgressMilliseconds = 100;
// The search yields the processor to the window on a busy machine.
constexpr int SearchNiceness = 10;
constexpr qsizetype ListedTextChars = 200;

QString ListedText(const TStringList& lines) {
    for (const auto& line : lines) {
        const QString text = DecodeBytes(line).trimmed();
        if (!text.isEmpty()) return text.left(ListedTextChars);
    }
    return {};
}

} // namespace

TSearchWorker::TSearchWorker(std::vector<std::string> karbuleFiles, const TSearchQuery& query)
    : FFiles(std::move(karbuleFiles)), FMatcher(query) {
    qRegisterMetaType<QList<TFoundKarbule>>();
}

TSearchWorker::~TSearchWorker() {
    FStop.request_stop();
    if (FThread) FThread->wait();
}

void TSearchWorker::Start() {
    FThread.reset(QThread::create([this] { Run(); }));
    FThread->start();
}

void TSearchWorker::Stop() {
    FStop.request_stop();
}

void TSearchWorker::Run() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), SearchNiceness);
    QList<TFoundKarbule> batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    TSearchProgress last;
    const auto sendBatch = [&] {
        if (!batch.isEmpty()) emit Found(batch);
        batch.clear();
        sinceBatch.restart();
    };
    TSearchEvents events;
    events.OnMatch = [&](const TSearchMatch& match) {
        batch.append({int(match.FileIndex), match.Identity, match.Offset, match.FirstLine,
                      ListedText(match.Lines)});
        if (batch.size() >= BatchMatches || sinceBatch.elapsed() >= BatchMilliseconds) sendBatch();
        return true;
    };
    events.OnProgress = [&](const TSearchProgress& progress) {
        last = progress;
        if (sinceProgress.elapsed() < ProgressMilliseconds) return;
        sinceProgress.restart();
        sendBatch();
        emit Progress(qint64(progress.DoneBytes), qint64(progress.TotalBytes));
    };
    events.OnFileError = [&](const std::string& file, const std::string& reason) {
        emit FileFailed(PathText(file), PathText(reason));
    };
    bool stopped = true;
    try {
        stopped = SearchKarbules(FFiles, FMatcher, events, FStop.get_token()).Stopped;
    } catch (const std::exception& error) {
        // Out of memory or the like: said as a failure of the search.
        emit FileFailed(QString(), PathText(error.what()));
    }
    sendBatch();
    emit Progress(qint64(last.DoneBytes), qint64(last.TotalBytes));
    emit Finished(stopped);
}
