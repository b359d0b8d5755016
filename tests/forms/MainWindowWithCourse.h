#pragma once

#include "forms/VNTLMain.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

/// The main window on fakes, shown, with a course that keeps its lesson and history in a folder of the
/// test's own (config/koch-lesson.txt, data/history.txt).
class MainWindowWithCourse : public testing::Test
{
protected:
    QTemporaryDir folder;
    FakeServices services;
    forms::AppContext app{services.Services()};
    std::unique_ptr<forms::TMainForm> form;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(app.course.Open({File("config/koch-lesson.txt"), File("data/history.txt")}), "");
        form = std::make_unique<forms::TMainForm>(app);
        form->show();
        QApplication::processEvents();
    }
    [[nodiscard]] std::string File(const char* name) const { return folder.filePath(name).toStdString(); }
};

} // namespace testing_support
