/*
 * Asks a question in a modal warning box with one button per answer, echoes the text to standard
 * error first, and returns the name of the chosen answer.
 */
#include "question.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

QString askQuestion(const QString &boxName, const QString &text, const QString &informativeText,
    const QList<QuestionAnswer> &answers, const QString &escapeAnswer, QWidget *parent)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mirvo"), text, QMessageBox::NoButton, parent);
    box.setObjectName(boxName);
    box.setInformativeText(informativeText);
    QAbstractButton *escape = nullptr;
    for (const QuestionAnswer &answer : answers) {
        QPushButton *button = box.addButton(answer.caption, QMessageBox::AcceptRole);
        button->setObjectName(answer.name);
        if (answer.name == escapeAnswer)
            escape = button;
        // Only the first answer added becomes the default, because every later one finds a default
        // already set.
        if (!box.defaultButton())
            box.setDefaultButton(button);
    }
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // With no button clicked, the escape answer stands in, whether or not any button bears that
    // name.
    return clicked ? clicked->objectName() : escapeAnswer;
}
