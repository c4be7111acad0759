#pragma once

namespace templates {

// Adds every template of this module to the navigator's registry under its registered name.
// Each program that plays courses calls it once, before the room starts.
void registerTemplates();

} // namespace templates
