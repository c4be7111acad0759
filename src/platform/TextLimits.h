#pragma once

#include <QString>

namespace platform {

// Bounds on what a text field is given to lay out, so that any course text lays out in a small
// part of a second: a text is cut to MAX_LENGTH characters, and a run of more than MAX_RUN
// characters without a place to break (a million letters without a space) gets one every
// BREAK_EVERY characters after its first MAX_RUN, as an invisible zero-width space. Without them
// the layout's search for a break makes such a run cost the square of its length; with them so
// close, its lines still end at most a few letters short of the box.
class TextLimits
{
public:
    static constexpr qsizetype MAX_LENGTH = 100000;
    static constexpr int MAX_RUN = 100;
    static constexpr int BREAK_EVERY = 4;
    static constexpr char16_t BREAK = u'\u200B';

    TextLimits() = delete;

    // The first MAX_LENGTH characters of a text; in markup the cut falls before a tag or an
    // entity that the limit would split, never inside one.
    static QString cut(const QString &text, bool markup);
    // The HTML with a BREAK before every BREAK_EVERY-th character past the first MAX_RUN of a run
    // of text that holds no white space or other BREAK; tags, entities and style sheets are
    // passed over. `changed` (when given) tells whether anything was inserted.
    static QString breakLongRuns(const QString &html, bool *changed = nullptr);
};

} // namespace platform
