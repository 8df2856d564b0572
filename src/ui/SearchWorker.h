#pragma once

#include "search/KarbuleSearch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class QThread;

// A karbule found, as the window lists it.
struct TFoundKarbule {
    int FileIndex = 0; // in the files searched
    karbules::TFileIdentity Identity;
    quint64 Offset = 0;
    quint64 FirstLine = 0;
    QString Text; // its first line with any text, for the list
};

// One search across karbule files on a thread of its own, so that the
// window answers while it reads. The thread only reads the files and sends
// what it finds, a batch at a time, through queued signals; it never
// touches a widget. Deleting the worker stops the search and waits for it.
class TSearchWorker : public QObject {
    Q_OBJECT

public:
    // Throws EBadPattern at once for a pattern that is none.
    TSearchWorker(std::vector<std::string> karbuleFiles, const karbules::TSearchQuery& query);
    ~TSearchWorker() override;

    void Start();
    // Asks the search to end; Finished follows soon.
    void Stop();

signals:
    void Found(const QList<TFoundKarbule>& batch);
    void Progress(qint64 doneBytes, qint64 totalBytes);
    void FileFailed(const QString& karbuleFile, const QString& reason);
    void Finished(bool stopped);

private:
    void Run();

    std::vector<std::string> FFiles;
    karbules::TKarbuleMatcher FMatcher;
    std::stop_source FStop;
    std::unique_ptr<QThread> FThread;
};
