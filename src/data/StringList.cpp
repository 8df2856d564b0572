#include "StringList.h"

#include "KarbuleError.h"
#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace karbules {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, FileCloser>;

TFilePtr OpenForReading(const std::string& path) {
    return TFilePtr(OpenRegularStream(path));
}

// Reads chunks until the end of the file or a byte 0x00, handing each chunk
// (cut before the 0x00) to onChunk.
template <typename OnChunk> void ReadTextChunks(const std::string& path, OnChunk&& onChunk) {
    auto file = OpenForReading(path);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n == 0) {
            if (std::ferror(file.get())) RaiseFileError("Cannot read file", path, errno);
            return;
        }
        const void* nul = std::memchr(buffer.data(), '\0', n);
        const std::size_t used = nul ? static_cast<const char*>(nul) - buffer.data() : n;
        onChunk(buffer.data(), used);
        if (nul) return;
    }
}

} // namespace

TStringList SplitLines(const std::string& text, bool stopAtNul) {
    TStringList lines;
    const std::size_t end = stopAtNul ? text.find('\0') : std::string::npos;
    const std::size_t size = end == std::string::npos ? text.size() : end;
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text, start, i - start);
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < size) lines.emplace_back(text, start, size - start);
    return lines;
}

TStringList LoadStringList(const std::string& path) {
    std::string text;
    ReadTextChunks(path, [&](const char* data, std::size_t n) { text.append(data, n); });
    return SplitLines(text);
}

std::uint64_t ScanStringList(const std::string& path, std::uint64_t wanted, std::string* line,
                             std::size_t maxLine) {
    if (line) line->clear();
    const auto KeepPart = [&](std::string& kept, const char* data, std::size_t n) {
        if (kept.size() + n > maxLine)
            RaiseLineTooLong(path, wanted + 1, maxLine,
                             kept + std::string(data, std::min(n, MaxQuotedBytes)));
        kept.append(data, n);
    };
    std::uint64_t count = 0;
    bool inLine = false;
    bool afterCr = false;
    ReadTextChunks(path, [&](const char* data, std::size_t n) {
        std::size_t start = 0; // where the current line's bytes begin in this chunk
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                start = i + 1;
                continue;
            }
            afterCr = c == '\r';
            if (c != '\r' && c != '\n') {
                inLine = true;
                continue;
            }
            if (line && count == wanted) KeepPart(*line, data + start, i - start);
            ++count;
            inLine = false;
            start = i + 1;
        }
        if (line && count == wanted) KeepPart(*line, data + start, n - start);
    });
    return count + (inLine ? 1 : 0);
}

std::uint64_t CountStringListLines(const std::string& path) {
    return ScanStringList(path, 0, nullptr);
}

std::string JoinLinesCrLf(const TStringList& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace karbules
