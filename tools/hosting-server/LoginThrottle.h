#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace hosting {

// Failed logins counted per account (the name typed, folded) and per client address over a
// window: past the limit, logins are refused until the oldest failure leaves the window. A
// login that succeeds clears its account's count.
class LoginThrottle
{
public:
    static constexpr qint64 WINDOW_SECONDS = 15 * 60;

    // perAccount failures within the window block the account; ADDRESS_FACTOR times as many
    // block the address.
    static constexpr int ADDRESS_FACTOR = 4;
    explicit LoginThrottle(int perAccount = 5)
        : _perAccount(perAccount)
    { }

    bool allows(const QString &account, const QString &address, qint64 now);
    void failed(const QString &account, const QString &address, qint64 now);
    void succeeded(const QString &account);

private:
    static int recent(QList<qint64> &times, qint64 now);

    int _perAccount;
    QHash<QString, QList<qint64>> _accounts;
    QHash<QString, QList<qint64>> _addresses;
};

} // namespace hosting
