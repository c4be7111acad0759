#include "media/Alert.h"

#include "common/utils/numbers.h"
#include "media/Log.h"

#include "BuildSettings.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Tween.h"

#include <QCursor>
#include <QMouseEvent>
#include <QQuickWindow>

#include <cmath>

namespace media {

using platform::Clock;
using platform::MouseEvent;
using platform::Tween;

namespace {

const QString CLASS = QStringLiteral("Alert");

void fadeTo(QQuickItem *item, qreal opacity, Tween::Callback done = {})
{
    if (item)
        Tween::to(item, Alert::FADE_SECONDS, {{QStringLiteral("opacity"), opacity}},
                  QEasingCurve::Linear, 0, std::move(done));
}

} // namespace

const QStringList &Alert::titleArray()
{
    static const QStringList titles {
        QStringLiteral("Video File Missing"),
        QStringLiteral("Seek Point In Video Not Found"),
        QString(),
        QStringLiteral("A Quick Message About the Video"),
        QStringLiteral("Assessment Warning"),
        QStringLiteral("Enter New Screen Number"),
    };
    return titles;
}

const QStringList &Alert::messageArray()
{
    const QString mailbox = QString::fromUtf8(build::SUPPORT_MAILBOX);
    const QString website = QString::fromUtf8(build::WEBSITE);
    static const QStringList messages {
        QStringLiteral("<p>The narrator video for this screen could not be found. To be streamed "
                       "locally, the video file must be present on the local server.<br></p>"
                       "<p>You will find it in the <b>video</b> folder of the disc or download "
                       "the course came on. If you no longer have it, write to <b>%1</b> for a "
                       "copy.<br></p>"
                       "<p>To take the course without the presenter, set "
                       "<b>video_file_visible</b> to false in the course settings and start the "
                       "course again.</p>")
            .arg(mailbox),
        QStringLiteral("<p>The narrator video has no bookmark with the name given in the "
                       "<b>narrator_stop</b> node of this screen in the course definition "
                       "file.<br></p>"
                       "<p>Restore an earlier version of that file, or write to <b>%1</b> for a "
                       "new video file.</p>")
            .arg(mailbox),
        QString(),
        QStringLiteral("<p>This course is running over the internet. Installed on this "
                       "computer or your local server, it plays the video and the animations "
                       "faster and at a better quality.<br></p>"
                       "<p>For a local installation, write to <b>%1</b> or visit <b>%2</b>.</p>")
            .arg(mailbox, website),
        QStringLiteral("You must return at a later time to carry out the assessment."),
        QStringLiteral("You must enter the new position in which this screen will appear in your "
                       "new course. 1 for first, 2 for second etc."),
    };
    return messages;
}

Alert::Alert(QQuickItem *parent)
    : View(parent)
{ }

Alert::~Alert()
{
    cancelAutoClose();
    stopDrag();
    Tween::kill(this);
    if (_overlay) {
        Tween::kill(_overlay);
        // The overlay may sit on the stage rather than inside the dialog.
        delete _overlay.data();
    }
}

Alert *Alert::create()
{
    return platform::Layouts::create<Alert>(QLatin1String(LAYOUT));
}

Alert *Alert::instance()
{
    return _instance;
}

bool Alert::isShowing()
{
    return _instance && _instance->parentItem() && _instance->isOnStage();
}

void Alert::setSceneSize(const QSizeF &size)
{
    _sceneSize = size;
}

QSizeF Alert::sceneSize()
{
    return _sceneSize;
}

void Alert::setStage(platform::Stage *stage)
{
    _stage = stage;
}

void Alert::setLayer(QQuickItem *layer)
{
    _layer = layer;
}

QString Alert::entryText(const QVariant &value, const QStringList &table, const char *what)
{
    if (!common::isNumeric(value))
        return value.toString();
    const double number = value.toDouble();
    const auto index = qsizetype(number);
    if (double(index) == number && index >= 0 && index < table.size() && !table.at(index).isEmpty())
        return table.at(index);
    // Not a valid argument; the number itself is shown rather than an empty dialog.
    platform::logDebug(
        lcMedia(), CLASS, QStringLiteral("show"),
        QStringLiteral("no built-in %1 %2").arg(QLatin1String(what), value.toString()));
    return value.toString();
}

Alert *Alert::show(const QVariant &title, const QVariant &text)
{
    Alert *alert = _instance;
    if (!alert) {
        alert = create();
        if (!alert) {
            platform::logDebug(lcMedia(), CLASS, QStringLiteral("show"),
                               QStringLiteral("the dialog layout cannot be made"));
            return nullptr;
        }
        _instance = alert;
        alert->setUpParts();
    }
    alert->_closing = false;
    if (alert->_titleField)
        alert->_titleField->setHtmlText(
            QStringLiteral("<b>%1</b>").arg(entryText(title, titleArray(), "title")));
    if (alert->_textField)
        alert->_textField->setHtmlText(entryText(text, messageArray(), "message"));
    alert->applyCloseMode();

    QQuickItem *layer = _layer;
    if (!layer)
        layer = _stage ? _stage.data() : platform::Stage::current();
    if (!layer) {
        platform::logDebug(lcMedia(), CLASS, QStringLiteral("show"),
                           QStringLiteral("no stage to show the dialog on"));
        return alert;
    }
    // The stage (or the layer) keeps the dialog alive between showings.
    alert->setParent(layer);
    if (alert->_overlay) {
        alert->_overlay->setParent(layer);
        platform::View::addOnTop(layer, alert->_overlay);
    }
    platform::View::addOnTop(layer, alert);
    // Resizes and drags keep the overlay fitted; a show on the stage already refits it too.
    alert->fitOverlay();

    alert->setOpacity(0);
    fadeTo(alert, 1);
    if (alert->_overlay) {
        alert->_overlay->setOpacity(0);
        fadeTo(alert->_overlay, 1);
    }
    return alert;
}

void Alert::componentComplete()
{
    View::componentComplete();
    findParts();
}

void Alert::findParts()
{
    _titleField = child<platform::TextField>(QStringLiteral("titleField"));
    _textField = child<platform::TextField>(QStringLiteral("textField"));
    _dragArea = childItem(QStringLiteral("dragArea"));
    _closeButton = child<platform::MovieClip>(QStringLiteral("closeButton"));
    _overlay = childItem(QStringLiteral("overlay"));
    if (!_titleField)
        _titleField = find<platform::TextField>(QStringLiteral("titleField"));
    if (!_textField)
        _textField = find<platform::TextField>(QStringLiteral("textField"));
    if (!_dragArea)
        _dragArea = find(QStringLiteral("dragArea"));
    if (!_closeButton)
        _closeButton = find<platform::MovieClip>(QStringLiteral("closeButton"));
    if (!_overlay)
        _overlay = find(QStringLiteral("overlay"));
    const QStringList missing = [this] {
        QStringList names;
        if (!_titleField)
            names << QStringLiteral("titleField");
        if (!_textField)
            names << QStringLiteral("textField");
        if (!_dragArea)
            names << QStringLiteral("dragArea");
        if (!_closeButton)
            names << QStringLiteral("closeButton");
        if (!_overlay)
            names << QStringLiteral("overlay");
        return names;
    }();
    if (!missing.isEmpty())
        platform::logDebug(
            lcMedia(), CLASS, QStringLiteral("findParts"),
            QStringLiteral("layout lacks %1").arg(missing.join(QLatin1String(", "))));
}

// What the layout's parts do, wired once for the dialog's life.
void Alert::setUpParts()
{
    if (_partsSetUp)
        return;
    _partsSetUp = true;
    if (_titleField)
        _titleField->setIgnoresPointer(true);

    if (_closeButton) {
        platform::MovieClip *button = _closeButton;
        button->stop();
        button->setHandCursor(true);
        // One target, whatever parts its frames bring.
        button->setChildrenIgnorePointer(true);
        // Each roll-over or roll-out plays to its labelled frame and rests there.
        connect(button, &platform::MovieClip::currentFrameChanged, this,
                &Alert::stopCloseButtonAtLabels);
        button->addEventListener(QLatin1String(MouseEvent::ROLL_OVER), [button](platform::Event &) {
            const auto labels = button->frameLabels();
            if (!labels.isEmpty())
                button->gotoAndPlay(labels.at(0).frame);
        });
        button->addEventListener(QLatin1String(MouseEvent::ROLL_OUT), [button](platform::Event &) {
            const auto labels = button->frameLabels();
            if (labels.size() > 1)
                button->gotoAndPlay(labels.at(1).frame);
        });
        button->addEventListener(QLatin1String(MouseEvent::CLICK),
                                 [this](platform::Event &) { closeClickHandler(); });
    }

    if (auto *area = qobject_cast<platform::View *>(_dragArea.data())) {
        area->setHandCursor(draggable);
        area->addEventListener(QLatin1String(MouseEvent::MOUSE_DOWN),
                               [this, area](platform::Event &event) {
                                   if (!draggable || !parentItem())
                                       return;
                                   auto &mouse = static_cast<MouseEvent &>(event);
                                   startDrag(area->mapToItem(parentItem(), mouse.localPosition()));
                               });
    }
}

void Alert::stopCloseButtonAtLabels()
{
    if (!_closeButton || !_closeButton->isPlaying())
        return;
    const auto labels = _closeButton->frameLabels();
    const int frame = _closeButton->currentFrame();
    for (qsizetype i = 0; i < std::min<qsizetype>(labels.size(), 2); ++i) {
        if (labels.at(i).frame == frame) {
            _closeButton->stop();
            return;
        }
    }
}

// The close button and the automatic close follow the flags as they are at each show.
void Alert::applyCloseMode()
{
    cancelAutoClose();
    if (auto *area = qobject_cast<platform::View *>(_dragArea.data()))
        area->setHandCursor(draggable);
    if (autoClose) {
        // A layout without a close button closes by itself all the same.
        if (_closeButton)
            _closeButton->setVisible(false);
        _autoCloseTimer = Clock::instance().singleShot(openDuration, this, [this] {
            _autoCloseTimer = 0;
            closeClickHandler();
        });
    } else if (_closeButton) {
        _closeButton->setVisible(true);
        // A button left in its roll-over look by an earlier showing starts at rest.
        const auto labels = _closeButton->frameLabels();
        if (labels.size() > 1)
            _closeButton->gotoAndStop(labels.at(1).frame);
        else
            _closeButton->stop();
        stopCloseButtonAtLabels();
    }
}

void Alert::cancelAutoClose()
{
    if (_autoCloseTimer) {
        Clock::instance().cancel(_autoCloseTimer);
        _autoCloseTimer = 0;
    }
}

void Alert::close()
{
    cancelAutoClose();
    stopDrag();
    _closing = false;
    Tween::kill(this);
    if (_overlay) {
        Tween::kill(_overlay);
        _overlay->setParentItem(nullptr);
    }
    setParentItem(nullptr);
    // Taken out first: the callback may set a new one or show another alert.
    auto callback = std::move(onClose);
    onClose = nullptr;
    if (callback)
        callback();
}

void Alert::centerOn(int x, int y)
{
    setPosition(QPointF(x - width() / 2, y - height() / 2));
}

void Alert::closeClickHandler()
{
    cancelAutoClose();
    _closing = true;
    fadeTo(_overlay, 0);
    const QPointer<Alert> self(this);
    fadeTo(this, 0, [self] {
        if (self)
            self->close();
    });
}

QString Alert::titlePlainText() const
{
    return _titleField ? _titleField->text() : QString();
}

QString Alert::bodyPlainText() const
{
    return _textField ? _textField->text() : QString();
}

void Alert::onAddedToStage()
{
    platform::Stage *stage = platform::Stage::of(this);
    if (stage && stage != _resizeStage) {
        _resizeListener.clear();
        _resizeStage = stage;
        _resizeListener.listen(*stage, QLatin1String(platform::Stage::RESIZE),
                               [this](platform::Event &) { fitOverlay(); });
    }
    fitOverlay();
    if (_firstDisplayDone)
        return; // later showings keep the place the learner left the dialog at
    _firstDisplayDone = true;
    QPointF centre(_sceneSize.width() / 2, _sceneSize.height() / 2);
    if (mouseBased && window() && parentItem()) {
        const QPointF inWindow = window()->mapFromGlobal(QCursor::pos());
        centre = parentItem()->mapFromScene(inWindow);
    }
    centerOn(int(centre.x()), int(centre.y()));
}

void Alert::onRemovedFromStage()
{
    stopDrag();
    _resizeListener.clear();
    _resizeStage = nullptr;
}

// The overlay covers the whole window, wherever the scene sits in it and however it is scaled.
void Alert::fitOverlay()
{
    QQuickWindow *win = window();
    if (!win)
        return;
    const QSizeF windowSize = win->contentItem()->size();
    const QQuickItem *reference
        = _overlay && _overlay->parentItem() ? _overlay->parentItem() : parentItem();
    if (!reference)
        return;
    const QRectF area = reference->mapRectFromScene(QRectF(QPointF(0, 0), windowSize));
    _sceneX = int(-area.x());
    _sceneY = int(-area.y());
    if (!_overlay)
        return;
    const QPointF topLeft(std::floor(area.left()), std::floor(area.top()));
    const QPointF bottomRight(std::ceil(area.right()), std::ceil(area.bottom()));
    _overlay->setPosition(topLeft);
    _overlay->setSize(QSizeF(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void Alert::startDrag(const QPointF &pointInParent)
{
    stopDrag();
    platform::Stage *onStage = stage();
    if (!onStage)
        return;
    _dragging = true;
    _dragStage = onStage;
    _dragOffset = position() - pointInParent;
    // Moves and the release anywhere in the window, so the drag ends wherever it is let go.
    const auto follow = [this](platform::Event &event) {
        moveDrag(static_cast<platform::MouseEvent &>(event).stagePosition());
    };
    _dragListeners.listen(*onStage, QLatin1String(platform::Stage::POINTER_MOVE), follow, this);
    _dragListeners.listen(
        *onStage, QLatin1String(platform::Stage::POINTER_UP),
        [this, follow](platform::Event &event) {
            follow(event);
            stopDrag();
        },
        this);
}

void Alert::moveDrag(const QPointF &stagePosition)
{
    if (!parentItem() || !_dragStage)
        return;
    setPosition(parentItem()->mapFromItem(_dragStage, stagePosition) + _dragOffset);
    fitOverlay();
    if (window())
        window()->requestUpdate();
}

void Alert::stopDrag()
{
    _dragListeners.clear();
    _dragStage = nullptr;
    _dragging = false;
}

} // namespace media
