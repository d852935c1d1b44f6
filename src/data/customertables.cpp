#include "customertables.h"

#include "catalogue.h"
#include "changenotices.h"
#include "engine.h"
#include "ftstable.h"
#include "platform/errors.h"
#include "schemastep.h"
#include "sqlerror.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QStringList tables
    = { QStringLiteral("Customers"), QStringLiteral("Services"), QStringLiteral("BookingDetails") };
const FtsTable searchTable { QStringLiteral("CustomerSearch"), QStringLiteral("Customers"),
    QStringLiteral("id"), { QStringLiteral("NAME"), QStringLiteral("PHONE"), QStringLiteral("EMAIL") } };
// PostgreSQL's search matches the case-folded name (customerstore.cpp).
const QStringList trigramColumns
    = { QStringLiteral("NAMEKEY"), QStringLiteral("PHONE"), QStringLiteral("EMAIL") };

QString trigramIndex(const QString &column)
{
    return QStringLiteral("customers_%1_trgm").arg(column.toLower());
}

} // namespace

QString codePointOrder(const QSqlDatabase &db)
{
    return isPostgres(db) ? QStringLiteral(" COLLATE \"C\"") : QString();
}

namespace {

QStringList tableStatements(const QSqlDatabase &db)
{
    const bool pg = isPostgres(db);
    const QString autoId
        = pg ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    QStringList statements {
        QStringLiteral(
            "CREATE TABLE Customers (id %1, NAME TEXT NOT NULL, PHONE TEXT, EMAIL TEXT, NOTE TEXT, "
            "NAMEKEY TEXT NOT NULL)")
            .arg(autoId),
        // The register lists its customers by name, and a name's or phone number's first
        // letters find them: in code point order, whatever the server's collation.
        QStringLiteral("CREATE INDEX CustomersNameKey ON Customers (NAMEKEY%1, id)").arg(codePointOrder(db)),
        QStringLiteral("CREATE INDEX CustomersPhone ON Customers (PHONE%1, id)").arg(codePointOrder(db)),
        QStringLiteral(
            "CREATE TABLE Services (id %1, NAME TEXT NOT NULL, MINUTES INTEGER NOT NULL, COLOR INTEGER)")
            .arg(autoId),
        QStringLiteral(
            "CREATE TABLE BookingDetails (KEYFIELD VARCHAR(38) NOT NULL PRIMARY KEY, CUSTOMER INTEGER, "
            "SERVICE INTEGER, STATUS INTEGER NOT NULL)"),
        // From a customer to their bookings.
        QStringLiteral("CREATE INDEX BookingDetailsCustomer ON BookingDetails (CUSTOMER)"),
    };
    if (!pg) {
        statements << QStringLiteral("CREATE TRIGGER BookingDetailsGone AFTER DELETE ON Schedules BEGIN "
                                     "DELETE FROM BookingDetails WHERE KEYFIELD = old.KEYFIELD; END");
        return statements;
    }
    // SECURITY DEFINER: a login that may delete appointments but was given no right on the new
    // table (an older copy's) still deletes, and the row here still goes with it. The schema is
    // fixed as it is now, so that no login's own search path can put another table in its place.
    statements << QStringLiteral(
        "CREATE OR REPLACE FUNCTION mirvo_booking_gone() RETURNS trigger LANGUAGE plpgsql "
        "SECURITY DEFINER SET search_path FROM CURRENT AS $$ BEGIN DELETE FROM BookingDetails WHERE KEYFIELD "
        "= "
        "OLD.KEYFIELD; RETURN NULL; END $$")
               << QStringLiteral("CREATE TRIGGER mirvo_booking_gone AFTER DELETE ON Schedules FOR EACH ROW "
                                 "EXECUTE FUNCTION mirvo_booking_gone()");
    // DROP ... IF EXISTS would tell of every missing trigger on standard error.
    statements << QStringLiteral("SET LOCAL client_min_messages = warning");
    for (const QString &table : tables)
        statements << ChangeNotices::watchStatements(table);
    return statements;
}

void ensureSearchIndex(QSqlDatabase db)
{
    const QString part = QStringLiteral("The search of customers");
    if (!isPostgres(db)) {
        SchemaStep::add(
            db, part, searchTable.createStatements(), [db] { return hasCustomerSearchIndex(db); });
        return;
    }
    // A trusted extension: the owner of the database may add it without being a superuser.
    SchemaStep::add(db, part, { QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm") },
        [db] { return hasCustomerSearchIndex(db); });
    for (const QString &column : trigramColumns) {
        SchemaStep::add(db, part,
            { QStringLiteral("CREATE INDEX %1 ON Customers USING gin (%2 gin_trgm_ops)")
                    .arg(trigramIndex(column), column) },
            [db, column] { return Catalogue::hasIndex(db, trigramIndex(column)); });
    }
}

} // namespace

bool hasCustomerTables(QSqlDatabase db)
{
    const QStringList present = db.tables();
    for (const QString &name : tables) {
        if (!present.contains(name, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool hasCustomerSearchIndex(QSqlDatabase db)
{
    if (!isPostgres(db))
        return searchTable.isPresent(db);
    for (const QString &column : trigramColumns) {
        if (!Catalogue::hasIndex(db, trigramIndex(column)))
            return false;
    }
    return true;
}

void ensureCustomerTables(QSqlDatabase db)
{
    if (!SchemaStep::add(db, QStringLiteral("The tables of customers"), tableStatements(db),
            [db] { return hasCustomerTables(db); }))
        return;
    ensureSearchIndex(db);
}
