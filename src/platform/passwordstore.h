#pragma once

#include <QString>
#include <functional>

class QObject;

// The CalDAV server's password, kept in the desktop's keyring (QtKeychain: Secret Service or
// KWallet) under the service "Mirvo CalDAV" and the user's name at the server, never in a file
// of the program. Both calls finish in the event loop, so the window never waits for the
// keyring (which may ask the user to unlock it).
//
// The environment variable MIRVO_CALDAV_PASSWORD, when set, stands in for the keyring: for the
// tests and for sessions without a keyring daemon. Writing then changes nothing.
namespace PasswordStore {

// `done` gets the password, or an empty one and the keyring's error ("" when none is stored).
void read(const QString &account, QObject *context,
    std::function<void(const QString &password, const QString &error)> done);
// `done` gets the keyring's error, empty on success.
void write(const QString &account, const QString &password, QObject *context,
    std::function<void(const QString &error)> done);

// The account name for a server and user: "user@server".
QString account(const QString &server, const QString &user);

} // namespace PasswordStore
