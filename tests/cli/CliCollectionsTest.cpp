// Read-only collections through links in the data folder, removing them
// again, and indexes rebuilt when their karbule file changed.
#include "CliFixture.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace karbules {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::ReadBytes;
using test::TRun;
using test::WriteBytes;

// A folder laid out as a distribution ships sayings: karbule files, an
// alias link, binary side files, a file that is none and a subfolder.
[[maybe_unused]] void MakeSystemFolder(const std::string& folder) { // links: not under wine
    fs::create_directories(folder + "/sub");
    WriteBytes(folder + "/art", "brush\n%\ncanvas\n%\neasel\n");
    WriteBytes(folder + "/jokes-o", "Uryyb\n%\nJbeyq\n");
    fs::create_symlink("art", folder + "/art.u8");
    WriteBytes(folder + "/art.dat", "binary % table");
    WriteBytes(folder + "/art.pos", "%\n%\n");
    WriteBytes(folder + "/notes.ndx", "1\r\n");
    WriteBytes(folder + "/README", "no separator here\n");
    WriteBytes(folder + "/sub/deep", "deep\n%\nnever\n");
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink())
            fs::permissions(entry.path(),
                            fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write,
                            fs::perm_options::remove);
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

class CliCollections : public Cli {
protected:
    // As the unprivileged user, who cannot write beside the collections.
    TRun RunAsUser(const std::string& arguments) {
        for (const char* name : {"stdin", "stdout", "stderr"})
            fs::remove(dir.File(name));
        TRun run;
#ifdef _WIN32
        run.code = RunSpawned("--settings s.ini " + arguments).code; // no other user there
#else
        run.code =
            test::RunUnprivileged([&] { return RunSpawned("--settings s.ini " + arguments).code; });
#endif
        run.out = ReadBytes(dir.File("stdout"));
        run.err = ReadBytes(dir.File("stderr"));
        return run;
    }
    std::string Linked(const std::string& name) const {
        return dir.File("data") + "/karbules/collections" + dir.File("sys/" + name);
    }
    ~CliCollections() override {
        std::error_code ignored;
        fs::permissions(dir.File("sys"), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
};

TEST_F(CliCollections, ReadOnlyFolderIsLinkedIndexedAndSelected) {
#ifdef _WIN32
    GTEST_SKIP()
        << "needs links, which cannot be made under wine (CreateSymbolicLinkW makes nothing)";
#else
    MakeSystemFolder(dir.File("sys"));
    const TRun added = RunAsUser("add sys");
    EXPECT_EQ(added.code, 1) << added.err; // README was reported
    EXPECT_EQ(added.out, "Added 2 karbule files\nSelected 2 index files\n");
    EXPECT_EQ(added.err, "karbules-cli: " + dir.File("sys/README") +
                             " does not appear to be a karbule file (no line holding only %, or no "
                             "text between such lines)\n");

    EXPECT_EQ(fs::read_symlink(Linked("art")), dir.File("sys/art"));
    EXPECT_EQ(fs::read_symlink(Linked("jokes-o")), dir.File("sys/jokes-o"));
    EXPECT_EQ(ReadBytes(Linked("art.ndx")), "1\r\n3\r\n");
    for (const char* skipped :
         {"art.u8", "art.u8.ndx", "art.dat", "art.pos", "notes.ndx", "README", "sub", "sub/deep"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(Linked(skipped)))) << skipped;
    EXPECT_FALSE(fs::exists(dir.File("sys/art.ndx")));
    const std::string settings = ReadBytes(dir.File("s.ini"));
    EXPECT_NE(settings.find("File0=" + Linked("art.ndx")), std::string::npos) << settings;
    EXPECT_NE(settings.find("File1=" + Linked("jokes-o.ndx")), std::string::npos) << settings;

    // The pick reads the original text; -c names the original file.
    const TRun shown = RunAsUser("-o -c");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, "Hello\n");
    EXPECT_EQ(shown.err, dir.File("sys/jokes-o") + "\n");

    // Adding again neither duplicates nor re-adds the alias.
    EXPECT_EQ(RunAsUser("add sys/art sys/art.u8").out,
              "Added 1 karbule file\nSelected 2 index files\n");

    const TRun removed = RunAsUser("remove sys/art");
    EXPECT_EQ(removed.code, 0) << removed.err;
    EXPECT_EQ(removed.out, "Removed 1 karbule file\nSelected 1 index file\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Linked("art"))));
    EXPECT_FALSE(fs::exists(Linked("art.ndx")));
    EXPECT_EQ(RunAsUser("").out, "World\n");

    const TRun again = RunAsUser("remove sys/art");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find(dir.File("sys/art") + " is not among the selected karbule files"),
              std::string::npos);
    // A folder takes out every file of it.
    EXPECT_EQ(RunAsUser("remove sys/").out, "Removed 1 karbule file\nSelected 0 index files\n");
#endif
}

// What add made for read-only files goes with them: the links, their
// indexes and the folders that hold nothing else, never the collections
// folder itself nor a folder holding something of the user's.
TEST_F(CliCollections, RemoveTakesTheFoldersAddMadeThatHoldNothingElse) {
#ifdef _WIN32
    GTEST_SKIP()
        << "needs links, which cannot be made under wine (CreateSymbolicLinkW makes nothing)";
#else
    MakeSystemFolder(dir.File("sys"));
    fs::create_directories(dir.File("other"));
    WriteBytes(dir.File("other/proverbs"), "early\n%\nbird\n");
    fs::permissions(dir.File("other"), fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_EQ(RunAsUser("add sys other").out, "Added 3 karbule files\nSelected 3 index files\n");
    const std::string collections = dir.File("data") + "/karbules/collections";
    const std::string kept = collections + dir.File("other/notes.txt");
    WriteBytes(kept, "the user's own\n");

    const TRun removed = RunAsUser("remove sys other");
    EXPECT_EQ(removed.code, 0) << removed.err;
    EXPECT_EQ(removed.out, "Removed 3 karbule files\nSelected 0 index files\n");
    EXPECT_FALSE(fs::exists(collections + dir.File("sys")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(collections + dir.File("other/proverbs"))));
    EXPECT_EQ(ReadBytes(kept), "the user's own\n");

    fs::remove(kept);
    ASSERT_EQ(RunAsUser("add other").code, 0);
    ASSERT_EQ(RunAsUser("remove other").code, 0);
    ASSERT_TRUE(fs::is_directory(collections));
    EXPECT_TRUE(fs::is_empty(collections));
#endif
}

// A file that is no karbule file, or cannot be read, leaves no link, index
// or folder behind, whether named alone or found in a folder.
TEST_F(CliCollections, ARejectedFileLeavesNothingBehind) {
#ifdef _WIN32
    GTEST_SKIP()
        << "needs links, which cannot be made under wine (CreateSymbolicLinkW makes nothing)";
#else
    fs::create_directories(dir.File("ro"));
    WriteBytes(dir.File("ro/README"), "no separator here\n");
    WriteBytes(dir.File("ro/secret"), "hidden\n%\ntext\n");
    fs::permissions(dir.File("ro/secret"), fs::perms::none);
    fs::permissions(dir.File("ro"), fs::perms::owner_write, fs::perm_options::remove);
    for (const char* arguments : {"add ro/README ro/secret", "add ro"}) {
        SCOPED_TRACE(arguments);
        const TRun added = RunAsUser(arguments);
        EXPECT_EQ(added.code, 1);
        EXPECT_EQ(added.out, "Added 0 karbule files\n");
        EXPECT_NE(added.err.find(dir.File("ro/README") + " does not appear"), std::string::npos)
            << added.err;
        EXPECT_NE(added.err.find(dir.File("ro/secret") + ": Permission denied"), std::string::npos)
            << added.err;
        EXPECT_FALSE(fs::exists(dir.File("data")));
    }

    // Beside a file that was added, only what the rejected one needed goes.
    MakeSystemFolder(dir.File("sys"));
    ASSERT_EQ(RunAsUser("add sys/art").code, 0);
    EXPECT_EQ(RunAsUser("add ro/README").code, 1);
    EXPECT_FALSE(fs::exists(dir.File("data") + "/karbules/collections" + dir.File("ro")));
    EXPECT_EQ(fs::read_symlink(Linked("art")), dir.File("sys/art"));
#endif
}

// list (and next -f) marks a selected file that cannot be read, with why.
TEST_F(CliCollections, ListMarksFilesThatCannotBeRead) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    for (const std::string name : {"gone", "unindexed", "locked", "fine"})
        WriteBytes(dir.File(name), name + "\n%\nmore\n");
    ASSERT_EQ(RunAsUser("index gone unindexed locked fine").code, 0);
    ASSERT_EQ(RunAsUser("select gone.ndx unindexed.ndx locked.ndx fine.ndx").code, 0);
    fs::remove(dir.File("gone"));
    fs::remove(dir.File("unindexed.ndx"));
    fs::permissions(dir.File("locked"), fs::perms::none);

    const TRun listed = RunAsUser("list");
    EXPECT_EQ(listed.code, 0) << listed.err;
    const std::vector<std::string> ends = {
        dir.File("gone") + "  (missing: No such file or directory)",
        dir.File("unindexed") + "  (index missing: No such file or directory)",
        dir.File("locked") + "  (unreadable: Permission denied)",
        dir.File("fine"),
    };
    std::vector<std::string> lines;
    std::istringstream out(listed.out);
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2 + ends.size()) << listed.out;
    for (std::size_t i = 0; i < ends.size(); ++i)
        EXPECT_TRUE(lines[2 + i].ends_with("  " + ends[i])) << lines[2 + i];
    EXPECT_EQ(RunAsUser("-f").out, listed.out);
#endif
}

class CliIndexes : public Cli {};

TEST_F(CliIndexes, WritableFilesAreIndexedBesideThemselves) {
    fs::create_directories(dir.File("mine"));
    WriteBytes(dir.File("mine/a"), "a\n%\nb\n");
    WriteBytes(dir.File("mine/b"), "c\n%\nd\n");
    const TRun added = Run("add mine/a mine missing");
    EXPECT_EQ(added.code, 1);
    EXPECT_EQ(added.out, "Added 2 karbule files\nSelected 2 index files\n");
    EXPECT_NE(added.err.find("Cannot open file " + dir.File("missing")), std::string::npos);
    EXPECT_EQ(ReadBytes(dir.File("mine/a.ndx")), "1\r\n");
    EXPECT_EQ(ReadBytes(dir.File("mine/b.ndx")), "1\r\n");
    EXPECT_FALSE(fs::exists(dir.File("data")));
    EXPECT_EQ(Run("add mine").code, 0);
    EXPECT_NE(ReadBytes(dir.File("s.ini")).find("Count=2"), std::string::npos);
    EXPECT_EQ(Run("add").code, 2);
    EXPECT_EQ(Run("remove").code, 2);

    // Named by its index or by itself; an index beside the file is the
    // user's and stays.
    EXPECT_EQ(Run("remove mine/a.ndx").out, "Removed 1 karbule file\nSelected 1 index file\n");
    EXPECT_EQ(Run("remove " + dir.File("mine/b")).out,
              "Removed 1 karbule file\nSelected 0 index files\n");
    EXPECT_TRUE(fs::exists(dir.File("mine/a.ndx")));
    EXPECT_TRUE(fs::exists(dir.File("mine/b.ndx")));
}

// A file whose name a setting cannot hold is skipped and named; the rest
// of the folder is added.
TEST_F(CliIndexes, AddAddsWhatItCanAndNamesTheFileItSkips) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold a line break";
#else
    fs::create_directories(dir.File("mine"));
    WriteBytes(dir.File("mine/good"), "a\n%\nb\n");
    WriteBytes(dir.File("mine/bad\nname"), "c\n%\nd\n");
    const TRun added = Run("add mine");
    EXPECT_EQ(added.code, 1);
    EXPECT_EQ(added.out, "Added 1 karbule file\nSelected 1 index file\n");
    EXPECT_NE(added.err.find(dir.File("mine/bad name") + " was not added: a setting cannot hold a "
                                                         "line break"),
              std::string::npos)
        << added.err;
    EXPECT_TRUE(fs::exists(dir.File("mine/good.ndx")));
    EXPECT_FALSE(fs::exists(dir.File("mine/bad\nname.ndx")));
    EXPECT_NE(ReadBytes(dir.File("s.ini")).find("File0=" + dir.File("mine/good.ndx")),
              std::string::npos);
#endif
}

// A folder of more files than the selection has room for: as many as fit
// are indexed and selected, the rest are not indexed at all, and the
// message says how many and why.
TEST_F(CliIndexes, AFolderOfMoreFilesThanCanBeSelectedIsCutBeforeItIsIndexed) {
    WriteBytes(dir.File("first"), "a\n%\nb\n");
    ASSERT_EQ(Run("add first").code, 0);
    fs::create_directories(dir.File("many"));
    for (int i = 0; i < 1030; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d", i);
        WriteBytes(dir.File("many/") + name, "a\n%\nb\n");
    }
    const TRun added = Run("add many");
    EXPECT_EQ(added.code, 1);
    EXPECT_EQ(added.out, "Added 1024 karbule files\nSelected 1025 index files\n");
    EXPECT_NE(added.err.find("6 files were not added: the selection holds at most 1025 files"),
              std::string::npos)
        << added.err;
    int indexes = 0;
    for (const auto& entry : fs::directory_iterator(dir.File("many")))
        indexes += entry.path().extension() == ".ndx";
    EXPECT_EQ(indexes, 1024);
    EXPECT_TRUE(fs::exists(dir.File("many/f1023.ndx")));
    EXPECT_FALSE(fs::exists(dir.File("many/f1024.ndx")));
}

TEST_F(CliIndexes, AFileSelectedByAnotherNameIsNotSelectedTwice) {
#ifdef _WIN32
    GTEST_SKIP()
        << "needs links, which cannot be made under wine (CreateSymbolicLinkW makes nothing)";
#else
    fs::create_directories(dir.File("mine"));
    fs::create_directories(dir.File("links"));
    WriteBytes(dir.File("mine/a"), "a\n%\nb\n");
    fs::create_symlink(dir.File("mine/a"), dir.File("links/a"));
    EXPECT_EQ(Run("add links/a").out, "Added 1 karbule file\nSelected 1 index file\n");
    // The same text under its own name: still one file in the selection.
    const TRun again = Run("add mine/a");
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "Added 0 karbule files\n");
    EXPECT_NE(ReadBytes(dir.File("s.ini")).find("Count=1"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.File("mine/a.ndx")));
#endif
}

TEST_F(CliIndexes, AStaleIndexIsRebuiltBeforeThePick) {
    WriteBytes(dir.File("a.txt"), "x\n%\ny\n");
    Run("index a.txt");
    Run("select a.txt.ndx");
    EXPECT_EQ(Run("").out, "x\n");

    WriteBytes(dir.File("a.txt"), "x\n%\ny\n%\nz\n");
    // Older than the change whatever the clock's grain.
    ASSERT_TRUE(test::SetModified(dir.File("a.txt.ndx"), {1000000000, 0}));

    EXPECT_EQ(Run("").out, "y\n");
    EXPECT_EQ(ReadBytes(dir.File("a.txt.ndx")), "1\r\n3\r\n");
    // With the old index of one line the walk would have come back to y.
    EXPECT_EQ(Run("").out, "z\n");
}

TEST_F(CliIndexes, AChangedFileWithoutSeparatorsStopsThePick) {
    WriteBytes(dir.File("a.txt"), "x\n%\ny\n");
    Run("index a.txt");
    Run("select a.txt.ndx");
    WriteBytes(dir.File("a.txt"), "all gone\n");
    ASSERT_TRUE(test::SetModified(dir.File("a.txt.ndx"), {1000000000, 0}));
    const TRun run = Run("");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("holds no karbule any more"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir.File("a.txt.ndx")), "1\r\n");
}

} // namespace
} // namespace karbules
