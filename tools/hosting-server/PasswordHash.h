#pragma once

#include <QByteArray>
#include <QString>

namespace hosting {

// A password as the server keeps it: PBKDF2-HMAC-SHA256 over a random per-user salt. The
// iteration count is stored with the hash, so that it can grow without breaking old logins.
struct PasswordHash
{
    static constexpr int DEFAULT_ITERATIONS = 100000;
    // The shortest password the server accepts (seeded or changed).
    static constexpr int MIN_LENGTH = 8;

    QByteArray salt;
    QByteArray hash;
    int iterations = DEFAULT_ITERATIONS;

    static PasswordHash make(const QString &password, int iterations = DEFAULT_ITERATIONS);
    // Compares in constant time, so the answer's timing tells nothing about the hash.
    bool matches(const QString &password) const;
};

} // namespace hosting
