/*
 * Drives one QPrinter and one QPainter through dialogs and print jobs. The dialogs change settings
 * held in the shared printer, so they carry over into the next job. BeginDocument opens the
 * painter and takes the line metrics, PrintLine then moves a vertical position down the page and
 * calls NewPage when the next line would not fit, and EndDocument closes the painter. Failures
 * come back as a PrintResult whose message names the destination.
 */
#include "platform/qt/QtPrinter.h"

#include "codepage/Cp1252.h"
#include "platform/qt/ScreenFit.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <algorithm>

namespace platform {

namespace {

// The Print dialog's page range fields; the whole text is printed whatever they say.
constexpr int kFirstPage = 1;
constexpr int kLastPage = 25;

QString FromCp1252(const std::string& text)
{
    return QString::fromUtf8(codepage::Cp1252ToUtf8(text));
}

} // namespace

QtPrinter::QtPrinter(QWidget* parent, MessageBoxes& boxes)
    : m_parent(parent), m_boxes(boxes), m_printer(QPrinter::HighResolution)
{}

void QtPrinter::UsePdfFile(const std::string& path)
{
    // Set explicitly, so that a path without a .pdf suffix gives a PDF as well.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(QFile::decodeName(path.c_str()));
}

std::optional<int> QtPrinter::RunPrintDialog()
{
    // Only a warning: the dialog still opens afterwards.
    if (m_printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty())
        m_boxes.Show(MessageKind::Warning, MessageButtons::Ok, 0,
                     "No printer is installed.\r\nYou can still print to a PDF file.");
    QPrintDialog dialog(&m_printer, m_parent);
    FitOnShow(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(kFirstPage, kLastPage);
    m_printer.setFromTo(kFirstPage, kFirstPage);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read before the reset below. With 3 copies chosen, the caller gets 3 and the printer is left
    // at 1.
    const int copies = std::max(m_printer.copyCount(), 1);
    // The copies are laid out by the job itself (a new page and an empty line between them), so the
    // printer must not repeat them, nor leave out pages for a range.
    m_printer.setCopyCount(1);
    m_printer.setPrintRange(QPrinter::AllPages);
    return copies;
}

void QtPrinter::RunPrintSetupDialog()
{
    QPageSetupDialog dialog(&m_printer, m_parent);
    FitOnShow(dialog);
    dialog.exec();
}

PrintResult QtPrinter::BeginDocument(const FontDescription& font)
{
    if (!m_painter.begin(&m_printer))
        return {false, "Could not start printing on " + Destination() + "."};
    QFont qfont(FromCp1252(font.name));
    qfont.setPointSizeF(font.pointSize);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    m_painter.setFont(qfont);
    // Measured against the printer, not the screen, so that spacing and ascent are in the device
    // pixels PrintLine counts in.
    const QFontMetricsF metrics(m_painter.font(), &m_printer);
    m_lineSpacing = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_y = 0.0;
    return {};
}

PrintResult QtPrinter::PrintLine(const std::string& text)
{
    // With a height of 1000 and a spacing of 300, lines start at 0, 300 and 600; the fourth would
    // end at 1200 and goes to a new page. The m_y > 0 test lets a page lower than one line still
    // take a line.
    if (m_y > 0.0 && m_y + m_lineSpacing > m_printer.height()) {
        if (PrintResult result = NewPage(); !result.ok)
            return result;
    }
    if (!text.empty())
        m_painter.drawText(QPointF(0.0, m_y + m_ascent), QString::fromUtf8(text));
    // An empty text draws nothing but still takes up its line.
    m_y += m_lineSpacing;
    return {};
}

PrintResult QtPrinter::NewPage()
{
    if (!m_printer.newPage())
        return {false, "Could not start a new page on " + Destination() + "."};
    m_y = 0.0;
    return {};
}

PrintResult QtPrinter::EndDocument()
{
    // Without a started job there is nothing to finish, which counts as success.
    if (!m_painter.isActive())
        return {};
    if (!m_painter.end())
        return {false, "Could not finish printing on " + Destination() + "."};
    return {};
}

std::string QtPrinter::Destination() const
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return "the file \"" +
               codepage::PathForMessage(QFile::encodeName(m_printer.outputFileName()).toStdString()) + "\"";
    return "the printer \"" + codepage::Utf8ToCp1252(m_printer.printerName().toStdString()) + "\"";
}

} // namespace platform
