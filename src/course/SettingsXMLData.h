#pragma once

#include "course/BaseXMLData.h"

#include <optional>

namespace course {

// The `settings` section.
class SettingsXMLData : public BaseXMLData
{
public:
    static constexpr const char *TITLE_COLOR = "title_color";

    using BaseXMLData::BaseXMLData;

    // Fetch the narrator videos before the menu starts: on when `preloader` is absent, else only
    // for a non-zero number ("true" is off).
    bool preloader() const;
    // The section banner's tint from `title_color` (decimal or "0x"); none when the key is absent.
    std::optional<quint32> titleColor() const;
    // Narrator and screen video fades; both on unless the text is exactly "false".
    bool fadeNarrator() const;
    bool videoFadesIn() const;
    // `previous_button`: the room offers its previous button from the second screen on (off
    // unless set, as the previous button is offered to no one otherwise).
    bool previousButton() const;
    // `variables_view`: the room shows its line of course variables to the learner unless the
    // text is exactly "false" (the authoring tool shows it regardless).
    bool variablesView() const;
};

} // namespace course
