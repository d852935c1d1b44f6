/*
 * Builds a question's clash lines: the first clashesNamed come from `line`, and for 13 clashes
 * `more` follows, filled with 3.
 */
#include "clashlines.h"

#include <algorithm>

QStringList clashLines(qsizetype count, const std::function<QString(qsizetype)> &line, const QString &more)
{
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(count, clashesNamed); ++i)
        lines << line(i);
    if (count > clashesNamed)
        lines << more.arg(count - clashesNamed);
    return lines;
}
