#pragma once

#include "admin/settingsformstate.h"

#include <QDialog>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDownField;

// The settings window: the display preferences of Mirvo.ini. Each showing reads the file into
// the controls; each closing, by "&Luk" or the close box, writes the file and hands the choices
// it stored to the apply step. A closing that fails keeps the window open, unless it is the
// file that cannot be written and the user closes without saving: then nothing is applied.
class SettingsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsWindow(const QString &programFolder, QWidget *parent = nullptr);

    // What the controls hold now.
    SettingsFormState formState() const;
    // Where the window's questions find their texts by number.
    void setTextLookup(std::function<QString(int)> texts) { m_texts = std::move(texts); }
    // What the closing does with the choices once they are written, before the window closes;
    // a MirvoError from it keeps the window open.
    void setApplyStep(std::function<void(const SettingsFormState &stored)> step)
    {
        m_applyStep = std::move(step);
    }

    void done(int result) override;

    // The backup folder that cannot be written, said in a line of the window; empty when none.
    void setBackupProblem(const QString &folder);

    // How publishing the calendars goes ("Sidst sendt 10:42", or the server's error), read at
    // each showing and whenever it changes; empty hides the line.
    void setCalendarState(const QString &state);
    void setCalendarStateSource(std::function<QString()> source) { m_calendarState = std::move(source); }
    // What "Server..." opens.
    void setCalendarServerStep(std::function<void()> step) { m_calendarServerStep = std::move(step); }

public slots:
    void updateWidthFields();
    // The live-update box means something only in shared use.
    void updateAutoRefreshBox();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showStoredSettings();
    void storeSettings();
    void showState(const SettingsFormState &state);

    QString m_programFolder;
    std::function<void(const SettingsFormState &)> m_applyStep;
    QString m_folderAtShowing;
    std::function<QString(int)> m_texts;

    QButtonGroup *m_timeUnits = nullptr;
    QComboBox *m_startList = nullptr;
    QComboBox *m_stopList = nullptr;
    UpDownField *m_rowHeight = nullptr;
    QCheckBox *m_autoWidth = nullptr;
    UpDownField *m_columnWidth = nullptr;
    UpDownField *m_zoomWidth = nullptr;
    QCheckBox *m_sharedUse = nullptr;
    QCheckBox *m_autoRefresh = nullptr;
    QCheckBox *m_dragEdit = nullptr;
    QCheckBox *m_nowLine = nullptr;
    QCheckBox *m_findList = nullptr;
    QCheckBox *m_history = nullptr;
    QCheckBox *m_repeat = nullptr;
    QCheckBox *m_calendars = nullptr;
    QPushButton *m_calendarServer = nullptr;
    QLabel *m_calendarStateLine = nullptr;
    std::function<QString()> m_calendarState;
    std::function<void()> m_calendarServerStep;
    QCheckBox *m_customers = nullptr;
    QCheckBox *m_warnings = nullptr;
    QLineEdit *m_databaseFolder = nullptr;
    QLabel *m_backupProblem = nullptr;
};
