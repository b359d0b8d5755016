#pragma once

#include "platform/core/MessageBoxes.h"
#include "platform/core/Printer.h"

#include <QPainter>
#include <QPrinter>

class QWidget;

namespace platform {

/// The printer through QPrinter: the Print dialog is QPrintDialog, Print Setup is QPageSetupDialog on the
/// same printer, and a job draws plain text line under line, moving to a new page when one is full.
class QtPrinter final : public Printer
{
public:
    QtPrinter(QWidget* parent, MessageBoxes& boxes);

    /// From now on jobs go to a PDF file at path (UTF-8) instead of a printer.
    void UsePdfFile(const std::string& path);

    std::optional<int> RunPrintDialog() override;
    void RunPrintSetupDialog() override;

    PrintResult BeginDocument(const FontDescription& font) override;
    PrintResult PrintLine(const std::string& text) override;
    PrintResult NewPage() override;
    PrintResult EndDocument() override;

private:
    /// Where the job goes, for messages: the printer's name or the PDF file.
    [[nodiscard]] std::string Destination() const;

    QWidget* m_parent;
    MessageBoxes& m_boxes;
    QPrinter m_printer;
    QPainter m_painter;
    double m_y = 0.0; ///< top of the next line, in device pixels from the top of the printable area
    double m_lineSpacing = 0.0;
    double m_ascent = 0.0;
};

} // namespace platform
