// Linked into every window test: one QApplication for the whole run, made
// when the tests run (not when they are listed, so listing needs no display)
// and never destroyed, because tearing it down among the exit handlers
// crashes after Qt's own globals are gone.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

struct TGui_Environment : ::testing::Environment
{
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "tessitor-test";
        static char* argv[] = {arg0, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

const auto* const Gui_Environment = ::testing::AddGlobalTestEnvironment(new TGui_Environment);

} // namespace
