#pragma once

class QWidget;

namespace forms {

/// Makes Shift+F10 in window open the popup menu of its focused control (or of the window), exactly as
/// the Menu key does: a keyboard context-menu request that passes up to whichever control has a menu.
void AddPopupMenuKey(QWidget& window);

} // namespace forms
