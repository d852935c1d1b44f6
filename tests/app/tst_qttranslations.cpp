/*
 * Checks that installQtTranslations switches the Qt library's own texts to the language of an
 * installation code, and that the main window does this while opening its database. Each check
 * reads Qt texts back through throwaway widgets: a message box's Cancel button, a line edit's Undo
 * menu entry, and the print dialog's buttons. They therefore show whatever translation is
 * installed at that moment. That translation is process-wide state, so cleanup installs the empty
 * code after every test function, and the next test starts from English.
 */
#include "app/mainwindow.h"
#include "app/texts/qttranslations.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"
#include "testsupport/testfiles.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// What a message box's Cancel button reads under the Qt translation installed now.
QString cancelButtonText()
{
    // The box is made fresh on each call, so its button text is taken under the translation
    // installed now and not under an earlier one.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

// The first entry of a text field's context menu (Undo), without its shortcut.
QString undoMenuText()
{
    QLineEdit edit;
    // createStandardContextMenu leaves ownership of the menu with the caller, so the unique_ptr
    // deletes it when the function returns.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // Keeping the section before the tab drops the shortcut that Qt appends to the entry, so
    // "&Undo\tCtrl+Z" reads "&Undo".
    return menu->actions().value(0)->text().section(u'\t', 0, 0);
}

} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Installing the empty code removes whatever catalogue the test put in, which the "empty code"
    // row shows leaves English texts, so no language leaks into the next test function.
    void cleanup() { installQtTranslations(QString()); }

    // Qt's translations come from Debian's qt6-translations-l10n, which the test command installs.
    void qtTextsFollowTheLanguage_data()
    {
        // The installed column is the function's return value, which tells whether a catalogue was
        // found for the code. Cancel and undo are the texts expected afterwards.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("undo");
        QTest::newRow("Danish") << "DK" << true << "Annuller"
                                << "&Fortryd";
        // Qt's Swedish catalogue predates Qt 6's standard buttons: those stay English.
        QTest::newRow("Swedish") << "S" << true << "Cancel"
                                 << "&Ångra";
        // Under code N the expected words are the Nynorsk ones.
        QTest::newRow("Norwegian: Nynorsk where Qt has no Bokmål") << "N" << true << "Avbryt"
                                                                   << "&Angra";
        // Codes are matched as given, so only the upper-case form installs anything; a lower-case
        // or empty code returns false and leaves English.
        QTest::newRow("lower case is no language") << "dk" << false << "Cancel"
                                                   << "&Undo";
        QTest::newRow("empty code") << "" << false << "Cancel"
                                    << "&Undo";
    }
    void qtTextsFollowTheLanguage()
    {
        QFETCH(QString, code);
        QFETCH(bool, installed);
        QFETCH(QString, cancel);
        QFETCH(QString, undo);
        QCOMPARE(installQtTranslations(code), installed);
        QCOMPARE(cancelButtonText(), cancel);
        QCOMPARE(undoMenuText(), undo);
    }

    // The print dialog that the appointment dialog opens offers its choices in Danish.
    void thePrintDialogIsDanish()
    {
        // The buttons are read straight after construction, without showing the dialog, so their
        // texts come from the catalogue installed before the dialog was made.
        QVERIFY(installQtTranslations(QStringLiteral("DK")));
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList buttons;
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            buttons << button->text();
        QVERIFY2(buttons.contains(QStringLiteral("Annuller")), qPrintable(buttons.join(u'|')));
        QVERIFY2(buttons.contains(QStringLiteral("&Udskriv")), qPrintable(buttons.join(u'|')));
    }

    void aLaterChoiceReplacesTheEarlierOne()
    {
        QVERIFY(installQtTranslations(QStringLiteral("DK")));
        // A second install must replace the first: the Cancel text reads Norwegian, not Danish.
        QVERIFY(installQtTranslations(QStringLiteral("N")));
        QCOMPARE(cancelButtonText(), QStringLiteral("Avbryt"));
        // A code with no catalogue returns false and still removes the earlier one, so the text
        // falls back to English instead of staying Norwegian.
        QVERIFY(!installQtTranslations(QStringLiteral("X")));
        QCOMPARE(cancelButtonText(), QStringLiteral("Cancel"));
    }

    void aFolderWithoutTranslationsLeavesEnglish()
    {
        QTemporaryDir empty;
        // The second argument is the folder to search, so an empty folder yields no catalogue even
        // for a known code.
        QVERIFY(!installQtTranslations(QStringLiteral("DK"), empty.path()));
        QCOMPARE(cancelButtonText(), QStringLiteral("Cancel"));
    }

    // GIVEN an installation set to Norwegian WHEN the main window is created THEN Qt's own texts
    // are Norwegian too, before any window is shown.
    void theProgramLoadsThemWithItsLanguage_data()
    {
        QTest::addColumn<QByteArray>("sls");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Danish by default") << QByteArray() << "Annuller";
        QTest::newRow("Norwegian installation") << QByteArray("[Mirvo-2.1]\nLang=N\n") << "Avbryt";
    }
    void theProgramLoadsThemWithItsLanguage()
    {
        QFETCH(QByteArray, sls);
        QFETCH(QString, cancel);
        TestDatabase db(TestDatabase::Engine::Sqlite);
        const QDir folder(db.folder());
        writeFile(
            folder.filePath(QStringLiteral("Config.ini")), "[Version]\nVersion=2.1\nProductName=Mirvo\n");
        // Without Sls.ini the expected text is Danish; the Norwegian row's section carries the
        // same product and version as Config.ini together with its Lang key.
        if (!sls.isNull())
            writeFile(folder.filePath(QStringLiteral("Sls.ini")), sls);
        MainWindow window(testEnvironment(db.folder()));
        QVERIFY(window.openDatabase());
        QCOMPARE(cancelButtonText(), cancel);
    }

    void aFailedStartStillSpeaksTheLanguage()
    {
        QTemporaryDir program;
        MessageRecorder messages;
        MainWindow window(testEnvironment(program.path()));
        // The temporary folder holds no database, so opening fails. The Danish Cancel text then
        // shows that the translation is installed even when the database does not open.
        QVERIFY(!window.openDatabase());
        QCOMPARE(cancelButtonText(), QStringLiteral("Annuller"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
