#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karbules {

// Whether a commit also waits for the folder's entry to reach the disk. Only
// a file whose loss in a crash costs little (the walk moved on by one
// karbule) goes without.
enum class TFolderSync { Yes, No };

// Writes a file through a temporary file in the same folder that replaces
// the target only once all of it is on the disk: a crash, a full disk or a
// refused write leaves the old file whole. Without Commit the temporary file
// is removed and the target is untouched. A symbolic link is followed, and a
// writable file in a folder that cannot be written is written in place.
class TAtomicFileWriter {
public:
    // failureText is the start of every error message, such as
    // "Unable to write to"; the target's path follows it.
    TAtomicFileWriter(std::string path, std::string failureText);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit(TFolderSync folderSync = TFolderSync::Yes);

    // Commits several files as one batch: all are written out and synced
    // first, then renamed, then each folder is synced once; many small files
    // then cost about one wait for the disk instead of one each.
    static void CommitAll(const std::vector<TAtomicFileWriter*>& writers);

private:
    [[noreturn]] void Fail(int errorNumber);
    void FlushBuffer();
    void WriteOut(std::string_view bytes);
    void StartWriteback();
    void SyncAndClose();
    void Close();
    void Publish();
    void OpenInPlace();
    static std::string ResolveLinks(const std::string& path);

    std::string path_;   // as given, for messages
    std::string target_; // the file written, links followed
    std::string failureText_;
    std::string tempPath_;
    std::string buffer_;
    int fd_ = -1;
    bool inPlace_ = false;
    std::size_t written_ = 0;
};

// The whole file at once, through TAtomicFileWriter.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& failureText, TFolderSync folderSync = TFolderSync::Yes);

} // namespace karbules
