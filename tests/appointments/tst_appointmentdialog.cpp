/*
 * Drives AppointmentDialog, built with Danish regional settings, through its widgets found by
 * object name. It checks layout, tab order, OK and cancel handling, time-field filtering, time
 * lists, the colour picker and the resource lookup. Fields go in through setDraft and come back
 * through draft(). Most tests therefore set a draft, act on a widget as a user would (keys, mouse,
 * clipboard, context menu, drag and drop), then compare the draft or the widget text. A
 * MessageRecorder captures the messages the dialog would show. Tests that send keys show and
 * activate the dialog first, because key events go to the focus widget of the active window.
 */
#include "appointments/appointmentdialog.h"
#include "appointments/colourpicker.h"
#include "testsupport/messagerecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// The exact text the recorder must hold after OK with a start or end time that doesn't parse. It
// is compared whole.
const QString InvalidTime = QStringLiteral("Fejl i fra-klokken eller til-klokken !");

// findChild searches all descendants, so controls inside the panels are found. When the name is
// missing it logs a warning naming it and returns null.
template<typename T> T *control(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// The time fields are editable combo boxes, and typing goes to their line edit.
QLineEdit *timeEdit(QWidget &dialog, const char *name)
{
    return control<QComboBox>(dialog, name)->lineEdit();
}

// The named control that holds the keyboard focus, or "" when none does.
QString focusedControl(QWidget &dialog)
{
    // The named controls, in the order tabbing must visit them. The list is static, so it is built
    // once.
    static const QStringList names { "AftaleDato", "KLfra", "KLTil", "AftaleOverskrift", "AftaleTekst",
        "AftaleFarve", "DbMekLookUp", "Button1", "Button2", "Button3" };
    // Walks up from the focus widget, because focus can sit in a child such as the line edit
    // inside an editable combo box. The walk stops at the dialog, so focus outside it gives "".
    for (QWidget *w = QApplication::focusWidget(); w && w != &dialog; w = w->parentWidget()) {
        if (names.contains(w->objectName()))
            return w->objectName();
    }
    return {};
}

// QTest key events are aimed at QApplication::focusWidget(), which only the active window holds.
// This waits until the dialog has actually been activated.
void showAndActivate(QDialog &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

class TestAppointmentDialog : public QObject
{
    Q_OBJECT

private slots:
    // One row per control: its object name, the class it must be, its direct parent panel, and its
    // geometry in that panel's coordinates.
    void controlsHaveTheirNamesKindsAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label1") << "Label1"
                                << "QLabel"
                                << "Panel2" << QRect(8, 4, 33, 16);
        QTest::newRow("AftaleDato") << "AftaleDato"
                                    << "QDateEdit"
                                    << "Panel2" << QRect(8, 20, 209, 24);
        QTest::newRow("Label2") << "Label2"
                                << "QLabel"
                                << "Panel2" << QRect(224, 4, 29, 16);
        QTest::newRow("KLfra") << "KLfra"
                               << "QComboBox"
                               << "Panel2" << QRect(224, 20, 129, 24);
        QTest::newRow("Label3") << "Label3"
                                << "QLabel"
                                << "Panel2" << QRect(360, 4, 21, 16);
        QTest::newRow("KLTil") << "KLTil"
                               << "QComboBox"
                               << "Panel2" << QRect(360, 20, 129, 24);
        QTest::newRow("Label4") << "Label4"
                                << "QLabel"
                                << "Panel2" << QRect(8, 52, 72, 16);
        QTest::newRow("AftaleOverskrift") << "AftaleOverskrift"
                                          << "QLineEdit"
                                          << "Panel2" << QRect(8, 68, 479, 24);
        QTest::newRow("Label5") << "Label5"
                                << "QLabel"
                                << "Panel2" << QRect(8, 100, 39, 16);
        QTest::newRow("AftaleTekst") << "AftaleTekst"
                                     << "QPlainTextEdit"
                                     << "Panel2" << QRect(8, 116, 665, 169);
        QTest::newRow("Label6") << "Label6"
                                << "QLabel"
                                << "Panel2" << QRect(496, 4, 47, 16);
        QTest::newRow("AftaleFarve") << "AftaleFarve"
                                     << "ColourPicker"
                                     << "Panel2" << QRect(496, 20, 177, 22);
        QTest::newRow("Label7") << "Label7"
                                << "QLabel"
                                << "Panel2" << QRect(496, 52, 80, 16);
        QTest::newRow("DbMekLookUp") << "DbMekLookUp"
                                     << "QComboBox"
                                     << "Panel2" << QRect(496, 67, 177, 24);
        // The buttons run right to left, each 83 wide: Button1 at x 592, Button2 at 505, Button3
        // at 416.
        QTest::newRow("Button1") << "Button1"
                                 << "QPushButton"
                                 << "Panel1" << QRect(592, 6, 83, 25);
        QTest::newRow("Button2") << "Button2"
                                 << "QPushButton"
                                 << "Panel1" << QRect(505, 6, 83, 25);
        QTest::newRow("Button3") << "Button3"
                                 << "QPushButton"
                                 << "Panel1" << QRect(416, 6, 83, 25);
    }
    void controlsHaveTheirNamesKindsAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, panel);
        QFETCH(QRect, place);
        AppointmentDialog dialog(RegionalSettings::danish());
        // Searches through the panels by name, so a control in the wrong panel is still found and
        // then fails the parent check.
        QWidget *w = dialog.findChild<QWidget *>(name);
        QVERIFY(w);
        // inherits() accepts the named class or any class derived from it.
        QVERIFY(w->inherits(kind.toLatin1().constData()));
        // The direct parent must be the named panel, not just any ancestor.
        QCOMPARE(w->parentWidget()->objectName(), panel);
        QCOMPARE(w->geometry(), place);
        // Labels must also use a bold font.
        if (kind == QLatin1String("QLabel"))
            QVERIFY(w->font().bold());
    }

    void windowHasItsCaptionPanelsAndButtons()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        QCOMPARE(dialog.objectName(), QStringLiteral("frmAftaleTekst"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Mirvo"));
        // Fixed panel heights, and a pixel-sized font on the field panel, independent of screen
        // settings.
        QCOMPARE(control<QWidget>(dialog, "Panel3")->height(), 41);
        QCOMPARE(control<QWidget>(dialog, "Panel1")->height(), 38);
        QCOMPARE(control<QWidget>(dialog, "Panel2")->font().pixelSize(), 13);
        QCOMPARE(control<QPushButton>(dialog, "Button1")->text(), QStringLiteral("&Ok"));
        QCOMPARE(control<QPushButton>(dialog, "Button2")->text(), QStringLiteral("&Fortryd"));
        QCOMPARE(control<QPushButton>(dialog, "Button3")->text(), QStringLiteral("&Udskriv"));
        // No button is default or auto-default, so Enter never presses one;
        // escapeAndEnterDoNotClose relies on this.
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            QVERIFY(!b->autoDefault());
            QVERIFY(!b->isDefault());
            QVERIFY(b->font().bold());
        }
        auto *date = control<QDateEdit>(dialog, "AftaleDato");
        QVERIFY(date->calendarPopup());
        // Only the date is set; every other field keeps its default.
        AppointmentDraft fields;
        fields.date = QDate(2024, 3, 5);
        dialog.setDraft(fields);
        // The date is shown in the Danish long form, with a period after the day.
        QCOMPARE(date->text(), QStringLiteral("5. marts 2024"));
        QVERIFY(control<QComboBox>(dialog, "KLfra")->isEditable());
        QVERIFY(control<QComboBox>(dialog, "KLTil")->isEditable());
        // The resource lookup only allows picking from its list.
        QVERIFY(!control<QComboBox>(dialog, "DbMekLookUp")->isEditable());
    }

    void tabVisitsTheFieldsThenTheButtons()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        showAndActivate(dialog);
        control<QWidget>(dialog, "AftaleDato")->setFocus();
        QStringList visited { focusedControl(dialog) };
        // From the first field, nine presses of Tab must visit the other nine controls in order.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(focusedControl(dialog));
        }
        QCOMPARE(visited,
            QStringList({ "AftaleDato", "KLfra", "KLTil", "AftaleOverskrift", "AftaleTekst", "AftaleFarve",
                "DbMekLookUp", "Button1", "Button2", "Button3" }));
    }

    void okChecksBothTimes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("accepted");
        // "9" alone is a valid hour. An end before the start is still accepted, because OK checks
        // each time on its own and not their order.
        QTest::newRow("valid") << "9"
                               << "10:30" << true;
        QTest::newRow("end before start") << "10:00"
                                          << "09:00" << true;
        // Minute 60, hour 24, "930" with no separator, text with no digits and an empty field are
        // each refused.
        QTest::newRow("invalid start") << "9:60"
                                       << "10:00" << false;
        QTest::newRow("invalid end") << "09:00"
                                     << "24:00" << false;
        QTest::newRow("both invalid") << "930"
                                      << "x" << false;
        QTest::newRow("empty start") << ""
                                     << "10:00" << false;
    }
    void okChecksBothTimes()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, accepted);
        // Created before the dialog so that every message the dialog shows is captured.
        MessageRecorder recorder;
        AppointmentDialog dialog(RegionalSettings::danish());
        AppointmentDraft fields;
        fields.startText = start;
        fields.endText = end;
        fields.heading = QStringLiteral("Eftersyn");
        dialog.setDraft(fields);
        // Shown but not activated; a mouse click needs no keyboard focus.
        dialog.show();

        QTest::mouseClick(control<QPushButton>(dialog, "Button1"), Qt::LeftButton);

        // Accepting hides the dialog, while a refused time leaves it open.
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(recorder.texts(), accepted ? QStringList() : QStringList { InvalidTime });
        if (accepted)
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Either way, the typed texts stay as they were.
        QCOMPARE(dialog.draft().startText, start);
        QCOMPARE(dialog.draft().endText, end);
        QCOMPARE(dialog.draft().heading, QStringLiteral("Eftersyn"));
    }

    void escapeAndEnterDoNotClose_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Esc in the heading") << "AftaleOverskrift" << int(Qt::Key_Escape);
        QTest::newRow("Enter in the heading") << "AftaleOverskrift" << int(Qt::Key_Return);
        QTest::newRow("Esc in the start time") << "KLfra" << int(Qt::Key_Escape);
        QTest::newRow("Enter in the start time") << "KLfra" << int(Qt::Key_Enter);
        // The start-time row uses Key_Enter and the others Key_Return, so both Enter keys are
        // covered.
        QTest::newRow("Enter on the OK button") << "Button1" << int(Qt::Key_Return);
        QTest::newRow("Esc on the cancel button") << "Button2" << int(Qt::Key_Escape);
    }
    void escapeAndEnterDoNotClose()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        MessageRecorder recorder;
        AppointmentDialog dialog(RegionalSettings::danish());
        AppointmentDraft fields;
        fields.startText = QStringLiteral("9");
        fields.endText = QStringLiteral("10");
        dialog.setDraft(fields);
        // finished is emitted on accept, reject or done, so a count of 0 shows the dialog never
        // closed.
        QSignalSpy finished(&dialog, &QDialog::finished);
        showAndActivate(dialog);
        dialog.findChild<QWidget *>(focus)->setFocus();

        // Key(key) turns the int column back into the key enum.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        QVERIFY(recorder.shown.isEmpty());
    }

    void cancelAndCloseBoxGiveCancel()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        AppointmentDraft fields;
        fields.startText = QStringLiteral("9");
        fields.endText = QStringLiteral("10");
        dialog.setDraft(fields);
        dialog.show();
        QTest::mouseClick(control<QPushButton>(dialog, "Button2"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.show();
        // Accepted is set before closing, so the Rejected result must come from the close itself.
        dialog.setResult(QDialog::Accepted);
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void fieldsKeepTheirContentsBetweenShowings()
    {
        QStandardItemModel resources;
        // Two columns: the name shown, and the number as text, which becomes the draft's resource.
        resources.appendRow({ new QStandardItem("System"), new QStandardItem("0") });
        resources.appendRow({ new QStandardItem("Anna"), new QStandardItem("1") });
        AppointmentDialog dialog(RegionalSettings::danish());
        dialog.setResourceModel(&resources);
        dialog.setTimeChoices({ "08:00:00", "08:30:00" });
        // "8:15" is not among the time choices, so the typed start must survive beside the list.
        // The note lines "a" and "b" are checked against their stored form at the end.
        const AppointmentDraft given { QDate(2024, 3, 5), QStringLiteral("8:15"), QStringLiteral("9"),
            QStringLiteral("Syn"), { "a", "b" }, 255, QStringLiteral("1"), {}, std::nullopt, QString() };
        dialog.setDraft(given);
        QList<AppointmentDraft> accepted;
        // Runs on OK with the draft. Collecting the calls shows it ran exactly once, with the
        // draft unchanged.
        dialog.setAcceptStep([&](const AppointmentDraft &draft) { accepted.append(draft); });

        dialog.show();
        QTest::mouseClick(control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(accepted, QList<AppointmentDraft> { given });
        // Showing again must not reset any field.
        dialog.show();

        QCOMPARE(dialog.draft(), given);
        // Each stored note line ends with CR LF.
        QCOMPARE(storedNotes(dialog.draft().noteLines), QStringLiteral("a\r\nb\r\n"));
    }

    void timeChoicesFillBothListsAndKeepTheTypedTexts()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        AppointmentDraft fields;
        fields.startText = QStringLiteral("7");
        fields.endText = QStringLiteral("8");
        dialog.setDraft(fields);
        // Set after the draft, so filling the lists must not replace the typed start and end.
        dialog.setTimeChoices({ "08:00:00", "08:30:00", "09:00:00" });
        for (const char *name : { "KLfra", "KLTil" }) {
            auto *combo = control<QComboBox>(dialog, name);
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(2), QStringLiteral("09:00:00"));
        }
        QCOMPARE(dialog.draft().startText, QStringLiteral("7"));
        QCOMPARE(dialog.draft().endText, QStringLiteral("8"));
        // A second call replaces the list rather than appending, leaving one entry.
        dialog.setTimeChoices({ "10:00:00" });
        QCOMPARE(control<QComboBox>(dialog, "KLTil")->count(), 1);
    }

    void timeFieldsSwallowOtherCharacters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Only digits and the regional time separator get through. "9a :3 0x" loses its letters
        // and spaces and becomes "9:30".
        QTest::newRow("start, letters and spaces") << "KLfra" << QChar(u':') << "9a :3 0x"
                                                   << "9:30";
        QTest::newRow("end, letters and spaces") << "KLTil" << QChar(u':') << "1 0:0q0"
                                                 << "10:00";
        // With '.' as the separator, ':' and ',' are dropped: "9:.3,0" becomes "9.30".
        QTest::newRow("dot separator") << "KLfra" << QChar(u'.') << "9:.3,0"
                                       << "9.30";
    }
    void timeFieldsSwallowOtherCharacters()
    {
        QFETCH(QString, field);
        QFETCH(QChar, separator);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        RegionalSettings regional = RegionalSettings::danish();
        // Only the separator differs from the Danish settings, so the filter follows the regional
        // settings rather than a fixed character.
        regional.timeSeparator = separator;
        AppointmentDialog dialog(regional);
        showAndActivate(dialog);
        QLineEdit *edit = timeEdit(dialog, field.toLatin1().constData());
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), expected);
    }

    void keysWithoutCharactersPass()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        showAndActivate(dialog);
        QLineEdit *edit = timeEdit(dialog, "KLTil");
        edit->setFocus();
        // "1230", then the cursor moves two places left, between "12" and "30". Delete removes "3"
        // and Backspace removes "2", leaving "10". Keys that produce no character must reach the
        // field unfiltered.
        QTest::keyClicks(edit, QStringLiteral("1230"));
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(dialog.draft().endText, QStringLiteral("10"));
    }

    void pastedTextKeepsOnlyTimeCharacters_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ctrl+V into Fra") << "Ctrl+V"
                                         << "KLfra"
                                         << " kl. 9:30 "
                                         << "9:30";
        QTest::newRow("Ctrl+V into Til") << "Ctrl+V"
                                         << "KLTil"
                                         << "10:00\t(ca.)"
                                         << "10:00";
        // "ni" holds no time characters, so nothing is inserted and the selected "7" stays.
        QTest::newRow("Ctrl+V of nothing allowed") << "Ctrl+V"
                                                   << "KLfra"
                                                   << "ni"
                                                   << "7";
        QTest::newRow("the context menu's paste") << "menu"
                                                  << "KLfra"
                                                  << "ca. 10:15"
                                                  << "10:15";
        // A drop doesn't replace the selection. The filtered "10:45" lands at the drop point after
        // "7", giving "710:45".
        QTest::newRow("text dropped at the field's end") << "drop"
                                                         << "KLTil"
                                                         << "10:45 (senest)"
                                                         << "710:45";
        QTest::newRow("a drop of nothing allowed") << "drop"
                                                   << "KLTil"
                                                   << "senest"
                                                   << "7";
    }
    void pastedTextKeepsOnlyTimeCharacters()
    {
        QFETCH(QString, way);
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        // GIVEN a time field holding "7", all of it selected (a drop goes where it is let go)
        AppointmentDialog dialog(RegionalSettings::danish());
        showAndActivate(dialog);
        QLineEdit *edit = timeEdit(dialog, field.toLatin1().constData());
        edit->setFocus();
        edit->setText(QStringLiteral("7"));
        edit->selectAll();
        // Ctrl+V and the context menu's paste read the clipboard; a drop carries its own copy of
        // the text below.
        QApplication::clipboard()->setText(pasted);

        // WHEN the text arrives the given way
        if (way == "Ctrl+V") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "menu") {
            // A keyboard-reason context menu request makes the line edit open its own standard
            // menu.
            QContextMenuEvent request(
                QContextMenuEvent::Keyboard, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(edit, &request);
            // The menu opens as a popup, so the test waits until it is the active one.
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *paste = nullptr;
            for (QAction *action : menu->actions()) {
                // Matched by its start, so whatever follows the label in the action text doesn't
                // matter.
                if (action->text().startsWith(QLatin1String("&Paste")))
                    paste = action;
            }
            QVERIFY(paste);
            paste->trigger();
            // Closed so that the open popup doesn't take the later key events.
            menu->close();
        } else {
            QMimeData data;
            data.setText(pasted);
            // Near the right edge and halfway down, so the drop lands after the "7".
            const QPoint end(edit->width() - 4, edit->height() / 2);
            // The enter event comes first, because a widget only takes a drop after it has
            // accepted the drag entering it.
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &enter);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
        }

        // THEN the field took only the digits and time separators, or nothing at all
        QCOMPARE(edit->text(), expected);
    }

    void startListDropsDownWhileTypingAndClosesOnPick()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        dialog.setTimeChoices({ "08:00:00", "08:30:00", "09:00:00" });
        showAndActivate(dialog);
        QCompleter *dropDown = control<QComboBox>(dialog, "KLfra")->completer();
        QVERIFY(dropDown);
        // Only the start field has a list that drops down while typing.
        QVERIFY(!control<QComboBox>(dialog, "KLTil")->completer());

        QLineEdit *edit = timeEdit(dialog, "KLfra");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("8"));
        QTRY_VERIFY(dropDown->popup()->isVisible());
        // The dropped list offers all three choices.
        QCOMPARE(dropDown->popup()->model()->rowCount(), 3);
        // The list doesn't complete what was typed.
        QCOMPARE(edit->text(), QStringLiteral("8"));
        // While the list is down, keys reach the field through it and are filtered all the same.
        QTest::keyClicks(dropDown->popup(), QStringLiteral("x:3 0"));
        QCOMPARE(edit->text(), QStringLiteral("8:30"));
        QVERIFY(dropDown->popup()->isVisible());

        QAbstractItemView *list = dropDown->popup();
        const QModelIndex second = list->model()->index(1, 0);
        // Picking the second row must close the list and put "08:30:00" in the field.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(dialog.draft().startText, QStringLiteral("08:30:00"));
    }

    void escClosesTheStartListAndNotTheDialog()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        dialog.setTimeChoices({ "08:00:00", "08:30:00", "09:00:00" });
        showAndActivate(dialog);
        auto *start = control<QComboBox>(dialog, "KLfra");
        QLineEdit *edit = start->lineEdit();
        edit->setFocus();

        // the list that dropped down while typing
        QTest::keyClicks(edit, QStringLiteral("8"));
        QAbstractItemView *typingList = start->completer()->popup();
        QTRY_VERIFY(typingList->isVisible());
        // Esc in the typing list closes only that list and leaves the typed "8".
        QTest::keyClick(typingList, Qt::Key_Escape);
        QTRY_VERIFY(!typingList->isVisible());
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("8"));

        // the list opened by its button
        start->showPopup();
        QAbstractItemView *list = start->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QVERIFY(dialog.isVisible());
        // Esc in the combo list leaves the typed text as it was.
        QCOMPARE(dialog.draft().startText, QStringLiteral("8"));
    }

    void colourPickerListsTheTwentyColours()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        auto *picker = control<ColourPicker>(dialog, "AftaleFarve");
        QCOMPARE(picker->count(), 20);
        QCOMPARE(picker->itemText(0), QStringLiteral("Black"));
        QCOMPARE(picker->itemText(16), QStringLiteral("Money Green"));
        QCOMPARE(picker->itemText(19), QStringLiteral("Medium Gray"));
        QCOMPARE(picker->itemData(19).toInt(), 10789024);
        // With no colour set, the draft holds 15780518, which the picker shows as Sky Blue.
        QCOMPARE(dialog.draft().colour, 15780518);
        QCOMPARE(picker->currentText(), QStringLiteral("Sky Blue"));
        // Red sits in the lowest byte.
        QCOMPARE(ColourPicker::toQColor(255), QColor(255, 0, 0));
        // 16711680 is 0xFF0000; its highest byte of the three is blue.
        QCOMPARE(ColourPicker::toQColor(16711680), QColor(0, 0, 255));
        // 15780518 is 0xF0CAA6: red 0xA6 from the lowest byte, green 0xCA, blue 0xF0.
        QCOMPARE(ColourPicker::toQColor(15780518), QColor(0xA6, 0xCA, 0xF0));
        // The swatch is sampled at the centre pixel of a 12 by 12 image.
        const QImage swatch = picker->itemIcon(9).pixmap(12, 12).toImage();
        QCOMPARE(picker->itemText(9), QStringLiteral("Red"));
        QCOMPARE(swatch.pixelColor(6, 6), QColor(255, 0, 0));
    }

    void colourOutsideTheListIsKeptAsACustomEntry_data()
    {
        QTest::addColumn<QList<int>>("shown"); // the colours set one after the other
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("listed") << QList<int> { 8421504 } << 8421504 << 20 << "Gray";
        QTest::newRow("not listed") << QList<int> { 12345 } << 12345 << 21 << "Custom";
        // The raw value is kept exactly as given, even with its high bits set.
        QTest::newRow("the value of no colour") << QList<int> { -16777216 } << -16777216 << 21 << "Custom";
        QTest::newRow("another tool's negative value")
            << QList<int> { int(0x80000005) } << int(0x80000005) << 21 << "Custom";
        // Picking a listed colour after a custom one removes the custom entry, so the count goes
        // back to 20.
        QTest::newRow("a listed one after a custom one") << QList<int> { 12345, 255 } << 255 << 20 << "Red";
        // A second custom colour replaces the first rather than adding another, so the count stays
        // 21.
        QTest::newRow("one custom entry at a time") << QList<int> { 12345, 54321 } << 54321 << 21 << "Custom";
    }
    void colourOutsideTheListIsKeptAsACustomEntry()
    {
        QFETCH(QList<int>, shown);
        QFETCH(int, expected);
        QFETCH(int, entries);
        QFETCH(QString, chosen);
        AppointmentDialog dialog(RegionalSettings::danish());
        // Each value goes in through its own setDraft, so only the last one chosen counts.
        for (int value : shown) {
            AppointmentDraft fields;
            fields.colour = value;
            dialog.setDraft(fields);
        }
        auto *picker = control<ColourPicker>(dialog, "AftaleFarve");
        QCOMPARE(dialog.draft().colour, expected);
        QCOMPARE(picker->count(), entries);
        QCOMPARE(picker->currentText(), chosen);
        // The current entry's swatch shows the draft's colour, custom entries included.
        QCOMPARE(picker->itemIcon(picker->currentIndex()).pixmap(12, 12).toImage().pixelColor(6, 6),
            ColourPicker::toQColor(expected));
    }

    void theUserCanPickAnotherColourAndBack()
    {
        AppointmentDialog dialog(RegionalSettings::danish());
        AppointmentDraft fields;
        fields.colour = 12345;
        dialog.setDraft(fields);
        showAndActivate(dialog);
        auto *picker = control<ColourPicker>(dialog, "AftaleFarve");
        picker->setFocus();
        // Home selects the first entry; End selects the last, which is the custom 12345 entry
        // after the twenty listed ones.
        QTest::keyClick(picker, Qt::Key_Home); // Black
        QCOMPARE(dialog.draft().colour, 0);
        QTest::keyClick(picker, Qt::Key_End);
        QCOMPARE(dialog.draft().colour, 12345);
    }

    void headingKeepsTextOfAnyLength()
    {
        // Longer than QLineEdit's default maximum length of 32767, so the heading must not be
        // capped at that default.
        const QString stored(40000, QLatin1Char('x'));
        AppointmentDialog dialog(RegionalSettings::danish());
        AppointmentDraft fields;
        fields.heading = stored;
        dialog.setDraft(fields);
        QCOMPARE(dialog.draft().heading.size(), stored.size());
        auto *heading = control<QLineEdit>(dialog, "AftaleOverskrift");
        heading->selectAll();
        // insert() replaces the selection, so the heading becomes 40002 characters long.
        heading->insert(stored + QStringLiteral("yz"));
        QCOMPARE(dialog.draft().heading.size(), stored.size() + 2);
    }

    void textEndsEveryLineWithCrLf_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Empty text stores as empty rather than a single CR LF. Every line, the last included,
        // ends with CR LF, and a final line break adds no extra empty line.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one line") << "a"
                                  << "a\r\n";
        QTest::newRow("empty line inside") << "a\n\nb"
                                           << "a\r\n\r\nb\r\n";
        QTest::newRow("final line break") << "a\n"
                                          << "a\r\n";
        // A lone line break is one empty line, stored as one CR LF.
        QTest::newRow("only a line break") << "\n"
                                           << "\r\n";
    }
    void textEndsEveryLineWithCrLf()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        AppointmentDialog dialog(RegionalSettings::danish());
        control<QPlainTextEdit>(dialog, "AftaleTekst")->setPlainText(typed);
        QCOMPARE(storedNotes(dialog.draft().noteLines), expected);
        // Feeding the draft back in must store the same text again.
        dialog.setDraft(dialog.draft());
        QCOMPARE(storedNotes(dialog.draft().noteLines), expected);
    }

    void resourceValueIsTheChosenNumber()
    {
        QStandardItemModel resources;
        resources.appendRow({ new QStandardItem("System"), new QStandardItem("0") });
        resources.appendRow({ new QStandardItem("Anna"), new QStandardItem("1") });
        resources.appendRow({ new QStandardItem("Bo"), new QStandardItem("2") });
        AppointmentDialog dialog(RegionalSettings::danish());
        dialog.setResourceModel(&resources);
        auto *lookup = control<QComboBox>(dialog, "DbMekLookUp");
        QCOMPARE(lookup->count(), 3);
        // No resource has been chosen yet, so the value is empty.
        QCOMPARE(dialog.draft().resource, QString());

        AppointmentDraft draft = dialog.draft();
        draft.resource = QStringLiteral("2");
        dialog.setDraft(draft);
        // Setting "2" selects the row whose number column holds "2", that is "Bo".
        QCOMPARE(lookup->currentText(), QStringLiteral("Bo"));
        QCOMPARE(dialog.draft().resource, QStringLiteral("2"));

        showAndActivate(dialog);
        lookup->setFocus();
        // Neither Delete nor Backspace clears the chosen resource.
        QTest::keyClick(lookup, Qt::Key_Delete);
        QTest::keyClick(lookup, Qt::Key_Backspace);
        QCOMPARE(dialog.draft().resource, QStringLiteral("2"));

        draft.resource = QStringLiteral("7");
        dialog.setDraft(draft);
        // "7" matches no row, so the choice is cleared: empty value and no current row.
        QCOMPARE(dialog.draft().resource, QString());
        QCOMPARE(lookup->currentIndex(), -1);
    }
};

// Runs the tests with a QApplication, which the widgets need.
QTEST_MAIN(TestAppointmentDialog)
#include "tst_appointmentdialog.moc"
