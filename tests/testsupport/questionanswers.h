#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `command`; each time the modal box named `boxName` shows, records its text, calls
// `whenAsked` with the number of the question (0 first), and gives the next of `answers`: the
// objectName of a button to press, "Escape" for the Escape key or "close box" for the box's close
// box. Once the answers are used up, a box that shows again gets Escape, so a command that keeps
// asking cannot hang the test. Returns the texts of the boxes that showed, in order, each
// followed by its informative text on a line of its own when it has one.
inline QStringList answerQuestions(const QString &boxName, QStringList answers,
    const std::function<void()> &command, const std::function<void(int)> &whenAsked = {})
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != boxName || !box->isVisible())
            return;
        texts.append(box->informativeText().isEmpty()
                ? box->text()
                : box->text() + QLatin1Char('\n') + box->informativeText());
        if (whenAsked)
            whenAsked(int(texts.size()) - 1);
        const QString answer = answers.isEmpty() ? QStringLiteral("Escape") : answers.takeFirst();
        if (answer == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == QLatin1String("close box"))
            box->close();
        else
            box->findChild<QPushButton *>(answer)->click();
    });
    poll.start();
    command();
    poll.stop();
    return texts;
}
