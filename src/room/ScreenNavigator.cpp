#include "room/ScreenNavigator.h"
#include "room/Log.h"

#include "platform/Log.h"

namespace room {

namespace {
void note(const char *operation, const QString &detail)
{
    platform::logDebug(lcRoom(), QStringLiteral("ScreenNavigator"), QString::fromLatin1(operation),
                       detail);
}
} // namespace

ScreenNavigator::ScreenNavigator(QQuickItem *parent)
    : View(parent)
{
    s_instance = this;
}

ScreenNavigator::~ScreenNavigator()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void ScreenNavigator::resetScreen()
{
    note("resetScreen",
         _screenIndex < 0 ? QStringLiteral("no screen entered yet")
                          : QString::number(_screenIndex));
}

void ScreenNavigator::contentChangedHandler()
{
    note("contentChangedHandler", {});
}

void ScreenNavigator::restoreProgress()
{
    note("restoreProgress", {});
}

} // namespace room
