// What the calls behind os/ promise the core, whatever system implements
// them: the kinds and owners a status gives, the opens that refuse, locks
// between handles, folders listed and removed, the steps of a durable
// replace, processes and the locale.
#include "LockProbe.h"
#include "TestFiles.h"
#include "os/Durable.h"
#include "os/Files.h"
#include "os/Locale.h"
#include "os/Process.h"

#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#ifdef _WIN32
#include <aclapi.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace karbules {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each one starts with its own empty folder. The
// calls that return a status or a handle report failure through the shared error member, while the
// others return their error code.
class SystemCalls : public ::testing::Test {
protected:
    test::TTempDir dir;
    std::error_code error;

    // The content is always the five characters "bytes"; sizes, offsets and cut lengths in the
    // tests below count on that.
    std::string Made(const std::string& name) {
        test::WriteBytes(dir.File(name), "bytes");
        return dir.File(name);
    }
};

// Something that is neither a file nor a folder, and that a careless open
// would wait on: a FIFO nobody writes to; on Windows the null device.
std::string MadeOther(const test::TTempDir& dir) {
#ifdef _WIN32
    (void)dir;
    // A reserved device name, which Windows resolves without regard to the folder, so nothing has
    // to be created.
    return "NUL";
#else
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    return dir.File("fifo");
#endif
}

TEST_F(SystemCalls, AStatusTellsTheKindOfWhatStandsThere) {
    const std::string file = Made("file");
    fs::create_directory(dir.File("folder"));
    const std::string other = MadeOther(dir);
    struct TCase {
        std::string Path;
        TFileKind Kind;
    };
    // None of these paths is a link, so both status calls must agree on each. A path that leads
    // through a regular file, such as "file/below", counts as missing just like a name that is not
    // there, and both come with an error.
    for (const auto& [path, kind] :
         {TCase{file, TFileKind::Regular}, TCase{dir.File("folder"), TFileKind::Folder},
          TCase{other, TFileKind::Other}, TCase{dir.File("none"), TFileKind::Missing},
          TCase{file + "/below", TFileKind::Missing}}) {
        for (const bool follow : {true, false}) {
            const TFileStatus status =
                follow ? os::StatusOf(path, error) : os::LinkStatusOf(path, error);
            EXPECT_EQ(status.Kind, kind) << path;
            EXPECT_EQ(static_cast<bool>(error), kind == TFileKind::Missing) << path;
        }
    }
    os::StatusOf(dir.File("none"), error);
    // The text the POSIX build gives, on every system.
    EXPECT_EQ(error.message(), "No such file or directory");
}

// Links: the system may not let us make one (wine says yes and makes none).
class SystemLinks : public SystemCalls {
protected:
    // Runs before each link test; a skip or a failed ASSERT in here keeps the test body from
    // running. What each test finds is a file "folder/a", a "link" to it and a "folderLink" to its
    // folder.
    void SetUp() override {
        fs::create_directory(dir.File("folder"));
        test::WriteBytes(dir.File("folder/a"), "bytes");
        const std::error_code made = os::MakeLink(dir.File("folder/a"), dir.File("link"));
        // Only these two refusals mean that the system makes no links. Another error is a real
        // failure and is caught by the ASSERT below.
        if (made == std::errc::operation_not_supported || made == std::errc::permission_denied)
            GTEST_SKIP() << "links cannot be made here: " << made.message();
        ASSERT_FALSE(made) << made.message();
        ASSERT_FALSE(os::MakeLink(dir.File("folder"), dir.File("folderLink")));
    }
};

TEST_F(SystemLinks, ALinkIsALinkUntilFollowed) {
    EXPECT_EQ(os::LinkStatusOf(dir.File("link"), error).Kind, TFileKind::Link);
    EXPECT_EQ(os::StatusOf(dir.File("link"), error).Kind, TFileKind::Regular);
    EXPECT_EQ(os::StatusOf(dir.File("folderLink"), error).Kind, TFileKind::Folder);
    std::string target;
    ASSERT_FALSE(os::ReadLink(dir.File("link"), target));
    // Compared as paths and not as strings, since on Windows the two may differ in their
    // separators and still name the same file.
    EXPECT_EQ(fs::path(target), fs::path(dir.File("folder/a")));
    EXPECT_TRUE(os::ReadLink(dir.File("folder/a"), target)) << "a file read as a link";
}

TEST_F(SystemLinks, OpensRefuseALinkUnlessToldToFollow) {
    os::TOpen create;
    create.Access = os::TAccess::Write;
    create.Create = os::TCreate::New;
    // Creating a new file does not look through the link: the name itself is taken, whatever the
    // link points to.
    EXPECT_FALSE(os::Open(dir.File("link"), create, error)) << "a link is no free name";
    EXPECT_EQ(error, std::errc::file_exists);
    // A default TOpen reads an existing file and does not follow a link in the last place of the
    // path. The error tells the caller that a link stood there, not that the file is missing.
    EXPECT_FALSE(os::Open(dir.File("link"), os::TOpen{}, error));
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    os::TOpen follow;
    follow.FollowLink = true;
    EXPECT_TRUE(os::Open(dir.File("link"), follow, error));
}

TEST_F(SystemLinks, AFolderIsListedThroughALinkOnlyWhenAsked) {
    std::vector<std::string> names;
    ASSERT_FALSE(os::ListFolder(dir.File("folderLink"), names));
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    // The third argument turns following off, so a caller that walks a tree can refuse to be led
    // out of it by a link.
    EXPECT_TRUE(os::ListFolder(dir.File("folderLink"), names, false)) << "a link listed";
}

TEST_F(SystemCalls, AStatusTellsWhoseTheFileIs) {
    const std::string file = Made("file");
    const TFileStatus mine = os::StatusOf(file, error);
    // The identity tested below is what tells one file from another and an unchanged file from a
    // changed one. Asking twice must therefore give equal values, while two files that exist at
    // the same time must differ in Inode.
    EXPECT_EQ(mine.Owner, TFileOwner::Mine);
    EXPECT_EQ(mine.Identity.Size, 5u);
    EXPECT_EQ(mine.Links, 1u);
    EXPECT_NE(mine.Identity.Inode, 0u);
    EXPECT_EQ(mine.Identity, os::StatusOf(file, error).Identity) << "the same file, unchanged";
    EXPECT_NE(mine.Identity.Inode, os::StatusOf(Made("other"), error).Identity.Inode);
    // Its times are the wall clock's, to the second at least.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // A minute of slack allows for a file system whose clock or resolution differs a little from
    // the system clock. A time counted from another epoch would be off by far more.
    EXPECT_LE(std::abs(mine.Identity.ModifiedSec - now), 60);
    EXPECT_TRUE(mine.Identity.ChangedLately());
#ifndef _WIN32
    const TFileStatus root = os::StatusOf("/", error);
    // When root runs the test, the root folder is the user's own, and Mine takes precedence over
    // Root.
    EXPECT_EQ(root.Owner, os::UserIsRoot() ? TFileOwner::Mine : TFileOwner::Root);
#endif
}

#ifdef _WIN32
// Gives the folder an access list of its owner alone, or one that lets
// everyone change it.
void SetAccessList(const fs::path& folder, bool everyone) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    // One entry is enough for either case: it names everyone, or the owner rights, which apply to
    // whoever owns the folder.
    ASSERT_TRUE(::CreateWellKnownSid(everyone ? WinWorldSid : WinCreatorOwnerRightsSid, nullptr,
                                     sid, &size));
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = GENERIC_ALL;
    entry.grfAccessMode = SET_ACCESS;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    // With TRUSTEE_IS_SID the name field carries a pointer to the SID instead of text, so the
    // local buffer has to outlive the call that builds the list.
    entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
    PACL list = nullptr;
    ASSERT_EQ(::SetEntriesInAclW(1, &entry, nullptr, &list), ERROR_SUCCESS);
    // The Windows call takes a pointer to non-const characters, hence a copy that may be written
    // to.
    std::wstring name = folder.wstring();
    // The protected flag cuts off entries inherited from the folder above, which could otherwise
    // grant others access in the owner-only case. The result is kept in a variable so that the
    // list is freed before the ASSERT can return.
    const DWORD result =
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, list, nullptr);
    ::LocalFree(list);
    ASSERT_EQ(result, ERROR_SUCCESS);
}
#endif

TEST_F(SystemCalls, AStatusTellsWhoElseMayWriteTheFolder) {
    const fs::path folder = dir.File("folder");
    fs::create_directory(folder);
#ifdef _WIN32
    SetAccessList(folder, true);
    EXPECT_TRUE(os::StatusOf(folder.string(), error).OthersMayWrite);
    SetAccessList(folder, false);
    EXPECT_FALSE(os::StatusOf(folder.string(), error).OthersMayWrite);
#else
    // Set explicitly after the folder is made, because the process mask would take bits away from
    // a mode given at creation. The sticky bit is reported separately: others may write here, but
    // may not remove what belongs to someone else.
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    const TFileStatus open = os::StatusOf(folder.string(), error);
    EXPECT_TRUE(open.OthersMayWrite);
    EXPECT_TRUE(open.Sticky);
    fs::permissions(folder, fs::perms::owner_all);
    const TFileStatus closed = os::StatusOf(folder.string(), error);
    EXPECT_FALSE(closed.OthersMayWrite);
    EXPECT_FALSE(closed.Sticky);
#endif
}

TEST_F(SystemCalls, OpensRefuseWhatTheCoreMustNotOverwriteOrWaitFor) {
    const std::string file = Made("file");
    os::TOpen create;
    create.Access = os::TAccess::Write;
    create.Create = os::TCreate::New;
    // TCreate::New demands a free name, so an existing file is refused and not emptied.
    EXPECT_FALSE(os::Open(file, create, error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(error.message(), "File exists");
    EXPECT_FALSE(os::Open(dir.File("none"), os::TOpen{}, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // A folder opens for reading, and says what it is.
    const TFileHandle folder = os::Open(dir.Path().string(), os::TOpen{}, error);
    ASSERT_TRUE(folder) << error.message();
    EXPECT_EQ(os::StatusOf(folder, error).Kind, TFileKind::Folder);
    os::TOpen write;
    write.Access = os::TAccess::Write;
    // Writing is where a folder is refused, with the same error code on each system.
    EXPECT_FALSE(os::Open(dir.Path().string(), write, error));
    EXPECT_EQ(error, std::errc::is_a_directory);

    // Returns at once although nobody writes to it.
    const TFileHandle other = os::Open(MadeOther(dir), os::TOpen{}, error);
    ASSERT_TRUE(other) << error.message();
    EXPECT_EQ(os::StatusOf(other, error).Kind, TFileKind::Other);
}

TEST_F(SystemCalls, ReadsAndWritesMeetAtOffsets) {
    os::TOpen how;
    how.Access = os::TAccess::ReadWrite;
    // The file exists with "bytes" in it; OrEmpty drops that content, so the offsets below count
    // from an empty file.
    how.Create = os::TCreate::OrEmpty;
    const std::string path = Made("file");
    const TFileHandle file = os::Open(path, how, error);
    ASSERT_TRUE(file) << error.message();
    ASSERT_FALSE(os::WriteAll(file, "0123456789", 10));
    char bytes[4] = {};
    std::size_t done = 0;
    // ReadAt takes the length first and then the offset: 4 bytes from offset 6 of "0123456789" are
    // "6789".
    ASSERT_FALSE(os::ReadAt(file, bytes, 4, 6, done));
    EXPECT_EQ(std::string(bytes, done), "6789");
    // Two bytes at offset 0 turn the content into "ab23456789". The position stays at 10, where
    // the first write ended.
    ASSERT_FALSE(os::WriteAllAt(file, "ab", 2, 0));
    // Neither moved the position: the next write goes on after the first.
    ASSERT_FALSE(os::WriteAll(file, "!", 1));
    EXPECT_EQ(test::ReadBytes(path), "ab23456789!");
    // Cut to three bytes, the file holds "ab2". From position 1 a read of four finds only "b2", so
    // done is 2, and the read after it gives 0 without an error.
    ASSERT_FALSE(os::Truncate(file, 3));
    ASSERT_FALSE(os::Sync(file));
    EXPECT_EQ(os::StatusOf(file, error).Identity.Size, 3u);
    ASSERT_FALSE(os::Seek(file, 1));
    ASSERT_FALSE(os::Read(file, bytes, 4, done));
    EXPECT_EQ(std::string(bytes, done), "b2");
    ASSERT_FALSE(os::Read(file, bytes, 4, done));
    EXPECT_EQ(done, 0u) << "the end reads nothing";
}

// The core's names are UTF-8; the file on disk has the same name for every
// other program (on Windows, not one of the code page's characters).
TEST_F(SystemCalls, ANameBeyondAsciiIsTheSameNameOnDisk) {
    // The name holds characters of two, three and four UTF-8 bytes. The last lies beyond U+FFFF
    // and takes two units in UTF-16, so a conversion that handles single units only would spoil
    // it.
    const std::u8string name = u8"K\u00e4se-\u540d-\U0001F600";
    const std::string utf8(name.begin(), name.end());
    const std::string path = dir.File(utf8);
    os::TOpen how;
    how.Access = os::TAccess::Write;
    how.Create = os::TCreate::New;
    ASSERT_TRUE(os::Open(path, how, error)) << error.message();
    // Looked up through the standard library, so a wrong conversion that os::Open and
    // os::ListFolder shared would still be noticed.
    EXPECT_TRUE(fs::exists(dir.Path() / fs::path(name)));
    std::vector<std::string> names;
    ASSERT_FALSE(os::ListFolder(dir.Path().string(), names));
    EXPECT_EQ(names, std::vector<std::string>{utf8});
    EXPECT_TRUE(os::StatusOf(path, error).IsRegular());
    ASSERT_FALSE(os::Rename(path, path + "2"));
    EXPECT_TRUE(fs::exists(dir.Path() / fs::path(name + u8"2")));
    ASSERT_FALSE(os::RemoveFile(path + "2"));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Bytes go through as they are: no line ends changed, no byte taken for an
// end of text.
TEST_F(SystemCalls, BytesAreWrittenAndReadUnchanged) {
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. The literal is split after "\x1a" because the "d" that follows would otherwise be read
    // as another hexadecimal digit.
    const std::string bytes("a\nb\r\nc\x1a"
                            "d\0e",
                            10);
    os::TOpen how;
    how.Access = os::TAccess::Write;
    how.Create = os::TCreate::New;
    {
        // The inner block closes the handle before the file is read back.
        const TFileHandle file = os::Open(dir.File("file"), how, error);
        ASSERT_TRUE(file) << error.message();
        ASSERT_FALSE(os::WriteAll(file, bytes.data(), bytes.size()));
    }
    EXPECT_EQ(test::ReadBytes(dir.File("file")), bytes);
    const TFileHandle file = os::Open(dir.File("file"), os::TOpen{}, error);
    // The buffer is larger than the ten bytes written, so bytes added by a translation of line
    // ends would show up, and not be cut off.
    std::string read(32, '\0');
    std::size_t done = 0;
    ASSERT_FALSE(os::Read(file, read.data(), read.size(), done));
    EXPECT_EQ(read.substr(0, done), bytes);
}

// A record is added at the end whatever the position, and a cut record is
// taken back off.
TEST_F(SystemCalls, AnAppendingFileWritesAtItsEndAndCanBeCutBack) {
    const std::string path = Made("file");
    os::TOpen how;
    how.Access = os::TAccess::ReadWrite;
    how.Append = true;
    const TFileHandle file = os::Open(path, how, error);
    ASSERT_TRUE(file) << error.message();
    // Moving to the start must have no effect on where an appending handle writes; without Append
    // the "+1" would overwrite "by".
    ASSERT_FALSE(os::Seek(file, 0));
    std::size_t done = 0;
    // WriteOnce makes a single attempt and reports how much went out, so a caller can see a record
    // that was cut short and take it off again with Truncate.
    ASSERT_FALSE(os::WriteOnce(file, "+1", 2, done));
    EXPECT_EQ(done, 2u);
    ASSERT_FALSE(os::WriteAll(file, "+2", 2));
    EXPECT_EQ(test::ReadBytes(path), "bytes+1+2");
    // Seven bytes are "bytes" and the first record of two; only "+2" goes.
    ASSERT_FALSE(os::Truncate(file, 7));
    EXPECT_EQ(test::ReadBytes(path), "bytes+1");
    // One opened only to append is locked, and cut back, too.
    how.Access = os::TAccess::Write;
    // Append is still set in how, so this handle can write but not read. The first handle stays
    // open, and must not stand in the way of the lock.
    const TFileHandle writer = os::Open(path, how, error);
    ASSERT_TRUE(writer) << error.message();
    EXPECT_FALSE(os::Lock(writer, os::TLockWait::No));
    ASSERT_FALSE(os::WriteAll(writer, "+3", 2));
    // The write made it "bytes+1+3"; the cut to five removes both records, the one written through
    // the other handle too.
    ASSERT_FALSE(os::Truncate(writer, 5));
    EXPECT_EQ(test::ReadBytes(path), "bytes");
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
    // After the rename the path names this other file, while the open handle still belongs to the
    // first one, which no longer has a name.
    test::WriteBytes(dir.File("other"), "another file");
    ASSERT_FALSE(os::Rename(dir.File("other"), path));
    // The handle itself allows no reading, so a second one is needed. Opening it by path would
    // give "another file"; the expected ten bytes "bytes more" prove that the original was
    // reached.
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
    // A second open of the same file in the same process. The lock has to belong to the open
    // handle: one that belonged to the process, as classic POSIX record locks do, would let this
    // handle through.
    const TFileHandle second = os::Open(path, os::TOpen{}, error);
    ASSERT_FALSE(os::Lock(first, os::TLockWait::No));
    // Without waiting, a lock held elsewhere gives the "try again" error, which callers can tell
    // from a real failure.
    const std::error_code taken = os::Lock(second, os::TLockWait::No);
    EXPECT_EQ(taken, std::errc::resource_unavailable_try_again);
    EXPECT_EQ(taken.message(), "Resource temporarily unavailable");
    // The lock keeps no reader out of the bytes.
    char byte = 0;
    std::size_t done = 0;
    // The lock only holds back others who ask for it; reading goes on through a handle that does
    // not have it.
    EXPECT_FALSE(os::ReadAt(second, &byte, 1, 0, done));
    EXPECT_EQ(done, 1u);
    // Closing the handle is what frees the lock here, with no Unlock before it.
    first.Reset();
    EXPECT_FALSE(os::Lock(second, os::TLockWait::No));
    EXPECT_FALSE(os::Unlock(second));
    // The waiting kind is tried last, when nobody holds the lock any more; otherwise this call
    // would block the test.
    EXPECT_FALSE(os::Lock(second, os::TLockWait::Yes));
}

TEST_F(SystemCalls, ALockIsHeldAgainstOtherProcesses) {
    const std::string path = Made("lock");
    TFileHandle held = os::Open(path, os::TOpen{}, error);
    ASSERT_TRUE(held) << error.message();
    // Asked once before the lock is taken, to show that the probe can succeed at all. The probe
    // must also let go again, or the Lock on the next line would fail.
    EXPECT_TRUE(test::AnotherProcessGetsTheLock(path)) << "nobody holds it yet";
    ASSERT_FALSE(os::Lock(held, os::TLockWait::No));
    EXPECT_FALSE(test::AnotherProcessGetsTheLock(path));
    held.Reset();
    EXPECT_TRUE(test::AnotherProcessGetsTheLock(path)) << "freed when its handle closed";
}

TEST_F(SystemCalls, FoldersAreListedAndRemovedOnlyWhenEmpty) {
    const std::string folder = dir.File("folder");
    ASSERT_FALSE(os::MakeFolder(folder, 0700));
    // An existing folder is an error and not a silent success, so a caller knows whether the
    // folder is one it made itself.
    EXPECT_EQ(os::MakeFolder(folder, 0700), std::errc::file_exists);
    test::WriteBytes(folder + "/a", "");
    std::vector<std::string> names;
    ASSERT_FALSE(os::ListFolder(folder, names));
    // The entries "." and ".." are left out, so an empty list means an empty folder.
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_EQ(os::ListFolder(folder + "/a", names), std::errc::not_a_directory);
    EXPECT_EQ(os::ListFolder(dir.File("none"), names), std::errc::no_such_file_or_directory);
    // RemoveFolder never takes content with it: the folder goes only after the file in it was
    // removed.
    EXPECT_EQ(os::RemoveFolder(folder), std::errc::directory_not_empty);
    ASSERT_FALSE(os::RemoveFile(folder + "/a"));
    EXPECT_FALSE(os::RemoveFolder(folder));
    EXPECT_EQ(os::RemoveFile(folder), std::errc::no_such_file_or_directory);
}

// The pick cache removes its temporary file while it still holds it, then the
// folder it lay in.
TEST_F(SystemCalls, AFileRemovedWhileOpenLeavesItsNameAndFolderAtOnce) {
    const std::string folder = dir.File("folder");
    ASSERT_FALSE(os::MakeFolder(folder));
    test::WriteBytes(folder + "/a", "bytes");
    const TFileHandle file = os::Open(folder + "/a", os::TOpen{}, error);
    ASSERT_TRUE(file) << error.message();
    // The name has to vanish at once although the handle is open. On Windows a plain delete can
    // keep the name until the last handle closes, and the folder would then count as not empty.
    ASSERT_FALSE(os::RemoveFile(folder + "/a"));
    EXPECT_FALSE(fs::exists(folder + "/a"));
    const std::error_code removed = os::RemoveFolder(folder);
    EXPECT_FALSE(removed) << removed.message();
    char bytes[8] = {};
    std::size_t done = 0;
    EXPECT_FALSE(os::ReadAt(file, bytes, sizeof bytes, 0, done));
    EXPECT_EQ(std::string(bytes, done), "bytes") << "the open file is still there to read";
}

// The steps of a durable replace, each as the atomic writer takes it.
TEST_F(SystemCalls, ANamelessFileTakesANameOnlyWhereNoneStands) {
    const TFileHandle file = os::OpenNamelessTemporary(dir.Path().string(), 0600, error);
    // Not every file system offers files without a name; callers then take the way of the named
    // temporary, tested next.
    if (error == std::errc::operation_not_supported) GTEST_SKIP() << "no nameless files here";
    ASSERT_TRUE(file) << error.message();
    // Claims the space before any data is written, so that a full disk is reported here and not
    // halfway through the content.
    ASSERT_FALSE(os::Reserve(file, 6));
    // The second half goes first, to show that blocks may arrive in any order: "abc" at offset 3,
    // then "xyz" at 0, give "xyzabc".
    ASSERT_FALSE(os::WriteAllAt(file, "abc", 3, 3));
    ASSERT_FALSE(os::WriteAllAt(file, "xyz", 3, 0));
    // Only gets the writing under way, and gives no result to check; the Sync after it has to
    // succeed before the file may take its name.
    os::StartWriteBack(file);
    ASSERT_FALSE(os::Sync(file));
    // Linking does not replace: an existing name is refused and the file stays nameless, so the
    // next line can still give it a free one.
    EXPECT_EQ(os::LinkNameless(file, Made("taken")), std::errc::file_exists);
    ASSERT_FALSE(os::LinkNameless(file, dir.File("new")));
    EXPECT_EQ(test::ReadBytes(dir.File("new")), "xyzabc");
    // The new name is an entry of the folder, so the folder needs a sync of its own; syncing the
    // file covers only its content.
    EXPECT_FALSE(os::SyncFolder(dir.Path().string()));
    EXPECT_FALSE(os::SyncFileSystemOf(file));
    // The change goes through the handle and is read back by name, which shows that both mean the
    // same file.
    ASSERT_FALSE(os::SetPermissions(file, 0640));
    EXPECT_EQ(os::StatusOf(dir.File("new"), error).Permissions, 0640u);
}

// Where there are none: a named temporary file in the target's folder,
// renamed over the target, while a reader still holds the old one.
TEST_F(SystemCalls, ANamedTemporaryReplacesTheTargetWhileAReaderHoldsIt) {
    const std::string target = Made("target");
    const TFileHandle reader = os::Open(target, os::TOpen{}, error);
    ASSERT_TRUE(reader) << error.message();
    os::TOpen how;
    how.Access = os::TAccess::ReadWrite;
    // With New, a temporary name already in use is refused, so another writer's unfinished file is
    // not overwritten.
    how.Create = os::TCreate::New;
    const std::string temporary = dir.File(".target~1");
    TFileHandle file = os::Open(temporary, how, error);
    ASSERT_TRUE(file) << error.message();
    ASSERT_FALSE(os::Reserve(file, 6));
    // Here the file may have grown by the reservation, to at least the size asked for. The
    // Truncate further down sets the exact length, so no surplus stays behind the content.
    EXPECT_GE(os::StatusOf(file, error).Identity.Size, 6u);
    ASSERT_FALSE(os::WriteAllAt(file, "abc", 3, 3));
    ASSERT_FALSE(os::WriteAllAt(file, "xyz", 3, 0));
    ASSERT_FALSE(os::Truncate(file, 6));
    os::StartWriteBack(file);
    ASSERT_FALSE(os::Sync(file));
    ASSERT_FALSE(os::SetPermissions(file, 0440));
    // Only the owner's write bit is compared, since Windows has no full set of mode bits to give
    // back.
    EXPECT_EQ(os::StatusOf(file, error).Permissions & 0200, 0u) << "the owner may not write";
    ASSERT_FALSE(os::SetPermissions(file, 0640));
    EXPECT_EQ(os::StatusOf(file, error).Permissions & 0200, 0200u);
    // Closed explicitly because an error can surface this late, and a destructor has no way to
    // hand it to the caller. It comes before the rename, so a failed write never replaces the
    // target.
    ASSERT_FALSE(file.Close());

    ASSERT_FALSE(os::Rename(temporary, target));
    EXPECT_FALSE(os::SyncFolder(dir.Path().string()));
    EXPECT_EQ(test::ReadBytes(target), "xyzabc");
    EXPECT_FALSE(fs::exists(temporary));
    char old[8] = {};
    std::size_t done = 0;
    // Read only after the rename: the handle stays with the old file, while the path already leads
    // to the new content.
    ASSERT_FALSE(os::ReadAt(reader, old, sizeof old, 0, done));
    EXPECT_EQ(std::string(old, done), "bytes") << "the reader keeps the file it opened";

    // A new name is given the same way.
    ASSERT_FALSE(os::Rename(target, dir.File("new")));
    EXPECT_EQ(test::ReadBytes(dir.File("new")), "xyzabc");
    // The previous rename took "target" away, so there is nothing left to move, and the missing
    // source is what gets reported.
    EXPECT_EQ(os::Rename(target, dir.File("new")), std::errc::no_such_file_or_directory);
}

// A temporary file renamed over its target while its writer still holds it
// (and its lock), as the pick cache does so that no sweep takes it for
// abandoned: the rename goes through at once.
TEST_F(SystemCalls, AFileItsWriterStillHoldsReplacesTheTarget) {
    const std::string target = Made("target");
    os::TOpen how;
    how.Access = os::TAccess::Write;
    // No file "held" exists yet; OrEmpty creates it just as it would empty an old one.
    how.Create = os::TCreate::OrEmpty;
    const std::string temporary = dir.File("held");
    const TFileHandle file = os::Open(temporary, how, error);
    ASSERT_TRUE(file) << error.message();
    ASSERT_FALSE(os::Lock(file, os::TLockWait::No));
    ASSERT_FALSE(os::WriteAll(file, "new", 3));
    // The handle and its lock are both still open here. They belong to the file and not to its
    // name, so they go with it to the new place.
    ASSERT_FALSE(os::Rename(temporary, target));
    EXPECT_EQ(test::ReadBytes(target), "new");
    EXPECT_FALSE(fs::exists(temporary));
}

#ifdef _WIN32
// Another program (a virus scanner, an indexer) holds the target without
// sharing its deletion: a replace waits a moment for it, then says so.
HANDLE HoldWithoutSharingDelete(const std::string& path) {
    // FILE_SHARE_DELETE is left out on purpose: while this handle is open, Windows refuses to
    // delete or replace the file. Reading and writing by others stays allowed.
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
}

TEST_F(SystemCalls, AReplaceWaitsBrieflyForAFileAnotherHolds) {
    const std::string target = Made("target");
    const HANDLE holder = HoldWithoutSharingDelete(target);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Let go while the replace is still trying.
    std::thread letGo([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::CloseHandle(holder);
    });
    // Starts while the holder still has the file, so it has to keep trying for about 200 ms until
    // the thread lets go.
    const std::error_code replaced = os::Rename(Made("new"), target);
    // Joined before anything is checked, because destroying a thread that was not joined ends the
    // program.
    letGo.join();
    EXPECT_FALSE(replaced) << replaced.message();
    EXPECT_EQ(test::ReadBytes(target), "bytes");
    // Both files hold the same text, so it is the vanished source name that shows the rename took
    // place.
    EXPECT_FALSE(fs::exists(dir.File("new")));
}

TEST_F(SystemCalls, AReplaceReportsAFileHeldTooLong) {
    const std::string target = Made("target");
    test::WriteBytes(dir.File("new"), "new bytes");
    const HANDLE holder = HoldWithoutSharingDelete(target);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The holder keeps the file for the whole call, so Rename has to give up by itself. Its error
    // is kept until the handle is closed, which comes before the checks.
    const std::error_code replaced = os::Rename(dir.File("new"), target);
    ::CloseHandle(holder);
    EXPECT_EQ(replaced, std::errc::device_or_resource_busy);
    EXPECT_EQ(replaced.message(), "Device or resource busy");
    EXPECT_EQ(test::ReadBytes(target), "bytes") << "the old file stays whole";
    // A failed replace leaves the source where it was, so the caller can try again or remove it.
    EXPECT_EQ(test::ReadBytes(dir.File("new")), "new bytes");
}
#endif

TEST(SystemPermissions, ANewFileGetsWhatTheMaskLeaves) {
#ifdef _WIN32
    EXPECT_EQ(os::NewFilePermissions(), 0666u) << "no mask: the folder's access list counts";
#else
    // The mask takes its bits from 0666: with 027 the group loses write and the others lose
    // everything, which gives 0640. It belongs to the whole process, so the old one is put back
    // for the tests that follow.
    const mode_t old = ::umask(027);
    EXPECT_EQ(os::NewFilePermissions(), 0640u);
    ::umask(old);
#endif
}

// The id of a process that ran and has ended.
std::uint64_t EndedProcess() {
#ifdef _WIN32
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    // Kept in a string of its own because CreateProcessW may write into the command line it is
    // given.
    std::wstring command = L"cmd.exe /c exit 0";
    EXPECT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &start, &process));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The process was waited for and both of its handles are closed, so this program no longer
    // keeps the ended process known to the system.
    return process.dwProcessId;
#else
    const pid_t child = ::fork();
    // _exit leaves without running exit handlers or flushing the buffers the child inherited,
    // which would print the test's pending output twice.
    if (child == 0) ::_exit(0);
    EXPECT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Waiting first is essential: a child that ended but was not waited for keeps its id, and
    // would still pass for a living process.
    return static_cast<std::uint64_t>(child);
#endif
}

TEST(SystemProcess, AProcessLivesUntilItIsGone) {
    EXPECT_TRUE(os::ProcessLives(os::ProcessId()));
    // Asked right after the process ended, because the system may later give its number to another
    // one.
    EXPECT_FALSE(os::ProcessLives(EndedProcess()));
}

// Standard output sent to a file for the life of the object.
class TOutputToFile {
public:
    explicit TOutputToFile(const std::string& path) {
        // Text still in the buffer belongs to the old output; without the flush it would end up in
        // the file.
        std::fflush(stdout);
#ifdef _WIN32
        FFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0,
                              nullptr);
        // Remembers the handle the process had, which the destructor sets again. It is only
        // borrowed, so it is not closed there.
        FSaved = ::GetStdHandle(STD_OUTPUT_HANDLE);
        ::SetStdHandle(STD_OUTPUT_HANDLE, FFile);
#else
        FFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        // A duplicate keeps the old output open while dup2 makes descriptor 1 stand for the file.
        // This duplicate belongs to the object and is closed in the destructor, after the output
        // was put back.
        FSaved = ::dup(STDOUT_FILENO);
        ::dup2(FFile, STDOUT_FILENO);
#endif
    }
    ~TOutputToFile() {
#ifdef _WIN32
        ::SetStdHandle(STD_OUTPUT_HANDLE, FSaved);
        ::CloseHandle(FFile);
#else
        ::dup2(FSaved, STDOUT_FILENO);
        ::close(FSaved);
        ::close(FFile);
#endif
    }
    // A copy would put the output back and close the same handles a second time.
    TOutputToFile(const TOutputToFile&) = delete;
    TOutputToFile& operator=(const TOutputToFile&) = delete;

private:
#ifdef _WIN32
    HANDLE FFile, FSaved;
#else
    int FFile, FSaved;
#endif
};

// What karbules-cli writes to a file or a pipe is its bytes, line ends and
// all; only a terminal gets text.
TEST_F(SystemCalls, TheOutputStreamTakesBytesAsTheyAreWhenNoTerminal) {
    // Fourteen bytes that a text mode would change: a lone line feed, a CR LF pair, the 0x1A that
    // can end a text, a whole two-byte character, and the first two bytes of a three-byte one.
    const std::string bytes = "one\ntwo\r\n\x1a\xc3\xa4\xe2\x82";
    {
        // Lives only inside this block, so the output is back in place and the file closed before
        // its bytes are compared.
        const TOutputToFile redirected(dir.File("out"));
        EXPECT_FALSE(os::IsTerminal(os::TStream::Out));
        std::size_t done = 0;
        ASSERT_FALSE(os::WriteStream(os::TStream::Out, bytes.data(), bytes.size(), done));
        EXPECT_EQ(done, bytes.size()) << "a cut character goes to a file as it is";
    }
    EXPECT_EQ(test::ReadBytes(dir.File("out")), bytes);
}

TEST(SystemProcess, TheProgramKnowsItsOwnFile) {
    const std::string self = os::ExecutablePath();
    ASSERT_FALSE(self.empty());
    std::error_code error;
    EXPECT_TRUE(os::StatusOf(self, error).IsRegular()) << self;
    // The stem leaves out ".exe", so one name serves all systems. It is the name of the test
    // program itself, and has to change here if that is renamed.
    EXPECT_EQ(fs::path(self).stem(), "karbules_data_tests");
}

#ifdef _WIN32
// The language comes from the variables a POSIX system reads, when set, as
// a Windows program has no locale of them.
TEST(SystemLocale, TheVariablesNameTheLanguage) {
    using test::TEnvironment;
    struct TCase {
        std::optional<std::string> All, Messages, Lang;
        std::string Language;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. The charset after "." and the modifier after "@"
    // are cut off, so "fr_FR@euro" gives "fr_FR". "C" and "POSIX" mean no language and end the
    // search: the "de_DE" in LANG is not taken instead.
    for (const auto& [all, messages, lang, language] :
         {TCase{"de_DE.UTF-8", "fr_FR", "it_IT", "de_DE"},
          TCase{std::nullopt, "fr_FR@euro", "it_IT", "fr_FR"},
          TCase{std::nullopt, std::nullopt, "pt_BR.UTF-8", "pt_BR"},
          TCase{"C", std::nullopt, "de_DE", ""}, TCase{"POSIX.UTF-8", std::nullopt, "de", ""}}) {
        // The three objects hold the variables for one round of the loop, with nullopt standing
        // for a variable that is not set.
        const TEnvironment a("LC_ALL", all), m("LC_MESSAGES", messages), l("LANG", lang);
        EXPECT_EQ(os::MessagesLanguage(), language)
            << all.value_or("-") << " " << lang.value_or("-");
    }
    EXPECT_EQ(os::LocaleCharset(), "UTF-8");
}

TEST(SystemLocale, WithoutVariablesTheUserInterfaceLanguageCounts) {
    using test::TEnvironment;
    const TEnvironment a("LC_ALL", std::nullopt), m("LC_MESSAGES", std::nullopt),
        l("LANG", std::nullopt);
    // The answer depends on the machine, so only its form can be checked.
    const std::string language = os::MessagesLanguage();
    // "en_US" or "de_DE": a language of two or three letters, a country.
    ASSERT_GE(language.size(), 2u);
    // The cast matters because islower is undefined for negative values, which a plain char can
    // have.
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(language[0]))) << language;
}
#else
TEST(SystemLocale, ThePlainLocaleNamesNoLanguage) {
    // Copied into a string, because the text setlocale returns may be overwritten by the next call
    // to it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(os::MessagesLanguage(), "");
    // This is the name the C library gives to plain ASCII, passed on as it comes.
    EXPECT_EQ(os::LocaleCharset(), "ANSI_X3.4-1968");
    // The locale belongs to the whole process. The checks above are EXPECTs, which do not leave
    // the test, so this line is reached even when one fails.
    std::setlocale(LC_ALL, before.c_str());
}
#endif

} // namespace
} // namespace karbules
