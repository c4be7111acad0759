#pragma once

#include <QString>

#include <functional>

namespace platform {
class View;
}

namespace quiz {

// Prints the completion certificate: the job starts (the learner may decline), the certificate
// view is made and pictured behind the room, and the page goes to the job. Errors go to the
// debug log and to the caller's failed (the room's debug text).
class QuizCertificate
{
public:
    QuizCertificate() = delete;

    // How many picture pixels each point of the certificate gets: print quality.
    static constexpr int PIXELS_PER_POINT = 3;

    // host: a view on the stage the certificate is pictured on. done: runs with the file the
    // certificate went to (empty for a printer) once the page is sent; failed with the message
    // of an error.
    using Failed = std::function<void(const QString &message)>;
    static void print(platform::View *host, const QString &courseName, int ratio,
                      std::function<void(const QString &path)> done = {}, Failed failed = {});
};

} // namespace quiz
