#pragma once

#include <QString>

// What the user typed into the appointment search, turned into the patterns the engines match
// with. Every pattern matches the typed text as a plain substring, case-insensitively for any
// letter with an upper and a lower case (æ/Æ, ø/Ø, å/Å included), whatever the database's locale:
// characters that are wildcards to an engine (%, _, *, ?, [, ...) are taken literally.

// Shorter terms cannot use the trigram indexes; they are found by reading the rows in order.
constexpr int indexedTermLength = 3;

// The length in characters (code points) that the trigram indexes count.
int termLength(const QString &term);

// SQLite GLOB pattern, e.g. "*[bB][oO]*" for "bo": GLOB compares code points, so each cased
// letter becomes a class of both its forms.
QString globPattern(const QString &term);

// PostgreSQL regular expression for the operator ~, e.g. "[bB][oO]" for "bo"; the trigram index
// of pg_trgm serves it.
QString regexPattern(const QString &term);

// The phrase an FTS5 trigram table matches as a substring, e.g. "\"bo a\"" for "bo a". The
// trigram tokenizer folds case itself.
QString ftsPhrase(const QString &term);
