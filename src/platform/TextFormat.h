#pragma once

#include <QColor>

#include <optional>

namespace platform {

// A format laid over the whole text of a field, after whatever the text's own markup says: a
// size, a weight or a colour that every character takes. Unset parts leave the text as it is.
struct TextFormat
{
    std::optional<qreal> size; // scene points
    std::optional<bool> bold;
    std::optional<QColor> color;

    bool isEmpty() const { return !size && !bold && !color; }
    bool operator==(const TextFormat &other) const = default;
};

} // namespace platform
