/*
 * Keeps one process-wide text lookup together with a pointer to whoever installed it, and falls
 * back to the built-in defaults of language 1 when no lookup is installed or the lookup returns an
 * empty text.
 */
#include "connectiontexts.h"

#include "defaulttexts.h"

#include <QDir>

namespace {

struct Installed
{
    // Only compared with the owner passed to removeLookup; it is never dereferenced.
    const void *owner = nullptr;
    std::function<QString(int)> lookup;
};

Installed &installed()
{
    static Installed i;
    return i;
}

// Gives an empty string when no default text has this number.
QString builtInDanish(int number)
{
    for (const DefaultText &t : defaultTexts()) {
        if (t.language == 1 && t.number == number)
            return t.text;
    }
    return {};
}

} // namespace

namespace ConnectionTexts {

void setLookup(const void *owner, std::function<QString(int)> lookup)
{
    // A new install replaces the previous one, whoever installed it.
    installed() = { owner, std::move(lookup) };
}

void removeLookup(const void *owner)
{
    // A call from any other owner leaves the current lookup in place.
    if (installed().owner == owner)
        installed() = {};
}

QString text(int number)
{
    const QString found = installed().lookup ? installed().lookup(number) : QString();
    return found.isEmpty() ? builtInDanish(number) : found;
}

QString fileGone(const QString &path)
{
    return text(FileGone).arg(QDir::toNativeSeparators(path));
}

} // namespace ConnectionTexts
