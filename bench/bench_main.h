#pragma once
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "app/program.h"

// The main of a benchmark program: the program's application (style, font, translation), offscreen
// unless a platform is named, then Google Benchmark's cases, those that `registerCases` adds included.
namespace bench {

// The offscreen platform reports each raise() and size hint it cannot pass on; thousands of such
// lines would bury the results.
inline QtMessageHandler g_previousHandler = nullptr;

inline void QuietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline int Run(int argc, char **argv, void (*registerCases)() = nullptr)
{
    g_previousHandler = qInstallMessageHandler(QuietPlatform);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareApplication(app);
    if (registerCases)
        registerCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
