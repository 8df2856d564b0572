#include "ui/ByteText.h"

#include "format/TextEncoding.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// A leading byte-order mark stays in the text, so that it is written back.
QString FromUtf8KeepingMark(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString FromUtf8(const std::string& text) {
    return FromUtf8KeepingMark(QByteArrayView(text.data(), qsizetype(text.size())));
}

// The core's rule decides, so the windows and the terminal read a line alike.
TTextEncoding EncodingOfLine(const std::string& bytes) {
    return karbules::IsValidUtf8(bytes) ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

} // namespace

QString DecodeBytes(const std::string& bytes) {
    return FromUtf8(karbules::LineToUtf8(bytes));
}

TShownLines DecodeLines(const karbules::TStringList& lines) {
    TShownLines shown;
    shown.Lines.reserve(qsizetype(lines.size()));
    shown.Encodings.reserve(qsizetype(lines.size()));
    for (const auto& line : lines) {
        shown.Lines.append(DecodeBytes(line));
        shown.Encodings.append(EncodingOfLine(line));
    }
    return shown;
}

karbules::TStringList EncodeLines(const TShownLines& lines) {
    karbules::TStringList bytes;
    bytes.reserve(std::size_t(lines.Lines.size()));
    for (qsizetype i = 0; i < lines.Lines.size(); ++i)
        bytes.push_back(EncodeText(lines.Lines.at(i), lines.EncodingOf(i)));
    return bytes;
}

std::string EncodeText(const QString& text, TTextEncoding encoding) {
    const QByteArray utf8 = text.toUtf8();
    std::string bytes(utf8.constData(), std::size_t(utf8.size()));
    if (encoding == TTextEncoding::Utf8) return bytes;
    // A line read as Windows-1252 goes back to its own bytes; a character
    // typed in that it cannot hold keeps the line in UTF-8 instead of losing it.
    std::string legacy;
    return karbules::Utf8ToWindows1252(bytes, legacy) ? legacy : bytes;
}

std::string PathBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString PathText(const std::string& path) {
    return DecodeBytes(path);
}

std::vector<std::string> PathsOf(const QStringList& paths) {
    std::vector<std::string> bytes;
    for (const QString& path : paths)
        bytes.push_back(PathBytes(path));
    return bytes;
}
