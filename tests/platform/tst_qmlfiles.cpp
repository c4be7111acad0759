#include "platform/Clock.h"
#include "platform/QmlEngines.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

// Every QML file of the project, layouts and content movies alike, loads and makes its object
// without errors or warnings. Files are found in the source tree when the test runs, so new
// layouts are covered without listing them.
class TestQmlFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::Clock::useVirtualTime(); }

    void loads_data()
    {
        QTest::addColumn<QString>("file");
        const QDir source(QStringLiteral(LECTERN_SOURCE_DIR));
        QStringList roots = {source.filePath("src"), source.filePath("examples"),
                             source.filePath("tests/platform/sample")};
        const auto fixtures = QDir(QStringLiteral(LECTERN_FIXTURES_DIR))
                                  .entryInfoList({"ok-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo &folder : fixtures)
            roots << folder.absoluteFilePath();
        QStringList files;
        for (const QString &root : std::as_const(roots)) {
            QDirIterator it(root, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        files.sort();
        QVERIFY(!files.isEmpty());
        for (const QString &file : std::as_const(files))
            QTest::newRow(qPrintable(source.relativeFilePath(file))) << file;
    }

    void loads()
    {
        QFETCH(QString, file);
        QQmlEngine engine;
        platform::QmlEngines::addImportPaths(&engine);
        engine.setOutputWarningsToStandardError(false);
        QStringList warnings;
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &list) {
            for (const QQmlError &error : list)
                warnings << error.toString();
        });
        QQmlComponent component(&engine, QUrl::fromLocalFile(file),
                                QQmlComponent::PreferSynchronous);
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY2(qobject_cast<QQuickItem *>(object.get()), "the root is not an item");
        platform::Clock::instance().advanceFrames(2);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

QTEST_MAIN(TestQmlFiles)
#include "tst_qmlfiles.moc"
