#pragma once

#include "appointment.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// What the appointment list is narrowed to: appointments whose heading, text or resource name
// holds `text` (case-insensitive, taken literally; empty = every appointment) and that start on
// a date from `from` to `to`, both included (an invalid date leaves that end open). With
// `customers`, also those whose linked customer's name, phone or e-mail holds the text; without
// `cancelled`, none whose status is Aflyst.
struct AppointmentFilter
{
    QString text;
    QDate from;
    QDate to;
    bool customers = false;
    bool cancelled = true;

    bool operator==(const AppointmentFilter &) const = default;
};

// The appointments of every resource that pass a filter, by start date and time (then key), read
// a page at a time. A page is one finished statement that starts right after the last row of the
// page before, so it costs the same wherever it lies and holds no cursor open.
//
// A few thousand rows in date order are read first: a common term fills its page there. Else, from
// three characters on, the substring index (searchindex.h) finds the rows; a shorter term, or a
// database without that index, reads the rows in date order until the page is full.
class AppointmentSearch
{
public:
    static constexpr int scanFirst = 4096;

    // Reads which resources' names match; throws MirvoError.
    AppointmentSearch(QSqlDatabase db, const AppointmentFilter &filter);

    // Up to `limit` rows after `after` (in the list's order), or from the start without it.
    // Throws MirvoError.
    QList<Appointment> page(const Appointment *after, int limit) const;

    const AppointmentFilter &filter() const { return m_filter; }

private:
    enum class Plan
    {
        All,
        ScanFirst,
        Indexed,
        Scan
    };
    QList<Appointment> read(Plan plan, const Appointment *after, int limit) const;

    QSqlDatabase m_db;
    AppointmentFilter m_filter;
    bool m_indexed = false;
    QList<int> m_resources; // the resources whose names hold the text
    QList<int> m_customers; // the customers whose name, phone or e-mail holds it
};
