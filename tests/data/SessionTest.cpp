// One settings file as a program uses it: the pick kept pending under the
// lock until it is shown, what another copy sees meanwhile, what another
// copy's writes do to it, how often the file is read, and the use cases
// every face shares: add and select, the selection's karbule files, nothing
// selected, the length filter, the index counts, what was shown before and
// the options held while a window runs.
#include "session/Session.h"

#include "LockProbe.h"
#include "TestFiles.h"
#include "pick/IndexFile.h"
#include "store/Settings.h"
#include "store/SettingsLock.h"
#include "text/KarbuleError.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

#ifdef _WIN32
// Another process that tries the settings lock whenever asked: another copy
// of the program, as far as the lock can tell. Without a fork, a probe
// process each time, on the lock file (a lock file not made yet is held by
// nobody).
class TOtherCopy {
public:
    explicit TOtherCopy(const std::string& iniFileName)
        : FLockFile(TSettingsLock::LockFileOf(iniFileName)) {}

    // True when the lock was taken.
    bool FindsTheLockHeld() {
        return std::filesystem::exists(FLockFile) && !test::AnotherProcessGetsTheLock(FLockFile);
    }

private:
    std::string FLockFile;
};
#else
// A process of its own, forked before anything is locked, that tries the
// settings lock whenever asked: another copy of the program, as far as the
// lock can tell.
class TOtherCopy {
public:
    explicit TOtherCopy(const std::string& iniFileName) {
        if (::pipe(FAsk) != 0 || ::pipe(FAnswer) != 0) throw std::runtime_error("pipe");
        FChild = ::fork();
        if (FChild != 0) return;
        ::close(FAsk[1]);
        char question;
        while (::read(FAsk[0], &question, 1) == 1) {
            char answer = 'f';
            try {
                const TSettingsLock lock(iniFileName, std::chrono::milliseconds(100));
            } catch (const EKarbuleError&) {
                answer = 'b';
            }
            if (::write(FAnswer[1], &answer, 1) != 1) break;
        }
        ::_exit(0);
    }
    ~TOtherCopy() {
        ::close(FAsk[1]);
        ::waitpid(FChild, nullptr, 0);
        ::close(FAsk[0]);
        ::close(FAnswer[0]);
        ::close(FAnswer[1]);
    }
    TOtherCopy(const TOtherCopy&) = delete;
    TOtherCopy& operator=(const TOtherCopy&) = delete;

    // True when the lock stayed taken for the whole wait.
    bool FindsTheLockHeld() {
        char answer = '?';
        if (::write(FAsk[1], "?", 1) != 1 || ::read(FAnswer[0], &answer, 1) != 1)
            ADD_FAILURE() << "the other copy does not answer";
        return answer == 'b';
    }

private:
    int FAsk[2] = {-1, -1};
    int FAnswer[2] = {-1, -1};
    pid_t FChild = -1;
};
#endif

// Something in the settings file's place that cannot be read as one: a
// FIFO, or on Windows, which has none, a folder.
void MakeUnreadable(const std::string& path) {
#ifdef _WIN32
    std::filesystem::create_directory(path);
#else
    ::mkfifo(path.c_str(), 0600);
#endif
}

// Answers every draw with 0 and keeps the bounds asked for.
class TFirstRandom : public TRandom {
public:
    std::vector<std::int32_t> Bounds;
    std::int32_t Below(std::int32_t bound) override {
        Bounds.push_back(bound);
        return 0;
    }
};

class Session : public ::testing::Test {
protected:
    // A karbule file "<name>" of `count` karbules "<name> 0", "<name> 1"...,
    // indexed; its index file.
    std::string Collection(const std::string& name, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? "%\n" : "") + name + " " + std::to_string(i) + "\n";
        WriteBytes(dir.File(name), text);
        return CreateIndex(dir.File(name)).IndexFile;
    }
    // The stored walk of a karbule file, as a fresh reader finds it.
    TProgress StoredProgress(const std::string& name) {
        return ReadProgress(TIniFile(ini), dir.File(name));
    }
    // The karbule the next pick of a fresh session shows, leaving the walk.
    std::string NextShown() {
        TSession other(ini);
        const TNextOutcome next = other.Next({}, random);
        return next.Status == TNextStatus::Picked ? next.Pick.Lines.at(0) : "(none)";
    }

    test::TTempDir dir;
    std::string ini = dir.File("Karbules.ini");
    TMersenneRandom random{7};
};

// Each row: what ends a pending pick. The lock is held until then, and the
// walk moves only when the pick was stored.
TEST_F(Session, APendingPickHoldsTheLockUntilStoredDroppedOrTheEnd) {
    struct TRow {
        const char* name;
        std::function<void(std::unique_ptr<TSession>&)> end;
        std::string dueNext;
    };
    const std::vector<TRow> table = {
        {"stored", [](auto& s) { s->StorePending(); }, "k 1"},
        {"dropped", [](auto& s) { s->DropPending(); }, "k 0"},
        {"session ended", [](auto& s) { s.reset(); }, "k 0"},
    };
    const std::string index = Collection("k", 3);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::remove(ini.c_str());
        TSession(ini).Select({index});
        TOtherCopy other(ini);
        auto session = std::make_unique<TSession>(ini);
        EXPECT_FALSE(other.FindsTheLockHeld());
        const TNextOutcome next = session->Next({}, random);
        ASSERT_EQ(next.Status, TNextStatus::Picked);
        EXPECT_EQ(next.Pick.Lines, TStringList{"k 0"});
        EXPECT_TRUE(session->HasPending());
        EXPECT_TRUE(other.FindsTheLockHeld());
        row.end(session);
        EXPECT_FALSE(other.FindsTheLockHeld());
        EXPECT_EQ(NextShown(), row.dueNext);
    }
}

// Each row: a use case that writes, run while a pick is pending. The pick
// is stored first (Index 0 after the top of the file), and the lock is let
// go of once the use case is done, unless it picked anew itself.
TEST_F(Session, EveryUseThatWritesStoresThePendingPickFirst) {
    const std::string index = Collection("k", 3);
    struct TRow {
        const char* name;
        std::function<void(TSession&)> use;
        std::int32_t storedIndex;
        bool pendingAfter;
    };
    const std::vector<TRow> table = {
        {"next", [&](TSession& s) { s.Next({}, random); }, 0, true},
        {"select", [&](TSession& s) { s.Select({index}); }, 0, false},
        {"add to selection", [&](TSession& s) { s.AddToSelection({index}); }, 0, false},
        {"remove", [&](TSession& s) { s.Remove({dir.File("none")}); }, 0, false},
        {"write options", [&](TSession& s) { s.WriteOptions({}); }, 0, false},
        // Stored first, or the reset would be undone by the store.
        {"reset", [&](TSession& s) { s.Reset(); }, -1, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::remove(ini.c_str());
        TSession(ini).Select({index});
        TOtherCopy other(ini);
        {
            TSession session(ini);
            ASSERT_EQ(session.Next({}, random).Status, TNextStatus::Picked);
            row.use(session);
            EXPECT_EQ(session.HasPending(), row.pendingAfter);
            EXPECT_EQ(other.FindsTheLockHeld(), row.pendingAfter);
        }
        EXPECT_EQ(StoredProgress("k").Index, row.storedIndex);
    }
}

TEST_F(Session, AKarbuleShownIsNotPickedAgainBeforeTheWalkComesRound) {
    TSession(ini).Select({Collection("k", 3)});
    TSession session(ini);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(session.Next({}, random).Pick.Lines.at(0));
    session.StorePending();
    EXPECT_EQ(shown, (std::vector<std::string>{"k 0", "k 1", "k 2"}));
}

TEST_F(Session, SeesWhatAnotherCopySelected) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a fork; the comparison of the two builds runs two copies at once";
#else
    const std::string a = Collection("a", 2);
    const std::string b = Collection("b", 2);
    TSession session(ini);
    session.Select({a});
    const pid_t child = ::fork();
    if (child == 0) {
        TSession(ini).Select({b});
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(session.Selection().IndexFiles, TStringList{b});
    EXPECT_EQ(session.Next({}, random).Pick.KarbuleFile, dir.File("b"));
#endif
}

// The file is read at the first use and again when its stamp changed: a
// change in place with the time set back still shows in the change time,
// and the same bytes with a new time are read.
TEST_F(Session, ReadsTheFileAgainOnlyWhenItsStampChanged) {
    const std::string a = Collection("a", 2);
    const std::string b = Collection("b", 2);
    TSession(ini).Select({a});
    const std::string selectsA = ReadBytes(ini);
    std::string selectsB = selectsA;
    selectsB.replace(selectsB.find(a), a.size(), b);
    ASSERT_EQ(selectsB.size(), selectsA.size());
    const auto before = test::TimesOf(ini);
    ASSERT_TRUE(before);

    TSession session(ini);
    EXPECT_EQ(session.Selection().IndexFiles, TStringList{a});
    // Rewritten in place, its time set back.
    WriteBytes(ini, selectsB);
    ASSERT_TRUE(test::SetTimes(ini, *before));
    EXPECT_EQ(session.Next({}, random).Pick.KarbuleFile, dir.File("b"));
    session.DropPending();
    WriteBytes(ini, selectsA);
    ASSERT_TRUE(test::SetTimes(ini, *before));
    EXPECT_EQ(session.Next({}, random).Pick.KarbuleFile, dir.File("a"));
    session.DropPending();
    // Written again and touched.
    WriteBytes(ini, selectsB);
    ASSERT_TRUE(test::SetTimesToNow(ini));
    EXPECT_EQ(session.Next({}, random).Pick.KarbuleFile, dir.File("b"));
}

// A length filter passes over what it refuses, each refused karbule taking
// its turn, and gives up after MaxFilterDraws draws, holding nothing.
TEST_F(Session, AFilterPassesOverKarbulesThatDoNotFit) {
    TSession(ini).Select({Collection("k", 5)});
    TOtherCopy other(ini);
    TSession session(ini);
    TNextRequest request;
    request.Fits = [](const TStringList& lines) { return lines.at(0) == "k 3"; };
    const TNextOutcome next = session.Next(request, random);
    ASSERT_EQ(next.Status, TNextStatus::Picked);
    EXPECT_EQ(next.Pick.Lines, TStringList{"k 3"});
    EXPECT_EQ(StoredProgress("k").Index, 2) << "k 0 to k 2 took their turn";
    session.StorePending();
    EXPECT_EQ(NextShown(), "k 4");

    int draws = 0;
    request.Fits = [&](const TStringList&) {
        ++draws;
        return false;
    };
    EXPECT_EQ(session.Next(request, random).Status, TNextStatus::NothingFits);
    EXPECT_EQ(draws, MaxFilterDraws);
    EXPECT_FALSE(session.HasPending());
    EXPECT_FALSE(other.FindsTheLockHeld());
}

TEST_F(Session, Rot13OnlyPicksFromTheRot13FilesDecoded) {
    const std::string plain = Collection("a", 3);
    WriteBytes(dir.File("j-o"), "Uryyb\n%\nJbeyq\n");
    const std::string rot13 = CreateIndex(dir.File("j-o")).IndexFile;
    TNextRequest request;
    request.Rot13Only = true;

    TSession session(ini);
    session.Select({plain, rot13});
    const TNextOutcome next = session.Next(request, random);
    EXPECT_EQ(next.Pick.KarbuleFile, dir.File("j-o"));
    EXPECT_EQ(next.Pick.Lines, TStringList{"Hello"});
    session.StorePending();

    TOtherCopy other(ini);
    session.Select({plain});
    EXPECT_EQ(session.Next(request, random).Status, TNextStatus::NothingSelected);
    session.Select({});
    EXPECT_EQ(session.Next({}, random).Status, TNextStatus::NothingSelected);
    EXPECT_FALSE(session.HasPending());
    EXPECT_FALSE(other.FindsTheLockHeld());
}

// Each row: the stored option, the request's override, and so the bound of
// the first draw: among the 2 files alike, or weighted by the 5 lines of
// their indexes.
TEST_F(Session, TheRequestOverridesTheStoredWeighing) {
    struct TRow {
        const char* stored; // "Pondered probability", or none
        std::optional<bool> request;
        std::int32_t bound;
    };
    const std::vector<TRow> table = {
        {nullptr, std::nullopt, 5},
        {"1", std::nullopt, 5},
        {"0", std::nullopt, 2},
        {"1", false, 2},
        {"0", true, 5},
    };
    const std::string a = Collection("a", 4);
    const std::string b = Collection("b", 3);
    for (const auto& row : table) {
        SCOPED_TRACE(row.stored ? row.stored : "unset");
        std::remove(ini.c_str());
        TSession session(ini);
        session.Select({a, b});
        if (row.stored) TIniFile(ini).WriteString("General", "Pondered probability", row.stored);
        TNextRequest request;
        request.Pondered = row.request;
        TFirstRandom first;
        ASSERT_EQ(session.Next(request, first).Status, TNextStatus::Picked);
        EXPECT_EQ(first.Bounds.at(0), row.bound);
        EXPECT_EQ(session.Pondered(request), row.bound == 5);
    }
}

TEST_F(Session, ThePreviousKarbuleIsWhatWasShownBefore) {
    TSession(ini).Select({Collection("k", 4)});
    TSession session(ini);
    session.Next({}, random);
    session.Next({}, random);
    EXPECT_EQ(session.Shown(), TStringList{"k 1"});
    EXPECT_EQ(session.Previous(), TStringList{"k 0"});
    // Backspace: the two change places, and again.
    EXPECT_EQ(session.ShowPrevious(), TStringList{"k 0"});
    EXPECT_EQ(session.Previous(), TStringList{"k 1"});
    session.ShowPrevious();
    // Something else shown, then a pick that never reached the screen.
    session.RecordShown({"a notice"});
    session.Next({}, random);
    session.DropPending();
    EXPECT_EQ(session.Shown(), TStringList{"a notice"});
    EXPECT_EQ(session.Previous(), TStringList{"k 1"});
}

// Each row: what is added to a selection of one file. What was made usable
// is selected in the same step; when nothing was, the file is not written.
TEST_F(Session, AddSelectsWhatItMadeUsableInOneStep) {
    const std::string before = Collection("before", 2);
    WriteBytes(dir.File("plain"), "no separator\n");
    std::filesystem::create_directory(dir.File("folder"));
    WriteBytes(dir.File("folder/x"), "x 0\n%\nx 1\n");
    WriteBytes(dir.File("folder/y"), "y 0\n%\ny 1\n");
    struct TRow {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::string> added; // the index files selected after "before"
        std::vector<std::string> notKarbuleFiles;
    };
    const std::vector<TRow> table = {
        {"a karbule file", {dir.File("folder/x")}, {dir.File("folder/x.ndx")}, {}},
        {"a folder",
         {dir.File("folder")},
         {dir.File("folder/x.ndx"), dir.File("folder/y.ndx")},
         {}},
        {"a file without a karbule", {dir.File("plain")}, {}, {dir.File("plain")}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::remove(ini.c_str());
        TSession(ini).Select({before});
        const std::string stored = ReadBytes(ini);
        TSession session(ini);
        const TAddOutcome outcome = session.Add(row.paths);
        EXPECT_EQ(outcome.IndexFiles, row.added);
        EXPECT_EQ(outcome.NotKarbuleFiles, row.notKarbuleFiles);
        std::vector<std::string> selected = {before};
        selected.insert(selected.end(), row.added.begin(), row.added.end());
        EXPECT_EQ(TSession(ini).Selection().IndexFiles, selected);
        if (row.added.empty()) {
            EXPECT_EQ(ReadBytes(ini), stored);
        }
        EXPECT_FALSE(session.HasPending());
    }
}

TEST_F(Session, TheSelectionsKarbuleFilesAreWhatASearchReads) {
    const std::string plain = Collection("a", 2);
    WriteBytes(dir.File("j-o"), "Uryyb\n%\nJbeyq\n");
    const std::string rot13 = CreateIndex(dir.File("j-o")).IndexFile;
    TSession session(ini);
    session.Select({rot13, plain});
    EXPECT_EQ(session.KarbuleFiles(), (std::vector<std::string>{dir.File("j-o"), dir.File("a")}));
    TNextRequest request;
    request.Rot13Only = true;
    EXPECT_EQ(session.KarbuleFiles(request), std::vector<std::string>{dir.File("j-o")});
    // Another copy's selection is what the next search reads.
    TSession(ini).Select({plain});
    EXPECT_EQ(session.KarbuleFiles(), std::vector<std::string>{dir.File("a")});
}

// Each row: a selection and a request from which nothing can be picked.
// Every way to a karbule says so alike, and nothing is held.
TEST_F(Session, NothingSelectedIsOneOutcomeForEveryWayToAKarbule) {
    const std::string plain = Collection("a", 2);
    struct TRow {
        const char* name;
        std::vector<std::string> selection;
        bool rot13Only;
    };
    const std::vector<TRow> table = {
        {"no file selected", {}, false},
        {"no ROT13 file among those selected", {plain}, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        TSession(ini).Select(row.selection);
        TOtherCopy other(ini);
        TSession session(ini);
        TNextRequest request;
        request.Rot13Only = row.rot13Only;
        EXPECT_EQ(session.Next(request, random).Status, TNextStatus::NothingSelected);
        EXPECT_TRUE(session.KarbuleFiles(request).empty());
        EXPECT_EQ(session.NextFrom(session.KarbuleFiles(request), request, random).Status,
                  TNextStatus::NothingSelected);
        EXPECT_FALSE(session.HasPending());
        EXPECT_FALSE(other.FindsTheLockHeld());
    }
}

// Straight from given files the filter draws as it does from the selection,
// giving up after MaxFilterDraws draws; no walk moves and nothing is held.
TEST_F(Session, APickFromGivenFilesPassesOverWhatDoesNotFit) {
    Collection("k", 5);
    TSession session(ini);
    TNextRequest request;
    request.Fits = [](const TStringList& lines) { return lines.at(0) == "k 3"; };
    const TNextOutcome next = session.NextFrom({dir.File("k")}, request, random);
    ASSERT_EQ(next.Status, TNextStatus::Picked);
    EXPECT_EQ(next.Pick.Lines, TStringList{"k 3"});
    EXPECT_EQ(next.Pick.KarbuleFile, dir.File("k"));
    EXPECT_FALSE(session.HasPending());

    int draws = 0;
    request.Fits = [&](const TStringList&) {
        ++draws;
        return false;
    };
    EXPECT_EQ(session.NextFrom({dir.File("k")}, request, random).Status, TNextStatus::NothingFits);
    EXPECT_EQ(draws, MaxFilterDraws);
    EXPECT_FALSE(std::filesystem::exists(ini)) << "a walk was stored";
}

// The window's menu and karbules-cli index count alike: files indexed, and
// each that holds no karbule told as it comes, before a file that cannot
// be read stops the rest.
TEST_F(Session, CreateIndexesCountsTheIndexedAndTellsTheOthers) {
    WriteBytes(dir.File("k"), "one\n%\ntwo\n");
    WriteBytes(dir.File("plain"), "no separator\n");
    WriteBytes(dir.File("empty places"), "%\n%\n");
    WriteBytes(dir.File("l"), "three\n%\nfour\n");
    std::vector<std::string> told;
    const auto tell = [&](const std::string& file) { told.push_back(file); };
    EXPECT_EQ(
        TSession::CreateIndexes(
            {dir.File("k"), dir.File("plain"), dir.File("empty places"), dir.File("l")}, tell),
        2);
    EXPECT_EQ(told, (std::vector<std::string>{dir.File("plain"), dir.File("empty places")}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("l.ndx")));

    told.clear();
    EXPECT_THROW(TSession::CreateIndexes({dir.File("plain"), dir.File("missing")}, tell),
                 EKarbuleError);
    EXPECT_EQ(told, std::vector<std::string>{dir.File("plain")});
    EXPECT_FALSE(std::filesystem::exists(ini));
}

// A window wraps a long line into several: what it restates as shown is
// what comes back as previous, byte for byte, also after a pick it dropped.
TEST_F(Session, WhatWasShownComesBackAsTheFaceLaidItOut) {
    TSession(ini).Select({Collection("k", 4)});
    TSession session(ini);
    session.Next({}, random);
    EXPECT_EQ(session.Shown(), TStringList{"k 0"});
    session.RestateShown({"k", "0"});
    EXPECT_EQ(session.Previous(), TStringList{}) << "restating makes no new previous";
    session.Next({}, random);
    EXPECT_EQ(session.Previous(), (TStringList{"k", "0"}));
    EXPECT_EQ(session.ShowPrevious(), (TStringList{"k", "0"}));

    // Bytes that are no UTF-8 (Windows-1252 "café") stay the very bytes.
    const TStringList legacy = {"caf\xe9", "\x80 euro"};
    session.RestateShown(legacy);
    session.Next({}, random);
    session.DropPending();
    EXPECT_EQ(session.Shown(), legacy);
    session.RecordShown({"favourites"});
    EXPECT_EQ(session.ShowPrevious(), legacy);
}

// A window holds its options from start to end. Its own picks weigh as it
// now says; another copy meanwhile reads the file, and so the options as
// stored, until the window writes them at its end.
TEST_F(Session, OptionsChangedInAWindowReachOtherCopiesOnlyOnceWritten) {
    TSession(ini).Select({Collection("a", 4), Collection("b", 3)});
    const auto firstBound = [](TSession& session) {
        TFirstRandom first;
        EXPECT_EQ(session.Next({}, first).Status, TNextStatus::Picked);
        session.StorePending();
        return first.Bounds.at(0);
    };
    TSession window(ini);
    TStoredOptions options;
    window.ReadOptions(options);
    EXPECT_EQ(firstBound(window), 5) << "weighted by the 5 index lines, as stored";

    window.Options().Settings.Pondered = false; // the Options dialog
    EXPECT_EQ(firstBound(window), 2) << "the window's next pick, every file alike";
    TSession other(ini);
    EXPECT_TRUE(other.Pondered({}));
    EXPECT_EQ(firstBound(other), 5);

    window.WriteOptions();
    EXPECT_FALSE(TSession(ini).Pondered({}));
    // A copy that read before goes on with what it read.
    EXPECT_TRUE(other.Pondered({}));
}

// What another copy stored meanwhile does not reach a running window, and
// the window's write at its end replaces it, as the last word.
TEST_F(Session, TheWindowsOptionsWrittenAtItsEndAreTheLastWord) {
    TSession window(ini);
    TStoredOptions options;
    options.Favorites = "/home/f.txt";
    window.ReadOptions(options);
    {
        TSession second(ini);
        second.Options().Settings.Pondered = false;
        second.Options().TextSize = 20;
        second.WriteOptions();
    }
    EXPECT_TRUE(window.Options().Settings.Pondered);
    window.WriteOptions();
    TStoredOptions stored;
    TSession(ini).ReadOptions(stored);
    EXPECT_TRUE(stored.Settings.Pondered);
    EXPECT_EQ(stored.TextSize, DefaultTextSize);
    EXPECT_EQ(stored.Favorites, "/home/f.txt");
}

// A file that cannot be read leaves the record as it was and holds it, so
// that a window goes on with its defaults instead of failing at each use.
TEST_F(Session, OptionsThatCannotBeReadLeaveTheDefaultsHeld) {
    MakeUnreadable(ini);
    TSession session(ini);
    TStoredOptions options;
    options.Favorites = "/start/Favorites.txt";
    options.TextSize = 15;
    EXPECT_THROW(session.ReadOptions(options), EKarbuleError);
    EXPECT_EQ(options.Favorites, "/start/Favorites.txt");
    EXPECT_EQ(session.Options().Favorites, "/start/Favorites.txt");
    EXPECT_EQ(session.Options().TextSize, 15);
}

TEST_F(Session, AFileThatCannotBeReadFailsTheUseNotTheSession) {
    MakeUnreadable(ini);
    TSession session(ini);
    try {
        session.Selection();
        ADD_FAILURE() << "a FIFO was read as settings";
    } catch (const EKarbuleError& e) {
        EXPECT_NE(std::string(e.what()).find(ini), std::string::npos) << e.what();
    }
    std::filesystem::remove(ini);
    EXPECT_TRUE(session.Selection().IndexFiles.empty());
}

} // namespace
} // namespace karbules
