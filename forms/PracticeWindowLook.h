#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QDialog;
class QPushButton;
class QWidget;

namespace forms {

/// The look the practice windows (Koch Lesson, Results, Progress) share with the program's other
/// dialogs: the silver face, not modal, the window's object name and caption, and opening wholly on the
/// main window's screen.
void SetPracticeWindowLook(QDialog& window, const char* objectName, const QString& caption);

/// The frame of those windows: a dialog with a caption and a close box, kept above the main window.
inline constexpr Qt::WindowFlags kPracticeWindowFlags = Qt::Dialog | Qt::WindowTitleHint |
                                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                        Qt::WindowStaysOnTopHint;

/// Esc presses escapeButton; F1 presses help, which shows the topic context through showHelp (when set).
void ConnectEscapeAndHelp(QDialog& window, QPushButton& escapeButton, QPushButton& help,
                          std::function<void(int)> showHelp, int context);

/// Shows the window in front, made to fit the available area of its screen (the plots and the copy would
/// otherwise ask for more than a small screen at 200 % holds).
void ShowPracticeWindow(QDialog& window);

/// A button of those windows in the program's bold button font; icon names a glyph of the forms'
/// resources ("ok", "help" ...) or is nullptr for none.
[[nodiscard]] QPushButton* MakePracticeButton(QWidget* parent, const char* objectName, const QString& caption,
                                              const QString& hint, const char* icon = nullptr);

} // namespace forms
