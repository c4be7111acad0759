#pragma once

#include "menu/ThumbsView.h"

#include "widgets/BasicClipScroller2.h"

#include <QPointer>

namespace menu {

// The quick grid: every thumbnail, five to a row, in a panel that the menu root slides down
// from below the scene. Exists only when the course offers the second menu.
class FastNavigator : public ThumbsView
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "menu/FastNavigator";
    static constexpr int COLUMNS = 5;
    static constexpr int COLUMN_STEP = 115 + thumbsMargin; // 131
    static constexpr int FIRST_COLUMN_X = 35 + 15 + 9; // 59
    // Each label stands under its picture, in a band of this height.
    static constexpr int LABEL_BAND = 34;
    static constexpr int ROW_STEP = 84 + LABEL_BAND;
    static constexpr int FIRST_ROW_Y = 37;
    static constexpr int WHEEL_STEP = 50;
    // Room left under the last row when the panel fits a short grid.
    static constexpr int FIT_MARGIN = 12;

    explicit FastNavigator(QQuickItem *parent = nullptr);
    ~FastNavigator() override;

    // A grid from its layout; null (with a log line) when it cannot be made.
    static FastNavigator *create();

    void start(const Setup &setup, platform::View *coordinator);

    // The cell of the n-th picture that loaded: column n mod 5, row n div 5.
    static QPointF cellPosition(int n);

    // Whether the content is taller than its mask, so that it scrolls.
    bool isScrollable() const { return _scrollable; }
    // The content scroller of a tall grid (none otherwise).
    widgets::BasicClipScroller2 *scroller() const { return _scroller; }
    QQuickItem *closeBtn() const;

Q_SIGNALS:
    void closeClicked();

protected:
    void thumbLoaded(ThumbButton *button) override;
    void allThumbsDone() override;
    void onChange(int index) override;
    QPointF markerPointFor(const ThumbButton *button) const override;
    QString logName() const override { return QStringLiteral("FastNavigator"); }

private:
    void setUpScrolling();
    void fitToContent(qreal contentHeight);

    int _cells = 0;
    bool _scrollable = false;
    QPointer<widgets::BasicClipScroller2> _scroller;
};

} // namespace menu
