#pragma once

namespace forms {

/// Registers the windows' pictures (":/forms/...") and the help pages. Safe to call more than once.
void InitFormResources();

} // namespace forms
