#pragma once

#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

/// The main window over fake services, with a folder of the test's own for the files it keeps. A test's
/// SetUp prepares the context (the files to keep) and then shows the window.
class MainWindowFixture : public testing::Test
{
protected:
    QTemporaryDir folder;
    FakeServices services;
    forms::AppContext app{services.Services()};
    std::unique_ptr<forms::TMainForm> form;

    void ShowMainWindow()
    {
        form = std::make_unique<forms::TMainForm>(app);
        form->show();
        QApplication::processEvents();
    }
    /// A file in the test's folder.
    [[nodiscard]] std::string File(const char* name) const { return folder.filePath(name).toStdString(); }
};

} // namespace testing_support
