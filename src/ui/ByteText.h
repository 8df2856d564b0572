#pragma once

#include "StringList.h"

#include <QString>
#include <QStringList>
#include <string>

// Karbule files are bytes. The windows show them as UTF-8 when the bytes are
// valid UTF-8 and as Latin-1 (one character a byte) otherwise, and remember
// which, so that what they write back is the very bytes they were given.
enum class TTextEncoding { Utf8, Latin1 };

// Text shown on screen together with the way back to its bytes.
struct TShownLines {
    QStringList Lines;
    TTextEncoding Encoding = TTextEncoding::Utf8;
};

bool IsValidUtf8(const std::string& bytes);

// UTF-8 when valid, else Latin-1.
QString DecodeBytes(const std::string& bytes);

TShownLines DecodeLines(const karbules::TStringList& lines);

std::string EncodeText(const QString& text, TTextEncoding encoding);

// A path as the core takes it, and a path or message from the core as text.
std::string PathBytes(const QString& path);
QString PathText(const std::string& path);
