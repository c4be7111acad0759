#pragma once

#include "course/ScreensList.h"

#include <QtGlobal>

#include <optional>
#include <string_view>
#include <vector>

namespace course {

// How many start tags of `screen`, `background` and `show_second_menu` a course text holds.
// Comments and CDATA sections may add to a count, never take from it.
struct StartTags
{
    qsizetype screens = 0;
    qsizetype backgrounds = 0;
    qsizetype secondMenus = 0;
};

// One quick pass over the text of a course definition, made beside its parse: the start tags
// counted, where each `screen` start tag stands, and each screen's ID where the text states it
// plainly (the screen's first child is its `screen_id`, holding one run of text without
// references or carriage returns). The document then only has to confirm what the text says.
struct TextScan
{
    struct ScreenTag
    {
        qsizetype nameOffset = 0; // of the name, just after "<"
        bool plainId = false;
    };

    std::string_view text;
    StartTags tags;
    std::vector<ScreenTag> screens;
    // The index of the screen tags' IDs in order, while every one is plain; its IDs view `text`.
    std::optional<ScreensList::Builder> list;

    static TextScan scan(std::string_view text);
};

} // namespace course
