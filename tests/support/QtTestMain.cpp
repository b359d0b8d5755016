#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests run without a display unless a platform was chosen explicitly.
int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
