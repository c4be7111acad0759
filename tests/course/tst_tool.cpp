#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(LECTERN_COURSE_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString fixture(const char *name)
{
    return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
}

} // namespace

class TestTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // `inspect` prints the course as the player reads it; compared with reviewed JSON.
    void inspectMatchesGolden_data()
    {
        QTest::addColumn<QString>("course");
        QTest::newRow("worked example with every section") << "ok-course-basic";
        QTest::newRow("s IDs, four-character IDs, no sections") << "ok-course-sids";
    }
    void inspectMatchesGolden()
    {
        QFETCH(QString, course);
        const Run run = runTool({"inspect", fixture(course.toLatin1())});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        QFile golden(QStringLiteral(GOLDEN_DIR "/") + course + QStringLiteral(".json"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument actual = QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonDocument expected = QJsonDocument::fromJson(golden.readAll());
        QVERIFY(!expected.isNull());
        if (actual != expected)
            qWarning().noquote() << run.out;
        QCOMPARE(actual, expected);
    }

    void inspectReportsParseErrors()
    {
        const Run run = runTool({"inspect", fixture("broken-course-xml")});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray("xml/information.xml:5:5: Start-end tags mismatch\n"));
    }

    void check_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("clean course") << "ok-course-basic" << 0 << QStringList();
        QTest::newRow("clean s IDs") << "ok-course-sids" << 0 << QStringList();
        QTest::newRow("not well-formed")
            << "broken-course-xml" << 1
            << QStringList {"xml/information.xml:5:5: Start-end tags mismatch"};
        QTest::newRow("empty file")
            << "broken-course-empty" << 1
            << QStringList {"xml/information.xml:1:1: No document element found"};
        QTest::newRow("not UTF-8")
            << "broken-course-encoding" << 1
            << QStringList {"xml/information.xml:3: the text is not valid UTF-8 here: save the "
                            "file as UTF-8 or name its encoding in the XML declaration"};
        const QString at = QStringLiteral("xml/information.xml:");
        // Annotated scripts compile; blank ones are no scripts.
        QTest::newRow("click scripts")
            << "broken-course-scripts" << 1
            << QStringList {at
                                + "11: the click script of Image_1 does not compile (line 2 of the "
                                  "script): Expected token `,'",
                            at
                                + "12: the click script of Image_2 does not compile (line 1 of the "
                                  "script): Expected token `}'",
                            at
                                + "17: the click script of Flash does not compile (line 1 of the "
                                  "script): Unexpected token `;'"};
        QTest::newRow("everything that will not work")
            << "broken-course-check" << 1
            << QStringList {
                   at + "6: menu item \"Lost\" opens screen \"7\", which the course does not have",
                   at + "6: thumbnail images/thumbs/t7.png is missing",
                   at
                       + "7: menu item \"No thumb\" opens screen \"2\", which the course does not "
                         "have",
                   at + "7: menu item \"No thumb\" names no thumbnail",
                   at + "11: sub-screen 105 comes before every main screen, so it belongs to none",
                   at + "15: Template \"15\" is outside 1-14: screen 1 shows as a plain screen",
                   at + "16: picture images/missing.png is missing",
                   at
                       + "17: content movie movies/intro-movie.swf is missing "
                         "(movies/intro-movie.qml)",
                   at + "19: Image_3 is never shown: the series stops at the missing Image_2",
                   at + "22: Content_4 is never shown: the series stops at the missing Content_3",
                   at + "23: narrator file narrator/gone.mp4 is missing",
                   at
                       + "24: background images/bg.swf is a content movie, which is never shown as "
                         "a background",
                   at
                       + "27: screen ID \"1\" is used again (first at line 14); lookups by ID find "
                         "the first one",
                   at
                       + "29: video ../outside/clip.mp4 lies outside the course folder, so it is "
                         "never loaded",
                   at + "30: narrator file narrator/old.flv is missing",
                   at + "31: background images/photo.jpg is missing",
                   at + "33: the screen has no screen_id",
                   at
                       + "35: picture http://example.com/pic.png lies outside the course folder, "
                         "so it is never loaded",
                   at + "38: content movie intro.swf is missing (intro.qml)",
                   at + "39: loading picture images/loading.png is missing",
               };
        // The book's component is there; the galleries' and the list's are not, and the
        // folder needs none.
        QTest::newRow("components the course lacks")
            << "broken-course-components" << 1
            << QStringList {at
                                + "5: screen 1 (Template 2) needs the component Blocks3D.qml, "
                                  "which the course folder lacks: copy it from the course kit, "
                                  "or the screen shows only its title and text",
                            at
                                + "15: screen 3 (Template 8) needs the component Block3Dv2.qml, "
                                  "which the course folder lacks: copy it from the course kit, "
                                  "or the screen shows only its title and text",
                            at
                                + "20: screen 4 (Template 14) needs the component "
                                  "SortableList.qml, which the course folder lacks: copy it "
                                  "from the course kit, or the screen shows only its title and "
                                  "text"};
        // A course path is a file name as the player reads it: "b%20c.png" is no "b c.png".
        QTest::newRow("file names as they stand")
            << "broken-room-file-names" << 1
            << QStringList {at + "7: menu item \"One\" names no thumbnail",
                            at + "7: menu picture images/2.jpg is missing",
                            at + "17: picture images/b%20c.png is missing"};
        QTest::newRow("no screens")
            << "broken-room-capital-screens" << 1
            << QStringList {
                   at
                       + "3: The course has no screens: <Screen> is not <screen> (element names "
                         "are case-sensitive)",
                   at + "6: menu item \"One\" opens screen \"1\", which the course does not have",
                   at + "6: menu item \"One\" names no thumbnail",
                   at + "6: menu picture images/2.jpg is missing"};
    }
    void checkQuizzes_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QStringList>("lines");
        const QString at = QStringLiteral("xml/information.xml:");
        QTest::newRow("quiz screens")
            << "broken-quiz-check"
            << QStringList {
                   at
                       + "5: quiz screen 1 has no settings inside Quizes: "
                         "it asks no question and the course moves past it",
                   at
                       + "5: quiz screen 1 reads quizXML.xml, which is "
                         "missing",
                   at
                       + "14: PassMark 100 cannot be reached: free-text "
                         "questions never count as correct, so at most "
                         "50% is scored",
                   at
                       + "17: question S1 has no answer marked correct: "
                         "it completes on the first choice, as incorrect",
                   at
                       + "28: quiz screen 3 reads quizXML.xml, which is "
                         "missing",
               };
        QTest::newRow("settings out of range, answers beyond the limit")
            << "broken-quiz-settings"
            << QStringList {
                   at + "28: FontSize \"100000\" is outside 8-72: 72 is used",
                   at
                       + "38: FontSize \"-2147483648\" is outside 8-72: the views' own sizes "
                         "are used",
                   at + "52: PassMark \"150\" is outside 0-100: 100 is used",
                   at + "66: question M1 has 21 answers: the first 20 are asked"};
        QTest::newRow("quiz file")
            << "broken-quiz-file"
            << QStringList {"quizXML.xml:8: question Q2 has no answer marked "
                            "correct: it completes on the first choice, as "
                            "incorrect"};
    }
    void checkQuizzes()
    {
        QFETCH(QString, course);
        QFETCH(QStringList, lines);
        const Run run = runTool({"check", fixture(course.toLatin1())});
        QCOMPARE(QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
        QCOMPARE(run.status, 1);
    }

    void check()
    {
        QFETCH(QString, course);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        const Run run = runTool({"check", fixture(course.toLatin1())});
        const QStringList actual
            = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(actual, lines);
        QCOMPARE(run.status, status);
    }

    // Made here: a copy of a clean course whose menu pictures are a link out of the folder and
    // a FIFO, and then whose document is a FIFO. Nothing waits for a writer.
    void linksAndSpecialFilesAreReported()
    {
        QTemporaryDir top;
        const QDir dir(top.path());
        QProcess copy;
        copy.start("cp", {"-r", fixture("ok-course-basic"), dir.filePath("course")});
        QVERIFY(copy.waitForFinished() && copy.exitCode() == 0);
        QVERIFY(QFile::rename(dir.filePath("course/images/p1.png"), dir.filePath("p1.png")));
        QVERIFY(QFile::link(dir.filePath("p1.png"), dir.filePath("course/images/p1.png")));
        QVERIFY(QFile::remove(dir.filePath("course/images/p2.png")));
        const auto fifo = [](const QString &path) {
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        };
        QVERIFY(fifo(dir.filePath("course/images/p2.png")));

        Run run = runTool({"check", dir.filePath("course")});
        QCOMPARE(run.status, 1);
        QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts),
                 (QStringList {"xml/information.xml:6: menu picture images/p1.png links outside "
                               "the course folder, so it is never loaded",
                               "xml/information.xml:7: menu picture images/p2.png is not a "
                               "regular file, so it is never loaded"}));

        const QString document = dir.filePath("course/xml/information.xml");
        QVERIFY(QFile::remove(document));
        QVERIFY(fifo(document));
        run = runTool({"check", dir.filePath("course")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("xml/information.xml is not a regular file"), run.err);
    }

    // Made here: a screen body and a quiz question past the length a text field lays out.
    void textsPastTheLengthLimitAreReported()
    {
        QTemporaryDir top;
        const QDir dir(top.path());
        QVERIFY(dir.mkpath("xml"));
        const QByteArray longText(100001, 'x');
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write("xml/information.xml",
                      "<screens>\n<screen><screen_id>1</screen_id>\n<Content>" + longText
                          + "</Content>\n<Content_1>short</Content_1></screen>\n"
                            "<screen><screen_id>2</screen_id><Template>1</Template>\n"
                            "<Quizes><settings><Show_Results>1</Show_Results></settings>"
                            "</Quizes></screen>\n</screens>"));
        QVERIFY(write("quizXML.xml",
                      "<Quizes><Quiz identifier=\"QL01\" Type=\"exam\">\n<Question "
                      "QuestionID=\"L1\" QuestionType=\"exam\" Title=\"Long\" qType=\"MC\">"
                      "<Text>short</Text><Answers><Answer AnswerID=\"L11\" Correct=\"1\">"
                      "<Text>"
                          + longText + "</Text></Answer></Answers></Question></Quiz></Quizes>"));
        const Run run = runTool({"check", dir.path()});
        QCOMPARE(run.status, 1);
        QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts),
                 (QStringList {"xml/information.xml:3: Content of screen 1 has 100001 characters: "
                               "the first 100000 are shown",
                               "quizXML.xml:2: answer L11 of question L1 has 100001 characters: "
                               "the first 100000 are shown"}));
    }

    // The package's mastery score is the pass mark as the quiz reads it, so the LMS and the
    // quiz agree on who passed; a mark the quiz would correct is a finding, and no package.
    void packageMasteryScore_data()
    {
        QTest::addColumn<QString>("passMark"); // the element as written
        QTest::addColumn<QString>("mastery"); // empty: no package
        QTest::newRow("as written") << "<PassMark>75</PassMark>"
                                    << "75";
        QTest::newRow("a fraction, cut as the quiz cuts it") << "<PassMark>80.5</PassMark>"
                                                             << "80";
        QTest::newRow("none: everybody passes") << ""
                                                << "0";
        QTest::newRow("above 100") << "<PassMark>150</PassMark>"
                                   << "";
    }
    void packageMasteryScore()
    {
        QFETCH(QString, passMark);
        QFETCH(QString, mastery);
        QTemporaryDir top;
        const QDir dir(top.path());
        QProcess copy;
        copy.start("cp", {"-r", fixture("ok-lms-course"), dir.filePath("course")});
        QVERIFY(copy.waitForFinished() && copy.exitCode() == 0);
        QFile definition(dir.filePath("course/xml/information.xml"));
        QVERIFY(definition.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(definition.readAll());
        definition.close();
        QVERIFY(text.contains("<PassMark>75</PassMark>"));
        text.replace("<PassMark>75</PassMark>", passMark);
        QVERIFY(definition.open(QIODevice::WriteOnly | QIODevice::Truncate));
        definition.write(text.toUtf8());
        definition.close();

        const QString zip = dir.filePath("course.zip");
        const Run run = runTool({"package", dir.filePath("course"), zip});
        if (mastery.isEmpty()) {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.out.contains("PassMark \"150\" is outside 0-100"), run.out);
            QVERIFY(!QFile::exists(zip));
            return;
        }
        QCOMPARE(run.status, 0);
        QFile package(zip);
        QVERIFY(package.open(QIODevice::ReadOnly));
        // The manifest is a stored entry: its text is in the archive as written.
        const QByteArray bytes = package.readAll();
        QVERIFY(bytes.contains(
            QStringLiteral("<adlcp:masteryscore>%1</adlcp:masteryscore>").arg(mastery).toUtf8()));
    }

    void unreadableFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("no such folder")
            << QStringList {"check", fixture("no-such-course")} << QByteArray("is not a folder");
        QTest::newRow("no course definition")
            << QStringList {"check", QStringLiteral(LECTERN_FIXTURES_DIR)}
            << QByteArray("cannot read");
        QTest::newRow("inspect, no such folder")
            << QStringList {"inspect", fixture("no-such-course")} << QByteArray("is not a folder");
        QTest::newRow("unknown command")
            << QStringList {"lint", fixture("ok-course-basic")} << QByteArray("usage:");
    }
    void unreadableFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        const Run run = runTool(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(error), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
