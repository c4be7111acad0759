/*
 * Failure times, in seconds, are kept in one list per account and one per address. failed()
 * appends to both, and allows() reads them through recent(), which drops expired entries.
 */
#include "LoginThrottle.h"

namespace hosting {

// A failure exactly 900 seconds old no longer counts.
int LoginThrottle::recent(QList<qint64> &times, qint64 now)
{
    times.removeIf([now](qint64 at) { return now - at >= WINDOW_SECONDS; });
    return int(times.size());
}

bool LoginThrottle::allows(const QString &account, const QString &address, qint64 now)
{
    // contains() comes first because operator[] would store an empty list for every name asked
    // about.
    const bool accountOk
        = !_accounts.contains(account) || recent(_accounts[account], now) < _perAccount;
    // With the default limit of 5, an address is refused at 20 failures.
    const bool addressOk = !_addresses.contains(address)
        || recent(_addresses[address], now) < _perAccount * ADDRESS_FACTOR;
    return accountOk && addressOk;
}

void LoginThrottle::failed(const QString &account, const QString &address, qint64 now)
{
    _accounts[account].append(now);
    _addresses[address].append(now);
    // Forget what has left the window, so that a stream of names cannot fill the memory.
    if (_accounts.size() > 10000)
        _accounts.removeIf([now](auto it) { return recent(it.value(), now) == 0; });
    if (_addresses.size() > 10000)
        _addresses.removeIf([now](auto it) { return recent(it.value(), now) == 0; });
}

void LoginThrottle::succeeded(const QString &account)
{
    // The address keeps its failures.
    _accounts.remove(account);
}

} // namespace hosting
