#include "course/IntroXMLData.h"

#include "course/values.h"

namespace course {

namespace {
constexpr const char *LOADING_KEYS[]
    = {"loading_text1", "loading_text2", "loading_image1", "loading_image2"};
}

bool IntroXMLData::showIntro() const
{
    return values::toFlag(values::textUtf8(descendant("show_intro")));
}

bool IntroXMLData::isLoadingScreenConfigured() const
{
    for (const char *key : LOADING_KEYS) {
        const pugi::xml_node node = child(key);
        if (node && !values::textEquals(node, {}))
            return true;
    }
    return false;
}

LoadingScreenConfig IntroXMLData::getLoadingScreenConfig() const
{
    return {getString(LOADING_KEYS[0]), getString(LOADING_KEYS[1]), getString(LOADING_KEYS[2]),
            getString(LOADING_KEYS[3])};
}

} // namespace course
