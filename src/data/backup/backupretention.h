#pragma once

#include <QDate>
#include <QList>

// Which daily copies stay in the backup folder: the 7 newest, the first copy of each of the 4
// newest weeks (ISO weeks) that have one, and the first of each of the 12 newest months that have
// one. Counting copies rather than days means a long holiday never empties the folder. A copy
// dated after today (a clock that was once ahead) is kept: the rule cannot place it.
QList<QDate> backupsToKeep(QList<QDate> present, const QDate &today);
