#pragma once

#include "platform/View.h"

namespace room {

// The room's display of the course variables: hidden until the menu has loaded its thumbnails,
// then shown (and kept up to date) only when the course declares variables.
class VariablesView : public platform::View
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Variables)
public:
    explicit VariablesView(QQuickItem *parent = nullptr);
    ~VariablesView() override;

    // The menu reported its thumbnails loaded.
    void thumbsLoaded();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void refresh();

    quint64 _changeListener = 0;
    bool _started = false;
};

} // namespace room
