#pragma once

#include <string>
#include <vector>

namespace platform {

/// The program's help: topics opened by context number.
class Help
{
public:
    virtual ~Help() = default;
    /// The help file setting. The topics themselves ship with the program; the name is kept as a setting.
    virtual void SetHelpFile(const std::string& name) = 0;
    [[nodiscard]] virtual std::string HelpFile() const = 0;
    /// Shows the topic of contextNumber (1: the contents). A number without a topic shows the contents.
    virtual void ShowTopic(int contextNumber) = 0;
};

/// Help for tests: records the topics asked for.
class RecordingHelp final : public Help
{
public:
    void SetHelpFile(const std::string& name) override { m_file = name; }
    [[nodiscard]] std::string HelpFile() const override { return m_file; }
    void ShowTopic(int contextNumber) override { m_topics.push_back(contextNumber); }

    [[nodiscard]] const std::vector<int>& Topics() const { return m_topics; }
    void Clear() { m_topics.clear(); }

private:
    std::string m_file;
    std::vector<int> m_topics;
};

} // namespace platform
