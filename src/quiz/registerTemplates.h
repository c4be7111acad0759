#pragma once

namespace quiz {

// Adds the quiz screen (template 1) to the navigator's registry. Each program that plays courses
// calls it once, before the room starts.
void registerTemplates();

} // namespace quiz
