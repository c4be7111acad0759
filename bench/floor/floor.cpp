// The floor of start-up: a Qt Quick window of the scene's size (1070 x 650) with one rich text
// item, its first frame grabbed to a PNG, and the program ends. bench_startup runs it beside
// the room, in the same environment (offscreen, software renderer).
//   bench_floor FILE
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_floor FILE\n");
        return 2;
    }
    QQuickWindow window;
    window.resize(1070, 650);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Text {\n"
                      "    x: 40; y: 70; width: 620\n"
                      "    wrapMode: Text.WordWrap\n"
                      "    textFormat: Text.RichText\n"
                      "    text: '<p><font size=\"6\" color=\"#1F4E79\"><b>Welcome to Workplace "
                      "Safety</b></font></p><p>In the next fifteen minutes you will learn to "
                      "spot common hazards, choose the right protective equipment and know what "
                      "to do when something goes wrong.</p>'\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/floor.qml")));
    std::unique_ptr<QObject> text(component.create());
    auto *item = qobject_cast<QQuickItem *>(text.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    window.show();
    const QImage frame = window.grabWindow();
    return !frame.isNull() && frame.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
