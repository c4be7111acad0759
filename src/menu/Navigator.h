#pragma once

#include "menu/CategoriesMenu.h"
#include "menu/ThumbsView.h"

#include "media/LoadingScreen.h"
#include "platform/Clock.h"

namespace menu {

class TouchScroller;

// The strip: one row of thumbnails below the scene that the menu root slides up when the
// pointer comes near the bottom. It scrolls sideways (by the pointer's distance from the middle,
// or by touch-drag without a pointer), marks the current thumbnail and, when the course has
// categories, shows their row. With the second menu off, thumbnails join the row only as their
// screens are reached.
class Navigator : public ThumbsView
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "menu/Navigator";
    static constexpr auto LOADING_TEXT = "LOADING THUMBS";
    static constexpr int navWidth = 800;
    static constexpr int navHeight = 140;
    static constexpr int OFFSET_X = -70;
    static constexpr int OFFSET_Y = 30;
    static constexpr int MAX_SCROLL_SPEED = 25;
    static constexpr int ROW_INSET = 5;

    struct Options
    {
        QQuickItem *loadingHost = nullptr; // where the loading screen goes (the menu root)
        media::LoadingScreenConfig loadingScreen;
        bool showSecondMenu = false;
        bool hasPointer = true;
        CategoriesMenu::ScreenIndexLookup screenIndexOf;
    };

    explicit Navigator(QQuickItem *parent = nullptr);
    ~Navigator() override;

    // A strip from its layout; null (with a log line) when it cannot be made.
    static Navigator *create();

    // Shows the loading screen, builds the categories and starts loading the thumbnails.
    void start(const Setup &setup, platform::View *coordinator, const Options &options);

    // Pictures with categories A, A, B, A make A (from 0), B (from 2), A (from 3); none when the
    // first picture's category is "NULL".
    static QList<CategoriesMenu::Category> buildCategories(const PictureList &pictures);

    void onScreenIndexSet(int screenIndex);
    void deselectAllCategories() { }
    void removeLoadingScreen();
    void srollToIndex(int index);
    void gotoCategory(int index);
    void setCurrentThumb(int index) override { setCurrentThumb(index, false); }
    void setCurrentThumb(int index, bool fromGrid);
    void activateScroll();
    void deactivateScroll();
    bool isScrolling() const { return _scrolling; }

    // The row's place in its mask, whether the pointer or the touch scroller moves it.
    qreal rowX() const;
    void setRowX(qreal x);
    // From the left edge of its first thumbnail to the right edge of its last (shown) one.
    qreal rowWidth() const;
    qreal maskWidth() const;
    // The pointer's scrolling speed at x (strip coordinates) for mask width M and row width R:
    // positive moves the row right; 0 when the row fits in the mask or x is in the middle.
    static int scrollSpeed(qreal x, qreal maskWidth, qreal rowWidth);

    CategoriesMenu *categoriesMenu() const { return _categories; }
    media::LoadingScreen *loadingScreen() const { return _loadingScreen; }
    TouchScroller *touchScroller() const { return _touch; }
    QQuickItem *maximizeBtn() const;

Q_SIGNALS:
    // The learner pressed the maximise button: the root opens the grid.
    void maximizeClicked();

protected:
    void thumbLoaded(ThumbButton *button) override;
    void allThumbsDone() override;
    void onChange(int index) override;
    QPointF markerPointFor(const ThumbButton *button) const override;
    void loadingProgress(double fraction) override;
    QString logName() const override { return QStringLiteral("Navigator"); }
    void onRemovedFromStage() override;

private:
    void addToRow(ThumbButton *button);
    void layOutRow();
    void scrollThumbs();
    qreal clampRowX(qreal x, qreal rowWidth) const;

    Options _options;
    QPointer<media::LoadingScreen> _loadingScreen;
    QPointer<CategoriesMenu> _categories;
    TouchScroller *_touch = nullptr;
    platform::Clock::TimerId _scrollTimer = 0;
    bool _scrolling = false;
    qreal _openMaskWidth = 0;
    qreal _openRowWidth = 0;
};

} // namespace menu
