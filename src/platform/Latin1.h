#pragma once
// Texts cross between the widgets (QString) and the engine, the table and the
// files (byte strings whose characters are Latin-1) here.

#include <QString>
#include <string>
#include <string_view>

namespace numexa {

inline std::string ToLatin1(const QString& s)
{
    const QByteArray b = s.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// As ToLatin1, and `replaced` tells how many characters lay outside Latin-1:
// each became one "?" (a character of two UTF-16 units too).
inline std::string ToLatin1(const QString& s, int& replaced)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    replaced = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u <= 0xFF) {
            out += static_cast<char>(u);
            continue;
        }
        ++replaced;
        out += '?';
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
            ++i;
    }
    return out;
}

inline QString FromLatin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace numexa
