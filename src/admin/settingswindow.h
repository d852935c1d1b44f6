#pragma once

#include "admin/settingsformstate.h"

#include <QDialog>
#include <QString>
#include <functional>

class DisplaySettingsTarget;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class UpDownField;

// The settings window: the display preferences of Mirvo.ini. Each showing reads the file into
// the controls; each closing, by "&Luk" or the close box, writes the file and applies the
// values to the running program. A closing that fails keeps the window open, unless it is the
// file that cannot be written and the user closes without saving.
class SettingsWindow : public QDialog
{
    Q_OBJECT

public:
    SettingsWindow(const QString &programFolder, DisplaySettingsTarget *target, QWidget *parent = nullptr);

    // What the controls hold now.
    SettingsFormState formState() const;
    // Where the window's questions find their texts by number.
    void setTextLookup(std::function<QString(int)> texts) { m_texts = std::move(texts); }

    void done(int result) override;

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
    DisplaySettingsTarget *m_target = nullptr;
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
    QCheckBox *m_customers = nullptr;
    QCheckBox *m_warnings = nullptr;
    // Repeating bookings have no box here yet: the value read is kept, so that closing the
    // window never turns them off.
    bool m_repeat = false;
    QLineEdit *m_databaseFolder = nullptr;
};
