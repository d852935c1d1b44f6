/*
 * Runs a real radicale CalDAV server on loopback for the tests and checks it from outside through
 * curl. The constructor has the system choose a free port and writes a plain-text users file and a
 * config into the temporary folder; start() launches radicale with that config and polls the port
 * until it accepts connections, while stop() asks it to end and kills it if it does not. request()
 * calls curl with the test user's credentials and splits the HTTP status off the end of curl's
 * output. events() sends a depth-1 PROPFIND through request() and collects the .ics names from the
 * returned hrefs.
 */
#include "radicaleserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>

RadicaleServer::RadicaleServer()
{
    // Listening on port 0 lets the system pick a free port; the probe is closed so radicale can
    // bind it, and m_port keeps it so a restart uses the same address.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    m_port = probe.serverPort();
    probe.close();
    QFile users(m_dir.filePath(QStringLiteral("users")));
    // One "user:password" line, matching htpasswd_encryption = plain in the config.
    users.open(QIODevice::WriteOnly);
    users.write((user() + QLatin1Char(':') + password() + QLatin1Char('\n')).toUtf8());
    QFile config(m_dir.filePath(QStringLiteral("config")));
    config.open(QIODevice::WriteOnly);
    config.write(
        QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                       "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                       "[storage]\nfilesystem_folder = %3\n"
                       "[rights]\ntype = owner_only\n[web]\ntype = none\n[logging]\nlevel = warning\n")
            .arg(m_port)
            .arg(users.fileName(), m_dir.filePath(QStringLiteral("collections")))
            .toUtf8());
}

RadicaleServer::~RadicaleServer()
{
    stop();
}

QString RadicaleServer::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
    if (program.isEmpty())
        return QStringLiteral("radicale is not installed (scripts/install-deps.sh test)");
    // Radicale's error output goes to the test's own, so its warnings show in the test log.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, { QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")) });
    if (!m_process.waitForStarted())
        return m_process.errorString();
    // Each try waits up to 200 ms for a connection and then sleeps 100 ms, within 20 s in all.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return QString();
        // A process that already ended gets its own message instead of waiting out the deadline.
        if (m_process.state() == QProcess::NotRunning)
            return QStringLiteral("radicale stopped at once");
        QThread::msleep(100);
    }
    return QStringLiteral("radicale does not answer on port %1").arg(m_port);
}

void RadicaleServer::stop()
{
    // Returning early makes the destructor harmless after an explicit stop().
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Radicale gets 10 s to end after terminate() before it is killed.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QUrl RadicaleServer::userFolder() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2/").arg(m_port).arg(user()));
}

RadicaleServer::Answer RadicaleServer::request(const QByteArray &method, const QString &path,
    const QByteArray &body, const QList<QByteArray> &headers) const
{
    QStringList args { QStringLiteral("-s"), QStringLiteral("-u"), user() + QLatin1Char(':') + password(),
        QStringLiteral("-X"), QString::fromLatin1(method), QStringLiteral("-w"),
        QStringLiteral("\n%{http_code}") };
    for (const QByteArray &h : headers)
        args << QStringLiteral("-H") << QString::fromLatin1(h);
    // curl reads the body from its standard input, which is written and then closed below.
    if (!body.isEmpty())
        args << QStringLiteral("--data-binary") << QStringLiteral("@-");
    args << userFolder().resolved(QUrl(path)).toString();
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.write(body);
    curl.closeWriteChannel();
    curl.waitForFinished(30000);
    QByteArray out = curl.readAllStandardOutput();
    // Everything after the last newline is the status; with no output at all the status comes out
    // 0.
    const qsizetype cut = out.lastIndexOf('\n');
    Answer a;
    a.status = out.mid(cut + 1).toInt();
    a.body = out.left(cut);
    return a;
}

QStringList RadicaleServer::events(const QString &calendar) const
{
    const Answer listing = request("PROPFIND", calendar + QLatin1Char('/'),
        "<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/></D:prop></D:propfind>",
        { "Depth: 1", "Content-Type: application/xml" });
    QStringList names;
    // Any namespace prefix, or none, is accepted on href, and only a last segment ending in .ics
    // is captured, so the calendar's own href, which ends in '/', is skipped.
    static const QRegularExpression href(QStringLiteral("<[A-Za-z0-9]*:?href>[^<]*/([^/<]+\\.ics)</"));
    auto it = href.globalMatch(QString::fromUtf8(listing.body));
    while (it.hasNext())
        names << it.next().captured(1);
    // Sorted, so tests can compare listings whatever order the server returns them in.
    std::sort(names.begin(), names.end());
    return names;
}
