#pragma once

#include <QApplication>
#include <QTest>

// The main function of a test program whose windows hold web views: Chromium will not run as root
// with its sandbox, and the offscreen platform has no GPU.
#define TARVELO_WEBENGINE_TEST_MAIN(TestObject)                                                    \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                               \
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
