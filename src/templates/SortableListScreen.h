#pragma once

#include "templates/ComponentScreen.h"

namespace templates {

// A list for the learner to put in order ("SortableList.swf"), registered as "SortableList":
// the list is handed the whole screen element once it says it is ready ("listLoaded") and
// makes its items of it; the navigator lays out no extra boxes for this template. The
// template offers the room's forward button only when the list asks for it ("listSorted",
// raised when the learner has put every item in its place).
class SortableListScreen : public ComponentScreen
{
    Q_OBJECT
public:
    explicit SortableListScreen(QQuickItem *parent = nullptr);

protected:
    void onInit() override;
    void componentLoaded(platform::MovieClip *list) override;
    void componentFailed(const QString &message) override;
    void describeComponent(QVariantMap &description) const override;
    void componentRemoved() override;

private:
    void listLoadedHandler();
    void listSortedHandler();
};

} // namespace templates
