#pragma once

#include "options/WindowSettings.h"

#include <QColor>

class QPlainTextEdit;

namespace forms {

/// The colour a stored value stands for: 0x00BBGGRR, or for a negative value the desktop's colour of
/// that system colour index (the window background, the text colour, the button face ...).
[[nodiscard]] QColor ColorFromStored(options::StoredColor value);
/// A colour as the options file stores it: 0x00BBGGRR.
[[nodiscard]] options::StoredColor StoredFromColor(QColor color);

/// The colours and font of a text control as the options file keeps them, with its scroll bars and word
/// wrap as given.
[[nodiscard]] options::TextWindowLook LookOf(const QPlainTextEdit& memo, options::ScrollBars bars,
                                             bool wordWrap);
/// Gives a text control the background, text colour and font of look. An empty font name keeps the
/// family, and a size below 1 point keeps the size; the scroll bars and word wrap are the caller's.
void ApplyColorsAndFont(QPlainTextEdit& memo, const options::TextWindowLook& look);
/// Shows a text control's scroll bars always, or never.
void SetScrollBarPolicies(QPlainTextEdit& memo, options::ScrollBars bars);

} // namespace forms
