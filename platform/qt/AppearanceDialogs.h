#pragma once

#include <QColor>
#include <QFont>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

/// A font with the colour its text is drawn in.
struct FontChoice
{
    QFont font;
    QColor color;
};

/// The font and colour dialogs of the windows' appearance commands.
class AppearanceDialogs
{
public:
    virtual ~AppearanceDialogs() = default;
    /// Runs the font dialog on initial. apply, when given, is called with the dialog's current choice
    /// each time the user presses Apply. Returns the confirmed choice, or nothing when cancelled.
    [[nodiscard]] virtual std::optional<FontChoice>
    ChooseFont(QWidget* parent, const FontChoice& initial,
               const std::function<void(const FontChoice&)>& apply) = 0;
    /// Runs the colour dialog on initial; the confirmed colour, or nothing when cancelled.
    [[nodiscard]] virtual std::optional<QColor> ChooseColor(QWidget* parent, QColor initial) = 0;
};

/// Qt's own font dialog with an Apply button and a button for the text colour, and Qt's colour dialog.
class QtAppearanceDialogs final : public AppearanceDialogs
{
public:
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial,
                                         const std::function<void(const FontChoice&)>& apply) override;
    std::optional<QColor> ChooseColor(QWidget* parent, QColor initial) override;
};

/// Dialogs for tests: answer from a script (cancelled when it has run out) and record what they opened on.
class ScriptedAppearanceDialogs final : public AppearanceDialogs
{
public:
    /// The next font dialog presses Apply with each of applied, then confirms chosen (or cancels).
    void AnswerFont(std::optional<FontChoice> chosen, std::vector<FontChoice> applied = {})
    {
        m_fonts.push_back({std::move(chosen), std::move(applied)});
    }
    void AnswerColor(std::optional<QColor> chosen) { m_colors.push_back(chosen); }

    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& initial,
                                         const std::function<void(const FontChoice&)>& apply) override
    {
        m_fontInitials.push_back(initial);
        if (m_fonts.empty())
            return std::nullopt;
        FontAnswer answer = std::move(m_fonts.front());
        m_fonts.pop_front();
        for (const FontChoice& choice : answer.applied) {
            if (apply)
                apply(choice);
        }
        return answer.chosen;
    }

    std::optional<QColor> ChooseColor(QWidget*, QColor initial) override
    {
        m_colorInitials.push_back(initial);
        if (m_colors.empty())
            return std::nullopt;
        std::optional<QColor> answer = m_colors.front();
        m_colors.pop_front();
        return answer;
    }

    [[nodiscard]] const std::vector<FontChoice>& FontInitials() const { return m_fontInitials; }
    [[nodiscard]] const std::vector<QColor>& ColorInitials() const { return m_colorInitials; }

private:
    struct FontAnswer
    {
        std::optional<FontChoice> chosen;
        std::vector<FontChoice> applied;
    };
    std::deque<FontAnswer> m_fonts;
    std::deque<std::optional<QColor>> m_colors;
    std::vector<FontChoice> m_fontInitials;
    std::vector<QColor> m_colorInitials;
};

} // namespace platform
