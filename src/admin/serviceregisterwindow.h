#pragma once

#include "data/service.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class ColourPicker;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class RegisterChanges;

// The kinds of booking "Ydelser": each with a name, a length in minutes and a colour, which the
// appointment dialog's "Ydelse:" fills in. Reads and changes through RegisterChanges.
class ServiceRegisterWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ServiceRegisterWindow(RegisterChanges *changes, QWidget *parent = nullptr);

    void setTextLookup(std::function<QString(int)> texts);

    // Reads the kinds anew into the list.
    void reload();
    void showService(int row);
    void newService();
    // Stores the fields: a new kind, or the shown one changed.
    void saveService();
    void removeService();

    std::optional<Service> shownService() const { return m_shown; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void applyTexts();
    QString text(int number) const;

    RegisterChanges *m_changes;
    std::function<QString(int)> m_texts;
    QList<Service> m_services;
    std::optional<Service> m_shown;

    QStandardItemModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_minutesLabel = nullptr;
    QLabel *m_colourLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QSpinBox *m_minutes = nullptr;
    ColourPicker *m_colour = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
