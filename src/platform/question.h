#pragma once

#include <QList>
#include <QString>

class QWidget;

// One answer of a question: the button's objectName, which is also what askQuestion returns,
// and its caption.
struct QuestionAnswer
{
    QString name;
    QString caption;
};

// A question the user must answer before the program goes on: a modal box (objectName
// `boxName`) with the text, the informative text under it, and one button per answer, the first
// being the default. Escape and the close box give `escapeAnswer`. The text is also printed on
// standard error, as every message is. Returns the name of the answer given.
QString askQuestion(const QString &boxName, const QString &text, const QString &informativeText,
    const QList<QuestionAnswer> &answers, const QString &escapeAnswer, QWidget *parent);
