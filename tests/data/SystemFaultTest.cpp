// Failures of the system that a real disk gives rarely and a test cannot
// provoke otherwise (a read error, a full disk, a failing rename), made on
// demand behind os/, and what the core makes of them.
#include "TestFiles.h"
#include "format/LineReader.h"
#include "os/FaultInjection.h"
#include "os/Files.h"
#include "pick/PickCache.h"
#include "store/AtomicFile.h"
#include "text/KarbuleError.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace karbules {
namespace {

namespace fs = std::filesystem;
using os::TCall;
using os::TInjectedFault;

std::string Reason(std::errc error) {
    return std::make_error_code(error).message();
}

class SystemFaults : public ::testing::Test {
protected:
    test::TTempDir dir;
    test::TEnvironment cache{"XDG_CACHE_HOME", dir.File("cache")};
};

TEST_F(SystemFaults, AReadErrorIsReportedWithTheFileAndTheSystemsReason) {
    const std::string file = dir.File("karbules");
    test::WriteBytes(file, "one\n%\ntwo\n");
    TLineReader reader(file);
    const TInjectedFault fault(TCall::Read, std::errc::io_error);
    std::string line;
    try {
        reader.ReadLine(line);
        FAIL() << "the failed read went unnoticed, line '" << line << "'";
    } catch (const EKarbuleError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read file " + file + ": " + Reason(std::errc::io_error));
    }
    EXPECT_EQ(fault.Failed(), 1);
}

// A record the next load can tell from the one a failed write would leave.
TPickCache RecordOf(const std::string& karbuleFile, std::uint64_t lines) {
    TPickCache cache;
    cache.KarbuleFile = karbuleFile;
    cache.IndexFile = karbuleFile + ".ndx";
    cache.Karbule.Known = true;
    cache.Karbule.Identity.Size = 100;
    cache.Karbule.Identity.ModifiedSec = 1; // long ago: kept
    cache.Karbule.Lines = lines;
    cache.Karbule.Marks = {0};
    return cache;
}

struct TStoreFault {
    const char* Name;
    TCall Call;
    std::errc Error;
    // A store that fails before it holds its locked file leaves the folder
    // (and a file it could not lock) to the next pick's sweep.
    bool LeftForTheSweep = false;
};

class PickCacheStoreFaults : public SystemFaults,
                             public ::testing::WithParamInterface<TStoreFault> {};

// Whatever step of the store fails, the record already there stays whole
// and no temporary file outlives the next pick's sweep: the next pick only
// scans again.
TEST_P(PickCacheStoreFaults, KeepTheOldRecordAndLeaveNothingBehind) {
    const std::string karbuleFile = dir.File("karbules");
    StorePickCache(RecordOf(karbuleFile, 7));
    ASSERT_EQ(LoadPickCache(karbuleFile, karbuleFile + ".ndx").Karbule.Lines, 7u);
    {
        const TInjectedFault fault(GetParam().Call, GetParam().Error);
        StorePickCache(RecordOf(karbuleFile, 8));
        EXPECT_EQ(fault.Failed(), 1) << "the planned fault was never met";
    }
    EXPECT_EQ(LoadPickCache(karbuleFile, karbuleFile + ".ndx").Karbule.Lines, 7u);
    EXPECT_EQ(fs::exists(PickCacheTemporaryFolder()), GetParam().LeftForTheSweep);
    RemoveAbandonedPickCacheFiles();
    EXPECT_FALSE(fs::exists(PickCacheTemporaryFolder()));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, PickCacheStoreFaults,
    ::testing::Values(TStoreFault{"FullDisk", TCall::Write, std::errc::no_space_on_device},
                      TStoreFault{"FailingRename", TCall::Rename, std::errc::io_error},
                      TStoreFault{"LockTaken", TCall::Lock,
                                  std::errc::resource_unavailable_try_again, true},
                      TStoreFault{"NoOpen", TCall::Open, std::errc::permission_denied, true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TReplaceFault {
    const char* Name;
    TCall Call;
    std::errc Error;
};

class DurableReplaceFaults : public SystemFaults,
                             public ::testing::WithParamInterface<TReplaceFault> {
protected:
    // What the folder holds besides the targets: a temporary file left by
    // the failed replace.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void ExpectFailure(const std::function<void()>& replace, const std::string& file) {
        const TInjectedFault fault(GetParam().Call, GetParam().Error);
        try {
            replace();
            ADD_FAILURE() << "the failed " << GetParam().Name << " went unnoticed";
        } catch (const EKarbuleError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unable to write to " + file + ": " + Reason(GetParam().Error));
        }
        EXPECT_EQ(fault.Failed(), 1) << "the planned fault was never met";
    }
};

// Whichever step of a replace fails before the new file takes the target's
// name, the error names the file and the reason, the target keeps its old
// bytes, and nothing is left beside it.
TEST_P(DurableReplaceFaults, NameTheFileAndKeepItsOldBytes) {
    const std::string file = dir.File("Karbules.ini");
    test::WriteBytes(file, "[General]\r\nCount=1\r\n");
    ExpectFailure(
        [&] { WriteFileAtomically(file, "[General]\r\nCount=2\r\n", "Unable to write to"); }, file);
    EXPECT_EQ(test::ReadBytes(file), "[General]\r\nCount=1\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"Karbules.ini"});
}

// In a batch every target is still old when one file's step fails.
TEST_P(DurableReplaceFaults, OfABatchKeepEveryTargetOld) {
    const std::string first = dir.File("a.ndx");
    const std::string second = dir.File("b.ndx");
    test::WriteBytes(first, "old a");
    test::WriteBytes(second, "old b");
    ExpectFailure(
        [&] {
            TAtomicFileWriter a(first, "Unable to write to");
            TAtomicFileWriter b(second, "Unable to write to");
            a.Write("new a");
            b.Write("new b");
            TAtomicFileWriter::CommitAll({&a, &b});
        },
        first);
    EXPECT_EQ(test::ReadBytes(first), "old a");
    EXPECT_EQ(test::ReadBytes(second), "old b");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ndx", "b.ndx"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, DurableReplaceFaults,
    ::testing::Values(TReplaceFault{"FullDisk", TCall::Write, std::errc::no_space_on_device},
                      TReplaceFault{"FailingSync", TCall::Sync, std::errc::io_error},
                      TReplaceFault{"FailingRename", TCall::Rename, std::errc::io_error}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace karbules
