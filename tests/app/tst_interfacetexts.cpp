/*
 * Tests that the interface texts of each installation language land in the right controls, fit
 * them, and do not clash on Alt letters. windowIn writes Config.ini and Sls.ini into a fresh test
 * database folder so the main window picks up a language, then opens the database and builds and
 * shows every window. The composition slot checks composeCaption's formats directly. The other
 * slots find controls by object name with windowNamed and findControl and read their captions.
 * They also walk each window's widget tree with controlsOf, checking Alt letters with altLetter
 * and clashesIn and sizes with misfit. Problems are collected and reported together in one failure
 * message, not one at a time.
 */
#include "app/mainwindow.h"
#include "app/texts/interfacetexts.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"
#include "testsupport/testfiles.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// Tries the properties in this order and returns the first one the object has, so an HTML caption
// wins over plain text. A missing property gives an invalid QVariant and is skipped, and an empty
// string is returned when none exists.
QString caption(QObject *control)
{
    for (const char *property : { "htmlCaption", "caption", "text", "title" }) {
        const QVariant value = control->property(property);
        if (value.isValid())
            return value.toString();
    }
    return {};
}

// A main window on a new database whose installation files choose `lang`.
std::unique_ptr<MainWindow> windowIn(const TestDatabase &db, const QString &lang)
{
    // The Sls.ini section written below is named after the ProductName and Version given here, and
    // its Lang key carries the language code under test.
    writeFile(QDir(db.folder()).filePath("Config.ini"), "[Version]\nVersion=2.1\nProductName=Mirvo\n");
    writeFile(
        QDir(db.folder()).filePath("Sls.ini"), QStringLiteral("[Mirvo-2.1]\nLang=%1\n").arg(lang).toUtf8());
    const Environment e = testEnvironment(db.folder());
    auto window = std::make_unique<MainWindow>(e);
    // Returns null when the database cannot be opened, so callers that check the result fail at
    // QVERIFY(main).
    if (!window->openDatabase())
        return nullptr;
    window->createWindows();
    window->show();
    return window;
}

QWidget *windowNamed(MainWindow *main, const QString &name)
{
    // findChild looks only below the object, so the main window's own name is compared first. The
    // result is null when no widget has the name.
    if (main->objectName() == name)
        return main;
    return main->findChild<QWidget *>(name);
}

// The main window and every dialog it made, laid out as they show.
QList<QWidget *> programWindows(MainWindow *main)
{
    // The dialogs are found as children of the main window.
    QList<QWidget *> windows { main };
    for (QDialog *dialog : main->findChildren<QDialog *>())
        windows.append(dialog);
    for (QWidget *w : windows) {
        // Activating the layouts makes their geometry reflect the layout before misfit reads sizes
        // and positions.
        if (w->layout())
            w->layout()->activate();
    }
    return windows;
}

// The controls of one window: not those of the dialogs it owns, nor the menus (each menu is a
// scope of its own), nor the calendars' inner buttons, which Qt lays out itself.
QList<QWidget *> controlsOf(QWidget *window)
{
    // Breadth-first walk, one level of children at a time. Dialogs, menus, calendars and
    // non-widget children are skipped together with everything below them, so their controls never
    // enter the list.
    QList<QWidget *> found;
    QList<QObject *> level { window };
    while (!level.isEmpty()) {
        QList<QObject *> next;
        for (QObject *parent : level) {
            for (QObject *child : parent->children()) {
                auto *w = qobject_cast<QWidget *>(child);
                if (!w || qobject_cast<QDialog *>(w) || qobject_cast<QMenu *>(w)
                    || qobject_cast<QCalendarWidget *>(w))
                    continue;
                found.append(w);
                next.append(w);
            }
        }
        level = next;
    }
    return found;
}

// The Alt letter of a caption: the character after a single '&', in lower case.
QChar altLetter(const QString &caption)
{
    // The bound i + 1 < size means a trailing '&' with no letter after it is ignored.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        // A doubled "&&" is a literal ampersand, so both characters are skipped. For example,
        // "&Luk" gives 'l', "Om&døb" gives 'd', and "A && B" gives none.
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    // A null QChar means the caption has no Alt letter.
    return {};
}

// Captions of one scope that share an Alt letter, as "scope: first | second".
QStringList clashesIn(const QString &scope, const QStringList &captions)
{
    // The first caption with a given letter claims it, and each later caption with that letter
    // adds one line pairing it with that first caption. For example, "&Opret" then "&Om" in scope
    // frmMirvo give "frmMirvo: &Opret | &Om".
    QStringList clashes;
    QHash<QChar, QString> taken;
    for (const QString &caption : captions) {
        const QChar letter = altLetter(caption);
        // Captions without an Alt letter can never clash and are skipped.
        if (letter.isNull())
            continue;
        if (taken.contains(letter))
            clashes.append(
                scope + QStringLiteral(": ") + taken.value(letter) + QStringLiteral(" | ") + caption);
        else
            taken.insert(letter, caption);
    }
    return clashes;
}

// Whether a control's caption fits the place it has; "" when it does, otherwise what is cut.
QString misfit(QWidget *w)
{
    // Each kind of widget is measured its own way. QPushButton is checked before QAbstractButton
    // because a push button is one too. Widgets of any other kind leave the text empty and are
    // never reported for size.
    QString text;
    QSize needed;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        text = label->text();
        // A word-wrapped label may take any width, so only the height it needs at its current
        // width counts.
        needed = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        // Not the size hint, which makes every button with a text at least 80 pixels wide.
        text = button->text();
        // The frame is the button margin plus two frame widths, and it is added to both the text
        // width and the text height.
        const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin)
            + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        // TextShowMnemonic measures the text as drawn, without counting the '&' that marks the Alt
        // letter.
        needed = button->fontMetrics().size(Qt::TextShowMnemonic, text) + QSize(frame, frame);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        text = button->text();
        needed = button->sizeHint();
    } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
        text = box->title();
        needed = box->minimumSizeHint();
    }
    // The overlap check runs before the size check and applies to every label that has a parent,
    // even one with empty text.
    if (auto *label = qobject_cast<QLabel *>(w); label && label->parentWidget()) {
        // A label that grew with its text must not run into its neighbours: no other control
        // lies on the line of its text.
        const QRect line(label->x(), label->geometry().center().y(), label->sizeHint().width(), 1);
        // Only the label's direct siblings are checked, and separate windows are left out. The
        // line is one pixel high at the label's vertical centre and as wide as the label's size
        // hint, starting at its left edge.
        for (QWidget *other : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != label && !other->isWindow() && other->geometry().intersects(line))
                return QStringLiteral("%1 \"%2\" overlaps %3")
                    .arg(label->objectName(), text, other->objectName());
        }
    }
    // A control passes when it has no text, or when its current size covers both the needed width
    // and the needed height.
    if (text.isEmpty() || (needed.width() <= w->width() && needed.height() <= w->height()))
        return {};
    // Example of a report: Label2 "Från:" needs 40 x 16, has 30 x 16.
    return QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
        .arg(w->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(w->width())
        .arg(w->height());
}

} // namespace

class TestInterfaceTexts : public QObject
{
    Q_OBJECT

private slots:
    void composition_data()
    {
        // The compose mode is stored as an int and cast back to TextPlacement::Compose in the
        // test.
        QTest::addColumn<int>("compose");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using C = TextPlacement::Compose;
        QTest::newRow("plain") << int(C::Plain) << 0 << "&Luk"
                               << "&Luk";
        QTest::newRow("numbered") << int(C::Numbered) << 3 << "Dage"
                                  << "3 Dage";
        // A numbered caption is the digit, a space, then the text, so empty text still leaves "5
        // ".
        QTest::newRow("numbered, no text") << int(C::Numbered) << 5 << ""
                                           << "5 ";
        QTest::newRow("html button") << int(C::HtmlButton) << 0 << "&Opret"
                                     << "<FONT size=\"10\">&Opret</FONT>";
        QTest::newRow("html button, left")
            << int(C::HtmlButtonLeft) << 0 << "Om&døb system ressource"
            << "<FONT size=\"10\"><P align=\"left\">Om&døb system ressource</P></FONT>";
        // The expected banner HTML has two spaces before "size", as the row name says, and the
        // comparison is exact.
        QTest::newRow("banner, two blanks before size")
            << int(C::Banner) << 0 << "Mirvo"
            << "<P align=\"center\"><FONT  size=\"18\" face=\"Comic Sans MS\"><B>Mirvo</B></FONT></P>";
    }
    void composition()
    {
        QFETCH(int, compose);
        QFETCH(int, digit);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const TextPlacement placement { 1, QString(), QString(), TextPlacement::Compose(compose), digit };
        QCOMPARE(composeCaption(placement, text), expected);
    }

    void everyPlacementFindsItsControl()
    {
        TestDatabase db;
        auto main = windowIn(db, QStringLiteral("DK"));
        QVERIFY(main);
        // Every placement must name a window that exists. Placements with an empty control are
        // checked for their window only.
        for (const TextPlacement &p : interfaceTextPlacements()) {
            QWidget *window = windowNamed(main.get(), p.window);
            QVERIFY2(window, qPrintable(p.window));
            if (!p.control.isEmpty())
                QVERIFY2(findControl(window, p.control), qPrintable(p.window + "/" + p.control));
        }
    }

    // The unknown-language rows expect plain captions to be empty while numbered ones keep their
    // digit and space. The "dk" row expects a lower-case code to select nothing, so the code must
    // match the case of "DK".
    void languagesReachEveryWindow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Danish delete button") << "DK"
                                              << "frmMirvo"
                                              << "Button1"
                                              << "Slet";
        QTest::newRow("Danish one day") << "DK"
                                        << "frmMirvo"
                                        << "N1Dag1"
                                        << "1 Dag";
        QTest::newRow("Danish banner")
            << "DK"
            << "frmMirvo"
            << "AdvPanel3"
            << "<P align=\"center\"><FONT  size=\"18\" face=\"Comic Sans MS\"><B>Mirvo</B></FONT></P>";
        QTest::newRow("Swedish delete button") << "S"
                                               << "frmMirvo"
                                               << "Button1"
                                               << "Radera";
        QTest::newRow("Swedish three days") << "S"
                                            << "frmMirvo"
                                            << "N3Dage1"
                                            << "3 Dagar";
        QTest::newRow("Swedish resource count") << "S"
                                                << "frmMirvo"
                                                << "VisRes4"
                                                << "4 Resurs";
        QTest::newRow("Swedish group box") << "S"
                                           << "frmMirvo"
                                           << "ResGroup"
                                           << "Resurs";
        QTest::newRow("Swedish dialog label") << "S"
                                              << "frmAftaleTekst"
                                              << "Label2"
                                              << "Från:";
        QTest::newRow("Swedish list button") << "S"
                                             << "frmAftaler"
                                             << "BitBtn2"
                                             << "&Radera";
        QTest::newRow("Swedish weekday") << "S"
                                         << "frmArbejdstider"
                                         << "Label9"
                                         << "Lördag";
        QTest::newRow("Swedish time unit") << "S"
                                           << "frmIndstillinger"
                                           << "rTidsEnheder15"
                                           << "15 Min.";
        QTest::newRow("Norwegian register button") << "N"
                                                   << "frmRessourcer"
                                                   << "bOpretMek"
                                                   << "<FONT size=\"10\">&Opprett</FONT>";
        QTest::newRow("Norwegian close") << "N"
                                         << "frmIndstillinger"
                                         << "BitBtn1"
                                         << "&Lukk";
        QTest::newRow("unknown language: plain empty") << "X"
                                                       << "frmMirvo"
                                                       << "Button1"
                                                       << "";
        QTest::newRow("unknown language: digit kept") << "X"
                                                      << "frmMirvo"
                                                      << "N7Dage1"
                                                      << "7 ";
        QTest::newRow("lower-case code selects nothing") << "dk"
                                                         << "frmMirvo"
                                                         << "VisMode1"
                                                         << "";
    }
    void languagesReachEveryWindow()
    {
        QFETCH(QString, lang);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        TestDatabase db;
        auto main = windowIn(db, lang);
        QVERIFY(main);
        // The control is looked up by name inside the window named in the row.
        QObject *c = findControl(windowNamed(main.get(), window), control);
        QVERIFY(c);
        // caption reads htmlCaption first, which is why the banner row compares whole HTML.
        QCOMPARE(caption(c), expected);
    }

    void languages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Danish") << "DK";
        QTest::newRow("Swedish") << "S";
        QTest::newRow("Norwegian") << "N";
    }

    // Alt and a letter reaches one control: within each window (its buttons, labels, group boxes
    // and top-level menus) and within each menu, no two captions share their Alt letter.
    void noTwoCaptionsShareAnAltLetter_data() { languages_data(); }
    // Within each window, the scope is its buttons, labels, group boxes and menu bar titles. Each
    // QMenu found anywhere under the window is a scope of its own, named "window/menu".
    void noTwoCaptionsShareAnAltLetter()
    {
        QFETCH(QString, lang);
        TestDatabase db;
        auto main = windowIn(db, lang);
        QVERIFY(main);
        QStringList clashes;
        for (QWidget *window : programWindows(main.get())) {
            QStringList captions;
            for (QWidget *w : controlsOf(window)) {
                // Buttons are tested first, so every kind of button counts.
                if (auto *button = qobject_cast<QAbstractButton *>(w))
                    captions.append(button->text());
                else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
                    captions.append(label->text());
                else if (auto *box = qobject_cast<QGroupBox *>(w))
                    captions.append(box->title());
                else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                    for (QAction *menu : bar->actions())
                        captions.append(menu->text());
                }
            }
            clashes += clashesIn(window->objectName(), captions);
            for (QMenu *menu : window->findChildren<QMenu *>()) {
                QStringList items;
                for (QAction *item : menu->actions())
                    items.append(item->text());
                clashes += clashesIn(window->objectName() + QLatin1Char('/') + menu->objectName(), items);
            }
        }
        // Every clash is listed, one per line.
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // Every label, button, check box and group box shows its whole caption in every language.
    void everyCaptionFitsItsControl_data() { languages_data(); }
    void everyCaptionFitsItsControl()
    {
        QFETCH(QString, lang);
        TestDatabase db;
        auto main = windowIn(db, lang);
        QVERIFY(main);
        QStringList cut;
        for (QWidget *window : programWindows(main.get())) {
            // Every control in the walk is passed to misfit, and kinds it does not measure give an
            // empty result.
            for (QWidget *w : controlsOf(window)) {
                const QString problem = misfit(w);
                if (!problem.isEmpty())
                    cut.append(window->objectName() + QLatin1Char('/') + problem);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void noPrinterIsSaidInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("DK") << "DK"
                            << "Der er ingen standardprinter. Vælg en i computerens printerindstillinger.";
        QTest::newRow("S") << "S"
                           << "Det finns ingen standardskrivare. Välj en i datorns skrivarinställningar.";
        QTest::newRow("N")
            << "N"
            << "Det finnes ingen standardskriver. Velg en i datamaskinens skriverinnstillinger.";
    }
    void noPrinterIsSaidInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        // GIVEN a machine without a default printer
        TestDatabase db;
        auto main = windowIn(db, language);
        // The printer callback throws NoDefaultPrinter, so the outcome does not depend on the
        // machine's printers. The message shown must be the interface-language text, not the
        // exception's English text.
        main->setDefaultPrinter(
            [](QPrinter &) { throw NoDefaultPrinter(QStringLiteral("There is no default printer")); });
        MessageRecorder recorder;
        // WHEN the grid is printed
        main->findChild<QAction *>("Udskriv1")->trigger();
        // THEN the error box says so in the interface language
        QCOMPARE(recorder.shown.size(), 1);
        // Exactly one message must be shown, and it must be an error.
        QCOMPARE(recorder.shown.first().kind, Messages::Kind::Error);
        QCOMPARE(recorder.shown.first().text, message);
    }

    void windowCaptions()
    {
        TestDatabase db;
        auto main = windowIn(db, QStringLiteral("S"));
        // With Swedish chosen, the main window is titled "Mirvo" and the placed dialogs get
        // Swedish titles.
        QCOMPARE(main->windowTitle(), QStringLiteral("Mirvo"));
        QCOMPARE(windowNamed(main.get(), "frmRessourcer")->windowTitle(), QStringLiteral("Resurs"));
        QCOMPARE(windowNamed(main.get(), "frmArbejdstider")->windowTitle(), QStringLiteral("Öppettider"));
        // Windows whose captions are not interface texts keep theirs.
        QCOMPARE(windowNamed(main.get(), "frmAftaler")->windowTitle(), QStringLiteral("Aftaler"));
        // frmAftaler and frmIndstillinger keep their Danish titles in every language.
        QCOMPARE(windowNamed(main.get(), "frmIndstillinger")->windowTitle(), QStringLiteral("Indstillinger"));
    }
};

QTEST_MAIN(TestInterfaceTexts)
#include "tst_interfacetexts.moc"
