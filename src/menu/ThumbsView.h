#pragma once

#include "menu/Picture.h"

#include "platform/ShapeView.h"
#include "platform/View.h"

#include <QColor>
#include <QPointer>

#include <functional>

namespace menu {

class ThumbButton;
class ThumbsLoader;

// What the strip and the quick grid share: one thumbnail button per picture, loaded one at a
// time; the current thumbnail with its marker; roll-over, roll-out and click; the "change"
// events of the display surface. The views differ in where a loaded thumbnail goes and in what
// happens once all are done.
class ThumbsView : public platform::View
{
    Q_OBJECT
public:
    static constexpr int thumbsHeight = 70;
    static constexpr int thumbsBorder = 3;
    static constexpr double thumbsImageAlpha = 0.6;
    static constexpr int thumbsMargin = 16;
    static constexpr int markerSize = 14;
    static constexpr int hColor = 0x4FB3F4;
    static constexpr double MARKER_HEIGHT = markerSize * 0.7;

    struct Setup
    {
        QString imagesFolder;
        QString thumbsFolder;
        PictureList pictures;
    };

    explicit ThumbsView(QQuickItem *parent = nullptr);
    ~ThumbsView() override;

    // Makes the buttons and starts loading their pictures. `coordinator` receives the view's
    // MenuEvent "thumbsLoaded".
    void start(const Setup &setup, platform::View *coordinator);

    // Turns the menu positions of the display surface's "change" events into thumbnails.
    void setPictureLookup(std::function<int(int)> pictureOf) { _pictureOf = std::move(pictureOf); }

    int currentThumb() const { return _currentThumb; }
    // Makes thumbnail index the current one: the old one dims, the new one lights up and the
    // marker moves under it.
    virtual void setCurrentThumb(int index);
    // No thumbnail is current: the screen shown has none in this view, so every thumbnail
    // answers a click.
    void clearCurrentThumb();

    const QList<ThumbButton *> &buttons() const { return _buttons; }
    ThumbButton *button(int index) const;
    platform::TriangleShape *marker() const { return _marker; }
    QPointF markerPosition() const;
    bool isLoaded() const { return _loaded; }
    int thumbsDone() const;
    // The row or grid the thumbnails go in (the layout's "thumbsContainer").
    QQuickItem *thumbsContainer() const;

    // A thumbnail as the learner clicks it: a click on the current one does nothing.
    void clickThumb(int index);

    static QColor highlightColor() { return QColor::fromRgb(hColor); }

Q_SIGNALS:
    void thumbClicked();
    void thumbsLoaded();

protected:
    // A picture has loaded into its button; the view places it.
    virtual void thumbLoaded(ThumbButton *button) = 0;
    // Every picture is done (loaded or failed).
    virtual void allThumbsDone() = 0;
    // The display surface's "change", with the thumbnail of its menu position.
    virtual void onChange(int index) = 0;
    // Where the marker stands for a thumbnail, in the container's coordinates.
    virtual QPointF markerPointFor(const ThumbButton *button) const = 0;
    // Progress of the loading, done / total.
    virtual void loadingProgress(double fraction) { Q_UNUSED(fraction) }
    virtual QString logName() const = 0;

    // Shows a loaded picture in its button, dimmed, with roll-over, roll-out and click.
    void prepareThumb(ThumbButton *button);
    // The marker at a point of the container; shown only under a thumbnail that has a picture.
    void placeMarker(const QPointF &at);
    void frameCurrentThumb();
    // Signal to the root and MenuEvent "thumbsLoaded" to the coordinator.
    void announceThumbsLoaded();
    bool isShown(const ThumbButton *button) const;

    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void rollOverThumb(ThumbButton *button);
    void rollOutThumb(ThumbButton *button);
    void onThumbDone();

    QList<ThumbButton *> _buttons;
    QPointer<platform::TriangleShape> _marker;
    QPointer<platform::View> _coordinator;
    ThumbsLoader *_loader = nullptr;
    int _currentThumb = 0;
    bool _loaded = false;
    quint64 _changeListener = 0;
    QPointer<QObject> _listeningOn;
    std::function<int(int)> _pictureOf;
};

} // namespace menu
