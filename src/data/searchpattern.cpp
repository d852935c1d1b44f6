/*
 * Turns a typed search term into the pattern each engine matches with. Terms are walked by code
 * point, so a character outside the basic plane counts and is copied once. caseClass is shared by
 * the GLOB and regex builders so both letter forms match; apart from that, each builder escapes
 * its own engine's special characters.
 */
#include "searchpattern.h"

#include <QChar>
#include <QList>

namespace {

QString fromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// "[xX]" for a letter with two cases, else nothing.
QString caseClass(char32_t c)
{
    const char32_t lower = QChar::toLower(c);
    const char32_t upper = QChar::toUpper(c);
    // Digits, punctuation and other caseless characters give an empty string, which the callers
    // read as "not a cased letter".
    if (lower == upper)
        return {};
    return QLatin1Char('[') + fromCodePoint(lower) + fromCodePoint(upper) + QLatin1Char(']');
}

} // namespace

int termLength(const QString &term)
{
    return static_cast<int>(term.toUcs4().size());
}

QString globPattern(const QString &term)
{
    // The stars on both sides make a substring match, e.g. "ab" gives "*[aA][bB]*"; an empty term
    // gives "**".
    QString pattern = QStringLiteral("*");
    for (const char32_t c : term.toUcs4()) {
        const QString cased = caseClass(c);
        // GLOB has no escape character, so *, ? and [ are wrapped in a one-character class, e.g.
        // "?" becomes "[?]".
        if (!cased.isEmpty())
            pattern += cased;
        else if (c == U'*' || c == U'?' || c == U'[')
            pattern += QLatin1Char('[') + fromCodePoint(c) + QLatin1Char(']');
        else
            pattern += fromCodePoint(c);
    }
    return pattern + QLatin1Char('*');
}

QString regexPattern(const QString &term)
{
    QString pattern;
    // Only ASCII non-alphanumerics are backslashed; other caseless characters pass through, e.g.
    // "a.b" gives "[aA]\.[bB]".
    for (const char32_t c : term.toUcs4()) {
        const QString cased = caseClass(c);
        if (!cased.isEmpty())
            pattern += cased;
        // A backslash before any character that is not a letter or digit makes it literal.
        else if (c < 0x80 && !QChar::isLetterOrNumber(c))
            pattern += QLatin1Char('\\') + fromCodePoint(c);
        else
            pattern += fromCodePoint(c);
    }
    return pattern;
}

QString ftsPhrase(const QString &term)
{
    QString inner = term;
    // FTS5 writes a quote inside a string by doubling it: say "hi" becomes "say ""hi""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
