#pragma once

#include "conflictquestion.h"
#include "data/appointmentsearch.h"
#include "platform/regionalsettings.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// The search line and date range above the appointment list: what the list is narrowed to.
// Each end of the range counts only while its box is ticked.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    // Captions come from `texts` (the search line's label, the range's two ends).
    FindBar(const RegionalSettings &regional, const TextLookup &texts, QWidget *parent = nullptr);

    AppointmentFilter filter() const;
    QLineEdit *searchLine() const { return eFind; }
    // The line under the controls: how many rows are shown, and that more follow.
    void showCount(const QString &text);
    // The date an unticked end shows, ready for when it is ticked.
    void suggestDate(const QDate &day);

signals:
    // Anything that narrows the list changed.
    void filterChanged();
    // Enter in the search line.
    void returnPressed();

private:
    QLineEdit *eFind;
    QCheckBox *cbFindFrom;
    QDateEdit *deFindFrom;
    QCheckBox *cbFindTo;
    QDateEdit *deFindTo;
    QLabel *lFindCount;
};
