#include "course/TextScan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace course {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether `name` starts at `at` as a whole tag name.
bool startsName(const char *at, const char *end, std::string_view name)
{
    if (size_t(end - at) <= name.size() || std::memcmp(at, name.data(), name.size()) != 0)
        return false;
    const char next = at[name.size()];
    return next == '>' || next == '/' || isSpace(next);
}

// The ">" that ends the tag whose attributes start at `at`, past quoted values; null when the
// text ends first or another tag starts.
const char *endOfTag(const char *at, const char *end)
{
    while (at < end) {
        const char c = *at;
        if (c == '>')
            return at;
        if (c == '<')
            return nullptr;
        if (c == '"' || c == '\'') {
            at = static_cast<const char *>(std::memchr(at + 1, c, size_t(end - at - 1)));
            if (!at)
                return nullptr;
        }
        ++at;
    }
    return nullptr;
}

// The screen's ID when the text states it plainly after the screen's start tag (its name
// ends at `at`); none otherwise, and the document is asked.
std::optional<std::string_view> plainId(const char *at, const char *end)
{
    const char *close = endOfTag(at, end);
    if (!close || close[-1] == '/')
        return std::nullopt;
    at = close + 1;
    while (at < end && isSpace(*at))
        ++at;
    if (at == end || *at != '<' || !startsName(at + 1, end, "screen_id"))
        return std::nullopt;
    close = endOfTag(at + 10, end);
    if (!close || close[-1] == '/')
        return std::nullopt;
    const char *const start = close + 1;
    const char *const stop
        = static_cast<const char *>(std::memchr(start, '<', size_t(end - start)));
    if (!stop || stop == start || size_t(end - stop) < 2 || stop[1] != '/'
        || !startsName(stop + 2, end, "screen_id"))
        return std::nullopt;
    // The parser keeps such a text where it stands; references and line ends it would rewrite,
    // and a text of white space only it leaves out.
    bool blank = true;
    for (const char *c = start; c != stop; ++c) {
        if (*c == '&' || *c == '\r' || *c == '\0')
            return std::nullopt;
        blank = blank && isSpace(*c);
    }
    if (blank)
        return std::nullopt;
    return std::string_view(start, size_t(stop - start));
}

// The next "<" from `at` on that is followed by "s" or "b", the first letters of the names the
// scan looks for; `end` when none. Most tags start otherwise, so the scan rarely stops.
const char *nextCandidate(const char *at, const char *end)
{
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('<');
    const __m128i s = _mm_set1_epi8('s');
    const __m128i b = _mm_set1_epi8('b');
    const auto hits = [&](const char *p) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
        const __m128i letter = _mm_or_si128(_mm_cmpeq_epi8(next, s), _mm_cmpeq_epi8(next, b));
        return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, open), letter)));
    };
    while (end - at > 32) {
        const unsigned mask = hits(at) | (hits(at + 16) << 16);
        if (mask)
            return at + __builtin_ctz(mask);
        at += 32;
    }
#endif
    for (; end - at > 1; ++at) {
        if (*at == '<' && (at[1] == 's' || at[1] == 'b'))
            return at;
    }
    return end;
}

} // namespace

TextScan TextScan::scan(std::string_view text)
{
    TextScan result;
    result.text = text;
    // Room for a screen in every half kilobyte: what stays unused is never touched.
    const qsizetype expected = qsizetype(text.size() / 512) + 16;
    result.screens.reserve(size_t(expected));
    result.list.emplace(expected);
    const char *at = text.data();
    const char *const end = at + text.size();
    while ((at = nextCandidate(at, end)) != end) {
        ++at;
        if (*at == 's') {
            if (startsName(at, end, "screen")) {
                ++result.tags.screens;
                ScreenTag tag {at - text.data(), false};
                if (result.list) {
                    if (const std::optional<std::string_view> id = plainId(at + 6, end)) {
                        tag.plainId = true;
                        result.list->addRead(ScreensList::readId(*id));
                    } else {
                        result.list.reset();
                    }
                }
                result.screens.push_back(tag);
            } else if (startsName(at, end, "show_second_menu")) {
                ++result.tags.secondMenus;
            }
        } else if (*at == 'b' && startsName(at, end, "background")) {
            ++result.tags.backgrounds;
        }
    }
    return result;
}

} // namespace course
