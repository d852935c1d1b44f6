#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QSortFilterProxyModel;

// Choice-only drop-down over the resources: lists column 0 (the name `Navn`) of the model under
// the title "Navn", and has as its value column 1 (the number `ResourceNumber`) of the chosen
// row, as decimal text. Its list holds the names only, so assistive technology reads each
// resource by its name.
class ResourceLookup : public QComboBox
{
    Q_OBJECT

public:
    explicit ResourceLookup(QWidget *parent = nullptr);

    // The model stays the caller's; its rows are the list's rows.
    void setResourceModel(QAbstractItemModel *model);

    // The chosen row's number, or "" when no row is chosen.
    QString value() const;
    // Chooses the row with this number, or none when no row has it.
    void setValue(const QString &value);

private:
    QPointer<QAbstractItemModel> m_resources;
    QSortFilterProxyModel *m_names;
};
