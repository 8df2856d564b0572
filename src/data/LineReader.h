#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace karbules {

// Reads a karbule file one line at a time. A line ends at CR LF, at a lone CR
// or at a lone LF, so the builder of index files and the reader count lines
// alike; every other byte, 0x00 and 0x1A included, belongs to the line. A
// line end at the very end of the file opens no further line. Only a regular
// file is read, and a line longer than MaxLineBytes is refused when kept.
class TLineReader {
public:
    explicit TLineReader(const std::string& path);

    // False at the end of the file; otherwise the next line, without its end.
    bool ReadLine(std::string& line);

    // Drops up to count lines; stops quietly at the end of the file.
    void SkipLines(std::uint64_t count);

    // Calls onLine(number, isSeparator) for each remaining line without
    // keeping it, where isSeparator means the line is exactly "%".
    template <typename OnLine> void ScanLines(OnLine&& onLine);

    bool AtEnd();
    const std::string& Path() const { return path_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    bool Fill();
    // Consumes the LF that may follow a CR which ended the previous chunk.
    void SwallowLfAfterCr();
    // Consumes one line and its end, keeping its bytes when line is given.
    void ConsumeLine(std::string* line);
    static std::size_t FindLineEnd(const char* data, std::size_t size);

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool pendingCr_ = false;
    std::uint64_t lineNumber_ = 0; // lines consumed so far, for messages
};

template <typename OnLine> void TLineReader::ScanLines(OnLine&& onLine) {
    // Per line only its first two bytes and its length up to 2 matter.
    std::uint64_t number = 0;
    std::size_t length = 0;
    bool startsWithPercent = false;
    bool inLine = false;
    for (;;) {
        if (pos_ == end_ && !Fill()) break;
        if (pendingCr_) {
            pendingCr_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        const char* data = buffer_.data();
        std::size_t i = pos_;
        const std::size_t end = end_;
        while (i < end) {
            const char c = data[i++];
            if (c == '\r' || c == '\n') {
                onLine(number++, length == 1 && startsWithPercent);
                length = 0;
                inLine = false;
                if (c == '\r') {
                    if (i < end) {
                        if (data[i] == '\n') ++i;
                    } else {
                        pendingCr_ = true;
                    }
                }
                continue;
            }
            if (length == 0) startsWithPercent = c == '%';
            if (length < 2) ++length;
            inLine = true;
        }
        pos_ = end;
    }
    if (inLine) onLine(number, length == 1 && startsWithPercent);
}

} // namespace karbules
