#pragma once

#include <optional>

// A write in one transaction that the user may first have to agree to. `write(guard)` runs the
// write and calls `guard(written)` with the rows inside its transaction. Should `find(written)`
// turn up what `answered(found, accepted)` says the user has not agreed to, the guard stops the
// write, which rolls it back, so that no other workstation waits while the user reads. Then
// `confirm(found)` asks (it throws to decline) and the write runs again, asking again only if
// what it finds is no longer what was agreed to. Without `find` nothing is asked.
template<typename Found, typename Find, typename Confirm, typename Answered, typename Write>
auto writeWhenAnswered(const Find &find, const Confirm &confirm, const Answered &answered, const Write &write)
{
    struct Unanswered
    {
    };
    std::optional<Found> accepted;
    for (;;) {
        Found found {};
        const auto guard = [&](const auto &written) {
            if (!find)
                return;
            found = find(written);
            if (!answered(found, accepted))
                throw Unanswered();
        };
        try {
            return write(guard);
        } catch (const Unanswered &) { }
        confirm(found);
        accepted = found;
    }
}
