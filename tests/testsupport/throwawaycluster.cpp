/*
 * Runs a private PostgreSQL server in a temporary folder for one test by calling the script named
 * by MIRVO_TEST_POSTGRES_SCRIPT with a command word and the cluster folder. The constructor starts
 * the server and files the script's answer as a connection string, a reason it cannot run, or a
 * start error. The fault methods map to script commands or one SQL query. The destructor waits for
 * any background resume before stopping the server.
 */
#include "throwawaycluster.h"

#include "data/connection.h"
#include "data/sqlerror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

// m_dir is declared before m_folder, so it is constructed first and its path is usable here.
ThrowawayCluster::ThrowawayCluster()
    : m_folder(QDir(m_dir.path()).filePath(QStringLiteral("cluster")))
{
    // The server may run as another user (postgres, when the tests run as root), who must
    // reach the cluster's folder inside this one.
    QFile::setPermissions(m_dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    QString output;
    // A failed start's output is standard error, so the "not installed" text is looked for there;
    // any other failure is a start error.
    if (script({ QStringLiteral("start"), m_folder }, &output))
        m_conninfo = output.trimmed();
    else if (output.contains(QLatin1String("no PostgreSQL server installed")))
        m_unavailable = output.trimmed();
    else
        m_startError = output.trimmed();
}

ThrowawayCluster::~ThrowawayCluster()
{
    if (m_background) {
        // Waits up to a minute so that the stop below does not race a resume still starting the
        // server.
        m_background->waitForFinished(60000);
        delete m_background;
    }
    // Runs even when the start failed; the result is ignored.
    script({ QStringLiteral("stop"), m_folder });
}

bool ThrowawayCluster::script(const QStringList &arguments, QString *output) const
{
    QProcess p;
    p.start(QStringLiteral(MIRVO_TEST_POSTGRES_SCRIPT), arguments);
    // Success needs all three: finishing within two minutes, a normal exit and exit code 0.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // The connection string is the last line the script prints; pg_ctl may say more before.
    const QStringList lines
        = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (output)
        *output = ok ? lines.value(lines.size() - 1) : QString::fromLocal8Bit(p.readAllStandardError());
    return ok;
}

void ThrowawayCluster::restart()
{
    script({ QStringLiteral("restart"), m_folder });
}

void ThrowawayCluster::halt()
{
    script({ QStringLiteral("halt"), m_folder });
}

void ThrowawayCluster::resume()
{
    script({ QStringLiteral("resume"), m_folder });
}

void ThrowawayCluster::resumeInBackground()
{
    if (!m_background)
        m_background = new QProcess;
    m_background->start(QStringLiteral(MIRVO_TEST_POSTGRES_SCRIPT), { QStringLiteral("resume"), m_folder });
}

void ThrowawayCluster::terminateSessions()
{
    Connection admin;
    admin.connectServer(m_conninfo);
    QSqlQuery q(admin.database());
    // Only client sessions are ended, and the admin connection's own pid is excluded, so the query
    // itself survives to finish.
    execOrThrow(q,
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()"));
}

void ThrowawayCluster::bringOn(Fault fault)
{
    switch (fault) {
    case Fault::Terminate:
        terminateSessions();
        break;
    case Fault::Restart:
        restart();
        break;
    case Fault::StopAndStart:
        halt();
        // The timer fires only while an event loop runs, such as a test waiting, so the server is
        // down for at least 800 ms.
        QTimer::singleShot(800, [this] { resumeInBackground(); });
        break;
    }
}

void ThrowawayCluster::addFaultRows()
{
    // The column must be added before the rows; each row's name becomes the test's data tag.
    QTest::addColumn<Fault>("fault");
    QTest::newRow("pg_terminate_backend") << Fault::Terminate;
    QTest::newRow("restart -m fast") << Fault::Restart;
    QTest::newRow("stop, wait, start") << Fault::StopAndStart;
}
