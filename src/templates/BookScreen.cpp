/*
 * Hosts a page-flip book movie and feeds it pages built from the screen's sub-screens. The movie
 * first gets its surroundings and the course path; the page data follows when it raises
 * "bookLoaded" on the stage. On each "pageChange" the screen asks the book for its pages and
 * position, and the last page unlocks the forward button.
 */
#include "templates/BookScreen.h"
#include "templates/ComponentData.h"

#include "platform/MovieClip.h"
#include "room/ScreenNavigator.h"

namespace templates {

BookScreen::BookScreen(QQuickItem *parent)
    : ComponentScreen(QStringLiteral("BookScreen"), QStringLiteral("Book.swf"), parent)
{ }

void BookScreen::onInit()
{
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    showTitleAndContent();
    loadComponent();
    listenOnStage(QStringLiteral("bookLoaded"), [this](platform::Event &) { bookLoadedHandler(); });
    listenOnStage(QStringLiteral("pageChange"), [this](platform::Event &) { pageChangeHandler(); });
    setVisible(true);
}

void BookScreen::componentLoaded(platform::MovieClip *book)
{
    book->writeProperty(QStringLiteral("insideTessel"), insideTessel());
    callComponent(QStringLiteral("setCoursePath"), {coursePath()});
    // Running the movie's operation may have made the component fail; component() is then null and
    // no wait is started.
    if (component())
        expectReady(QStringLiteral("bookLoaded"));
}

void BookScreen::componentFailed(const QString &message)
{
    note(QStringLiteral("load"), QStringLiteral("Error loading Book.swf"));
    note(QStringLiteral("load"), message);
}

void BookScreen::setBookXMLData()
{
    // Appending adds to what is there, so without the reset a second "bookLoaded" would hand over
    // the older element again as first_child().
    _bookData.reset();
    components::appendBookData(_bookData, subData(), coursePath());
}

void BookScreen::bookLoadedHandler()
{
    if (!component())
        return;
    markReady();
    setBookXMLData();
    callComponent(QStringLiteral("setData"), {components::toVariant(_bookData.first_child())});
}

QVariantList BookScreen::getFlipBookPages()
{
    return component() ? callComponent(QStringLiteral("getFlipBookPages")).toList()
                       : QVariantList();
}

int BookScreen::getFlipBookCurrentPage()
{
    if (!component())
        return -1;
    bool isNumber = false;
    // A failed conversion yields 0, which is also the first page, so the flag tells the two apart.
    const int page = callComponent(QStringLiteral("getFlipBookCurrentPage")).toInt(&isNumber);
    return isNumber ? page : -1;
}

void BookScreen::pageChangeHandler()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator || !component())
        return;
    const int pages = int(getFlipBookPages().size());
    const int current = getFlipBookCurrentPage();
    // Pages count from 0: with 5 pages the last is 4. Without the size check, an empty list and a
    // current page of -1 would match, since 0 - 1 is -1.
    if (pages > 0 && current == pages - 1) {
        _lastPageReached = true;
        navigator->setCanGoForward(true);
        navigator->setScreenIndexValue(navigator->mainScreenIndex() + pages);
    }
}

void BookScreen::describeComponent(QVariantMap &description) const
{
    // The book is asked live: what the learner sees, not what the template last heard.
    auto *self = const_cast<BookScreen *>(this);
    description.insert(QStringLiteral("page"), self->getFlipBookCurrentPage());
    const QVariantList pages = self->getFlipBookPages();
    description.insert(QStringLiteral("pages"), int(pages.size()));
    QStringList types;
    for (const QVariant &page : pages) {
        const QString type = page.toMap()
                                 .value(QStringLiteral("attributes"))
                                 .toMap()
                                 .value(QStringLiteral("type"))
                                 .toString();
        // Picture pages are written without a type attribute, so an empty type is reported as a
        // picture.
        types << (type.isEmpty() ? QStringLiteral("picture") : type);
    }
    description.insert(QStringLiteral("pageTypes"), types);
    description.insert(QStringLiteral("lastPageReached"), _lastPageReached);
    if (const platform::MovieClip *book = component()) {
        description.insert(QStringLiteral("pageType"),
                           book->readProperty(QStringLiteral("currentPageType")).toString());
        description.insert(QStringLiteral("turning"),
                           book->readProperty(QStringLiteral("turning")).toBool());
    }
}

void BookScreen::componentRemoved()
{
    // Must come before the unload, because the call needs the movie. After a failure component()
    // is null and the call does nothing.
    callComponent(QStringLiteral("destroy"));
    unloadComponent();
}

} // namespace templates
