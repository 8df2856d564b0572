#pragma once

#include <string>
#include <string_view>

namespace karbules {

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
    void Commit();

private:
    [[noreturn]] void Fail(int errorNumber);
    void FlushBuffer();
    void OpenInPlace();
    static std::string ResolveLinks(const std::string& path);

    std::string path_;     // as given, for messages
    std::string target_;   // the file written, links followed
    std::string failureText_;
    std::string tempPath_;
    std::string buffer_;
    int fd_ = -1;
    bool inPlace_ = false;
    std::size_t written_ = 0;
};

// The whole file at once, through TAtomicFileWriter.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& failureText);

} // namespace karbules
