#pragma once

#include "templates/ComponentScreen.h"

#include <QList>

#include <pugixml.hpp>

namespace templates {

// A gallery of the sub-screens' pictures as blocks in perspective ("Blocks3D.swf"): opening a
// picture shows its sub-screen's title, text and pictures, closing it empties the title and
// text, and once every picture has been opened the room's forward button comes. The gallery
// is handed the asset list (one "asset" per sub-screen) and the course folder path, and is
// centred above the text; the window is kept showing the whole scene.
class Blocks3DScreen : public ComponentScreen
{
    Q_OBJECT
public:
    explicit Blocks3DScreen(QQuickItem *parent = nullptr);
    ~Blocks3DScreen() override;

    // The asset list as built in init (no wrapping element: the document's children).
    const pugi::xml_document &assets() const { return _assets; }
    int assetCount() const { return _assetCount; }
    // The distinct picture numbers (from 1) opened so far, in order of first opening.
    const QList<int> &indexes() const { return _indexes; }

    // The gallery's bounds are centred: left at (1070 - width) / 2, top at
    // (650 - height) / 2 - CENTRE_RAISE.
    static constexpr int CENTRE_RAISE = 115;

protected:
    Blocks3DScreen(const QString &className, const QString &file, bool secondVersion,
                   QQuickItem *parent);

    void onInit() override;
    void componentLoaded(platform::MovieClip *gallery) override;
    void componentFailed(const QString &message) override;
    void describeComponent(QVariantMap &description) const override;
    void componentRemoved() override;

private:
    void openHandler(platform::Event &event);
    void closeHandler();
    void stageResizeHandler();
    void centre(platform::MovieClip *gallery);

    const bool _secondVersion;
    pugi::xml_document _assets;
    int _assetCount = 0;
    QList<int> _indexes;
    quint64 _resizeListener = 0;
    QPointer<platform::Stage> _resizeStage;
};

} // namespace templates
