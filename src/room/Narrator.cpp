#include "room/Narrator.h"
#include "room/Log.h"

#include "platform/Log.h"

namespace room {

Narrator::Narrator(QQuickItem *parent)
    : View(parent)
{
    if (s_self) {
        qCWarning(lcRoom) << "Class Narrator is Singleton!";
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
    platform::logDebug(lcRoom(), QStringLiteral("Narrator"), QStringLiteral("pause"));
}

void Narrator::resume()
{
    // Nothing to resume until a screen's narration has started.
    _playing = !_element.isEmpty();
    platform::logDebug(lcRoom(), QStringLiteral("Narrator"), QStringLiteral("resume"));
}

void Narrator::stop()
{
    _playing = false;
    _element.clear();
}

} // namespace room
