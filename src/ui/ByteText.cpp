#include "ByteText.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool IsValidUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

// A leading byte-order mark stays in the text, so that it is written back.
QString FromUtf8KeepingMark(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

QString DecodeBytes(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    return IsValidUtf8(bytes) ? FromUtf8KeepingMark(view) : QString::fromLatin1(view);
}

TShownLines DecodeLines(const karbules::TStringList& lines) {
    TShownLines shown;
    shown.Lines.reserve(qsizetype(lines.size()));
    shown.Encodings.reserve(qsizetype(lines.size()));
    for (const auto& line : lines) {
        const QByteArrayView view(line.data(), qsizetype(line.size()));
        const bool utf8 = IsValidUtf8(line);
        shown.Lines.append(utf8 ? FromUtf8KeepingMark(view) : QString::fromLatin1(view));
        shown.Encodings.append(utf8 ? TTextEncoding::Utf8 : TTextEncoding::Latin1);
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
    const QByteArray bytes = encoding == TTextEncoding::Utf8 ? text.toUtf8() : text.toLatin1();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string PathBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString PathText(const std::string& path) {
    return DecodeBytes(path);
}
