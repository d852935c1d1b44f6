/*
 * Builds a dialog for the calendar server's address, user and password, and fills the address and
 * user from the settings file in the program folder. The password field is never filled in. On OK,
 * accept writes the trimmed address and user back to that file inside Messages::guarded, then
 * passes the settings and the typed password to the store step, if one was set. The dialog closes
 * only when that guarded block as a whole reports success; otherwise it stays open with the fields
 * as typed.
 */
#include "calendarserverwindow.h"

#include "data/calendartexts.h"
#include "platform/messages.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CalendarServerWindow::CalendarServerWindow(
    const QString &programFolder, std::function<QString(int)> texts, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
    , m_server(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmCalendarServer"));
    setWindowTitle(texts(CalendarText::ServerCaption));
    m_server->setObjectName(QStringLiteral("eCalendarServer"));
    m_server->setPlaceholderText(QStringLiteral("https://example.org/dav/calendars/anna/"));
    m_server->setMinimumWidth(360);
    m_user->setObjectName(QStringLiteral("eCalendarUser"));
    m_password->setObjectName(QStringLiteral("eCalendarPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(this);
    form->addRow(texts(CalendarText::ServerAddress), m_server);
    form->addRow(texts(CalendarText::ServerUser), m_user);
    form->addRow(texts(CalendarText::ServerPassword), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);

    // Only the address and user come back from the file; the password is not read here.
    const CalendarServerSettings stored
        = readCalendarServerSettings(IniFile(settingsFilePath(m_programFolder)));
    m_server->setText(stored.server);
    m_user->setText(stored.user);
}

void CalendarServerWindow::accept()
{
    const bool stored = Messages::guarded([this] {
        // Spaces around the address and user are trimmed. The password goes on exactly as typed,
        // so an empty field reaches the store step as empty.
        const CalendarServerSettings settings { m_server->text().trimmed(), m_user->text().trimmed() };
        IniFile file(settingsFilePath(m_programFolder));
        writeCalendarServerSettings(file, settings);
        // The file is already written when the store step runs, so a failing store step leaves the
        // new address and user stored even though the dialog stays open.
        if (m_storeStep)
            m_storeStep(settings, m_password->text());
    });
    if (stored)
        QDialog::accept();
}
