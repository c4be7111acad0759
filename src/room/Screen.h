#pragma once

#include "platform/View.h"

#include <QList>
#include <QPointer>

#include <pugixml.hpp>

namespace platform {
class ContentLoader;
}

namespace room {

class RoomContext;
class ScreenNavigator;

// The base of every screen template and, used as it is, the plain screen. The navigator creates
// one per main screen it builds, gives it the main screen's element and its sub-screens
// (setData), adds it below its text and picture layers, and starts it through init() once the
// screen's background is in place. Templates override the hooks; the ones that override
// setData or removedFromStageHandler call the base first.
class Screen : public platform::View
{
    Q_OBJECT
public:
    explicit Screen(QQuickItem *parent = nullptr);
    ~Screen() override;

    // Stores the main screen's element and its sub-screens.
    virtual void setData(pugi::xml_node data, const QList<pugi::xml_node> &subData);
    // The template starts its own work here; the plain screen has none.
    virtual void init() { }
    // Enters the main screen of that ID (a sub-screen ID leads to its main screen).
    virtual void navigateToTarget(const QString &id);
    // Called by templates when they start showing; has no effect.
    virtual void slideRoomAnim() { }
    // What the drive mode reports of the live template: its registered name (empty for the
    // plain screen) and whatever the template adds (its step, its movie's frame, ...).
    virtual QVariantMap describe() const;

    // The name the navigator created the template under; empty for the plain screen.
    QString templateName() const { return _templateName; }
    void setTemplateName(const QString &name) { _templateName = name; }

    pugi::xml_node data() const { return _data; }
    const QList<pugi::xml_node> &subData() const { return _subData; }
    // The navigator that created the template (given before setData), dropped on removal.
    ScreenNavigator *sn() const;
    void setNavigator(ScreenNavigator *navigator);
    // The room the template is shown in, through its navigator; null without one.
    RoomContext *room() const;

    // The template's loader of its content movie or picture; the navigator's sync() moves this
    // loader's movie to narrator cue labels.
    QPointer<platform::ContentLoader> loader;
    // For the templates' own use; the base neither reads nor sets it.
    bool inited = false;

protected:
    // The template leaves the display: the navigator is dropped and a loader that does not look
    // after itself is unloaded (on iOS a content movie named by `Flash` stays for reuse).
    virtual void removedFromStageHandler();
    void onRemovedFromStage() override;

private:
    pugi::xml_node _data;
    QList<pugi::xml_node> _subData;
    QPointer<ScreenNavigator> _sn;
    QString _templateName;
};

} // namespace room
