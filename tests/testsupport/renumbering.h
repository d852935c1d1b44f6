#pragma once

#include "data/appointmentstore.h"
#include "data/resourcestore.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTest>

// Resources 0 (System) to 4 named R1..R4, each with two appointments "a<n>" and "b<n>".
inline void fiveResources(QSqlDatabase db)
{
    ResourceStore store(db);
    AppointmentStore appointments(db);
    for (int n = 0; n <= 4; ++n) {
        if (n > 0)
            QCOMPARE(store.insertResource(QStringLiteral("R%1").arg(n)), n);
        for (const char *prefix : { "a", "b" }) {
            Appointment a;
            a.key = QStringLiteral("{%1%2}").arg(QLatin1String(prefix)).arg(n);
            a.heading = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
            a.start = QDateTime(QDate(2024, 1, 15), QTime(8, 0));
            a.end = QDateTime(QDate(2024, 1, 15), QTime(9, 0));
            a.resource = n;
            appointments.insert(a);
        }
    }
}

// Deleting resource n of fiveResources renumbers those above it: the columns n, resourcesAfter
// and appointmentsAfter (listed as resources() and appointments() of testrows.h give them), and
// a row for the lowest, a middle and the highest resource.
inline void addRenumberingRows()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("resourcesAfter");
    QTest::addColumn<QStringList>("appointmentsAfter");
    QTest::newRow("middle: 2 of 0..4")
        << 2 << QStringList { "0:System", "1:R1", "2:R3", "3:R4" }
        << QStringList { "0:a0", "1:a1", "2:a3", "3:a4", "0:b0", "1:b1", "2:b3", "3:b4" };
    QTest::newRow("highest: 4 changes nothing else")
        << 4 << QStringList { "0:System", "1:R1", "2:R2", "3:R3" }
        << QStringList { "0:a0", "1:a1", "2:a2", "3:a3", "0:b0", "1:b1", "2:b2", "3:b3" };
    QTest::newRow("lowest after System: 1")
        << 1 << QStringList { "0:System", "1:R2", "2:R3", "3:R4" }
        << QStringList { "0:a0", "1:a2", "2:a3", "3:a4", "0:b0", "1:b2", "2:b3", "3:b4" };
}
