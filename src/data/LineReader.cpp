/*
 * Reads a regular file through one buffer, either line by line or in classified slices that let
 * whole lines be skipped. The unread bytes are buffer_[pos_, end_), and bufferOffset_ is the file
 * offset of the buffer's first byte, so both ways of reading and the marks share one position.
 * Fill overwrites the buffer, so it is called only when pos_ has reached end_. A CR ends its line
 * at once, and an LF that belongs to it is dropped by the next call that looks at the bytes.
 */
#include "LineReader.h"

#include "KarbuleError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace karbules {

TLineReader::TLineReader(const std::string& path, TTextEnd textEnd)
    : path_(path), stopAtNul_(textEnd == TTextEnd::AtNul), buffer_(new char[ReadPieceBytes]) {
    // Refuses a FIFO, a device or a folder without waiting on it.
    TFileHandle file = OpenRegularFile(path);
    if (::fstat(file.Get(), &status_) != 0) RaiseCannotOpen(path, errno);
    // Taken over last: if the constructor throws, the destructor does not run, so until here the
    // handle has to own the descriptor.
    fd_ = file.Take();
}

TLineReader::~TLineReader() {
    ::close(fd_);
}

void TLineReader::Fail(const char* what, int errorNumber) const {
    RaiseFileError(what, path_, errorNumber);
}

bool TLineReader::Fill() {
    // end_ is zeroed right after it is added, so repeated calls at the end of the file leave
    // Mark() where it was.
    bufferOffset_ += end_;
    pos_ = 0;
    end_ = 0;
    if (nulSeen_) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), ReadPieceBytes);
        if (n >= 0) {
            end_ = static_cast<std::size_t>(n);
            if (stopAtNul_) CutAtNul();
            return end_ > 0;
        }
        if (errno != EINTR) Fail("Cannot read file", errno);
    }
}

void TLineReader::CutAtNul() {
    const void* nul = std::memchr(buffer_.get(), '\0', end_);
    if (!nul) return;
    end_ = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.get());
    nulSeen_ = true;
}

// The CR may have been the last byte of its piece, so the LF is looked for only after a refill.
void TLineReader::SwallowLfAfterCr() {
    if (!carry_.AfterCr) return;
    if (pos_ == end_ && !Fill()) return;
    carry_.AfterCr = false;
    if (buffer_[pos_] == '\n') ++pos_;
}

bool TLineReader::AtEnd() {
    SwallowLfAfterCr();
    return pos_ == end_ && !Fill();
}

std::uint64_t TLineReader::Mark() const {
    return bufferOffset_ + pos_;
}

// A mark must be 0 or follow a CR or LF; otherwise the reader is left as it was, since pread does
// not move the file position. After reading "ab" from "ab" CR LF the mark is 3, on the LF; AfterCr
// is set again here so that this LF opens no empty line.
bool TLineReader::MoveToMark(std::uint64_t mark, std::uint64_t lineNumber) {
    char before = '\n';
    if (mark > 0) {
        const ssize_t n = ::pread(fd_, &before, 1, static_cast<off_t>(mark - 1));
        if (n < 0) Fail("Cannot read file", errno);
        if (n != 1 || (before != '\r' && before != '\n')) return false;
    }
    if (::lseek(fd_, static_cast<off_t>(mark), SEEK_SET) < 0) Fail("Cannot read file", errno);
    bufferOffset_ = mark;
    pos_ = end_ = 0;
    nulSeen_ = false;
    carry_ = TScanCarry{};
    carry_.AfterCr = before == '\r';
    lineNumber_ = lineNumber;
    return true;
}

bool TLineReader::ReadLine(std::string& line, std::size_t maxLine) {
    line.clear();
    if (AtEnd()) return false;
    ++lineNumber_;
    for (;;) {
        const char* start = buffer_.get() + pos_;
        const std::size_t n = FindLineEnd(start, end_ - pos_);
        if (line.size() + n > maxLine)
            RaiseLineTooLong(path_, lineNumber_, maxLine,
                             line.empty() ? std::string_view(start, n) : std::string_view(line));
        line.append(start, n);
        pos_ += n;
        if (pos_ < end_) {
            carry_.AfterCr = buffer_[pos_++] == '\r';
            return true;
        }
        if (!Fill()) return true; // the last line needs no line end
    }
}

bool TLineReader::NextSlice(TSlice& slice) {
    SwallowLfAfterCr();
    if (pos_ == end_ && !Fill()) return false;
    slice.data = buffer_.get() + pos_;
    slice.size = std::min(end_ - pos_, SliceBytes);
    ClassifyBytes(slice.data, slice.size, carry_, slice.lineEnds, slice.separators);
    return true;
}

// ClassifyBytes left the carry as it is after the whole slice, which is too far, so it is rebuilt
// for the byte after line end e.
void TLineReader::StopAfter(const TSlice& slice, std::size_t e) {
    pos_ = static_cast<std::size_t>(slice.data - buffer_.get()) + e + 1;
    carry_ = TScanCarry{};
    carry_.AfterCr = slice.data[e] == '\r';
}

std::uint64_t TLineReader::SkipLines(std::uint64_t count) {
    if (count == 0) return 0;
    std::uint64_t left = count;
    TSlice slice;
    while (NextSlice(slice)) {
        for (std::size_t w = 0; w < ScanWords(slice.size); ++w) {
            const std::uint64_t ends = slice.lineEnds[w];
            const auto inWord = CountBits(ends);
            if (inWord < left) {
                left -= inWord;
                continue;
            }
            // Here left is at least 1 and at most inWord, so the bit exists. To skip 5 lines when
            // the first word holds 3 ends, left becomes 2 and bit 1 of the next word's ends is
            // taken.
            const int bit = NthSetBit(ends, static_cast<unsigned>(left - 1));
            StopAfter(slice, w * ScanWordBytes + static_cast<unsigned>(bit));
            lineNumber_ += count;
            return count;
        }
        pos_ += slice.size;
    }
    // At the end of the file; the last line may lack its line end.
    if (!carry_.AtLineStart) --left;
    carry_ = TScanCarry{};
    lineNumber_ += count - left;
    return count - left;
}

} // namespace karbules
