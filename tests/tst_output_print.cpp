#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "output/list_output.h"
#include "shell/fonts.h"
#include "shell/messages.h"
#include "testkit.h"
#include "testkit_cups.h"
#include "testkit_output.h"
#include "testkit_pdf.h"

namespace {

const QString kPrintPrefix = QStringLiteral("参数表未能打印：");

}  // namespace

// Printing the finished parameter list: the page layout of its passes, the real print dialog,
// and real jobs through a CUPS queue of the test's own.
class TestOutputPrint : public WindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printPasses_data();
    void printPasses();
    void printDialog();
    void printDialogCancel();
    void printDialogFailure();
    void printThroughCups();
    void printThroughCupsIgnoresPageSet();
    void printThroughCupsIgnoresStaleFiles();
    void printOnAQueueThatIsNotReady_data();
    void printOnAQueueThatIsNotReady();

private:
    QString printOnCups(const QString &list, PrintChoice choice);
    QString waitForPdf();
    // Checks the page layout of a printout of `copies` passes of `list` on a PDF printer's default
    // page; `pages` expected pages.
    void checkPrintout(const QString &pdf, const QString &list, int copies, int pages);

    PrivateCups m_cups;
    bool m_cupsReady = false;
    QString m_cupsWhy;
    QString m_startFolder;
    QTemporaryDir m_root;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutputPrint::initTestCase()
{
    QVERIFY(!FixtureList().isEmpty());
    // libcups reads the scheduler's address once, so it is set before anything asks for a printer.
    m_cupsReady = m_cups.start(&m_cupsWhy);
    if (m_cupsReady)
        qputenv("CUPS_SERVER", m_cups.socket().toLocal8Bit());
    else
        m_cups.stop();
    m_startFolder = QDir::currentPath();
    // The dialogs remember their choices in the user's settings; a run keeps its own.
    QVERIFY(m_root.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
}

void TestOutputPrint::cleanupTestCase() { m_cups.stop(); }

// Each test prints into a folder of its own, which is also the current one.
void TestOutputPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>(m_root.filePath(QStringLiteral("test-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestOutputPrint::cleanup()
{
    QDir::setCurrent(m_startFolder);
    m_dir.reset();
}

void TestOutputPrint::printPasses_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::newRow("one copy") << FixtureList() << 1 << 1;
    QTest::newRow("two copies share a page") << FixtureList() << 2 << 1;
    QTest::newRow("third copy runs onto page 2") << FixtureList() << 3 << 2;
    QTest::newRow("long list over three pages") << LongList(99) << 2 << 3;
}

void TestOutputPrint::printPasses()
{
    QFETCH(QString, list);
    QFETCH(int, copies);
    QFETCH(int, pages);
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    const QString pdf = QDir(m_dir->path()).filePath(QStringLiteral("list.pdf"));
    std::unique_ptr<QPrinter> printer(NewPdfPrinter(pdf));
    printer->setCopyCount(4);
    QString error;
    QVERIFY2(PrintList(*printer, list, copies, &error), qPrintable(error));
    QCOMPARE(printer->copyCount(), 1);
    checkPrintout(pdf, list, copies, pages);
}

void TestOutputPrint::checkPrintout(const QString &pdf, const QString &list, int copies, int pages)
{
    const std::unique_ptr<QPrinter> printer(NewPdfPrinter(pdf));
    const QList<PdfPage> read = ReadPdfText(pdf);
    QCOMPARE(read.size(), pages);
    QCOMPARE(PdfPageCount(pdf), pages);

    // Every line of every copy, in order; an empty line takes its slot without text.
    const QStringList lines = ListLines(list);
    struct Expected
    {
        QString text;
        int slot;
    };
    QList<Expected> expected;
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < lines.size(); ++i)
            if (!lines.at(i).isEmpty())
                expected.append({lines.at(i), copy * int(lines.size() + 1) + i});

    QStringList printed;
    for (const PdfPage &page : read)
        for (const PdfLine &line : page.lines)
            printed.append(line.text);
    QStringList wanted;
    for (const Expected &e : expected)
        wanted.append(e.text);
    QCOMPARE(printed, wanted);

    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    const PdfLine &first = read.first().lines.at(0);
    const double pitch = read.first().lines.at(1).yMin - first.yMin;
    QVERIFY2(first.yMin >= area.top() - 0.5 && first.yMin < area.top() + pitch,
             "the first line starts at the top of the printable area");
    const QFontMetricsF metrics(RegularFont(), printer.get());
    QVERIFY2(qAbs(pitch - metrics.lineSpacing() * 72.0 / printer->resolution()) < 0.05,
             "lines follow each other at the 10.5 pt Song font's line spacing");

    // A page holds as many lines as fit in its printable height; the next line starts a new page.
    const int perPage = int((area.height() + 1e-6) / pitch);
    int index = 0;
    for (int p = 0; p < read.size(); ++p) {
        for (const PdfLine &line : read.at(p).lines) {
            const Expected &e = expected.at(index++);
            QCOMPARE(p, e.slot / perPage);
            const double slot = (line.yMin - first.yMin) / pitch;
            QVERIFY2(qAbs(slot - e.slot % perPage) < 0.02,
                     qPrintable(QStringLiteral("%1 on page %2 in slot %3").arg(e.text).arg(p + 1).arg(slot)));
            QVERIFY2(qAbs(line.xMin - area.left()) < 1.0, "lines start at the left margin");
        }
    }
}

void TestOutputPrint::printDialog()
{
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    // Two copies of a three-page list, with a page range typed that must change nothing.
    const QString list = LongList(99);
    const QString pdf = QDir(m_dir->path()).filePath(QStringLiteral("打印.pdf"));
    PrintChoice choice;
    choice.outputFile = pdf;
    choice.copies = 2;
    choice.fromPage = 2;
    choice.toPage = 2;
    bool seen = false;
    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerPrintDialog(choice, &seen));
    QVERIFY(output.print(nullptr, list));
    QVERIFY(answers.done());
    QVERIFY(seen);
    QCOMPARE(answers.seen().size(), 1);

    checkPrintout(pdf, list, 2, 3);
}

void TestOutputPrint::printDialogCancel()
{
    PrintChoice choice;
    choice.answer = DialogAnswer::Cancel;
    bool seen = false;
    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerPrintDialog(choice, &seen));
    QVERIFY(!output.print(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QVERIFY(seen);
    QCOMPARE(answers.seen().size(), 1);
    QVERIFY(Entries(m_dir->path()).isEmpty());
}

void TestOutputPrint::printDialogFailure()
{
    // The dialog checks that the file can be written; the folder then disappears before the job
    // starts, as a removed drive would.
    const QString folder = QDir(m_dir->path()).filePath(QStringLiteral("drive"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("drive")));
    PrintChoice choice;
    choice.outputFile = folder + QStringLiteral("/list.pdf");
    bool seen = false;
    ListOutput output;
    ModalAnswerer answers;
    answers
        .then([&](QWidget *w) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                connect(dialog, &QDialog::accepted, dialog, [folder] { QDir(folder).removeRecursively(); });
            AnswerPrintDialog(choice, &seen)(w);
        })
        .button(QMessageBox::Ok);
    QVERIFY(!output.print(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QVERIFY(seen);
    QCOMPARE(answers.seen().size(), 2);
    const ModalAnswerer::Seen message = answers.seen().last();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.title, AppTitle());
    QVERIFY2(message.text.startsWith(kPrintPrefix), qPrintable(message.text));
    QVERIFY2(message.text.size() > kPrintPrefix.size(), "the reason follows");
    QVERIFY(Entries(m_dir->path()).isEmpty());
}

// Waits for the backend's file of the one job sent since the output folder was emptied.
QString TestOutputPrint::waitForPdf()
{
    const QString folder = m_cups.outputFolder();
    QString pdf;
    const bool done = QTest::qWaitFor(
        [&] {
            if (!m_cups.idle())
                return false;
            const QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            pdf = names.size() == 1 ? QDir(folder).filePath(names.first()) : QString();
            return !pdf.isEmpty();
        },
        40000);
    return done ? pdf : QString();
}

// Prints through the dialog on the private CUPS-PDF queue and waits for the backend's file.
QString TestOutputPrint::printOnCups(const QString &list, PrintChoice choice)
{
    const QString folder = m_cups.outputFolder();
    if (folder.isEmpty() || QPrinterInfo::printerInfo(PrivateCups::queue()).isNull())
        return QString();
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(name));
    choice.printer = PrivateCups::queue();
    bool seen = false;
    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerPrintDialog(choice, &seen));
    if (!output.print(nullptr, list) || !answers.done() || !seen)
        return QString();
    return waitForPdf();
}

void TestOutputPrint::printThroughCups()
{
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdftoppm").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    PrintChoice choice;
    choice.copies = 2;
    const QString pdf = printOnCups(FixtureList(), choice);
    QVERIFY2(!pdf.isEmpty(), "the CUPS-PDF job produced no file");
    const auto removeOutput = qScopeGuard([&] { QFile::remove(pdf); });

    // One job, one page: the driver made no copies of its own.
    QCOMPARE(PdfPageCount(pdf), 1);

    // The backend redraws the text, so the layout is read from the rendered page: both copies,
    // each followed by one empty line slot, and nothing below.
    const QList<bool> rows = InkRows(pdf, 1, kRenderDpi);
    const int perCopy = int(ListLines(FixtureList()).size());
    const QString wanted = QString(perCopy, QLatin1Char('#')) + QLatin1Char('.');
    const QString found = SlotPattern(rows);
    QCOMPARE(found.left(2 * (perCopy + 1)), wanted + wanted);
    QVERIFY2(!found.mid(2 * (perCopy + 1)).contains(QLatin1Char('#')), "nothing below the second copy");

    // The second copy's head line repeats the first one's exactly one copy height lower.
    const double pitch = RenderedPitch();
    const int top = int(rows.indexOf(true));
    const int secondTop = int(rows.indexOf(true, qsizetype(top + (perCopy + 0.5) * pitch)));
    QVERIFY(secondTop > top);
    const double measured = double(secondTop - top) / (perCopy + 1);
    QVERIFY2(qAbs(measured - pitch) * 72.0 / kRenderDpi < 0.1,
             qPrintable(QStringLiteral("line pitch %1 px, the 10.5 pt Song font gives %2 px").arg(measured).arg(pitch)));
}

void TestOutputPrint::printThroughCupsIgnoresPageSet()
{
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdftoppm").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    // The dialog hands its even-pages choice to CUPS as a job option unless the program drops it.
    PrintChoice choice;
    choice.pageSet = 2;
    const QString list = LongList(99);
    const QString pdf = printOnCups(list, choice);
    QVERIFY2(!pdf.isEmpty(), "the CUPS-PDF job produced no file");
    const auto removeOutput = qScopeGuard([&] { QFile::remove(pdf); });

    // Every line, in one run from the top of each page: as many as fit on the first page, the rest
    // on the second.
    const int pages = PdfPageCount(pdf);
    QCOMPARE(pages, 2);
    const QString first = SlotPattern(InkRows(pdf, 1, kRenderDpi));
    const QString second = SlotPattern(InkRows(pdf, 2, kRenderDpi));
    const int onFirst = int(first.contains(QLatin1Char('.')) ? first.indexOf(QLatin1Char('.')) : first.size());
    QVERIFY2(!first.mid(onFirst).contains(QLatin1Char('#')), qPrintable(first));
    const int rest = int(ListLines(list).size()) - onFirst;
    QVERIFY(rest > 0);
    QCOMPARE(second.left(rest + 1), QString(rest, QLatin1Char('#')) + QLatin1Char('.'));
    QVERIFY(!second.mid(rest).contains(QLatin1Char('#')));
}

// A PDF that an earlier job left in the backend's default folder under the name the next job
// gets is neither taken for that job nor touched by it.
void TestOutputPrint::printThroughCupsIgnoresStaleFiles()
{
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    const QString first = printOnCups(FixtureList(), PrintChoice());
    QVERIFY2(!first.isEmpty(), "the CUPS-PDF job produced no file");
    const QRegularExpressionMatch job =
        QRegularExpression(QStringLiteral("^(.*job_)(\\d+)\\.pdf$")).match(QFileInfo(first).fileName());
    QVERIFY2(job.hasMatch(), qPrintable(first));
    const QString next = job.captured(1) + QString::number(job.captured(2).toInt() + 1) + QStringLiteral(".pdf");

    const QString folder = PrivateCups::defaultOutputFolder();
    QVERIFY(!folder.isEmpty());
    const QString stale = QDir(folder).filePath(next);
    const bool planted = !QFileInfo::exists(stale);
    const QByteArray staleBytes = planted ? QByteArray("%PDF-1.4 left by an earlier job\n") : ReadBytes(stale);
    if (planted) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteBytes(stale, staleBytes));
    }
    const auto removeStale = qScopeGuard([&] {
        if (planted)
            QFile::remove(stale);
    });

    const QString second = printOnCups(FixtureList(), PrintChoice());
    QVERIFY2(!second.isEmpty(), "the CUPS-PDF job produced no file");
    QCOMPARE(QFileInfo(second).fileName(), next);
    QVERIFY(QFileInfo(second).absolutePath() != QFileInfo(stale).absolutePath());
    QCOMPARE(PdfPageCount(second), 1);
    QCOMPARE(ReadBytes(stale), staleBytes);
}

void TestOutputPrint::printOnAQueueThatIsNotReady_data()
{
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<QByteArray>("restart");
    QTest::addColumn<bool>("printed");
    QTest::newRow("rejecting jobs") << QByteArray("cupsreject") << QByteArray("cupsaccept") << false;
    QTest::newRow("stopped, holding its jobs") << QByteArray("cupsdisable") << QByteArray("cupsenable") << true;
}

// A queue that rejects jobs prints nothing, and the designer is told; a stopped queue holds the
// job until it is started again, which is no failure.
void TestOutputPrint::printOnAQueueThatIsNotReady()
{
    QFETCH(QByteArray, stop);
    QFETCH(QByteArray, restart);
    QFETCH(bool, printed);
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    const QString folder = m_cups.outputFolder();
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(name));
    QVERIFY(m_cups.admin(stop.constData()));
    auto restartQueue = qScopeGuard([&] { m_cups.admin(restart.constData()); });

    PrintChoice choice;
    choice.printer = PrivateCups::queue();
    bool seen = false;
    ListOutput output;
    StrayModalGuard unexpected;
    ModalAnswerer answers;
    answers.then(AnswerPrintDialog(choice, &seen));
    if (!printed)
        answers.button(QMessageBox::Ok);
    const bool done = output.print(nullptr, FixtureList());
    QVERIFY(answers.done());
    QVERIFY(seen);
    QCOMPARE(done, printed);
    QVERIFY2(unexpected.closed().isEmpty(), qPrintable(unexpected.closed().join(QLatin1Char('\n'))));
    if (printed) {
        QCOMPARE(answers.seen().size(), 1);
        QCOMPARE(m_cups.pendingJobs(), 1);
    } else {
        QCOMPARE(answers.seen().size(), 2);
        const ModalAnswerer::Seen message = answers.seen().last();
        QCOMPARE(message.className, QStringLiteral("QMessageBox"));
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.title, AppTitle());
        QVERIFY2(message.text.startsWith(kPrintPrefix + QStringLiteral("打印系统未接受打印作业")), qPrintable(message.text));
        QVERIFY2(message.text.size() > kPrintPrefix.size() + 12, "the print system's reason follows");
        QCOMPARE(m_cups.pendingJobs(), 0);
    }

    restartQueue.dismiss();
    QVERIFY(m_cups.admin(restart.constData()));
    if (printed) {
        const QString pdf = waitForPdf();
        QVERIFY2(!pdf.isEmpty(), "the held job was printed once the queue started");
        QCOMPARE(PdfPageCount(pdf), 1);
    } else {
        QTest::qWait(500);
        QVERIFY(m_cups.idle());
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

QTEST_MAIN(TestOutputPrint)
#include "tst_output_print.moc"
