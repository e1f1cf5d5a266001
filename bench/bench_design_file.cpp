// Google Benchmark cases of the design files, on a finished step-5 design of type A:
//   DesignFile/Write   the windows captured and the file's bytes composed;
//   DesignFile/Read    the bytes read back into a design;
//   DesignFile/Save    captured, composed and written to a file through the replacing write;
//   DesignFile/Open    read from the file and replayed into fresh windows of a running program
//                      (the old windows unloaded, the new ones created, every handler run), up to
//                      step 5 on show, finished. This one must stay within a frame (16 ms).
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "app/design_files.h"
#include "app/design_replay.h"
#include "app/program.h"
#include "app/wizard.h"
#include "bench_main.h"
#include "core/design_file_format.h"
#include "output/output_file.h"
#include "testkit_design_file.h"
#include <QPushButton>

#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"

namespace {

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString FinishedFile()
{
    const QString path = Folder().filePath(QStringLiteral("finished.vbelt"));
    WriteOutputFile(path, WriteDesignFile(FinishedDesignFile()), nullptr);
    return path;
}

// A running program with the finished design on show.
Wizard &Program()
{
    static Wizard *wizard = [] {
        auto *w = new Wizard;
        w->start();
        w->designFiles().open(FinishedFile(), w->step1());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return w;
    }();
    return *wizard;
}

void Write(benchmark::State &state)
{
    Wizard &wizard = Program();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteDesignFile(CaptureDesign(wizard)));
}

void Read(benchmark::State &state)
{
    const QByteArray bytes = WriteDesignFile(FinishedDesignFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDesignFile(bytes, nullptr));
}

void Save(benchmark::State &state)
{
    Wizard &wizard = Program();
    const QString path = Folder().filePath(QStringLiteral("saved.vbelt"));
    for (auto _ : state) {
        QString reason;
        if (!WriteOutputFile(path, WriteDesignFile(CaptureDesign(wizard)), &reason))
            state.SkipWithError(qPrintable(reason));
    }
}

void Open(benchmark::State &state)
{
    Wizard &wizard = Program();
    const QString path = FinishedFile();
    for (auto _ : state) {
        if (!wizard.designFiles().open(path, wizard.step1()) || !wizard.step5()->cmdSave->isEnabled())
            state.SkipWithError("the design did not open finished");
        state.PauseTiming();
        // The old windows go, as they do once the handler that opened the file returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(Write)->Name("DesignFile/Write")->Unit(benchmark::kMicrosecond);
BENCHMARK(Read)->Name("DesignFile/Read")->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->Name("DesignFile/Save")->Unit(benchmark::kMicrosecond);
BENCHMARK(Open)->Name("DesignFile/Open")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return bench::Run(argc, argv); }
