// What the calls behind os/ promise the core, whatever system implements
// them: the kinds and owners a status gives, the opens that refuse, locks
// between handles, folders listed and removed, processes and the locale.
#include "TestFiles.h"
#include "os/Durable.h"
#include "os/Files.h"
#include "os/Locale.h"
#include "os/Process.h"

#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace karbules {
namespace {

namespace fs = std::filesystem;

class SystemCalls : public ::testing::Test {
protected:
    test::TTempDir dir;
    std::error_code error;

    std::string Made(const std::string& name) {
        test::WriteBytes(dir.File(name), "bytes");
        return dir.File(name);
    }
};

TEST_F(SystemCalls, AStatusTellsTheKindOfWhatStandsThere) {
    const std::string file = Made("file");
    fs::create_directory(dir.File("folder"));
    fs::create_symlink(file, dir.File("link"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct TCase {
        std::string Path;
        bool FollowLink;
        TFileKind Kind;
    };
    for (const auto& [path, follow, kind] :
         {TCase{file, true, TFileKind::Regular}, TCase{dir.File("folder"), true, TFileKind::Folder},
          TCase{dir.File("link"), false, TFileKind::Link},
          TCase{dir.File("link"), true, TFileKind::Regular},
          TCase{dir.File("fifo"), true, TFileKind::Other},
          TCase{dir.File("none"), true, TFileKind::Missing},
          TCase{file + "/below", true, TFileKind::Missing}}) {
        const TFileStatus status =
            follow ? os::StatusOf(path, error) : os::LinkStatusOf(path, error);
        EXPECT_EQ(status.Kind, kind) << path;
        EXPECT_EQ(static_cast<bool>(error), kind == TFileKind::Missing) << path;
    }
}

TEST_F(SystemCalls, AStatusTellsWhoseTheFileIsAndWhoMayWriteTheFolder) {
    const std::string file = Made("file");
    const TFileStatus mine = os::StatusOf(file, error);
    EXPECT_EQ(mine.Owner, TFileOwner::Mine);
    EXPECT_EQ(mine.Identity.Size, 5u);
    EXPECT_EQ(mine.Links, 1u);
    fs::permissions(dir.Path(), fs::perms::all | fs::perms::sticky_bit);
    const TFileStatus open = os::StatusOf(dir.Path().string(), error);
    EXPECT_TRUE(open.OthersMayWrite);
    EXPECT_TRUE(open.Sticky);
    fs::permissions(dir.Path(), fs::perms::owner_all);
    const TFileStatus closed = os::StatusOf(dir.Path().string(), error);
    EXPECT_FALSE(closed.OthersMayWrite);
    EXPECT_FALSE(closed.Sticky);
    const TFileStatus root = os::StatusOf("/", error);
    EXPECT_EQ(root.Owner, os::UserIsRoot() ? TFileOwner::Mine : TFileOwner::Root);
}

TEST_F(SystemCalls, OpensRefuseWhatTheCoreMustNotFollowOrWaitFor) {
    const std::string file = Made("file");
    fs::create_symlink(file, dir.File("link"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);

    os::TOpen create;
    create.Access = os::TAccess::Write;
    create.Create = os::TCreate::New;
    EXPECT_FALSE(os::Open(file, create, error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_FALSE(os::Open(dir.File("link"), create, error)) << "a link is no free name";
    EXPECT_EQ(error, std::errc::file_exists);

    EXPECT_FALSE(os::Open(dir.File("link"), os::TOpen{}, error));
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    os::TOpen follow;
    follow.FollowLink = true;
    EXPECT_TRUE(os::Open(dir.File("link"), follow, error));

    // Returns at once although nobody writes to it.
    const TFileHandle fifo = os::Open(dir.File("fifo"), os::TOpen{}, error);
    ASSERT_TRUE(fifo) << error.message();
    EXPECT_EQ(os::StatusOf(fifo, error).Kind, TFileKind::Other);
}

TEST_F(SystemCalls, ReadsAndWritesMeetAtOffsets) {
    os::TOpen how;
    how.Access = os::TAccess::ReadWrite;
    how.Create = os::TCreate::OrEmpty;
    const std::string path = Made("file");
    const TFileHandle file = os::Open(path, how, error);
    ASSERT_TRUE(file) << error.message();
    ASSERT_FALSE(os::WriteAll(file, "0123456789", 10));
    char bytes[4] = {};
    std::size_t done = 0;
    ASSERT_FALSE(os::ReadAt(file, bytes, 4, 6, done));
    EXPECT_EQ(std::string(bytes, done), "6789");
    ASSERT_FALSE(os::Truncate(file, 3));
    ASSERT_FALSE(os::Sync(file));
    EXPECT_EQ(os::StatusOf(file, error).Identity.Size, 3u);
    ASSERT_FALSE(os::Seek(file, 1));
    ASSERT_FALSE(os::Read(file, bytes, 4, done));
    EXPECT_EQ(std::string(bytes, done), "12");
}

// A file opened only to append is read through its handle, not its name:
// the name may stand for another file by then.
TEST_F(SystemCalls, AFileOpenedToAppendIsReadAgainThroughItsHandle) {
    const std::string path = Made("appended");
    os::TOpen how;
    how.Access = os::TAccess::Write;
    how.Append = true;
    const TFileHandle file = os::Open(path, how, error);
    ASSERT_TRUE(file) << error.message();
    ASSERT_FALSE(os::WriteAll(file, " more", 5));
    test::WriteBytes(dir.File("other"), "another file");
    ASSERT_FALSE(os::Rename(dir.File("other"), path));
    const TFileHandle reader = os::ReopenToRead(file, error);
    ASSERT_TRUE(reader) << error.message();
    char bytes[16] = {};
    std::size_t done = 0;
    ASSERT_FALSE(os::ReadAt(reader, bytes, sizeof bytes, 0, done));
    EXPECT_EQ(std::string(bytes, done), "bytes more");
}

TEST_F(SystemCalls, ALockIsHeldAgainstEveryOtherHandleUntilItsHandleCloses) {
    const std::string path = Made("lock");
    TFileHandle first = os::Open(path, os::TOpen{}, error);
    const TFileHandle second = os::Open(path, os::TOpen{}, error);
    ASSERT_FALSE(os::Lock(first, os::TLockWait::No));
    EXPECT_EQ(os::Lock(second, os::TLockWait::No), std::errc::resource_unavailable_try_again);
    first.Reset();
    EXPECT_FALSE(os::Lock(second, os::TLockWait::No));
}

TEST_F(SystemCalls, FoldersAreListedAndRemovedOnlyWhenEmpty) {
    const std::string folder = dir.File("folder");
    ASSERT_FALSE(os::MakeFolder(folder, 0700));
    EXPECT_EQ(os::MakeFolder(folder, 0700), std::errc::file_exists);
    test::WriteBytes(folder + "/a", "");
    fs::create_symlink(folder, dir.File("link"));
    std::vector<std::string> names;
    ASSERT_FALSE(os::ListFolder(dir.File("link"), names));
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_TRUE(os::ListFolder(dir.File("link"), names, false)) << "a link listed as a folder";
    EXPECT_EQ(os::RemoveFolder(folder), std::errc::directory_not_empty);
    ASSERT_FALSE(os::RemoveFile(folder + "/a"));
    EXPECT_FALSE(os::RemoveFolder(folder));
    std::string target;
    ASSERT_FALSE(os::ReadLink(dir.File("link"), target));
    EXPECT_EQ(target, folder);
}

// The steps of a durable replace, each as the atomic writer takes it.
TEST_F(SystemCalls, ANamelessFileTakesANameOnlyWhereNoneStands) {
    const TFileHandle file = os::OpenNamelessTemporary(dir.Path().string(), 0600, error);
    if (error == std::errc::operation_not_supported) GTEST_SKIP() << "no nameless files here";
    ASSERT_TRUE(file) << error.message();
    ASSERT_FALSE(os::Reserve(file, 6));
    ASSERT_FALSE(os::WriteAllAt(file, "abc", 3, 3));
    ASSERT_FALSE(os::WriteAllAt(file, "xyz", 3, 0));
    os::StartWriteBack(file);
    ASSERT_FALSE(os::Sync(file));
    EXPECT_EQ(os::LinkNameless(file, Made("taken")), std::errc::file_exists);
    ASSERT_FALSE(os::LinkNameless(file, dir.File("new")));
    EXPECT_EQ(test::ReadBytes(dir.File("new")), "xyzabc");
    EXPECT_FALSE(os::SyncFolder(dir.Path().string()));
    EXPECT_FALSE(os::SyncFileSystemOf(file));
    ASSERT_FALSE(os::SetPermissions(file, 0640));
    EXPECT_EQ(os::StatusOf(dir.File("new"), error).Permissions, 0640u);
}

TEST(SystemPermissions, ANewFileGetsWhatTheMaskLeaves) {
    const mode_t old = ::umask(027);
    EXPECT_EQ(os::NewFilePermissions(), 0640u);
    ::umask(old);
}

TEST(SystemProcess, AProcessLivesUntilItIsGone) {
    EXPECT_TRUE(os::ProcessLives(os::ProcessId()));
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(os::ProcessLives(static_cast<std::uint64_t>(child)));
}

TEST(SystemLocale, ThePlainLocaleNamesNoLanguage) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(os::MessagesLanguage(), "");
    EXPECT_EQ(os::LocaleCharset(), "ANSI_X3.4-1968");
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
} // namespace karbules
