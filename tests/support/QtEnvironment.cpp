// SPDX-License-Identifier: MIT
// One QApplication for the whole test program, on the platform CTest sets (offscreen).

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The offscreen platform cannot raise windows or grab the keyboard and says so each time; nothing else is
// kept quiet.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietOffscreen);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        app_.reset();
        qInstallMessageHandler(nullptr);
    }

private:
    int argc_ = 1;
    char name_[10] = "qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
