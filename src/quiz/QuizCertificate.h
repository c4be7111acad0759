#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace platform {
class View;
}

namespace quiz {

// Prints the completion certificate: the job starts (the learner may decline), the certificate
// view is made behind the room and drawn on the page, its texts as text. Errors go to the
// debug log and to the caller's failed (the room's debug text).
class QuizCertificate
{
public:
    QuizCertificate() = delete;

    // What the certificate says: the course, the score, the learner's name (empty when the
    // tracking back-end does not know it) and the day.
    struct Result
    {
        QString courseName;
        int ratio = 0;
        QString learnerName;
        QDate date;
    };

    // host: a view on the stage the certificate is laid out on. done: runs with the file the
    // certificate went to (empty for a printer) once the page is sent; failed with the message
    // of an error.
    using Failed = std::function<void(const QString &message)>;
    static void print(platform::View *host, const Result &result,
                      std::function<void(const QString &path)> done = {}, Failed failed = {});
};

} // namespace quiz
