#pragma once

#include "RecordingBackend.h"

#include <QByteArray>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace platform {
class Stage;
}

// An offscreen window with a stage, a course folder in a temporary directory, a recording
// tracking back-end, and the debug lines written while the fixture lives.
class QuizFixture
{
public:
    QuizFixture();
    ~QuizFixture();

    QQuickWindow *window() const { return _window.get(); }
    platform::Stage *stage() const { return _stage; }
    RecordingBackend *backend() const { return _backend; }
    QString courseDir() const { return _dir.path(); }
    void writeFile(const QString &relativePath, const QByteArray &bytes) const;

    static bool processUntil(const std::function<bool()> &done, int turns = 200);
    static QStringList &log();

private:
    std::unique_ptr<QQuickWindow> _window;
    platform::Stage *_stage = nullptr;
    RecordingBackend *_backend = nullptr;
    QTemporaryDir _dir;
};

// A parsed document that stays alive as long as the value.
struct Xml
{
    explicit Xml(const QByteArray &text);
    pugi::xml_node root() const { return document->document_element(); }
    std::shared_ptr<pugi::xml_document> document;
};

// Builders of quiz definitions for the tests.
namespace quizxml {
// A question element. answers: "C" for a correct answer, "W" for a wrong one, one letter each,
// with Order 1, 2, ... and Score 10 for correct ones.
QByteArray question(const QString &id, const QString &answers, const QString &type = "exam",
                    const QString &extraAttributes = {}, const QString &feedback = {});
QByteArray quizes(const QList<QByteArray> &questions);
QByteArray settings(const QStringList &children);
} // namespace quizxml

int runDataTests(int argc, char **argv);
int runLogicTests(int argc, char **argv);
int runViewTests(int argc, char **argv);
int runQuizTests(int argc, char **argv);
int runCertificateTests(int argc, char **argv);
