#pragma once

#include "fixture.h"

#include "menu/FastNavigator.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "platform/MovieClip.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include <memory>

// A room of the scene's size with a "fastMenuBtn" and a coordinator view in it, and the menu
// root in the coordinator, on an offscreen stage over a temporary course folder.
class MenuFixture
{
public:
    struct Item
    {
        QString thumb;
        QString label;
        QString category = QStringLiteral("NULL");
        QString screenId;
    };

    MenuFixture();
    ~MenuFixture();

    StageFixture &stage() { return *_stage; }
    platform::View *room() const { return _room; }
    platform::View *coordinator() const { return _coordinator; }
    platform::MovieClip *fastMenuBtn() const { return _fastMenuBtn; }
    menu::MainApplication *root() const { return _root; }
    menu::Navigator *strip() const;
    menu::FastNavigator *grid() const;

    // Menu data in the coordinator's form.
    static QByteArray menuData(const QList<Item> &items);
    // n items with thumbnails "1.png" ... written to images/thumbs at size (labels "Topic n").
    QList<Item> writeItems(int n, const QSize &size = {120, 80});

    // Makes the root with that data and puts it on the display; waits for the strip's
    // thumbnails (and the grid's, when there is one).
    menu::MainApplication *start(const QByteArray &data, bool secondMenu = false,
                                 bool insideTessel = false, bool wait = true);
    bool waitForStrip();
    bool waitForGrid();

    // Given to the root for its categories.
    std::function<int(const QString &)> screenIndexOf;
    QList<int> menuPositions;

    // MenuEvents the root and the coordinator have seen.
    QList<int> selected;
    int thumbsLoadedEvents = 0;

    // The pointer moves over the window to a scene point.
    void movePointer(const QPointF &scenePoint);
    void click(const QPointF &scenePoint);
    void press(const QPointF &scenePoint);
    void release(const QPointF &scenePoint);
    // Notches of the wheel (positive away from the learner) with the pointer there.
    void wheel(const QPointF &scenePoint, int notches);
    void advance(qint64 ms);

private:
    std::unique_ptr<StageFixture> _stage;
    QPointer<platform::View> _room;
    QPointer<platform::View> _coordinator;
    QPointer<platform::MovieClip> _fastMenuBtn;
    QPointer<menu::MainApplication> _root;
};

int runDataTests(int argc, char **argv);
int runStripTests(int argc, char **argv);
int runGridTests(int argc, char **argv);
