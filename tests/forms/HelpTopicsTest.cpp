// Every help topic the program can ask for is a page of its own whose title names the window or the
// command that asks for it: two owners of one context number would open the same page for both.

#include "forms/Attrunit.h"
#include "forms/Barchr.h"
#include "forms/Custom.h"
#include "forms/GenUnit.h"
#include "forms/KochForm.h"
#include "forms/MainMenus.h"
#include "forms/PracticeTextForm.h"
#include "forms/ProgressForm.h"
#include "forms/ResultsForm.h"
#include "forms/SendingForm.h"
#include "forms/SprintForm.h"
#include "forms/VNTLMain.h"
#include "help/HelpResources.h"
#include "rendering/ExportAudioCommand.h"
#include "startup/CommandLine.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

/// The title of the page that ShowTopic(context) opens; empty when there is none.
QString PageTitle(int context)
{
    QFile page(QStringLiteral(":/help/%1.html").arg(context));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("<title>(.*)</title>")).match(QString::fromUtf8(page.readAll()));
    return title.hasMatch() ? QTextDocumentFragment::fromHtml(title.captured(1)).toPlainText() : QString();
}

/// An item's caption as its page names it: no mnemonic, no "...".
QString NameOf(const QAction* item)
{
    QString name = item->text();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QStringLiteral("...")))
        name.chop(3);
    return name;
}

TEST(HelpTopics, EveryContextOpensAPageOfItsOwnThatNamesItsOwner)
{
    help::InitHelpResources();
    testing_support::FakeServices services;
    forms::AppContext app{services.Services()};
    forms::TMainForm form{app};

    // context -> the names of the windows and commands that ask for it
    std::map<int, std::set<QString>> owners;
    // The menus' items, in the main window and in every other window built with it; an item of a
    // dialog's own popup menu opens that popup's page.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        for (const QAction* item : window->findChildren<QAction*>()) {
            const int context = forms::MainMenus::HelpContextOf(item);
            if (context == 0 || item->isSeparator())
                continue;
            owners[context].insert(NameOf(item));
        }
    }
    // The windows, and the boxes that have a Help button.
    const std::pair<int, const char*> kWindows[] = {
        {forms::TCodeAttrForm::kHelpContext, "Code Attributes"},
        {forms::TCodeGenForm::kHelpContext, "Group Selection"},
        {forms::TCustomSelectForm::kHelpContext, "Custom Selection"},
        {forms::TCustomSelectForm::kPopupHelpContext, "Custom Selection Popup"},
        {forms::TBarChrFrm::kHelpContext, "Barred Characters"},
        {forms::TBarChrFrm::kPopupHelpContext, "Barred Characters Popup"},
        {forms::TKochForm::kHelpContext, "Koch Lesson"},
        {forms::TResultsForm::kHelpContext, "Results"},
        {forms::TProgressForm::kHelpContext, "Progress"},
        {forms::TSendingForm::kHelpContext, "Sending Exercise"},
        {forms::TPracticeTextForm::kHelpContext, "Practice Text"},
        {forms::TSprintForm::kHelpContext, "Callsign Sprint"},
        {rendering::kExportAudioHelpContext, "Export Audio"},
        {startup::kCommandLineHelpContext, "Command-Line Parameters"},
    };
    for (const auto& [context, name] : kWindows)
        owners[context].insert(QString::fromLatin1(name));

    ASSERT_GT(owners.size(), std::size(kWindows)) << "the menus' items were not found";
    for (const auto& [context, names] : owners) {
        const QString title = PageTitle(context);
        SCOPED_TRACE(testing::Message()
                     << "help context " << context << ", page \"" << title.toStdString() << "\"");
        ASSERT_FALSE(title.isEmpty()) << "no page";
        for (const QString& name : names) {
            // A popup's items share the popup's page.
            const bool popupItem = title.endsWith(QStringLiteral("Popup Menu"));
            EXPECT_TRUE(title.contains(name, Qt::CaseInsensitive) || popupItem) << name.toStdString();
        }
    }
}

// A link whose text names a page leads to that page (the Koch lesson's links once led to Export Audio);
// a link in a sentence ("scored") is left to the page's author.
TEST(HelpTopics, EveryLinkLeadsToThePageItNames)
{
    help::InitHelpResources();
    QStringList titles;
    for (const QString& name : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}))
        titles << PageTitle(name.chopped(5).toInt());
    const QRegularExpression link(QStringLiteral("<a href=\"(\\d+)\\.html\">([^<]*)</a>"));
    int links = 0;
    for (const QString& name : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")})) {
        QFile page(QStringLiteral(":/help/") + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        for (auto match = link.globalMatch(html); match.hasNext(); ++links) {
            const QRegularExpressionMatch m = match.next();
            QString text = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
            if (text.endsWith(QStringLiteral("...")))
                text.chop(3);
            const QString title = PageTitle(m.captured(1).toInt());
            if (titles.filter(text, Qt::CaseInsensitive).isEmpty())
                continue;
            EXPECT_TRUE(title.contains(text, Qt::CaseInsensitive))
                << name.toStdString() << ": \"" << text.toStdString() << "\" leads to \""
                << title.toStdString() << "\"";
        }
    }
    EXPECT_GT(links, 0);
}

} // namespace
