#include "room/VariablesView.h"

#include "platform/TextField.h"
#include "tracking/Variables.h"

namespace room {

VariablesView::VariablesView(QQuickItem *parent)
    : View(parent)
{ }

VariablesView::~VariablesView()
{
    if (_changeListener)
        tracking::Variables::getInstance().signalSet().change().remove(_changeListener);
}

void VariablesView::onAddedToStage()
{
    setVisible(false);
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
