#include "ByteText.h"

#include <QFile>
#include <QStringDecoder>

bool IsValidUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

namespace {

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
    // One decision for the whole text, so that every line goes back alike;
    // each line is tested alone, as each is decoded alone.
    TShownLines shown;
    for (const auto& line : lines)
        if (!IsValidUtf8(line)) shown.Encoding = TTextEncoding::Latin1;
    for (const auto& line : lines) {
        const QByteArrayView view(line.data(), qsizetype(line.size()));
        shown.Lines.append(shown.Encoding == TTextEncoding::Utf8 ? FromUtf8KeepingMark(view)
                                                                 : QString::fromLatin1(view));
    }
    return shown;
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
