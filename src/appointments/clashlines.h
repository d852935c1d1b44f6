#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// How many clashes a question names one by one; the rest are counted.
inline constexpr int clashesNamed = 10;

// The lines a question lists `count` clashes in: `line(i)` for each of the first clashesNamed,
// then, when there are more, `more` ("og %1 flere") with how many.
QStringList clashLines(qsizetype count, const std::function<QString(qsizetype)> &line, const QString &more);
