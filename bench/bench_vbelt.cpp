// Google Benchmark cases of the program's work once it is on the screen:
//   DesignPass/*    one whole design from step 1 to the finished step-5 list, driven through the
//                   windows' own handlers (texts set into the boxes, buttons clicked, the focus
//                   moved where a handler listens to it), the modal dialogs answered as soon as
//                   they are shown;
//   Handler/*       single handlers: one keystroke, and the two handlers that open a dialog;
//   CreateWindows/* the five step windows constructed (first in the process, cold; then warm);
//   Picture/*       each reference picture rendered afresh (outside the cache): first in the
//                   process (cold, in the program's order), then repeatedly, at ratio 1 and 2;
//   NumberText/*    the number-text functions over the values of a design;
//   Report/*        the calculation report of the finished design: composed, as HTML with its
//                   sketches (drawn afresh, and as kept between reports), its window created and
//                   painted the first time, and its PDF and ODT exports; opened from step 5
//                   as a designer opens it, a keystroke in its title block painted, the memory
//                   of the process while typing, and its print preview.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/program.h"
#include "app/wizard.h"
#include "bench_main.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "output/report_document.h"
#include "output/report_output.h"
#include "output/report_window.h"
#include "reference/pictures.h"
#include "reference/renderers.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"

namespace {

// The worked design: every check passes, so the only dialogs are the dd2 entry (always shown)
// and the belt-number question (always asked).
struct Design
{
    QString P = QStringLiteral("8"), n1 = QStringLiteral("1440"), n2 = QStringLiteral("500");
    QString epsilon = QStringLiteral("0.01");
    int option = 0;
    QString KA = QStringLiteral("1.1");
    int type = 3;  // A
    QString dd1 = QStringLiteral("100"), dd2 = QStringLiteral("280");
    QString a0 = QStringLiteral("750"), Ld = QStringLiteral("2108");
    QString P1 = QStringLiteral("1.92"), deltaP1 = QStringLiteral("0.17");
    QString Kalpha = QStringLiteral("0.95"), KL = QStringLiteral("0.99");
};
const Design kDesign;

// Answers each modal dialog the moment it is shown: the answer is queued, so it runs in the
// dialog's own event loop, before the dialog has been painted. The dd2 entry dialog gets the
// design's dd2; a question gets Yes. Anything else is counted as unexpected and closed.
class DialogAnswerer : public QObject
{
public:
    DialogAnswerer() { qApp->installEventFilter(this); }
    ~DialogAnswerer() override { qApp->removeEventFilter(this); }
    int answered = 0;
    int unexpected = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *input = qobject_cast<QInputDialog *>(watched)) {
            QMetaObject::invokeMethod(
                input,
                [this, input] {
                    input->setTextValue(kDesign.dd2);
                    input->accept();
                    ++answered;
                },
                Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            QMetaObject::invokeMethod(
                box,
                [this, box] {
                    if (box->icon() == QMessageBox::Question && box->button(QMessageBox::Yes)) {
                        box->button(QMessageBox::Yes)->click();
                        ++answered;
                    } else {
                        ++unexpected;
                        box->done(QMessageBox::Ok);
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
void MakeActive(QWidget *window) { QApplication::setActiveWindow(window); }
QT_WARNING_POP

void Type(QLineEdit *box, const QString &text, bool focus = false)
{
    if (focus)
        box->setFocus(Qt::TabFocusReason);
    box->setText(text);
}

// One design through the five windows. Step 1 must be the shown, active window.
void DrivePass(Wizard &w, const Design &d)
{
    FormVdaiMain *one = w.step1();
    Type(one->TextP, d.P, true);
    Type(one->Textn1, d.n1, true);
    Type(one->Textε, d.epsilon, true);
    Type(one->Textn2, d.n2, true);                         // the focus leaving ε runs its range check
    one->Option1[d.option]->setFocus(Qt::TabFocusReason);  // the load character, KA enabled
    one->Option1[d.option]->click();
    Type(one->TextKA, d.KA, true);
    one->cmdPc->click();
    one->cmdNext->click();

    FormDaiXing *two = w.step2();
    two->ComboDaiXing->setCurrentIndex(d.type);
    QMetaObject::invokeMethod(two->ComboDaiXing, "activated", Q_ARG(int, d.type));
    Type(two->TextDd1, d.dd1);
    two->cmdDd2->click();  // the entry dialog, answered with dd2
    two->cmdV->click();
    two->cmdNext->click();

    Forma *three = w.step3();
    Type(three->Texta0, d.a0);
    Type(three->TextLd, d.Ld);
    three->cmdα1->click();
    three->cmdNext->click();

    FormZ *four = w.step4();
    Type(four->TextP1, d.P1);
    Type(four->TextΔP1, d.deltaP1);
    Type(four->TextKα, d.Kalpha);
    Type(four->TextKL, d.KL);
    four->cmdZ->click();  // the belt-number question, answered Yes
    four->cmdNext->click();

    FormF0 *five = w.step5();
    five->cmdF0->click();
    five->cmdFQ->click();
    five->cmdJG->click();
}

// Back to a blank step 1 with every window kept: the boxes emptied (through their handlers, as
// a designer deleting the texts would), step 1 shown and active.
void ResetWindows(Wizard &w)
{
    FormVdaiMain *one = w.step1();
    for (QLineEdit *box : {one->TextP, one->Textn1, one->Textε, one->Textn2, one->TextKA})
        box->clear();
    w.step2()->TextDd1->clear();
    for (QLineEdit *box : {w.step3()->Texta0, w.step3()->TextLd})
        box->clear();
    for (QLineEdit *box : {w.step4()->TextP1, w.step4()->TextΔP1, w.step4()->TextKα, w.step4()->TextKL})
        box->clear();
    w.switchStep(w.step5(), 1);
    MakeActive(one);
    QApplication::processEvents();
}

// Windows that take part in everything (shown, hidden, activated) but never paint: with updates
// disabled neither an expose nor an update reaches their paint handlers.
void KeepFromPainting(Wizard &w)
{
    for (int k = 1; k <= 5; ++k)
        w.step(k)->setUpdatesEnabled(false);
}

QString ExpectedList()
{
    QFile f(QStringLiteral(VBELT_TEST_DATA "/design_web_pulley.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool CheckResult(benchmark::State &state, Wizard &w, const DialogAnswerer &answers, int passes)
{
    static const QString expected = ExpectedList();
    if (answers.unexpected != 0 || answers.answered != 2 * passes) {
        state.SkipWithError("a dialog was not the expected one");
        return false;
    }
    if (w.step5()->Textbiao5->text() != expected || !w.step5()->cmdSave->isEnabled()) {
        state.SkipWithError("the finished list differs from tests/data/design_web_pulley.txt");
        return false;
    }
    return true;
}

void ReportRenders(benchmark::State &state)
{
    int most = 0;
    for (int p = 0; p <= static_cast<int>(Picture::SpokedPulley); ++p)
        most = qMax(most, RenderCount(static_cast<Picture>(p)));
    state.counters["most_renders_of_a_picture"] = most;
}

// Windows created beforehand; each iteration is one pass from a blank step 1. `painted` lets the
// windows paint and drains the events the pass caused (their paints) inside the timing;
// otherwise the windows never paint and only the handlers (and the dialogs) are timed.
void BM_DesignPassReady(benchmark::State &state, bool painted)
{
    Wizard w;
    for (int k = 1; k <= 5; ++k)
        w.step(k);
    if (!painted)
        KeepFromPainting(w);
    w.start();
    MakeActive(w.step1());
    QApplication::processEvents();
    DialogAnswerer answers;
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetWindows(w);
        state.ResumeTiming();
        DrivePass(w, kDesign);
        if (painted)
            QApplication::processEvents();
        ++passes;
    }
    if (CheckResult(state, w, answers, passes))
        ReportRenders(state);
}

// A new wizard each iteration: the windows' creation is timed with the pass.
void BM_DesignPassWithCreation(benchmark::State &state, bool painted)
{
    DialogAnswerer answers;
    int passes = 0;
    bool ok = true;
    for (auto _ : state) {
        auto w = std::make_unique<Wizard>();
        if (!painted)
            KeepFromPainting(*w);  // creates the five windows, inside the timing
        w->start();
        MakeActive(w->step1());
        DrivePass(*w, kDesign);
        if (painted)
            QApplication::processEvents();
        ++passes;
        state.PauseTiming();
        ok = ok && CheckResult(state, *w, answers, passes);
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!ok)
            break;
    }
    if (ok)
        ReportRenders(state);
}

// Windows ready and one pass done, so every handler below finds the state a designer would.
struct ReadyWizard
{
    Wizard w;
    DialogAnswerer answers;
    explicit ReadyWizard(bool painted)
    {
        for (int k = 1; k <= 5; ++k)
            w.step(k);
        if (!painted)
            KeepFromPainting(w);
        w.start();
        MakeActive(w.step1());
        QApplication::processEvents();
        DrivePass(w, kDesign);
        QApplication::processEvents();
    }
};

// One keystroke's handler: a changed text in a step-1 box (read, checked, flags and buttons).
void BM_KeystrokeStep1(benchmark::State &state)
{
    ReadyWizard ready(false);
    FormVdaiMain *one = ready.w.step1();
    ready.w.switchStep(ready.w.step5(), 1);
    MakeActive(one);
    const QString texts[2] = {QStringLiteral("1.1"), QStringLiteral("1.2")};
    int i = 0;
    for (auto _ : state)
        one->TextKA->setText(texts[++i & 1]);
}

// The step-2 "大轮直径" handler with its entry dialog shown and answered.
void BM_Dd2Entry(benchmark::State &state)
{
    ReadyWizard ready(false);
    FormDaiXing *two = ready.w.step2();
    ready.w.switchStep(ready.w.step5(), 2);
    MakeActive(two);
    const int before = ready.answers.answered;
    for (auto _ : state)
        two->cmdDd2->click();
    if (ready.answers.answered - before != state.iterations() || ready.answers.unexpected)
        state.SkipWithError("the entry dialog was not answered each time");
}

// The step-4 "根数Z" handler with its question shown and answered Yes.
void BM_BeltCountQuestion(benchmark::State &state)
{
    ReadyWizard ready(false);
    FormZ *four = ready.w.step4();
    ready.w.switchStep(ready.w.step5(), 4);
    MakeActive(four);
    const int before = ready.answers.answered;
    for (auto _ : state)
        four->cmdZ->click();
    if (ready.answers.answered - before != state.iterations() || ready.answers.unexpected)
        state.SkipWithError("the question was not answered each time");
}

void BM_CreateWindows(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<Wizard>();
        for (int k = 1; k <= 5; ++k)
            benchmark::DoNotOptimize(w->step(k));
        state.PauseTiming();
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The first window alone, as at start-up.
void BM_CreateStep1(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<Wizard>();
        benchmark::DoNotOptimize(w->step1());
        state.PauseTiming();
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

struct PictureCase
{
    Picture picture;
    const char *name;
};
const PictureCase kPictures[] = {
    {Picture::KaTable, "KaTable"},           {Picture::BeltTypeChart, "BeltTypeChart"},
    {Picture::DatumLength, "DatumLength"},   {Picture::FactorTables, "FactorTables"},
    {Picture::SolidPulley, "SolidPulley"},   {Picture::WebPulley, "WebPulley"},
    {Picture::SpokedPulley, "SpokedPulley"},
};

void BM_Picture(benchmark::State &state, Picture picture, qreal ratio)
{
    for (auto _ : state) {
        QPixmap pixmap = refdraw::RenderPicture(picture, ratio);
        benchmark::DoNotOptimize(pixmap);
    }
}

// The values a design writes, as floats and doubles and as the texts the boxes hold.
const float kReals[] = {8.8f,      1440.f,    500.f, 0.01f, 1.1f,  282.24f, 7.539822f, 750.f,     2108.f,      2117.58f,
                        745.2101f, 166.1582f, 1.92f, 0.17f, 0.95f, 4.455f,  196.11f,   1947.001f, 1.234568e7f, 0.0001f};
const double kDoubles[] = {8.8,       1440,    0.01,    282.24,    7.5398223686155, 2117.5830192,
                           745.20849, 166.158, 4.45531, 1947.0012, 1.2345678912e7,  0.0001234};
const char *const kTexts[] = {"8",    "1440", "500",  "0.01", "1.1",     "100", "280", "750",   "2108",
                              "1.92", "0.17", "0.95", "0.99", "12.5abc", ".5",  "",    "7.5.3", "0001440"};

void BM_RealText(benchmark::State &state)
{
    for (auto _ : state)
        for (float v : kReals)
            benchmark::DoNotOptimize(RealText(v));
    state.SetItemsProcessed(state.iterations() * std::size(kReals));
}

void BM_DoubleText(benchmark::State &state)
{
    for (auto _ : state)
        for (double v : kDoubles)
            benchmark::DoNotOptimize(DoubleText(v));
    state.SetItemsProcessed(state.iterations() * std::size(kDoubles));
}

void BM_Format2(benchmark::State &state)
{
    for (auto _ : state)
        for (double v : kDoubles)
            benchmark::DoNotOptimize(Format2(v));
    state.SetItemsProcessed(state.iterations() * std::size(kDoubles));
}

void BM_LeadingValue(benchmark::State &state)
{
    QList<QString> texts;
    for (const char *t : kTexts)
        texts.append(QString::fromLatin1(t));
    for (auto _ : state)
        for (const QString &t : texts)
            benchmark::DoNotOptimize(LeadingValue(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// The finished design of the passes, once, for the report cases.
struct FinishedDesign
{
    DesignRecord record;
    QString list;
};
const FinishedDesign &Finished()
{
    static const FinishedDesign design = [] {
        Wizard w;
        KeepFromPainting(w);
        w.start();
        MakeActive(w.step1());
        DialogAnswerer answers;
        DrivePass(w, kDesign);
        return FinishedDesign{w.session().record(), w.session().listThrough(5)};
    }();
    return design;
}

const QDate kReportDate(2026, 3, 9);

void BM_ReportCompose(benchmark::State &state)
{
    const FinishedDesign &d = Finished();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeReport(d.record, d.list, kReportDate));
}

// Each iteration a design whose sketches differ (the centre distance), so they are drawn afresh;
// or the same design again, its sketches kept.
void BM_ReportHtml(benchmark::State &state, bool fresh)
{
    FinishedDesign d = Finished();
    int step = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            d.record.a = Finished().record.a + float(++step % 1000) / 10;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(ReportHtml(ComposeReport(d.record, d.list, kReportDate)));
    }
}

// From the window's creation to the end of its first paint, the report set into it.
void BM_ReportWindowFirstPaint(benchmark::State &state)
{
    const FinishedDesign &d = Finished();
    ReportOutput output;
    for (auto _ : state) {
        auto *window = new ReportWindow(output);
        window->setDesign(d.record, d.list, kReportDate);
        window->show();
        window->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ReportExport(benchmark::State &state, bool pdf)
{
    const FinishedDesign &d = Finished();
    const std::unique_ptr<QTextDocument> document = ReportDocument(ComposeReport(d.record, d.list, kReportDate));
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray file = pdf ? ReportPdf(*document, &error) : ReportOdt(*document, &error);
        if (file.isEmpty()) {
            state.SkipWithError("the export failed");
            return;
        }
        bytes = file.size();
    }
    state.counters["file_bytes"] = double(bytes);
}

// The resident memory of the process in MiB, where the system tells it (Linux).
std::optional<double> ResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return std::nullopt;
    return fields[1].toDouble() * 4096 / (1024 * 1024);
}

// One key pressed and released in `box`, as the keyboard delivers it.
void Keystroke(QWidget *box, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

// Drains the posted events, deferred deletions included.
void Drain()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The report opened from the finished step 5 as a designer opens it (the button clicked), up to
// the end of its first paint; closed again outside the timing.
void BM_ReportOpen(benchmark::State &state)
{
    ReadyWizard ready(false);
    FormF0 *five = ready.w.step5();
    MakeActive(five);
    for (auto _ : state) {
        five->cmdReport->click();
        ReportWindow *report = ready.w.openReport();
        if (!report) {
            state.SkipWithError("the report did not open");
            return;
        }
        report->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        report->close();
        Drain();
        MakeActive(five);
        state.ResumeTiming();
    }
}

// The report window open and active, the designer's box focused. What is typed is remembered
// in a settings folder of the benchmark's own, never the user's.
struct TypingWindow
{
    QTemporaryDir settings;
    QByteArray userSettings = qgetenv("XDG_CONFIG_HOME");
    ReadyWizard ready{false};
    ReportWindow *report = nullptr;
    TypingWindow()
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
        ready.w.step5()->cmdReport->click();
        report = ready.w.openReport();
        if (!report)
            return;
        MakeActive(report);
        report->txtDesigner->setFocus(Qt::OtherFocusReason);
        report->txtDesigner->end(false);
        Drain();
    }
    ~TypingWindow()
    {
        if (userSettings.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", userSettings);
    }
};

// One keystroke in the title block (a letter typed, then erased the next time), from the key
// press to the end of the window's repaint.
void BM_ReportKeystroke(benchmark::State &state)
{
    TypingWindow typing;
    if (!typing.report) {
        state.SkipWithError("the report did not open");
        return;
    }
    QLineEdit *box = typing.report->txtDesigner;
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            Keystroke(box, Qt::Key_Backspace, QString());
        else
            Keystroke(box, Qt::Key_W, QStringLiteral("w"));
        typed = !typed;
        QApplication::processEvents();
    }
}

// The resident memory while typing: 20 keystrokes to settle, then 80 more into the designer's
// box (a letter typed, the next erased, so the box never reaches its length limit), each
// painted; the growth over the 80 is the counter. Run once: a repetition would reuse what the
// windows of the one before left free.
void BM_ReportTypingMemory(benchmark::State &state)
{
    TypingWindow typing;
    if (!typing.report) {
        state.SkipWithError("the report did not open");
        return;
    }
    QLineEdit *box = typing.report->txtDesigner;
    const auto type = [box](int count) {
        for (int i = 0; i < count; ++i) {
            if (i % 2)
                Keystroke(box, Qt::Key_Backspace, QString());
            else
                Keystroke(box, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
            Drain();
        }
    };
    double growth = 0;
    for (auto _ : state) {
        box->clear();
        type(20);
        const std::optional<double> before = ResidentMiB();
        type(80);
        const std::optional<double> after = ResidentMiB();
        if (!before || !after) {
            state.SkipWithError("the resident memory is not known on this system");
            return;
        }
        growth = *after - *before;
    }
    state.counters["growth_MiB_per_80_keys"] = growth;
    state.counters["documents_in_window"] = double(typing.report->findChildren<QTextDocument *>().size());
}

// Closes the print preview dialog as soon as it is shown: by then its pages have been painted.
class PreviewCloser : public QObject
{
public:
    PreviewCloser() { qApp->installEventFilter(this); }
    ~PreviewCloser() override { qApp->removeEventFilter(this); }
    int closed = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QPrintPreviewDialog *>(watched)) {
                QMetaObject::invokeMethod(
                    dialog,
                    [this, dialog] {
                        dialog->reject();
                        ++closed;
                    },
                    Qt::QueuedConnection);
            }
        return false;
    }
};

// The 打印预览 button: the dialog with the report's pages laid out and painted.
void BM_ReportPreview(benchmark::State &state)
{
    TypingWindow typing;
    if (!typing.report) {
        state.SkipWithError("the report did not open");
        return;
    }
    PreviewCloser closer;
    for (auto _ : state)
        typing.report->cmdPreview->click();
    if (closer.closed != state.iterations())
        state.SkipWithError("the preview was not shown each time");
}

// The ODT of a design whose sketches are new each time (the centre distance changes): the
// document made, its sketches drawn, and the export right after, waiting for their PNG files.
void BM_ReportOdtNewDesign(benchmark::State &state)
{
    FinishedDesign d = Finished();
    int step = 0;
    for (auto _ : state) {
        d.record.a = Finished().record.a + float(++step % 1000) / 10;
        const std::unique_ptr<QTextDocument> document = ReportDocument(ComposeReport(d.record, d.list, kReportDate));
        QString error;
        if (ReportOdt(*document, &error).isEmpty()) {
            state.SkipWithError("the export failed");
            return;
        }
    }
}

void RegisterAll()
{
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    using benchmark::kNanosecond;
    // The five windows' first creation in this process (their fonts cold), as in a run of the
    // program, where step 1 is created at the start and each later one on its first Next.
    benchmark::RegisterBenchmark("CreateWindows/AllFive/FirstInProcess", BM_CreateWindows)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(kMillisecond);
    // Then each picture's first rendering in this process (its fonts, text layouts and glyphs
    // cold), in the order the program meets them, once per run. Only meaningful in a run that
    // starts with them: one iteration, never repeated.
    for (const PictureCase &c : kPictures)
        benchmark::RegisterBenchmark((std::string("Picture/FirstRender/") + c.name).c_str(), BM_Picture, c.picture, 1.0)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(kMillisecond);
    for (const PictureCase &c : kPictures)
        benchmark::RegisterBenchmark((std::string("Picture/") + c.name).c_str(), BM_Picture, c.picture, 1.0)
            ->Unit(kMillisecond);
    for (const PictureCase &c : kPictures)
        benchmark::RegisterBenchmark((std::string("Picture/") + c.name + "@2x").c_str(), BM_Picture, c.picture, 2.0)
            ->Unit(kMillisecond);

    benchmark::RegisterBenchmark("DesignPass/WindowsReady/HandlersOnly", BM_DesignPassReady, false)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("DesignPass/WindowsReady/Painted", BM_DesignPassReady, true)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("DesignPass/WithCreation/HandlersOnly", BM_DesignPassWithCreation, false)
        ->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("DesignPass/WithCreation/Painted", BM_DesignPassWithCreation, true)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("Handler/KeystrokeStep1", BM_KeystrokeStep1)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("Handler/Dd2EntryDialog", BM_Dd2Entry)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("Handler/BeltCountQuestion", BM_BeltCountQuestion)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("CreateWindows/AllFive", BM_CreateWindows)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("CreateWindows/Step1", BM_CreateStep1)->Unit(kMicrosecond);

    benchmark::RegisterBenchmark("Report/Compose", BM_ReportCompose)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("Report/HtmlSketchesDrawn", BM_ReportHtml, true)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/HtmlSketchesKept", BM_ReportHtml, false)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/WindowFirstPaint", BM_ReportWindowFirstPaint)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/PdfExport", BM_ReportExport, true)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/OdtExport", BM_ReportExport, false)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/OdtExportNewDesign", BM_ReportOdtNewDesign)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/OpenFromStep5", BM_ReportOpen)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/KeystrokePainted", BM_ReportKeystroke)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/TypingMemory", BM_ReportTypingMemory)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Report/Preview", BM_ReportPreview)->Unit(kMillisecond);

    benchmark::RegisterBenchmark("NumberText/RealText", BM_RealText)->Unit(kNanosecond);
    benchmark::RegisterBenchmark("NumberText/DoubleText", BM_DoubleText)->Unit(kNanosecond);
    benchmark::RegisterBenchmark("NumberText/Format2", BM_Format2)->Unit(kNanosecond);
    benchmark::RegisterBenchmark("NumberText/LeadingValue", BM_LeadingValue)->Unit(kNanosecond);
}

}  // namespace

int main(int argc, char **argv) { return bench::Run(argc, argv, RegisterAll); }
