#include "serverping.h"

#include <libpq-fe.h>
#include <thread>

namespace {

// A server that does not answer at all is given up after this many seconds; the next
// question asks again.
constexpr char pingTimeoutSeconds[] = "3";

} // namespace

ServerPing::ServerPing(const QString &conninfo)
    : m_answer(std::make_shared<std::atomic<int>>(Pending))
{
    std::thread([answer = m_answer, conninfo = conninfo.toUtf8()] {
        // The connection string goes in as dbname and is expanded; the keyword after it wins.
        const char *const keywords[] = { "dbname", "connect_timeout", nullptr };
        const char *const values[] = { conninfo.constData(), pingTimeoutSeconds, nullptr };
        const PGPing result = PQpingParams(keywords, values, 1);
        answer->store(result == PQPING_OK ? Accepting : Away);
    }).detach();
}

std::optional<bool> ServerPing::accepting() const
{
    const int answer = m_answer->load();
    if (answer == Pending)
        return std::nullopt;
    return answer == Accepting;
}
