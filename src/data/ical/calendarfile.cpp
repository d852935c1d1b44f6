#include "calendarfile.h"

#include "calendarfileerror.h"
#include "icalcharset.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Hands the text to libical's line reader one physical line at a time, and notes the number
// of the line that the last piece handed out began: libical reads one line ahead to join
// folded lines, so when it returns a content line, the next one began there.
struct LineFeed
{
    QByteArray text;
    qsizetype position = 0;
    int line = 0; // of the piece last handed out, when it began a line
    bool atLineStart = true;
};

char *feedLine(char *out, size_t size, void *data)
{
    auto *feed = static_cast<LineFeed *>(data);
    if (feed->position >= feed->text.size())
        return nullptr;
    const qsizetype newline = feed->text.indexOf('\n', feed->position);
    const qsizetype lineEnd = newline < 0 ? feed->text.size() : newline + 1;
    const qsizetype length = std::min<qsizetype>(lineEnd - feed->position, qsizetype(size) - 1);
    std::memcpy(out, feed->text.constData() + feed->position, size_t(length));
    out[length] = '\0';
    if (feed->atLineStart)
        ++feed->line;
    feed->position += length;
    feed->atLineStart = out[length - 1] == '\n';
    return out;
}

struct ParserFree
{
    void operator()(icalparser *p) const { icalparser_free(p); }
};

// What the reader saw of one component, in the order of the BEGINs.
struct ComponentSeen
{
    int begin = 0;
    QByteArray beginName;
    QList<int> faultLines;
    QHash<QByteArray, int> properties;
};

// A content line's name: what stands before its first ';' or ':'.
QByteArray lineName(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ';' && line.at(end) != ':')
        ++end;
    return line.left(end).trimmed().toUpper();
}

QByteArray lineValue(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed().toUpper();
}

void inOrder(icalcomponent *c, std::vector<icalcomponent *> &out)
{
    out.push_back(c);
    for (icalcomponent *child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        inOrder(child, out);
}

// What RFC 5545 asks readers to let through and libical marks as a fault: a property of a
// well-formed name it does not know, and a property with an empty value (Google writes an
// empty LOCATION). A required property left empty is missed later as missing.
bool isHarmless(icalproperty *error)
{
    const icalparameter *type = icalproperty_get_first_parameter(error, ICAL_XLICERRORTYPE_PARAMETER);
    if (!type)
        return false;
    const QByteArray text(icalproperty_get_xlicerror(error));
    const icalparameter_xlicerrortype kind = icalparameter_get_xlicerrortype(type);
    if (kind == ICAL_XLICERRORTYPE_VALUEPARSEERROR)
        return text.startsWith("No value for ");
    if (kind != ICAL_XLICERRORTYPE_PROPERTYPARSEERROR || !text.startsWith("Parse error in property name: "))
        return false;
    const QByteArray name = text.mid(30);
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-';
    });
}

// libical's faults of a component, in the order of its lines.
QList<icalproperty *> faults(icalcomponent *c)
{
    QList<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        found << p;
    return found;
}

} // namespace

CalendarFile::CalendarFile(CalendarFile &&other) noexcept
    : m_calendars(std::move(other.m_calendars))
    , m_lines(std::move(other.m_lines))
{
    other.m_calendars.clear();
}

CalendarFile::~CalendarFile()
{
    for (icalcomponent *c : m_calendars)
        icalcomponent_free(c);
}

int CalendarFile::beginLine(const icalcomponent *component) const
{
    return m_lines.value(component).begin;
}

int CalendarFile::propertyLine(const icalcomponent *component, const QByteArray &name) const
{
    const Lines lines = m_lines.value(component);
    return lines.properties.value(name, lines.begin);
}

CalendarFile CalendarFile::read(const QByteArray &bytes)
{
    LineFeed feed;
    feed.text = calendarFileAsUtf8(bytes);
    CalendarFile file;
    std::vector<ComponentSeen> seen;
    std::vector<size_t> open;
    std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &feed);

    int nextStart = 1;
    int lastLine = 0;
    while (char *text = icalparser_get_line(parser.get(), feedLine)) {
        const QByteArray line(text);
        const int lineNumber = nextStart;
        nextStart = feed.line;
        lastLine = std::max(lastLine, feed.line);
        if (line.trimmed().isEmpty()) {
            icalmemory_free_buffer(text);
            continue;
        }
        icalcomponent *done = icalparser_add_line(parser.get(), text);
        icalmemory_free_buffer(text);
        if (done)
            file.m_calendars.push_back(done);
        switch (icalparser_get_state(parser.get())) {
        case ICALPARSER_BEGIN_COMP:
            if (open.empty() && lineValue(line) != "VCALENDAR") {
                throw CalendarFileError(lineNumber,
                    QStringLiteral("not an iCalendar file: it begins with %1 instead of BEGIN:VCALENDAR")
                        .arg(QString::fromUtf8(line.left(60))));
            }
            open.push_back(seen.size());
            seen.push_back({ lineNumber, lineValue(line), {}, {} });
            break;
        case ICALPARSER_END_COMP:
        case ICALPARSER_SUCCESS: {
            const ComponentSeen &begun = seen.at(open.back());
            if (lineValue(line) != begun.beginName) {
                throw CalendarFileError(lineNumber,
                    QStringLiteral("%1 closes BEGIN:%2 of line %3")
                        .arg(QString::fromUtf8(line.trimmed()), QString::fromUtf8(begun.beginName))
                        .arg(begun.begin));
            }
            open.pop_back();
            break;
        }
        case ICALPARSER_ERROR:
            if (open.empty()) {
                throw CalendarFileError(lineNumber,
                    seen.empty()
                        ? QStringLiteral("not an iCalendar file: it does not begin with BEGIN:VCALENDAR")
                        : QStringLiteral("a line outside the calendar: %1")
                              .arg(QString::fromUtf8(line.left(60))));
            }
            seen[open.back()].faultLines << lineNumber;
            break;
        case ICALPARSER_IN_PROGRESS:
            if (!open.empty() && !seen[open.back()].properties.contains(lineName(line)))
                seen[open.back()].properties.insert(lineName(line), lineNumber);
            break;
        }
    }
    if (seen.empty())
        throw CalendarFileError(1, QStringLiteral("not an iCalendar file: it holds no BEGIN:VCALENDAR"));
    if (!open.empty()) {
        const ComponentSeen &begun = seen.at(open.back());
        throw CalendarFileError(std::max(lastLine, 1),
            QStringLiteral("the file ends before END:%1 of the BEGIN:%1 on line %2")
                .arg(QString::fromUtf8(begun.beginName))
                .arg(begun.begin));
    }

    // The components in the order of their BEGINs, to pair them with what the reader saw.
    std::vector<icalcomponent *> components;
    for (icalcomponent *calendar : file.m_calendars)
        inOrder(calendar, components);
    if (components.size() != seen.size())
        throw CalendarFileError(
            1, QStringLiteral("libical read another number of components than the file holds"));
    std::optional<CalendarFileError> first;
    for (size_t i = 0; i < components.size(); ++i) {
        const ComponentSeen &s = seen.at(i);
        file.m_lines.insert(components.at(i), { s.begin, s.properties });
        // The faults pair with the lines that libical marked, in order; a fault in a parameter
        // marks no line and is placed at the component's BEGIN.
        const QList<icalproperty *> found = faults(components.at(i));
        const auto real = std::find_if_not(found.cbegin(), found.cend(), isHarmless);
        if (real == found.cend())
            continue;
        const qsizetype index = real - found.cbegin();
        const int line = index < s.faultLines.size() ? s.faultLines.at(index) : s.begin;
        if (!first || line < first->line())
            first.emplace(line, QString::fromUtf8(icalproperty_get_xlicerror(*real)));
    }
    if (first)
        throw *first;
    return file;
}
