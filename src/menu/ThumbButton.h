#pragma once

#include "platform/Caption.h"
#include "platform/ContentLoader.h"
#include "platform/ShapeView.h"
#include "platform/View.h"

#include <QPointer>

namespace menu {

// One thumbnail of the menu: a drawing layer behind the picture, the picture's loader and a
// caption over it (a light label: a menu may hold a thousand thumbnails twice). The button's origin
// is the centre of its picture, and its width is the picture's. Whenever a child is added, the
// label goes back on top, as wide as the button less 10 and centred on the origin.
class ThumbButton : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "menu/ThumbButton";

    explicit ThumbButton(QQuickItem *parent = nullptr);
    ~ThumbButton() override;

    // A button from its layout (a plain one, with a log line, when the layout cannot be made).
    static ThumbButton *create(int id, const QString &labelText, QQuickItem *parent = nullptr);

    int id = -1; // menu index
    bool errorLoading = false;

    platform::RectangleShape *back() const { return _back; }
    platform::ContentLoader *image() const { return _image; }
    platform::Caption *label() const { return _label; }

    // Fits the loaded picture to `height` (proportions kept, width rounded down), centres it on
    // the origin, dims it to `alpha`, clears the back layer and shows back layer then picture.
    void showPicture(qreal height, qreal alpha);
    QSizeF pictureSize() const { return _pictureSize; }

    // The back layer: nothing, a filled rectangle `border` larger than the picture on every side,
    // or an outline of that width along the picture's edge.
    void clearBack();
    void fillBack(const QColor &color, qreal border);
    void outlineBack(const QColor &color, qreal width);

    void setPictureAlpha(qreal alpha);
    qreal pictureAlpha() const;

    // Where the label stands: over the middle of the picture, or under it (centred on the
    // picture, its top LABEL_GAP below the picture's edge), so that the picture shows whole.
    enum class LabelPlace { Over, Under };
    static constexpr qreal LABEL_GAP = 5;
    void setLabelPlace(LabelPlace place);
    LabelPlace labelPlace() const { return _labelPlace; }

    // What the learner has done with the screen: seen it, or completed it (the tick wins).
    void setMarks(bool visited, bool done);
    bool isVisited() const { return _visited; }
    bool isDone() const { return _done; }

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void findParts();
    void setUp(int id, const QString &labelText);
    void placeLabel();

    QPointer<platform::RectangleShape> _back;
    QPointer<platform::ContentLoader> _image;
    QPointer<platform::Caption> _label;
    QSizeF _pictureSize;
    LabelPlace _labelPlace = LabelPlace::Over;
    bool _placing = false;
    bool _visited = false;
    bool _done = false;
};

} // namespace menu
