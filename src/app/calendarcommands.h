#pragma once

#include "appointments/conflictquestion.h"
#include "platform/environment.h"
#include "schedule/plannerview.h"

#include <QObject>
#include <functional>
#include <memory>

class CalendarPublisher;
class PlannerData;
class QAction;
class SettingsWindow;

// The calendars extra ([Extra] Calendars): "Eksporter kalender..." writes the bookings of the
// resources and days shown to an iCalendar file; "Importer kalender..." previews a file's
// bookings and books them through the one door of changes, as one step that undo takes back;
// and the bookings are published to the CalDAV server of [Calendars] in Mirvo.ini, with the
// password from the keyring. With the extra off neither item shows and nothing is sent.
class CalendarCommands : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAction *exportItem;
        QAction *importItem;
        SettingsWindow *settings;
        QWidget *parent;
    };

    CalendarCommands(PlannerData &data, Controls controls, Environment environment, TextLookup texts,
        std::function<PlannerView()> view);
    ~CalendarCommands() override;

    // Throws MirvoError when the database refuses the tables of publishing.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // The file chooser: a file to write (`save`) or to read; "" when the user cancels.
    using FileChooser = std::function<QString(bool save, const QString &filter)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    void exportShown();
    void importFile();
    // Starts sending with the server and password as stored now, or stops when none is set.
    void restartPublishing();
    CalendarPublisher *publisher() const { return m_publisher.get(); }

private:
    void openServerWindow();
    void showState();

    PlannerData &m_data;
    Controls m_controls;
    Environment m_environment;
    TextLookup m_texts;
    std::function<PlannerView()> m_view;
    FileChooser m_chooseFile;
    bool m_enabled = false;
    std::unique_ptr<CalendarPublisher> m_publisher;
    // Counts the keyring reads, so that only the answer to the latest one starts sending.
    int m_passwordRead = 0;
};
