#include "platform/MouseEvent.h"

namespace platform {

MouseEvent::MouseEvent(const QString &type, const QPointF &localPosition,
                       const QPointF &stagePosition, Qt::KeyboardModifiers modifiers)
    : Event(type, bubblesByDefault(type), false,
            {{QStringLiteral("localX"), localPosition.x()},
             {QStringLiteral("localY"), localPosition.y()},
             {QStringLiteral("stageX"), stagePosition.x()},
             {QStringLiteral("stageY"), stagePosition.y()}})
    , _local(localPosition)
    , _stage(stagePosition)
    , _modifiers(modifiers)
{ }

bool MouseEvent::bubblesByDefault(const QString &type)
{
    return type != QLatin1String(ROLL_OVER) && type != QLatin1String(ROLL_OUT);
}

} // namespace platform
