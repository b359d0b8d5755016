#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace startup {

/// Whether the environment names a window system for the program: DISPLAY, WAYLAND_DISPLAY or
/// QT_QPA_PLATFORM set and not empty. Without one the windowing library would abort the program.
[[nodiscard]] bool DisplayNamed();

/// Prints the usage message (heading and text, as the usage box shows them) for a terminal.
void PrintUsage(std::ostream& stream, const std::string& message);

/// A start with no display: the command line is examined as the program examines it, so that asking for
/// the usage prints it on out and gives 0, and an invalid parameter prints it on err and gives
/// kInvalidParameterExitStatus; any other run cannot go on without a window, which is said in one line on
/// err, with status 1. Returns the exit status.
[[nodiscard]] int RunWithoutDisplay(const std::vector<std::string>& parameters, std::ostream& out,
                                    std::ostream& err);

} // namespace startup
