#include "menu/ThumbsView.h"
#include "menu/ThumbButton.h"
#include "menu/ThumbsLoader.h"

#include "common/events/MenuEvent.h"
#include "platform/MouseEvent.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"

namespace menu {

using common::MenuEvent;
using platform::Event;
using platform::MouseEvent;

ThumbsView::ThumbsView(QQuickItem *parent)
    : View(parent)
{ }

ThumbsView::~ThumbsView()
{
    if (_loader)
        _loader->stop();
}

void ThumbsView::start(const Setup &setup, platform::View *coordinator)
{
    _coordinator = coordinator;
    QList<QString> thumbs;
    for (int i = 0; i < setup.pictures.size(); ++i) {
        const Picture &picture = setup.pictures.at(i);
        auto *button = ThumbButton::create(i, picture.label);
        button->setParent(this);
        _buttons << button;
        thumbs << picture.thumb.value_or(QString());
    }
    _marker = new platform::TriangleShape;
    _marker->setParent(this);
    _marker->setObjectName(QStringLiteral("marker"));
    _marker->setDirection(platform::TriangleShape::Up);
    _marker->setSize(QSizeF(markerSize, MARKER_HEIGHT));
    _marker->setFillColor(highlightColor());
    _marker->setIgnoresPointer(true);

    _loader = new ThumbsLoader(logName(), setup.imagesFolder, setup.thumbsFolder, this);
    connect(_loader, &ThumbsLoader::loaded, this, [this](ThumbButton *button) {
        thumbLoaded(button);
        onThumbDone();
    });
    connect(_loader, &ThumbsLoader::failed, this, [this](ThumbButton *) { onThumbDone(); });
    connect(_loader, &ThumbsLoader::finished, this, [this] {
        _loaded = true;
        allThumbsDone();
    });
    _loader->start(_buttons, thumbs);
}

void ThumbsView::onThumbDone()
{
    if (_loader && _loader->total() > 0)
        loadingProgress(double(_loader->done()) / _loader->total());
}

int ThumbsView::thumbsDone() const
{
    return _loader ? _loader->done() : 0;
}

ThumbButton *ThumbsView::button(int index) const
{
    return index >= 0 && index < _buttons.size() ? _buttons.at(index) : nullptr;
}

QQuickItem *ThumbsView::thumbsContainer() const
{
    QQuickItem *container = find(QStringLiteral("thumbsContainer"));
    return container ? container : const_cast<ThumbsView *>(this);
}

bool ThumbsView::isShown(const ThumbButton *button) const
{
    return button && !button->errorLoading && button->parentItem() == thumbsContainer();
}

void ThumbsView::prepareThumb(ThumbButton *button)
{
    button->showPicture(thumbsHeight, thumbsImageAlpha);
    button->setHandCursor(true);
    button->addEventListener(QLatin1String(MouseEvent::ROLL_OVER),
                             [this, button](Event &) { rollOverThumb(button); });
    button->addEventListener(QLatin1String(MouseEvent::ROLL_OUT),
                             [this, button](Event &) { rollOutThumb(button); });
    button->addEventListener(QLatin1String(MouseEvent::CLICK),
                             [this, button](Event &) { clickThumb(button->id); });
}

void ThumbsView::rollOverThumb(ThumbButton *button)
{
    if (button->id == _currentThumb)
        return;
    button->setPictureAlpha(1);
    button->fillBack(highlightColor(), thumbsBorder);
}

void ThumbsView::rollOutThumb(ThumbButton *button)
{
    if (button->id == _currentThumb)
        return;
    button->setPictureAlpha(thumbsImageAlpha);
    button->clearBack();
}

void ThumbsView::clickThumb(int index)
{
    if (index == _currentThumb || !button(index))
        return;
    setCurrentThumb(index);
    Q_EMIT thumbClicked();
}

void ThumbsView::setCurrentThumb(int index)
{
    ThumbButton *next = button(index);
    if (!next)
        return;
    if (ThumbButton *old = button(_currentThumb); old && old != next) {
        old->setPictureAlpha(thumbsImageAlpha);
        old->clearBack();
        old->setHandCursor(true);
    }
    _currentThumb = index;
    next->fillBack(highlightColor(), thumbsBorder);
    next->setPictureAlpha(1);
    next->setHandCursor(false);
    if (_loaded)
        placeMarker(markerPointFor(next));
}

void ThumbsView::clearCurrentThumb()
{
    if (ThumbButton *old = button(_currentThumb)) {
        old->setPictureAlpha(thumbsImageAlpha);
        old->clearBack();
        old->setHandCursor(true);
    }
    _currentThumb = -1;
    if (_marker)
        _marker->setVisible(false);
}

void ThumbsView::frameCurrentThumb()
{
    if (ThumbButton *current = button(_currentThumb)) {
        current->outlineBack(highlightColor(), thumbsBorder);
        current->setHandCursor(false);
    }
}

QPointF ThumbsView::markerPosition() const
{
    if (!_marker)
        return {};
    return QPointF(_marker->x() + markerSize / 2.0, _marker->y() + MARKER_HEIGHT);
}

void ThumbsView::placeMarker(const QPointF &at)
{
    if (!_marker)
        return;
    // The marker's point is the middle of its base: the triangle points up from there.
    _marker->setPosition(QPointF(at.x() - markerSize / 2.0, at.y() - MARKER_HEIGHT));
    // Thumbnails join the row later on: the marker stays above them.
    View::addOnTop(thumbsContainer(), _marker);
    const ThumbButton *current = button(_currentThumb);
    _marker->setVisible(current && !current->errorLoading);
}

void ThumbsView::announceThumbsLoaded()
{
    Q_EMIT thumbsLoaded();
    if (_coordinator)
        _coordinator->dispatchEvent(MenuEvent(QLatin1String(MenuEvent::THUMBS_LOADED)));
}

void ThumbsView::onAddedToStage()
{
    platform::Stage *surface = stage();
    if (!surface || _listeningOn == surface)
        return;
    _listeningOn = surface;
    _changeListener
        = surface->addEventListener(QLatin1String(MenuEvent::CHANGE), [this](Event &event) {
              auto *change = dynamic_cast<MenuEvent *>(&event);
              if (!change)
                  return;
              const int picture = _pictureOf ? _pictureOf(change->index) : change->index;
              // A screen without a thumbnail here leaves none current: the one current before
              // must take the learner back to its screen.
              if (button(picture))
                  onChange(picture);
              else
                  clearCurrentThumb();
          });
}

void ThumbsView::onRemovedFromStage()
{
    if (auto *surface = qobject_cast<platform::Stage *>(_listeningOn.data()))
        surface->removeEventListener(_changeListener);
    _listeningOn = nullptr;
    _changeListener = 0;
    if (_loader && _loader->isLoading())
        _loader->stop();
}

} // namespace menu
