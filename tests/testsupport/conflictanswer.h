#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Runs `command`; when the conflict question shows, presses its button `answer` ("mine" or
// "theirs"), after calling `whenAsked`. Returns the question's text, empty when none showed.
inline QString answerQuestion(
    const QString &answer, const std::function<void()> &command, const std::function<void()> &whenAsked = {})
{
    QString text;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("ConflictQuestion"))
            return;
        poll.stop();
        text = box->text();
        if (whenAsked)
            whenAsked();
        box->findChild<QPushButton *>(answer)->click();
    });
    poll.start();
    command();
    poll.stop();
    return text;
}
