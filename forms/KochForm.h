#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;

namespace forms {

/// Options > Code Generation > Koch Lesson...: the 39 lessons of the Koch course, each with its
/// characters; OK makes the chosen one the custom selection. Not modal, on top of the main window.
class TKochForm final : public QDialog
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(int lesson)> choose; ///< OK with a lesson chosen
        std::function<void()> progress;         ///< the Progress window
        std::function<void(int context)> help;
    };

    /// Its help topic, which Options > Code Generation > Koch Lesson... shares.
    static constexpr int kHelpContext = 63;

    TKochForm(Actions actions, QWidget* parent = nullptr);

    /// Shows the dialog with the current lesson (or lesson 1) chosen.
    void Open(std::optional<int> currentLesson);
    /// The lesson chosen in the list.
    [[nodiscard]] int ChosenLesson() const;
    void ChooseLesson(int lesson);

    [[nodiscard]] QListWidget* LessonList() const { return m_lessonList; }
    [[nodiscard]] QLabel* LessonLabel() const { return m_lessonLabel; }

    void OKBitBtnClick();

private:
    void LessonListChange();

    Actions m_actions;
    QListWidget* m_lessonList = nullptr;
    QLabel* m_lessonLabel = nullptr;
};

} // namespace forms
