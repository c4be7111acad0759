#include "course/SettingsXMLData.h"

#include "course/values.h"

namespace course {

bool SettingsXMLData::preloader() const
{
    const pugi::xml_node node = child("preloader");
    if (!node)
        return values::toPreloader(std::nullopt);
    return values::toPreloader(values::textUtf8(node));
}

std::optional<quint32> SettingsXMLData::titleColor() const
{
    const pugi::xml_node node = child(TITLE_COLOR);
    if (!node)
        return std::nullopt;
    return values::toNumberColour(values::textUtf8(node));
}

bool SettingsXMLData::fadeNarrator() const
{
    return values::toFlagOnUnlessFalse(values::textUtf8(child("fade_narrator")));
}

bool SettingsXMLData::videoFadesIn() const
{
    return values::toFlagOnUnlessFalse(values::textUtf8(child("video_fades_in")));
}

bool SettingsXMLData::previousButton() const
{
    return values::toFlag(values::textUtf8(child("previous_button")));
}

bool SettingsXMLData::variablesView() const
{
    return values::toFlagOnUnlessFalse(values::textUtf8(child("variables_view")));
}

} // namespace course
