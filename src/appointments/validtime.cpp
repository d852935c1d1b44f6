/*
 * Parses a typed time with a small cursor-based reader. TimeReader walks the text and skips spaces
 * before each read. parseTime calls it in a fixed order: marker, hour, the optional minute, second
 * and millisecond parts, then a marker if none came first, and finally the end of the text. Ranges
 * are checked only after everything is read.
 */
#include "validtime.h"

namespace {

class TimeReader
{
public:
    explicit TimeReader(const QString &text)
        : m_text(text)
    { }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == u' ')
            ++m_pos;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }

    bool readChar(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool readWord(const QString &word)
    {
        skipBlanks();
        // An empty regional marker must not count as present.
        if (word.isEmpty())
            return false;
        if (QStringView(m_text).mid(m_pos).startsWith(word, Qt::CaseInsensitive)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

    // A run of digits; reading stops once the value has reached 1000, so any longer run leaves
    // digits behind and the text fails as a whole.
    bool readNumber(int &value)
    {
        skipBlanks();
        const qsizetype start = m_pos;
        value = 0;
        // Example: "12345" reads 1, 12, 123, 1234 and stops, leaving "5", so the end check fails.
        while (m_pos < m_text.size() && value < 1000) {
            const char16_t c = m_text.at(m_pos).unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + (c - u'0');
            ++m_pos;
        }
        return m_pos > start;
    }

private:
    // Holds a reference, so the text must outlive the reader, as it does in parseTime.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// -1: no marker; 0: morning; 12: afternoon.
int readMarker(TimeReader &reader, const RegionalSettings &regional)
{
    // The regional text is tried first; "AM" still works when the region uses another word.
    if (reader.readWord(regional.amText) || reader.readWord(QStringLiteral("AM")))
        return 0;
    if (reader.readWord(regional.pmText) || reader.readWord(QStringLiteral("PM")))
        return 12;
    return -1;
}

} // namespace

std::optional<QTime> parseTime(const QString &text, const RegionalSettings &regional)
{
    TimeReader reader(text);
    int baseHour = readMarker(reader, regional);
    const bool markerFirst = baseHour >= 0;

    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    if (!reader.readNumber(hour))
        return std::nullopt;
    if (reader.readChar(regional.timeSeparator)) {
        if (!reader.readNumber(minute))
            return std::nullopt;
        if (reader.readChar(regional.timeSeparator)) {
            if (!reader.readNumber(second))
                return std::nullopt;
            // Milliseconds come only after seconds; a decimal separator with no digits after it
            // fails.
            if (reader.readChar(regional.decimalSeparator) && !reader.readNumber(msec))
                return std::nullopt;
        }
    }
    if (!markerFirst)
        baseHour = readMarker(reader, regional);
    // Anything but trailing spaces left over rejects the text.
    if (!reader.atEnd())
        return std::nullopt;

    if (baseHour >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // Examples: 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 0 + 12 = 12, and 3 PM gives 15.
        hour = hour % 12 + baseHour;
    }
    if (hour > 23 || minute > 59 || second > 59 || msec > 999)
        return std::nullopt;
    return QTime(hour, minute, second, msec);
}

bool isValidTime(const QString &text, const RegionalSettings &regional)
{
    return parseTime(text, regional).has_value();
}
