#include "LineReader.h"

#include "KarbuleError.h"
#include "SafeFile.h"

#include <cerrno>
#include <cstring>

namespace karbules {

namespace {
constexpr std::size_t BufferSize = 1 << 20;
}

TLineReader::TLineReader(const std::string& path) : path_(path), buffer_(BufferSize) {
    file_.reset(OpenRegularStream(path));
}

bool TLineReader::Fill() {
    pos_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (end_ == 0 && std::ferror(file_.get())) RaiseFileError("Cannot read file", path_, errno);
    return end_ > 0;
}

void TLineReader::SwallowLfAfterCr() {
    if (!pendingCr_) return;
    if (pos_ == end_ && !Fill()) return;
    pendingCr_ = false;
    if (buffer_[pos_] == '\n') ++pos_;
}

bool TLineReader::AtEnd() {
    SwallowLfAfterCr();
    return pos_ == end_ && !Fill();
}

bool TLineReader::ReadLine(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    ConsumeLine(&line);
    return true;
}

void TLineReader::SkipLines(std::uint64_t count) {
    for (; count > 0 && !AtEnd(); --count)
        ConsumeLine(nullptr);
}

void TLineReader::ConsumeLine(std::string* line) {
    for (;;) {
        const char* start = buffer_.data() + pos_;
        const std::size_t n = FindLineEnd(start, end_ - pos_);
        if (line) {
            if (line->size() + n > MaxLineBytes)
                RaiseLineTooLong(path_, lineNumber_ + 1, MaxLineBytes,
                                 std::string_view(*line).empty() ? std::string_view(start, n)
                                                                 : std::string_view(*line));
            line->append(start, n);
        }
        pos_ += n;
        if (pos_ < end_) {
            pendingCr_ = buffer_[pos_++] == '\r';
            ++lineNumber_;
            SwallowLfAfterCr();
            return;
        }
        if (!Fill()) return; // the last line needs no line end
    }
}

std::size_t TLineReader::FindLineEnd(const char* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size && data[i] != '\r' && data[i] != '\n')
        ++i;
    return i;
}

} // namespace karbules
