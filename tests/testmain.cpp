// Shared main of the test executables: widgets need a QApplication before any test runs.
#include <QApplication>

#include <gtest/gtest.h>

#ifdef TAVRO_SANITIZE
// Defaults of the sanitizer build, compiled in so that they hold for ctest's test discovery, for
// a test run by hand and for the helper processes a test starts (the same executable): the first
// finding ends the process with a failure, and leaks are reported except those listed in
// tests/lsan.supp (system libraries only). Variables such as ASAN_OPTIONS still override them.
extern "C" const char *__asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
           ":strict_string_checks=1:check_initialization_order=1";
}
extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char *__lsan_default_options()
{
    return "suppressions=" TAVRO_SOURCE_DIR "/tests/lsan.supp";
}
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
