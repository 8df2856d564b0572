#pragma once

#include "format/StringList.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Karbule files are bytes. The windows show each line as the core reads it
// (UTF-8 when its bytes are valid UTF-8, Windows-1252 otherwise) and
// remember which, so that what they write back is the very bytes they were
// given. Line by line, because a favourites file gathers karbules from files
// in either encoding.
enum class TTextEncoding { Utf8, Windows1252 };

// Text shown on screen together with the way back to its bytes: one
// encoding for each line.
struct TShownLines {
    QStringList Lines;
    QList<TTextEncoding> Encodings;

    // The encoding of line i; a line typed in the program is UTF-8.
    TTextEncoding EncodingOf(qsizetype i) const { return Encodings.value(i, TTextEncoding::Utf8); }
};

// UTF-8 when valid, else Windows-1252.
QString DecodeBytes(const std::string& bytes);

TShownLines DecodeLines(const karbules::TStringList& lines);

// The lines back to their bytes, each in its own encoding.
karbules::TStringList EncodeLines(const TShownLines& lines);

std::string EncodeText(const QString& text, TTextEncoding encoding);

// A path as the core takes it, and a path or message from the core as text.
std::string PathBytes(const QString& path);
// PathBytes of each path, in order.
std::vector<std::string> PathsOf(const QStringList& paths);
QString PathText(const std::string& path);
