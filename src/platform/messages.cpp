#include "messages.h"

#include "errors.h"
#include "userdeclined.h"
#include "waitcancelled.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>
#include <vector>

namespace {

Messages::Recorder &recorder()
{
    static Messages::Recorder r;
    return r;
}

void printOnStandardError(const QString &text, const QString &detail)
{
    QByteArray line = text.toLocal8Bit();
    if (!detail.isEmpty())
        line += ": " + detail.toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

QWidget *activeWindow()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow()
                                                                      : nullptr;
}

void present(Messages::Kind kind, const QString &text, const QString &detail)
{
    printOnStandardError(text, detail);
    if (recorder()) {
        recorder()({ kind, text, detail });
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(kind == Messages::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
        QStringLiteral("Mirvo"), text, QMessageBox::Ok, activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

// An entry of guarded() that is running, and the first failure an entry inside it handed on.
struct RunningEntry
{
    int loopLevel;
    std::exception_ptr handedOn;
};

std::vector<RunningEntry> &runningEntries()
{
    static std::vector<RunningEntry> entries;
    return entries;
}

// A modal window's event loop starts a new level: what the user does there is a new entry,
// not part of the command that opened the window.
int eventLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool isQuietStop(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const WaitCancelled &) {
        return true;
    } catch (const UserDeclined &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

namespace Messages {

void show(const QString &text, const QString &detail)
{
    present(Kind::Information, text, detail);
}

void showError(const QString &text)
{
    // An error box always says something, whatever the error carried.
    present(Kind::Error, text.trimmed().isEmpty() ? QStringLiteral("Unknown error") : text, {});
}

QString errorText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MirvoError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool guarded(const std::function<void()> &entry)
{
    std::vector<RunningEntry> &running = runningEntries();
    const int level = eventLoopLevel();
    if (!running.empty() && running.back().loopLevel == level) {
        try {
            entry();
            return true;
        } catch (...) {
            if (!running.back().handedOn)
                running.back().handedOn = std::current_exception();
            return false;
        }
    }

    running.push_back({ level, nullptr });
    std::exception_ptr failure;
    try {
        entry();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure handed on came first; what stopped the entry later is mostly its consequence.
    if (running.back().handedOn)
        failure = running.back().handedOn;
    running.pop_back();
    if (!failure)
        return true;
    // A cancelled wait for another workstation, or a no to a question, is no failure: the entry
    // stops quietly.
    if (!isQuietStop(failure))
        showError(errorText(failure));
    return false;
}

void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

} // namespace Messages
