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

inline QString FromLatin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace numexa
