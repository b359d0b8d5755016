#include "platform/qt/QtPrinter.h"

#include "documents/TextPrinting.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

// Runs a command and returns what it wrote; empty when it could not run.
std::string Output(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, got);
    return out;
}

bool HavePdfToText()
{
    return !Output("command -v pdftotext").empty();
}

// Pages of a PDF as Qt writes it: one "/Type /Page" object per page.
int PageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(
        QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// The top of the first word of every page, from pdftotext's bounding boxes.
std::vector<double> FirstWordTops(const QString& path)
{
    const QString html = QString::fromStdString(Output("pdftotext -bbox '" + path.toStdString() + "' -"));
    std::vector<double> tops;
    static const QRegularExpression page(QStringLiteral("<page[^>]*>\\s*<word[^>]*yMin=\"([0-9.]+)\""));
    for (auto it = page.globalMatch(html); it.hasNext();)
        tops.push_back(it.next().captured(1).toDouble());
    return tops;
}

class QtPrinterTest : public testing::Test
{
protected:
    QtPrinterTest() { printer.UsePdfFile((dir.path() + QStringLiteral("/out.pdf")).toStdString()); }

    [[nodiscard]] QString Pdf() const { return dir.path() + QStringLiteral("/out.pdf"); }

    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    QtPrinter printer{nullptr, boxes};
    FontDescription font; // the code window's start font, "Courier" 12 points
};

TEST_F(QtPrinterTest, ThreeCopiesEachOnItsOwnPageAfterAnEmptyLine)
{
    const PrintResult result = documents::PrintTextCopies(
        printer, {"CQ CQ DE VNTL", "caf\xC3\xA9 \xE2\x82\xAC 5 \xCE\xA9"}, font, 3);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(PageCount(Pdf()), 3);
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed (package poppler-utils)";

    const QString text = QString::fromStdString(Output("pdftotext '" + Pdf().toStdString() + "' -"));
    EXPECT_EQ(text.count(QStringLiteral("CQ CQ DE VNTL")), 3) << text.toStdString();
    // Characters beyond code page 1252 (the omega) are printed too.
    EXPECT_EQ(text.count(QString::fromUtf8("caf\u00e9 \u20ac 5 \u03a9")), 3) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);

    // Later copies begin one line lower: the empty line after the new page.
    const std::vector<double> tops = FirstWordTops(Pdf());
    ASSERT_EQ(tops.size(), 3U);
    EXPECT_GT(tops[1], tops[0] + 8.0); // a 12-point line is about 14 points high
    EXPECT_NEAR(tops[1], tops[2], 0.5);
}

TEST_F(QtPrinterTest, AFullPageContinuesOnTheNext)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 200; ++i)
        lines.push_back("line " + std::to_string(i));
    ASSERT_TRUE(documents::PrintTextCopies(printer, lines, font, 1).ok);
    const int pages = PageCount(Pdf());
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 5);
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed (package poppler-utils)";

    const QString text = QString::fromStdString(Output("pdftotext '" + Pdf().toStdString() + "' -"));
    qsizetype at = 0;
    for (int i = 1; i <= 200; ++i) {
        const QString wanted = QStringLiteral("line %1\n").arg(i);
        at = text.indexOf(wanted, at);
        ASSERT_GE(at, 0) << "missing or out of order: line " << i;
    }
}

TEST_F(QtPrinterTest, AJobThatCannotStartSaysWhere)
{
    printer.UsePdfFile((dir.path() + QStringLiteral("/missing/out.pdf")).toStdString());
    const PrintResult result = documents::PrintTextCopies(printer, {"text"}, font, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "Could not start printing on the file \"" + dir.path().toStdString() + "/missing/out.pdf\".");
}

} // namespace
} // namespace platform
