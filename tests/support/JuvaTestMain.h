#pragma once

#include <QtTest>

#include "app/JuvaApplication.h"

// QTEST_MAIN with the program's own application object, so that a test's
// events pass the same last guard as the program's.
#define JUVA_TEST_MAIN(TestObject)                                                                                     \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        JuvaApplication app(argc, argv);                                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
