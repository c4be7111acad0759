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
// screen's background is in place.
//
// The operations the navigator and the drive mode call are the base's own; each does the base's
// step and then calls the template's hook (onSetData, onInit, onNavigateToTarget, onDescribe,
// onRemoved), so a template fills in what it does without having to remember the base.
class Screen : public platform::View
{
    Q_OBJECT
public:
    explicit Screen(QQuickItem *parent = nullptr);
    ~Screen() override;

    // Stores the main screen's element and its sub-screens, then onSetData().
    void setData(pugi::xml_node data, const QList<pugi::xml_node> &subData);
    // The template starts its own work (onInit); the plain screen has none.
    void init();
    // Enters the main screen of that ID (a sub-screen ID leads to its main screen), or what
    // the template's onNavigateToTarget makes of it.
    void navigateToTarget(const QString &id);
    // Called by templates when they start showing; has no effect.
    void slideRoomAnim() { }
    // What the drive mode reports of the live template: its registered name ("Screen" for the
    // plain screen) and whatever the template's onDescribe adds (its step, its movie's frame).
    QVariantMap describe() const;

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
    platform::ContentLoader *loader() const;

protected:
    // The hooks, each called after the base's step.
    virtual void onSetData() { }
    virtual void onInit() { }
    // The default is the room's jump (jumpToScreen).
    virtual void onNavigateToTarget(const QString &id) { jumpToScreen(id); }
    virtual void onDescribe(QVariantMap &description) const { Q_UNUSED(description) }
    // The template left the display; the navigator is dropped and a loader that does not look
    // after itself is unloaded by now (on iOS a content movie named by `Flash` stays for reuse).
    virtual void onRemoved() { }

    void setLoader(platform::ContentLoader *loader);
    // The room's jump to the main screen of an ID: the click sound, the texts and pictures out
    // of sight, and the navigator enters it; a log line when no screen has the ID.
    void jumpToScreen(const QString &id);

private:
    void onRemovedFromStage() final;

    pugi::xml_node _data;
    QList<pugi::xml_node> _subData;
    QPointer<ScreenNavigator> _sn;
    QPointer<platform::ContentLoader> _loader;
    QString _templateName;
};

} // namespace room
