#include "PasswordHash.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace hosting {

namespace {

constexpr int SALT_BYTES = 16;
constexpr int HASH_BYTES = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, HASH_BYTES);
}

} // namespace

PasswordHash PasswordHash::make(const QString &password, int iterations)
{
    PasswordHash result;
    result.salt.resize(SALT_BYTES);
    QRandomGenerator::system()->generate(result.salt.begin(), result.salt.end());
    result.iterations = std::max(1, iterations);
    result.hash = derive(password, result.salt, result.iterations);
    return result;
}

bool PasswordHash::matches(const QString &password) const
{
    if (salt.isEmpty() || hash.size() != HASH_BYTES || iterations < 1)
        return false;
    const QByteArray candidate = derive(password, salt, iterations);
    unsigned char difference = 0;
    for (int i = 0; i < HASH_BYTES; ++i)
        difference |= static_cast<unsigned char>(candidate.at(i) ^ hash.at(i));
    return difference == 0;
}

} // namespace hosting
