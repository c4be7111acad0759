#include "room/VariablesView.h"

#include "platform/TextField.h"
#include "tracking/Variables.h"

namespace room {

VariablesView::VariablesView(QQuickItem *parent)
    : View(parent)
{ }

VariablesView::~VariablesView() = default;

void VariablesView::onAddedToStage()
{
    setVisible(false);
}

void VariablesView::onRemovedFromStage()
{
    // Views unsubscribe when they leave the display, while the model is still the room's.
    if (_changeListener)
        tracking::Variables::getInstance().signalSet().change().remove(_changeListener);
    _changeListener = 0;
}

void VariablesView::thumbsLoaded()
{
    if (_started)
        return;
    _started = true;
    auto &model = tracking::Variables::getInstance();
    // Variables not read by now (tracking still loading) stay off the display for the run.
    if (model.count() == 0)
        return;
    _changeListener = model.signalSet().change().add([this] { refresh(); });
    refresh();
    setVisible(true);
}

void VariablesView::refresh()
{
    if (auto *txt = child<platform::TextField>(QStringLiteral("txt")))
        txt->setText(tracking::Variables::getInstance().toString());
}

} // namespace room
