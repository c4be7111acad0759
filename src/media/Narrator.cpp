#include "media/Narrator.h"
#include "media/Log.h"

#include "platform/Log.h"

namespace media {

Narrator::Narrator(QQuickItem *parent)
    : View(parent)
{
    if (s_self) {
        qCWarning(lcMedia) << "Class Narrator is Singleton!";
        return;
    }
    s_self = this;
}

Narrator::~Narrator()
{
    if (s_self == this)
        s_self = nullptr;
}

void Narrator::pause()
{
    _playing = false;
    platform::logDebug(lcMedia(), QStringLiteral("Narrator"), QStringLiteral("pause"));
}

void Narrator::resume()
{
    // Nothing to resume until a screen's narration has started.
    _playing = !_element.isEmpty();
    platform::logDebug(lcMedia(), QStringLiteral("Narrator"), QStringLiteral("resume"));
}

void Narrator::stop()
{
    _playing = false;
    _element.clear();
}

} // namespace media
