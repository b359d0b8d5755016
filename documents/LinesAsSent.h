#pragma once

#include "documents/CodeWindowView.h"
#include "documents/TextLines.h"

namespace documents {

/// The code window's text as Translate > Text sends it and File > Export Audio renders it: its first 300
/// lines, each cut to its first 100 characters, stored as TextLines 1..n. Returns n (0 for an empty
/// window).
int StoreLinesAsSent(const CodeWindowView& window, TextLines& into);

/// TextLines[i] := the first 100 characters of window line i - 1, for i = 1..n (0 <= n <= 300); a line
/// that the window does not have is stored empty.
void StoreWindowLines(const CodeWindowView& window, TextLines& into, int n);

} // namespace documents
