/*
 * Carries out reads and writes of customers and services through their stores. Each write is
 * wrapped in inTransaction and emits changed once it is done. Edits go through editUnchanged,
 * which compares the stored row with the one read before writing. On a database other than
 * PostgreSQL, an owned BackgroundCompaction is started after an erasure or when due, and its
 * finished signal is forwarded as compacted.
 */
#include "registerchanges.h"

#include "appointmentchanges.h"
#include "data/backgroundcompaction.h"
#include "data/customerstore.h"
#include "data/engine.h"
#include "data/filecompaction.h"
#include "data/servicestore.h"
#include "data/transaction.h"
#include "platform/errors.h"

#include <QSaveFile>

namespace {

// Runs `write` in one transaction and commits it; returns what it returns.
template<typename Write> auto inTransaction(QSqlDatabase db, Write write) -> decltype(write())
{
    // Opening, writing and committing all sit inside the lambda given to retryLostTransaction, so
    // whatever it repeats is a whole transaction.
    return retryLostTransaction([&] {
        Transaction transaction(db);
        auto result = write();
        transaction.commit();
        return result;
    });
}

// Writes `values` over the row `read` showed, unless another workstation changed the row since:
// then nothing is written and the answer is false.
template<typename Store, typename Row> bool editUnchanged(QSqlDatabase db, const Row &read, const Row &values)
{
    return inTransaction(db, [&] {
        Store store(db);
        // A row changed or deleted since it was read compares unequal, so nothing is written and
        // false is returned. The check and the update share one transaction.
        if (store.find(read.id) != read)
            return false;
        Row row = values;
        // The id comes from the read row, so any id in `values` is ignored.
        row.id = read.id;
        store.update(row);
        return true;
    });
}

} // namespace

RegisterChanges::RegisterChanges(QSqlDatabase db, AppointmentChanges *appointments, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_appointments(appointments)
{
    // Without PostgreSQL the file gets a compactor; otherwise m_compaction stays null, which
    // compactIfDue and isCompacting both check.
    if (!isPostgres(m_db)) {
        m_compaction = std::make_unique<BackgroundCompaction>(m_db.databaseName());
        connect(m_compaction.get(), &BackgroundCompaction::finished, this, &RegisterChanges::compacted);
    }
}

RegisterChanges::~RegisterChanges() = default;

QList<Customer> RegisterChanges::searchCustomers(const QString &term, int limit) const
{
    return CustomerStore(m_db).search(term, limit);
}

std::optional<Customer> RegisterChanges::customer(int id) const
{
    return CustomerStore(m_db).find(id);
}

QList<Appointment> RegisterChanges::bookingsOf(int customer) const
{
    return CustomerStore(m_db).bookings(customer);
}

QList<Service> RegisterChanges::services() const
{
    return ServiceStore(m_db).all();
}

int RegisterChanges::createCustomer(const Customer &values)
{
    const int id = inTransaction(m_db, [&] { return CustomerStore(m_db).insert(values); });
    emit changed();
    return id;
}

bool RegisterChanges::editCustomer(const Customer &read, const Customer &values)
{
    const bool written = editUnchanged<CustomerStore>(m_db, read, values);
    if (written)
        emit changed();
    return written;
}

CustomerErasure RegisterChanges::eraseCustomer(int id)
{
    const CustomerErasure erased = ::eraseCustomer(m_db, id);
    if (m_appointments)
        m_appointments->forgetHistory();
    emit changed();
    // Also when nothing was erased here: a run without marks to clear ends at once.
    if (m_compaction)
        m_compaction->start();
    return erased;
}

void RegisterChanges::compactIfDue()
{
    if (m_compaction && FileCompaction::isDue(m_db))
        m_compaction->start();
}

bool RegisterChanges::isCompacting() const
{
    return m_compaction && m_compaction->isRunning();
}

bool RegisterChanges::exportCustomer(int id, const QString &path, const std::function<QString(int)> &texts)
{
    const std::optional<CustomerData> data = readCustomerData(m_db, id);
    if (!data)
        return false;
    QSaveFile file(path);
    // QSaveFile replaces `path` only on commit, so a failed write leaves any earlier file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(customerDataText(m_db, *data, texts).toUtf8()) < 0
        || !file.commit())
        throw MirvoError(file.errorString());
    return true;
}

int RegisterChanges::createService(const Service &values)
{
    const int id = inTransaction(m_db, [&] { return ServiceStore(m_db).insert(values); });
    emit changed();
    return id;
}

bool RegisterChanges::editService(const Service &read, const Service &values)
{
    const bool written = editUnchanged<ServiceStore>(m_db, read, values);
    if (written)
        emit changed();
    return written;
}

void RegisterChanges::removeService(int id)
{
    // The lambda returns a value because inTransaction stores write()'s result, which cannot be
    // void.
    inTransaction(m_db, [&] {
        ServiceStore(m_db).remove(id);
        return true;
    });
    emit changed();
}
