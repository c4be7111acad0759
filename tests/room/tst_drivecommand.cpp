#include "DriveCommand.h"

#include <QTest>

using roomhost::DriveCommand;

class TestDriveCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail"); // path, text, key or count, by kind
        QTest::newRow("wait") << "wait 250" << int(DriveCommand::Kind::Wait) << "250";
        QTest::newRow("click") << "click screenNavigator/nextScreenButton"
                               << int(DriveCommand::Kind::Click)
                               << "screenNavigator/nextScreenButton";
        QTest::newRow("type keeps spaces")
            << "type answerBox two words" << int(DriveCommand::Kind::Type) << "answerBox|two words";
        QTest::newRow("key chord")
            << "key ctrl+shift+Left down" << int(DriveCommand::Kind::Key) << "left ctrl shift down";
        QTest::newRow("resume with url")
            << "resume http://x/y?PHPSESSID=1" << int(DriveCommand::Kind::Resume)
            << "http://x/y?PHPSESSID=1";
        QTest::newRow("menu") << "menu 3" << int(DriveCommand::Kind::Menu) << "3";
        QTest::newRow("pinch") << "pinch screenNavigator/contentField 2.5"
                               << int(DriveCommand::Kind::Pinch)
                               << "screenNavigator/contentField|2.5";
    }
    void parses()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QString error;
        const auto command = DriveCommand::parse(line, &error);
        QVERIFY2(command, qPrintable(error));
        QCOMPARE(int(command->kind), kind);
        switch (command->kind) {
        case DriveCommand::Kind::Wait:
            QCOMPARE(QString::number(command->milliseconds), detail);
            break;
        case DriveCommand::Kind::Menu:
            QCOMPARE(QString::number(command->index), detail);
            break;
        case DriveCommand::Kind::Type:
            QCOMPARE(command->path + "|" + command->text, detail);
            break;
        case DriveCommand::Kind::Key:
            QCOMPARE(QStringList({command->key, command->ctrl ? "ctrl" : "",
                                  command->shift ? "shift" : "",
                                  command->keyPhase == DriveCommand::KeyPhase::Down ? "down" : ""})
                         .join(' '),
                     detail);
            break;
        case DriveCommand::Kind::Resume:
            QCOMPARE(command->text, detail);
            break;
        case DriveCommand::Kind::Pinch:
            QCOMPARE(command->path + "|" + QString::number(command->factor), detail);
            break;
        default:
            QCOMPARE(command->path, detail);
        }
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown") << "jump 3";
        QTest::newRow("wait without number") << "wait soon";
        QTest::newRow("negative wait") << "wait -5";
        QTest::newRow("click without path") << "click";
        QTest::newRow("bad modifier") << "key meta+left";
        QTest::newRow("bad phase") << "key left sideways";
        QTest::newRow("menu without number") << "menu x";
        QTest::newRow("pinch without factor") << "pinch contentField";
        QTest::newRow("pinch to nothing") << "pinch contentField 0";
    }
    void rejects()
    {
        QFETCH(QString, line);
        QString error;
        QVERIFY(!DriveCommand::parse(line, &error));
        QVERIFY(!error.isEmpty());
    }

    void blankAndCommentLinesAreNoCommands()
    {
        QString error = QStringLiteral("stale");
        QVERIFY(!DriveCommand::parse(QStringLiteral("   "), &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!DriveCommand::parse(QStringLiteral("# a comment"), &error));
        QVERIFY(error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDriveCommand)
#include "tst_drivecommand.moc"
