/*
 * Reads and writes the CalDAV password through QtKeychain jobs, or through an environment variable
 * when that is set. Either way, `done` is called through a timer or connection bound to `context`,
 * so it is not called once `context` is gone.
 */
#include "passwordstore.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString service = QStringLiteral("Mirvo CalDAV");

// Reports through `set` whether the variable exists at all, so a variable set to an empty value
// still stands in for the keyring, with an empty password.
QString passwordFromEnvironment(bool *set)
{
    *set = qEnvironmentVariableIsSet("MIRVO_CALDAV_PASSWORD");
    return qEnvironmentVariable("MIRVO_CALDAV_PASSWORD");
}

} // namespace

namespace PasswordStore {

void read(
    const QString &account, QObject *context, std::function<void(const QString &, const QString &)> done)
{
    bool set = false;
    const QString fromEnvironment = passwordFromEnvironment(&set);
    if (set) {
        // A zero timer runs `done` from the event loop, as a keychain job's answer would, not
        // inside this call.
        QTimer::singleShot(0, context, [done, fromEnvironment] { done(fromEnvironment, QString()); });
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, context, [done](QKeychain::Job *finished) {
        auto *reading = static_cast<QKeychain::ReadPasswordJob *>(finished);
        // A missing entry is not an error: `done` gets an empty password and an empty error.
        if (reading->error() == QKeychain::NoError)
            done(reading->textData(), QString());
        else if (reading->error() == QKeychain::EntryNotFound)
            done(QString(), QString());
        else
            done(QString(), reading->errorString());
    });
    job->start();
}

void write(const QString &account, const QString &password, QObject *context,
    std::function<void(const QString &)> done)
{
    bool set = false;
    // Only whether the variable is set matters here; when it is set, the keyring is left untouched
    // and the write reports success.
    passwordFromEnvironment(&set);
    if (set) {
        QTimer::singleShot(0, context, [done] { done(QString()); });
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(account);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, context, [done](QKeychain::Job *finished) {
        done(finished->error() == QKeychain::NoError ? QString() : finished->errorString());
    });
    job->start();
}

QString account(const QString &server, const QString &user)
{
    // For example, user "u" and server "s" give "u@s".
    return user + QLatin1Char('@') + server;
}

} // namespace PasswordStore
