#include "icalcharset.h"

#include "calendarfileerror.h"

#include <QStringDecoder>

namespace {

// The value of the first CHARSET parameter and the line it is on; an empty name when there is
// none. Parameter names are ASCII in every character set a calendar is written in.
QByteArray charsetParameter(const QByteArray &bytes, int &line)
{
    const qsizetype at = bytes.toLower().indexOf(";charset=");
    if (at < 0)
        return {};
    line = int(bytes.left(at).count('\n')) + 1;
    qsizetype end = at + 9;
    while (end < bytes.size() && bytes.at(end) != ':' && bytes.at(end) != ';' && bytes.at(end) != '\n')
        ++end;
    QByteArray name = bytes.mid(at + 9, end - at - 9).trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

bool isUtf8Name(const QByteArray &name)
{
    const QByteArray n = name.toLower();
    return n == "utf-8" || n == "utf8";
}

QByteArray withPlainLineEnds(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return bytes;
}

// Whether the content lines, unfolded, are UTF-8.
bool isUtf8(const QByteArray &lines)
{
    QByteArray unfolded = lines;
    unfolded.replace("\n ", "");
    unfolded.replace("\n\t", "");
    QStringDecoder decoder(QStringConverter::Utf8);
    // The decoder reads the bytes only when its result is taken.
    const QString text = decoder.decode(unfolded);
    return !decoder.hasError();
}

QByteArray recoded(QStringDecoder decoder, const QByteArray &bytes)
{
    const QString text = decoder.decode(bytes);
    return withPlainLineEnds(text.toUtf8());
}

} // namespace

QByteArray calendarFileAsUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return withPlainLineEnds(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return recoded(QStringDecoder(QStringConverter::Utf16LE), bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return recoded(QStringDecoder(QStringConverter::Utf16BE), bytes.mid(2));

    const QByteArray lines = withPlainLineEnds(bytes);
    int line = 0;
    const QByteArray named = charsetParameter(lines, line);
    if (!named.isEmpty() && !isUtf8Name(named)) {
        QStringDecoder decoder(named.constData());
        if (!decoder.isValid()) {
            throw CalendarFileError(
                line, QStringLiteral("the character set %1 is not known").arg(QString::fromLatin1(named)));
        }
        return recoded(std::move(decoder), lines);
    }
    if (isUtf8(lines))
        return lines;
    return recoded(QStringDecoder("windows-1252"), lines);
}
