#pragma once

#include "templates/ComponentScreen.h"

#include <pugixml.hpp>

namespace templates {

// A page-flip book of the sub-screens ("Book.swf"): one page per sub-screen (a video, a rich
// text or a picture), built when the book says it is ready ("bookLoaded"). The main screen's
// title and body stay shown throughout; reaching the last page offers the room's forward
// button, which then stays.
class BookScreen : public ComponentScreen
{
    Q_OBJECT
public:
    explicit BookScreen(QQuickItem *parent = nullptr);

    // The book data handed over on "bookLoaded" (one "flipbook" element).
    const pugi::xml_document &bookData() const { return _bookData; }
    // Builds the book data from the sub-screens.
    void setBookXMLData();
    // The book's page list and its current page (from 0); -1 without a book.
    QVariantList getFlipBookPages();
    int getFlipBookCurrentPage();

protected:
    void onInit() override;
    void componentLoaded(platform::MovieClip *book) override;
    void componentFailed(const QString &message) override;
    void describeComponent(QVariantMap &description) const override;
    void componentRemoved() override;

private:
    void bookLoadedHandler();
    void pageChangeHandler();

    pugi::xml_document _bookData;
    bool _lastPageReached = false;
};

} // namespace templates
