#include "platform/qt/QtProgressDialogs.h"

#include "codepage/Cp1252.h"
#include "platform/qt/ScreenFit.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace platform {

namespace {

constexpr int kSteps = 1000;

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(codepage::Cp1252ToUtf8(text));
}

} // namespace

QtProgressDialogs::QtProgressDialogs() = default;
QtProgressDialogs::~QtProgressDialogs() = default;

void QtProgressDialogs::Open(const std::string& title, const std::string& label)
{
    m_dialog = std::make_unique<QProgressDialog>(FromCp1252(label), QStringLiteral("Cancel"), 0, kSteps);
    m_dialog->setWindowTitle(FromCp1252(title));
    FitOnShow(*m_dialog);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(400);
    m_dialog->setValue(0);
}

bool QtProgressDialogs::Update(double fraction)
{
    if (!m_dialog)
        return true;
    if (fraction < 0.0)
        m_dialog->setMaximum(0); // a busy bar
    else
        m_dialog->setValue(static_cast<int>(fraction * kSteps));
    // setValue handles events only while the dialog shows; before that Cancel cannot be pressed anyway,
    // but the window still repaints.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void QtProgressDialogs::Close()
{
    m_dialog.reset();
}

} // namespace platform
