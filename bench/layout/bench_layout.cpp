// How long the room program takes to lay out and draw a screen that a hostile course maker
// wrote, beside an ordinary screen of the same kind: a fresh `room --offscreen --virtual-time
// --drive -` per run on a course made here, timed from the process's start to its answer of
// `state` after the screen is entered and a picture of it written (virtual time: the waits
// themselves take no real time). Cases: a body of a million letters without a space, a body of
// a million characters of words, a quiz question of ten thousand answers, a question of a
// million letters without a space. Printed: median of the runs and its ratio to the ordinary
// screen's. Goal: each hostile screen well under a second, a small multiple of the ordinary.
// Run: build/bin/bench_layout [RUNS] (default 3).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const QByteArray MENU
    = "<background><menu><item item_url=\"1\" item_label=\"One\"/></menu></background>";

QByteArray plainScreen(const QByteArray &body)
{
    return "<screens>" + MENU
        + "<screen><screen_id>1</screen_id><Title x=\"40\" y=\"70\" "
          "width=\"600\" height=\"40\">Screen</Title><Content x=\"40\" y=\"140\" width=\"500\" "
          "height=\"300\">"
        + body + "</Content></screen></screens>";
}

QByteArray quizScreen()
{
    return "<screens>" + MENU
        + "<screen><screen_id>1</screen_id><Template>1</Template><Quizes>"
          "<settings><Show_Results>1</Show_Results></settings></Quizes></screen></screens>";
}

QByteArray quizFile(const QByteArray &text, int answers)
{
    QByteArray xml = "<Quizes><Quiz identifier=\"QB01\" Type=\"exam\"><Question QuestionID=\"B1\" "
                     "QuestionType=\"exam\" Title=\"Question\" qType=\"MC\"><Text>"
        + text + "</Text><Answers>";
    for (int n = 1; n <= answers; ++n)
        xml += "<Answer AnswerID=\"B" + QByteArray::number(n) + "\" Correct=\""
            + (n == 1 ? "1" : "0") + "\" Order=\"" + QByteArray::number(n) + "\"><Text>Answer "
            + QByteArray::number(n) + "</Text></Answer>";
    return xml + "</Answers></Question></Quiz></Quizes>";
}

QByteArray words(int characters)
{
    QByteArray text;
    text.reserve(characters);
    while (text.size() < characters)
        text += "words of a body ";
    return text.left(characters);
}

struct Case
{
    const char *name;
    const char *reference; // the ordinary case it is judged beside; null for a reference
    QByteArray document;
    QByteArray quiz;
};

bool writeCourse(const QString &folder, const Case &c)
{
    const QDir dir(folder);
    if (!dir.mkpath("xml"))
        return false;
    QFile document(dir.filePath("xml/information.xml"));
    if (!document.open(QIODevice::WriteOnly) || document.write(c.document) != c.document.size())
        return false;
    if (c.quiz.isEmpty())
        return true;
    QFile quiz(dir.filePath("quizXML.xml"));
    return quiz.open(QIODevice::WriteOnly) && quiz.write(c.quiz) == c.quiz.size();
}

// Milliseconds from the start of the process to its state line; negative when it failed.
double timeOnce(const QString &course, const QString &data)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    QProcess room;
    room.setProcessEnvironment(environment);
    room.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    room.start(QStringLiteral(ROOM_BINARY),
               {QStringLiteral("--course"), course, QStringLiteral("--reload-to"),
                QStringLiteral("1"), QStringLiteral("--offscreen"),
                QStringLiteral("--virtual-time"), QStringLiteral("--data-dir"), data,
                QStringLiteral("--drive"), QStringLiteral("-")});
    room.write(
        QStringLiteral("wait 2000\nscreenshot %1/shot.png\nstate\nquit\n").arg(data).toUtf8());
    QByteArray out;
    while (timer.elapsed() < 120000) {
        room.waitForReadyRead(5);
        out += room.readAllStandardOutput();
        if (out.contains("\"phase\""))
            break;
        if (room.state() == QProcess::NotRunning)
            return -1;
    }
    const double at = double(timer.nsecsElapsed()) / 1e6;
    room.waitForFinished(60000);
    return out.contains("\"running\"") ? at : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3);
    const QByteArray unbroken(1000000, 'x');
    const std::vector<Case> cases = {
        {"ordinary body (600 characters)", nullptr, plainScreen(words(600)), {}},
        {"body of 1,000,000 letters without a space",
         "ordinary body (600 characters)",
         plainScreen(unbroken),
         {}},
        {"body of 1,000,000 characters of words",
         "ordinary body (600 characters)",
         plainScreen(words(1000000)),
         {}},
        {"ordinary question (3 answers)", nullptr, quizScreen(), quizFile("Which one?", 3)},
        {"question of 10,000 answers", "ordinary question (3 answers)", quizScreen(),
         quizFile("Which one?", 10000)},
        {"question of 1,000,000 letters without a space", "ordinary question (3 answers)",
         quizScreen(), quizFile(unbroken, 3)},
    };
    QTemporaryDir top;
    std::vector<double> medians;
    std::printf("screen laid out and drawn, fresh process each run, median of %d runs\n", runs);
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString course = top.filePath(QStringLiteral("course%1").arg(i));
        if (!writeCourse(course, cases[i])) {
            std::fprintf(stderr, "cannot write the course of \"%s\"\n", cases[i].name);
            return 1;
        }
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            const QString data = top.filePath(QStringLiteral("data%1-%2").arg(i).arg(run));
            QDir().mkpath(data);
            const double ms = timeOnce(course, data);
            if (ms < 0) {
                std::fprintf(stderr, "\"%s\": the room did not lay out the screen\n",
                             cases[i].name);
                return 1;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        medians.push_back(times[times.size() / 2]);
        double reference = 0;
        for (size_t j = 0; j < i; ++j) {
            if (cases[i].reference && std::strcmp(cases[j].name, cases[i].reference) == 0)
                reference = medians[j];
        }
        if (reference > 0)
            std::printf("  %-48s %7.0f ms  %.2fx the ordinary screen\n", cases[i].name,
                        medians.back(), medians.back() / reference);
        else
            std::printf("  %-48s %7.0f ms  (reference)\n", cases[i].name, medians.back());
    }
    return 0;
}
