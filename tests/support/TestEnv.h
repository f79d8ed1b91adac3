#pragma once
// What every test may ask of its environment. The test main gives each test process a
// fresh HOME with its XDG folders; services come from the environment `make test` starts.

#include <QString>
#include <QStringList>

namespace zbtest {

// The fresh home of this test process.
QString home();

// Fail the current test with a clear message unless the service is there.
// Use as: ZB_REQUIRE(zbtest::needPulseAudio());
QString needPulseAudio();   // empty when available, else the reason
QString needKeyring();
QString needXvfb();         // a real X display in ZB_TEST_DISPLAY

// Runs a program to its end; returns its exit code, -1 when it could not start or timed out.
int run(const QString& program, const QStringList& args, QString* output = nullptr,
        int timeoutMs = 30000);

// Where the program's source and build trees are.
QString sourceDir();
QString buildDir();
QString programPath();

}  // namespace zbtest

#define ZB_REQUIRE(check)                                                  \
    do {                                                                   \
        const QString zbWhy = (check);                                     \
        if (!zbWhy.isEmpty()) FAIL() << qPrintable(zbWhy);                 \
    } while (0)
