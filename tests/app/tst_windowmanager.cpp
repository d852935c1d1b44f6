/*
 * Runs window tests against the test's own X server and window manager, which XSession starts from
 * main before QApplication exists, and reads windows back through xprop as another X client would.
 * The about window must carry no title on each of two showings. The main window's title, read by
 * Qt and by the window manager, must follow the language chosen in Sls.ini and text 60 of T_Sprog.
 * The main window's frame must measure 1000x760 and sit centred on the screen.
 */
#include "admin/aboutwindow.h"
#include "app/mainwindow.h"
#include "data/connection.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"
#include "testsupport/testfiles.h"
#include "xsession.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <QWindow>
#include <cstdio>

namespace {

// A property of a window as another X client reads it: its text, or a null text when the window
// has no such property.
QString windowProperty(const QWidget *window, const char *name)
{
    // A separate xprop process sees the properties the X server holds, not Qt's own idea of the
    // title.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window->winId()), QLatin1String(name) });
    // A hung xprop yields a marker text that fails any title comparison instead of stalling the
    // test.
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("<xprop did not answer>");
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    // A value is printed after " = ", as in WM_NAME(STRING) = "Mirvo". An empty value is trimmed
    // down to a trailing '=', giving an empty text; any other line without " = " gives a null
    // text.
    const qsizetype equals = line.indexOf(QLatin1String(" = "));
    if (equals < 0)
        return line.endsWith(QLatin1Char('=')) ? QStringLiteral("") : QString();
    // Adding 3 skips the " = " itself; surrounding quotes on a string value are then dropped, so
    // "Mirvo" with its quotes becomes Mirvo.
    QString value = line.mid(equals + 3);
    if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

// What the window manager reads as the window's title: _NET_WM_NAME, else WM_NAME.
QStringList titleProperties(const QWidget *window)
{
    return { windowProperty(window, "_NET_WM_NAME"), windowProperty(window, "WM_NAME") };
}

// A main window over a new database whose installation files choose `language`, shown.
std::unique_ptr<MainWindow> shownMainWindow(const TestDatabase &db, const QString &language)
{
    // Both files go into the database folder before the window is made over it; a database that
    // fails to open yields nullptr, which callers check.
    writeFile(QDir(db.folder()).filePath("Config.ini"), "[Version]\nVersion=2.1\nProductName=Mirvo\n");
    writeFile(QDir(db.folder()).filePath("Sls.ini"), "[Mirvo-2.1]\nLang=" + language.toUtf8() + "\n");
    auto window = std::make_unique<MainWindow>(testEnvironment(db.folder()));
    if (!window->openDatabase())
        return nullptr;
    window->createWindows();
    window->show();
    return window;
}

} // namespace

// The windows as the window manager sees them, on an X server of the test's own.
class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fails early if main's switch to xcb did not take, since every xprop read needs a real X
        // window.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Mirvo"));
    }

    void versionWindowIsUntitled()
    {
        AboutWindow about;
        // Showing twice checks that the title stays empty after a hide and re-show, not only at
        // first mapping.
        for (int showing = 0; showing < 2; ++showing) {
            about.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&about), qPrintable(QString::number(showing)));
            QCOMPARE(about.windowTitle(), QString());
            QCOMPARE(titleProperties(&about), QStringList(2, QString()));
            about.hide();
        }
    }

    void mainWindowTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withoutText60");
        QTest::addColumn<QString>("title");
        QTest::newRow("Danish: text 60") << "DK" << false << "Mirvo";
        QTest::newRow("an unknown language: untitled") << "XX" << false << "";
        QTest::newRow("text 60 missing: untitled") << "DK" << true << "";
    }
    void mainWindowTitle()
    {
        QFETCH(QString, language);
        QFETCH(bool, withoutText60);
        QFETCH(QString, title);
        TestDatabase db(TestDatabase::Engine::Sqlite);
        // Text 60 is deleted before the window opens, so the window never sees it.
        if (withoutText60) {
            Connection c;
            db.open(c);
            QVERIFY(QSqlQuery(c.database()).exec(QStringLiteral("DELETE FROM T_Sprog WHERE Nr = 60")));
        }
        auto window = shownMainWindow(db, language);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(titleProperties(window.get()), QStringList(2, title));
    }

    void mainWindowOpensCentredAtItsSizeFrameAndAll()
    {
        TestDatabase db(TestDatabase::Engine::Sqlite);
        auto window = shownMainWindow(db, QStringLiteral("DK"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The window manager framed it: there is a frame to count.
        QTRY_VERIFY(!window->windowHandle()->frameMargins().isNull());
        QTRY_COMPARE(window->frameGeometry().size(), QSize(1000, 760));
        const QPoint centre = window->screen()->availableGeometry().center();
        // Two pixels of slack allow for halving an odd difference between the frame and screen
        // sizes.
        QTRY_VERIFY2((window->frameGeometry().center() - centre).manhattanLength() <= 2,
            qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                           .arg(window->frameGeometry().x())
                           .arg(window->frameGeometry().y())
                           .arg(window->frameGeometry().width())
                           .arg(window->frameGeometry().height())));
    }
};

int main(int argc, char *argv[])
{
    // Before QApplication, which connects to the display it names.
    XSession session;
    // Without a session there is no display to connect to, so the run stops before QApplication.
    if (!session.failure().isEmpty()) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(session.failure()));
        return 1;
    }
    // XSession has already set DISPLAY, and xcb makes QApplication connect to that server.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo"));
    TestWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanager.moc"
