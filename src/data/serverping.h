#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

// Asks a PostgreSQL server, in a thread of its own, whether it takes connections now, so that
// a server that is away (or a network that swallows the packets) never holds the window.
// The question starts with the object; the thread finishes by itself, also after the object
// is gone.
class ServerPing
{
public:
    // `conninfo` is a libpq connection string; the answer comes within a few seconds.
    explicit ServerPing(const QString &conninfo);

    // None while the question is open; then whether the server takes connections.
    std::optional<bool> accepting() const;

private:
    enum Answer
    {
        Pending,
        Accepting,
        Away
    };
    std::shared_ptr<std::atomic<int>> m_answer;
};
