#pragma once

class QPushButton;
class QString;
class QWidget;

namespace forms {

/// A dialog's push button as the dialogs draw them: bold caption, hint, object name, and no default
/// press from Enter unless the dialog asks for it.
[[nodiscard]] QPushButton* MakeDialogButton(QWidget* parent, const char* name, const QString& caption,
                                            const QString& hint);

} // namespace forms
