#pragma once

#include "settings/calendarserversettings.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

// Where the calendars are published: the CalDAV server's address and user, kept in Mirvo.ini
// ([Calendars] Server, User), and the password, kept in the desktop's keyring. The password
// field starts empty: left empty, the stored password stays.
class CalendarServerWindow : public QDialog
{
    Q_OBJECT

public:
    CalendarServerWindow(
        const QString &programFolder, std::function<QString(int)> texts, QWidget *parent = nullptr);

    // What OK does once Mirvo.ini is written: `password` is empty when it is to stay as stored.
    void setStoreStep(std::function<void(const CalendarServerSettings &, const QString &password)> step)
    {
        m_storeStep = std::move(step);
    }

    void accept() override;

private:
    QString m_programFolder;
    std::function<void(const CalendarServerSettings &, const QString &)> m_storeStep;
    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_password;
};
