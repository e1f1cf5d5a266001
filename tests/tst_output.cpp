/*
 * Exercises saving and printing of the parameter list by running the real modal dialogs while
 * queued answers fill them in and press their buttons. Results are judged from outside the
 * program: saved bytes against a fixture, PDF text and positions through poppler, and rendered
 * pixels for jobs that passed through a print scheduler started just for this run. initTestCase
 * must start that scheduler and publish its address before a printer is first looked up. Each test
 * then works in a fresh folder that is also the current one, so leftover files show up.
 */
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "output/list_output.h"
#include "shell/fonts.h"
#include "shell/messages.h"
#include "testkit.h"

namespace {

const QString kSavePrefix = QStringLiteral("参数表未能保存：");
const QString kPrintPrefix = QStringLiteral("参数表未能打印：");

// An unreadable file and an empty one both give an empty array. initTestCase therefore checks that
// the fixtures are not empty before other tests compare against them.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates, so earlier content is replaced. The folder has to exist already.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString FixtureList() { return QString::fromUtf8(ReadBytes(QStringLiteral(VBELT_TEST_DATA "/parameter_list.txt"))); }
// The exact bytes a save of FixtureList must produce: the text in GBK plus one more line end.
QByteArray FixtureSaved() { return ReadBytes(QStringLiteral(VBELT_TEST_DATA "/parameter_list_saved.Txt")); }

// A list of many value lines, long enough to fill pages.
QString LongList(int valueLines)
{
    // The head line is not counted in valueLines, so LongList(99) has 100 lines. Each line ends in
    // CR LF, as ListLines expects.
    QString text = QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n");
    for (int i = 1; i <= valueLines; ++i)
        text += QStringLiteral("·第%1行数值=%2mm\r\n").arg(i).arg(i * 10);
    return text;
}

// Text that ends in CR LF splits into its lines plus one empty piece, which is dropped:
// "a\r\nb\r\n" gives a and b. Without the final line end the last real line would be lost.
QStringList ListLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Hidden and system entries are included so that a leftover temporary file or a device node is
// noticed as well. Sorting by name lets two snapshots be compared directly.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the save dialog offered when it appeared.
struct SaveDialogView
{
    // Set once the fields below are filled. A dialog that appears again, for example after a
    // declined replacement, does not overwrite what the first one offered.
    bool seen = false;
    bool nonNative = false;
    bool confirmsReplace = false;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    // The text in the name box, while proposedPath is the full path the dialog would return if
    // accepted unchanged.
    QString typedName;
    QString proposedPath;
    QString folder;
};

enum class DialogAnswer { Accept, Cancel };

// Types as the designer would, into the focused name box of the active dialog: the dialog drops
// the list selection its completion made along the way only while the name box has the focus.
void TypeInto(QWidget *dialog, QLineEdit *edit, const QString &text)
{
    // Focus can only go to a box in the active window, so activation is awaited first. A timeout
    // merely warns; the checks on the saved file then decide the outcome.
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog, 5000))
        qWarning("the dialog did not become active");
    RetypeText(edit, text);
    // A path's completion list, shown once the folder has been read (late under load), would
    // take the Return meant for the dialog.
    if (QCompleter *completer = edit->completer(); completer && completer->popup())
        completer->popup()->hide();
}

// Pressed once the answer has returned: the answerer's timer does not fire again while its own
// callback runs, so a question the press raises could not be answered from inside it.
void PressLater(QAbstractButton *button) { QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection); }

// Reads the real save dialog, optionally types a path into its name box, and presses Save or Cancel.
std::function<void(QWidget *)> AnswerSaveDialog(SaveDialogView *view, const QString &path = QString(),
                                                DialogAnswer answer = DialogAnswer::Accept)
{
    // The closure copies its arguments, so path and answer may be temporaries, but view is a bare
    // pointer and must outlive the dialog. The child names belong to Qt's own file dialog; a
    // native one would not have them.
    return [=](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        // Something other than the expected dialog is closed, so the modal loop ends and the test
        // fails on its checks instead of hanging.
        if (!edit || !buttons) {
            widget->close();
            return;
        }
        if (view && !view->seen) {
            view->seen = true;
            view->nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
            view->confirmsReplace = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            view->acceptMode = dialog->acceptMode();
            view->nameFilters = dialog->nameFilters();
            view->selectedNameFilter = dialog->selectedNameFilter();
            view->defaultSuffix = dialog->defaultSuffix();
            view->typedName = edit->text();
            view->proposedPath = dialog->selectedFiles().value(0);
            view->folder = dialog->directory().absolutePath();
        }
        if (answer == DialogAnswer::Cancel) {
            PressLater(buttons->button(QDialogButtonBox::Cancel));
            return;
        }
        // A null path, the default, leaves the proposed name untouched. This is how a test accepts
        // exactly what the program offered.
        if (!path.isNull())
            TypeInto(dialog, edit, path);
        PressLater(buttons->button(QDialogButtonBox::Save));
    };
}

// The choices a designer makes in the print dialog.
struct PrintChoice
{
    QString printer;     // a queue name; empty for the dialog's PDF file entry
    QString outputFile;  // for the PDF file entry
    int copies = 1;
    int fromPage = 0;  // a typed page range; 0 for all pages
    int toPage = 0;
    int pageSet = 0;  // the dialog's page set: 0 all, 1 odd, 2 even pages
    DialogAnswer answer = DialogAnswer::Accept;
};

// Works like AnswerSaveDialog for the print dialog. *seen is set only when the expected controls
// were found, so a caller can tell a handled dialog from one that was closed as unknown. The flag
// must outlive the dialog.
std::function<void(QWidget *)> AnswerPrintDialog(const PrintChoice &choice, bool *seen)
{
    return [=](QWidget *widget) {
        auto *dialog = qobject_cast<QPrintDialog *>(widget);
        auto *printers = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
        auto *copies = dialog ? dialog->findChild<QSpinBox *>(QStringLiteral("copies")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!printers || !copies || !buttons) {
            widget->close();
            return;
        }
        *seen = true;
        if (choice.answer == DialogAnswer::Cancel) {
            PressLater(buttons->button(QDialogButtonBox::Cancel));
            return;
        }
        // The PDF entry is looked up through the dialog's own translation context, so the text
        // also matches when Qt's translations are loaded.
        const QString entry = choice.printer.isEmpty()
                                  ? QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")
                                  : choice.printer;
        printers->setCurrentIndex(printers->findText(entry));
        // The printer is selected before this, as the file name belongs to the PDF entry only. A
        // real queue leaves the box alone.
        if (choice.printer.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(choice.outputFile);
        copies->setValue(choice.copies);
        // The range radio button is checked along with the two numbers; without it the dialog
        // would still report all pages. A fromPage of 0 skips the whole step.
        if (choice.fromPage > 0) {
            dialog->findChild<QRadioButton *>(QStringLiteral("printRange"))->setChecked(true);
            dialog->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(choice.fromPage);
            dialog->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(choice.toPage);
        }
        if (choice.pageSet > 0)
            dialog->findChild<QComboBox *>(QStringLiteral("pageSetCombo"))->setCurrentIndex(choice.pageSet);
        PressLater(buttons->button(QDialogButtonBox::Ok));
    };
}

// Text lines of a PDF with their positions, as poppler extracts them (points, origin top left).
struct PdfLine
{
    // The words of the line joined without the blanks between them, so an expected text can match
    // only if it contains none.
    QString text;
    double xMin = 0;
    double yMin = 0;
};

struct PdfPage
{
    // Sorted from top to bottom by ReadPdfText, which lets checkPrintout walk through the lines in
    // printing order.
    QList<PdfLine> lines;
};

QString Tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// ok becomes true only when the program ended by itself within a minute with exit code 0. The
// output is returned in either case, so callers look at ok first. A tool that was not found has an
// empty name, fails to start and ends up as not ok.
QByteArray RunTool(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
          && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// Walks the XHTML of pdftotext as a stream. A page element opens a new page, a line element adds a
// line with its position, and each word is appended to the latest line. Elements outside that
// nesting are ignored. A failed run gives an empty list, which a page count comparison then
// reports.
QList<PdfPage> ReadPdfText(const QString &pdf)
{
    bool ok = false;
    const QByteArray xhtml = RunTool(Tool("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}, &ok);
    QList<PdfPage> pages;
    if (!ok)
        return pages;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Reads from the element the reader stands on, so it has to be used before readElementText
        // moves on.
        const auto attr = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfPage());
        } else if (xml.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines.append(PdfLine{QString(), attr("xMin"), attr("yMin")});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty() && !pages.last().lines.isEmpty()) {
            pages.last().lines.last().text += xml.readElementText();
        }
    }
    // The tool groups text in blocks, whose order need not run down the page, so lines are put in
    // order by height. The stable sort keeps the tool's order for lines at equal height.
    for (PdfPage &page : pages)
        std::stable_sort(page.lines.begin(), page.lines.end(),
                         [](const PdfLine &a, const PdfLine &b) { return a.yMin < b.yMin; });
    return pages;
}

// Takes the number from the "Pages:" line of pdfinfo; the multiline option lets ^ match there
// although other lines come first. A failure gives -1, which can equal no expected count.
int PdfPageCount(const QString &pdf)
{
    bool ok = false;
    const QString info = QString::fromUtf8(RunTool(Tool("pdfinfo"), {pdf}, &ok));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    return ok && match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Which pixel rows of one rendered page hold any ink.
QList<bool> InkRows(const QString &pdf, int page, int dpi)
{
    // The rendered image lives only in this temporary folder. It is loaded below before the folder
    // is removed on return.
    QTemporaryDir dir;
    bool ok = false;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Anti-aliasing is off for text and drawing, so edges do not blur into neighbouring rows. With
    // -singlefile the output is called page.pgm, without a page number, which is the name opened
    // next.
    RunTool(Tool("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
             prefix},
            &ok);
    const QImage image(prefix + QStringLiteral(".pgm"));
    QList<bool> rows;
    if (!ok || image.isNull())
        return rows;
    // One entry per pixel row from the top. A grey image has one byte per pixel, so the first
    // width bytes are the row, and a value below 128 counts as ink.
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        rows.append(std::any_of(row, row + image.width(), [](uchar grey) { return grey < 128; }));
    }
    return rows;
}

// Rendering resolution for the pages CUPS-PDF writes, and the line pitch of the 10.5 pt Song
// font there, in pixels.
constexpr int kRenderDpi = 150;

double RenderedPitch()
{
    // The font is measured in the dots of a high-resolution printer and scaled to the rendering:
    // if that printer has 1200 dots per inch, a spacing of 240 dots becomes 240 * 150 / 1200 = 30
    // pixels.
    QPrinter reference(QPrinter::HighResolution);
    return QFontMetricsF(RegularFont(), &reference).lineSpacing() * kRenderDpi / reference.resolution();
}

// A rendered page read as line slots from the top of its first ink to its foot: '#' where a slot
// holds ink, '.' where it is empty. Only the middle of each slot is looked at, which every glyph
// of a line reaches and no glyph of a neighbouring line does.
QString SlotPattern(const QList<bool> &rows)
{
    // indexOf gives -1 for a page without ink, or for the empty list of a failed rendering; the
    // pattern is then empty.
    const int top = int(rows.indexOf(true));
    QString pattern;
    if (top < 0)
        return pattern;
    const double pitch = RenderedPitch();
    // With a pitch of 30 and the first ink in row 100, slot 0 looks at rows 104 to 119 and slot 1
    // at rows 134 to 149. The loop condition uses the same lower edge as the scan, so rows.at
    // stays within the page.
    for (int slot = 0; top + (slot + 0.65) * pitch < rows.size(); ++slot) {
        bool ink = false;
        for (int y = int(top + (slot + 0.15) * pitch); y <= int(top + (slot + 0.65) * pitch) && !ink; ++y)
            ink = rows.at(y);
        pattern += ink ? QLatin1Char('#') : QLatin1Char('.');
    }
    return pattern;
}

// The caller owns the printer. The file is not created here but when painting starts, so such a
// printer can also serve for measuring alone.
QPrinter *NewPdfPrinter(const QString &file)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

// A CUPS scheduler of the test's own, with one CUPS-PDF queue, so a real print job goes through
// the spooler, its filters and a backend without touching the machine's printer setup.
class PrivateCups
{
public:
    // Covers the ways out on which nobody called stop; calling it twice does no harm.
    ~PrivateCups() { stop(); }

    // Each failure returns false with a reason in *why, which the CUPS tests show when they skip.
    // Some failures come after the scheduler is running, so the caller has to call stop after a
    // false result as well.
    bool start(QString *why)
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                                     QStringLiteral("/sbin")});
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"),
                                                   {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        m_lpstat = Tool("lpstat");
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (cupsd.isEmpty() || m_lpadmin.isEmpty() || m_lpstat.isEmpty() || !QFile::exists(ppd)
            || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
            *why = QStringLiteral("cups and printer-driver-cups-pdf are not installed");
            return false;
        }
        // The CUPS-PDF backend runs only with root rights, which a scheduler started by a user lacks.
        if (geteuid() != 0) {
            *why = QStringLiteral("a private CUPS-PDF queue needs root");
            return false;
        }
        if (!m_dir.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const QString root = m_dir.path();
        // Filters run as the lp user and must reach the spool and the temporary folder.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
        // The scheduler's working folders have to exist before it starts, as the configuration
        // below points to them. tmp gets mode 01777, open to every user but with the sticky bit,
        // like the system's own /tmp.
        for (const char *sub : {"spool", "cache", "state", "log", "tmp"})
            QDir(root).mkdir(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
        m_socket = root + QStringLiteral("/cups.sock");
        // The only Listen line names a socket inside the temporary folder, so no network port is
        // opened and a system scheduler can run alongside.
        WriteBytes(root + QStringLiteral("/cupsd.conf"),
                   QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                       .arg(m_socket)
                       .toUtf8());
        // Moves the spool, cache, state, temporary files and logs below the run's own root. The
        // error log written there is quoted when the start fails.
        WriteBytes(root + QStringLiteral("/cups-files.conf"),
                   QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                  "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                  "PageLog %1/log/page_log\nSystemGroup root\n")
                       .arg(root)
                       .toUtf8());
        // With -f the scheduler stays in the foreground. The QProcess then tracks the scheduler
        // itself, so its state can be checked here and stop can end it.
        m_cupsd.setProgram(cupsd);
        m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        // The scheduler goes with the test process even when the test crashes.
        m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start();
        // A started process is not yet ready for requests, so the wait goes on until its socket
        // appears. It also ends as soon as the process dies, to avoid sitting out the full 15
        // seconds, and the last state check tells the two outcomes apart.
        if (!m_cupsd.waitForStarted(10000)
            || !QTest::qWaitFor([&] { return QFile::exists(m_socket) || m_cupsd.state() != QProcess::Running; },
                                15000)
            || m_cupsd.state() != QProcess::Running) {
            *why = QStringLiteral("cupsd did not start: ") + QString::fromUtf8(ReadBytes(root + QStringLiteral("/log/error_log")));
            return false;
        }
        // The backend reads the configuration named after its device, cups-pdf:/NAME, from the
        // system's folder: this run's own sends the files into this run's folder, where no job of
        // another run or of an earlier one can be mistaken for ours.
        RemoveConfigurationsOfEndedRuns();
        // The process id keeps runs that go on at the same time apart. From here on m_instance is
        // not empty, which tells stop that there may be a configuration file to remove.
        m_instance = QStringLiteral("vbelt-test-%1").arg(QCoreApplication::applicationPid());
        m_out = root + QStringLiteral("/pdf");
        QDir(root).mkdir(QStringLiteral("pdf"));
        // The file has to be in place before a job arrives, as the queue created next refers to it
        // by instance name in its device address.
        if (!WriteBytes(configuration(m_instance),
                        QStringLiteral("Out %1\nSpool %2/pdf-spool\nLog %2/log\nGrp root\n").arg(m_out, root).toUtf8())) {
            *why = QStringLiteral("cannot write ") + configuration(m_instance);
            return false;
        }
        QProcess lpadmin;
        lpadmin.setProcessEnvironment(environment());
        // -p names the queue, -v its device and -P its driver description. The -E behind them
        // enables the queue and lets it accept jobs; a new queue would otherwise print nothing.
        lpadmin.start(m_lpadmin, {QStringLiteral("-p"), queue(), QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + m_instance,
                                  QStringLiteral("-P"), ppd, QStringLiteral("-E")});
        if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0) {
            *why = QStringLiteral("lpadmin failed: ") + QString::fromUtf8(lpadmin.readAllStandardError());
            return false;
        }
        return true;
    }

    void stop()
    {
        // The configuration lies in the system's folder, outside the temporary one, so it has to
        // be removed by hand. This comes before the early return because the scheduler may already
        // have died.
        if (!m_instance.isEmpty())
            QFile::remove(configuration(m_instance));
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        // Asks the scheduler to end and gives it ten seconds before killing it. The last wait
        // collects the killed process, so no running child is left when the QProcess is destroyed.
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }

    QString socket() const { return m_socket; }
    static QString queue() { return QStringLiteral("CUPS-PDF"); }

    // lpstat -o prints a line for each unfinished job, so empty output means the queue is idle. A
    // timeout counts as busy, which makes waitForPdf ask again.
    bool idle() const
    {
        QProcess lpstat;
        lpstat.setProcessEnvironment(environment());
        lpstat.start(m_lpstat, {QStringLiteral("-o"), queue()});
        return lpstat.waitForFinished(10000) && lpstat.readAllStandardOutput().trimmed().isEmpty();
    }

    // Where the backend puts the jobs of this run's queue.
    QString outputFolder() const { return m_out; }

    // Where the backend would put a job of this user with the system's configuration.
    static QString defaultOutputFolder()
    {
        // This pattern is used when the configuration has no Out line. Lines that begin with # do
        // not match the expression below, as Out must stand at the start of a line.
        QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
        const QString conf = QString::fromUtf8(ReadBytes(QStringLiteral("/etc/cups/cups-pdf.conf")));
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Out\\s+(\\S+)"), QRegularExpression::MultilineOption).match(conf);
        if (match.hasMatch())
            out = match.captured(1);
        // The placeholders are filled in for the effective user: for root the pattern above
        // becomes /var/spool/cups-pdf/root. A user without an account entry gives an empty path,
        // which the caller checks.
        const passwd *user = getpwuid(geteuid());
        if (!user)
            return QString();
        out.replace(QStringLiteral("${HOME}"), QFile::decodeName(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QFile::decodeName(user->pw_name));
        return out;
    }

    // Runs one of the queue's admin commands (cupsreject, cupsaccept, cupsdisable, cupsenable).
    bool admin(const char *command) const
    {
        // These commands take the queue name as their argument. A command that is not installed
        // gives an empty program name, and the result is then false.
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(command),
                                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, {queue()});
        return !program.isEmpty() && p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    }

    // The queue's jobs that are waiting or printing.
    int pendingJobs() const
    {
        // Counts one line per job. A timeout gives -1, so it can be mistaken neither for the 0 nor
        // for the 1 the tests expect.
        QProcess lpstat;
        lpstat.setProcessEnvironment(environment());
        lpstat.start(m_lpstat, {QStringLiteral("-o"), queue()});
        if (!lpstat.waitForFinished(10000))
            return -1;
        return int(lpstat.readAllStandardOutput().count('\n'));
    }

private:
    // Points the command-line tools at the private socket. start and its helpers cannot rely on
    // the process environment, since initTestCase sets CUPS_SERVER there only after start has
    // succeeded.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        return env;
    }

    static QString configuration(const QString &instance)
    {
        return QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instance);
    }

    // A run that crashed leaves its configuration behind; one whose process still runs keeps it.
    static void RemoveConfigurationsOfEndedRuns()
    {
        const QDir etc(QStringLiteral("/etc/cups"));
        for (const QString &name : etc.entryList({QStringLiteral("cups-pdf-vbelt-test-*.conf")}, QDir::Files)) {
            // Field 4 between the hyphens of cups-pdf-vbelt-test-1234.conf is 1234.conf, and the
            // part before the dot is the process id. Text that is no number gives 0, which is left
            // out because kill would take it as the whole process group.
            const qint64 pid = name.section(QLatin1Char('-'), 4).section(QLatin1Char('.'), 0, 0).toLongLong();
            // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH means
            // it is gone; with another error, such as a missing permission, the file stays.
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                QFile::remove(etc.filePath(name));
        }
    }

    // Declared before m_cupsd and so destroyed after it: the scheduler's folders outlast the
    // process object.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    // Empty until start has chosen a configuration name; stop removes a file only when this is
    // set.
    QString m_instance;
    QString m_out;
    QString m_socket;
    QString m_lpadmin;
    QString m_lpstat;
};

} // namespace

// Saving and printing the finished parameter list through the real save and print dialogs.
class TestOutput : public QObject
{
    Q_OBJECT
private slots:
    // The first two slots run once around the whole set, init and cleanup around every test and
    // every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void encodeGbk_data();
    void encodeGbk();
    void encodeRefusesWhatGbkLacks_data();
    void encodeRefusesWhatGbkLacks();

    void saveAcceptsProposal();
    void saveTypedName_data();
    void saveTypedName();
    void saveTwiceReplaces();
    void saveReplaceDeclined();
    void saveCancel();
    void saveWildcardFilters_data();
    void saveWildcardFilters();
    void saveWildcardFilterKeepsName();
    void saveFailure_data();
    void saveFailure();
    void writeRefusesDirectory();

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
    // Gives the path of the printed PDF, or an empty string when a step on the way failed. The
    // choice comes by value because its printer is replaced by the private queue.
    QString printOnCups(const QString &list, PrintChoice choice);
    QString waitForPdf();
    // Checks the page layout of a printout of `copies` passes of `list` on a PDF printer's default
    // page; `pages` expected pages.
    void checkPrintout(const QString &pdf, const QString &list, int copies, int pages);

    PrivateCups m_cups;
    bool m_cupsReady = false;
    // Why the scheduler is not available, for the skip message of the CUPS tests.
    QString m_cupsWhy;
    QString m_startFolder;
    QTemporaryDir m_root;
    // Made anew by init for every row and removed by cleanup; tests take their paths from it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutput::initTestCase()
{
    QVERIFY(!FixtureList().isEmpty());
    QVERIFY(!FixtureSaved().isEmpty());
    // libcups reads the scheduler's address once, so it is set before anything asks for a printer.
    m_cupsReady = m_cups.start(&m_cupsWhy);
    // A missing scheduler is no failure: it is shut down again, and only the tests that need it
    // are skipped, while saving and PDF printing still run.
    if (m_cupsReady)
        qputenv("CUPS_SERVER", m_cups.socket().toLocal8Bit());
    else
        m_cups.stop();
    m_startFolder = QDir::currentPath();
    // The file dialog remembers its folder in the user's settings; a run keeps its own.
    QVERIFY(m_root.isValid());
    // Has to be set before the first file dialog is opened, as that is when the stored folder
    // would be read.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
}

void TestOutput::cleanupTestCase() { m_cups.stop(); }

// The save dialog starts in the folder it last visited, or in the current one: both are the
// test's own. A removed folder sends the dialog to its parent, so every test folder lies in one.
void TestOutput::init()
{
    // The Xs are replaced by random characters, so rows do not meet each other's files.
    m_dir = std::make_unique<QTemporaryDir>(m_root.filePath(QStringLiteral("test-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestOutput::cleanup()
{
    // The process leaves the folder before it is deleted, so the current folder stays a valid one
    // between tests.
    QDir::setCurrent(m_startFolder);
    m_dir.reset();
}

// The encoder adds one CR LF to whatever it gets: an empty text gives 0d0a, a text with its own
// line end gives two in a row, and a line without one gets just the added one. ASCII takes one
// byte per character, the other characters here take two.
void TestOutput::encodeGbk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty list") << QString() << QByteArray::fromHex("0d0a");
    QTest::newRow("middle dot") << QStringLiteral("·") << QByteArray::fromHex("a1a40d0a");
    QTest::newRow("identical to") << QStringLiteral("≡") << QByteArray::fromHex("a1d40d0a");
    QTest::newRow("head line") << QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n")
                               << QByteArray::fromHex("a1d4a1d4a1d4a1d4a1d4b2cecafdc1d0b1eda1d4a1d4a1d4a1d4a1d40d0a0d0a");
    QTest::newRow("ascii one byte each") << QStringLiteral("P=7.5(kW)\r\n") << QByteArray("P=7.5(kW)\r\n\r\n");
    QTest::newRow("greek and symbols") << QStringLiteral("εαΔ≠°：")
                                       << QByteArray::fromHex("a6c5a6c1a6a4a1d9a1e3a3ba0d0a");
    QTest::newRow("line without end") << QStringLiteral("·根") << QByteArray::fromHex("a1a4b8f90d0a");
    QTest::newRow("whole list") << FixtureList() << FixtureSaved();
}

void TestOutput::encodeGbk()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // ok starts with the opposite of the expected value, so the check below proves that the
    // encoder really set it.
    bool ok = false;
    // Comparing as spaced hex makes a failure show the differing bytes instead of unreadable GBK
    // text.
    QCOMPARE(EncodeListFile(text, &ok).toHex(' '), bytes.toHex(' '));
    QVERIFY(ok);
}

// Each row has one element without a GBK code: an emoji, the yen sign, and half of a surrogate
// pair, which is no character at all. The encoder must report this and not quietly put in a
// substitute.
void TestOutput::encodeRefusesWhatGbkLacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << QStringLiteral("·P=1\U0001F600\r\n");
    QTest::newRow("yen sign") << QStringLiteral("·价格=5¥\r\n");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
}

void TestOutput::encodeRefusesWhatGbkLacks()
{
    QFETCH(QString, text);
    bool ok = true;
    EncodeListFile(text, &ok);
    QVERIFY(!ok);
}

void TestOutput::saveAcceptsProposal()
{
    ListOutput output;
    SaveDialogView view;
    ModalAnswerer answers;
    // No path is passed, so the dialog is accepted exactly as it opened and view records what it
    // offered.
    answers.then(AnswerSaveDialog(&view));
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
    // One modal window in total: with no file of that name in the folder, no replacement question
    // may appear.
    QCOMPARE(answers.seen().size(), 1);

    QVERIFY(view.seen);
    QVERIFY(view.nonNative);
    QCOMPARE(view.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(view.nameFilters, QStringList({QStringLiteral("All Files (*.*)"), QStringLiteral("Text Files(*.txt)"),
                                            QStringLiteral("Batch Files (*.bat)")}));
    QCOMPARE(view.selectedNameFilter, QStringLiteral("Text Files(*.txt)"));
    QCOMPARE(view.defaultSuffix, QStringLiteral("Txt"));
    QVERIFY(view.confirmsReplace);
    QCOMPARE(view.typedName, QStringLiteral("普通V带传动设计计算参数表.Txt"));

    // Accepted as proposed, the list lands in the folder the dialog started in.
    QVERIFY2(view.folder.startsWith(m_root.path()), qPrintable(view.folder));
    // Built from the folder the dialog reported and not from m_dir, because the dialog may open in
    // the folder it last visited.
    const QString expected = QDir(view.folder).filePath(QStringLiteral("普通V带传动设计计算参数表.Txt"));
    // A failing check returns early, and the guard still removes the file then. Otherwise a later
    // test that opens in the same folder could meet it.
    const auto removeSaved = qScopeGuard([&] { QFile::remove(expected); });
    QCOMPARE(view.proposedPath, expected);
    QVERIFY(Entries(view.folder).contains(QStringLiteral("普通V带传动设计计算参数表.Txt")));
    const QByteArray bytes = ReadBytes(expected);
    QCOMPARE(bytes, FixtureSaved());
    QVERIFY(bytes.startsWith(QByteArray::fromHex("a1d4a1d4a1d4a1d4a1d4b2cecafdc1d0b1eda1d4a1d4a1d4a1d4a1d40d0a")));
    QVERIFY(bytes.endsWith("\r\n\r\n"));
    QCOMPARE(QFileInfo(output.fileName()).absoluteFilePath(), expected);
}

// The suffix is added only to a name without an extension. Names with .txt, .bat or even the
// unlisted .dat stay as typed, and a path with a folder in it is treated in the same way.
void TestOutput::saveTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension gets Txt") << QStringLiteral("设计一") << QStringLiteral("设计一.Txt");
    QTest::newRow("own txt kept") << QStringLiteral("list.txt") << QStringLiteral("list.txt");
    QTest::newRow("batch kept") << QStringLiteral("run.bat") << QStringLiteral("run.bat");
    QTest::newRow("other extension kept") << QStringLiteral("belt.dat") << QStringLiteral("belt.dat");
    QTest::newRow("sub folder") << QStringLiteral("sub/结果") << QStringLiteral("sub/结果.Txt");
}

void TestOutput::saveTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // Made for every row, although only the sub folder row saves into it; the program is not
    // expected to create folders.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    const QString path = QDir(m_dir->path()).filePath(typed);
    const QString expected = QDir(m_dir->path()).filePath(saved);

    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerSaveDialog(nullptr, path));
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QCOMPARE(ReadBytes(expected), FixtureSaved());
    QCOMPARE(output.fileName(), expected);
}

void TestOutput::saveTwiceReplaces()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("设计.Txt"));
    // The first list differs from the fixture, so the final comparison shows that the second save
    // really replaced the content.
    const QString first = LongList(3);
    const QString second = FixtureList();
    ListOutput output;

    ModalAnswerer firstAnswers;
    firstAnswers.then(AnswerSaveDialog(nullptr, path));
    QVERIFY(output.save(nullptr, first));
    QVERIFY(firstAnswers.done());
    QCOMPARE(ReadBytes(path), EncodeListFile(first));

    SaveDialogView view;
    ModalAnswerer secondAnswers;
    // No path is typed this time: the dialog has to propose the file saved before, and accepting
    // that brings up the question answered with Yes.
    secondAnswers.then(AnswerSaveDialog(&view)).button(QMessageBox::Yes);
    QVERIFY(output.save(nullptr, second));
    QVERIFY(secondAnswers.done());
    QCOMPARE(view.proposedPath, path);
    QCOMPARE(view.typedName, QStringLiteral("设计.Txt"));
    // Entry 0 is the save dialog and entry 1 the replacement question, in order of appearance.
    QCOMPARE(secondAnswers.seen().size(), 2);
    QCOMPARE(secondAnswers.seen().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY(secondAnswers.seen().at(1).text.contains(QStringLiteral("设计.Txt")));
    QCOMPARE(ReadBytes(path), FixtureSaved());
    // Just one entry may remain; a temporary file left by the replacement would show up here.
    QCOMPARE(Entries(m_dir->path()), QStringList{QStringLiteral("设计.Txt")});
}

void TestOutput::saveReplaceDeclined()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("old.Txt"));
    const QByteArray old("previous content\r\n");
    QVERIFY(WriteBytes(path, old));

    ListOutput output;
    ModalAnswerer answers;
    // Answering No leads back to the save dialog and not out of it, so a third answer is needed to
    // cancel. This makes three modal windows in all.
    answers.then(AnswerSaveDialog(nullptr, path))
        .button(QMessageBox::No)
        .then(AnswerSaveDialog(nullptr, QString(), DialogAnswer::Cancel));
    QVERIFY(!output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().size(), 3);
    QCOMPARE(ReadBytes(path), old);
    // Nothing was accepted, so no file name may be remembered for the next save.
    QVERIFY(output.fileName().isEmpty());
}

void TestOutput::saveCancel()
{
    const QString first = QDir(m_dir->path()).filePath(QStringLiteral("first.Txt"));
    ListOutput output;
    ModalAnswerer accepted;
    accepted.then(AnswerSaveDialog(nullptr, first));
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(accepted.done());
    // With the saved file gone the folder is empty, so the later checks for an empty folder prove
    // that the cancelled saves wrote nothing.
    QVERIFY(QFile::remove(first));

    // A name typed in a cancelled dialog is not kept: the next dialog proposes the accepted one.
    ModalAnswerer cancelled;
    cancelled.then([](QWidget *w) {
        if (auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            TypeInto(w, edit, QStringLiteral("typed.Txt"));
        // The returned closure is called right away to press Cancel, so both steps happen within a
        // single answer.
        AnswerSaveDialog(nullptr, QString(), DialogAnswer::Cancel)(w);
    });
    QVERIFY(!output.save(nullptr, FixtureList()));
    QVERIFY(cancelled.done());
    QCOMPARE(cancelled.seen().size(), 1);
    QVERIFY(Entries(m_dir->path()).isEmpty());
    QCOMPARE(output.fileName(), first);

    SaveDialogView view;
    ModalAnswerer again;
    again.then(AnswerSaveDialog(&view, QString(), DialogAnswer::Cancel));
    QVERIFY(!output.save(nullptr, FixtureList()));
    QVERIFY(again.done());
    QCOMPARE(view.proposedPath, first);
    QVERIFY(Entries(m_dir->path()).isEmpty());
}

// shown lists the entries left in the view, sorted by name. "?.*" asks for a single character
// before the point and so leaves out long.name.dat. A semicolon separates several patterns, and a
// pattern with a folder in front also moves the view into that folder.
void TestOutput::saveWildcardFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // Folders stay in the view, as in any filtered view of the dialog.
    const QString sub = QStringLiteral("sub");
    QTest::newRow("*.txt") << QStringLiteral("*.txt") << QStringList{QStringLiteral("a.txt"), sub};
    QTest::newRow("*.bat") << QStringLiteral("*.bat") << QStringList{QStringLiteral("b.bat"), sub};
    QTest::newRow("?.*") << QStringLiteral("?.*") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.bat"), sub};
    QTest::newRow("two patterns") << QStringLiteral("*.bat;*.txt")
                                  << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.bat"), sub};
    QTest::newRow("in a sub folder") << QStringLiteral("sub/*.txt") << QStringList{QStringLiteral("c.txt")};
}

// A name with a wildcard, typed and saved, filters the dialog's view as the system's save dialog
// does; no file of that name is ever written, and the dialog stays open for a real name.
void TestOutput::saveWildcardFilters()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    const QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("sub")));
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.bat"), QStringLiteral("long.name.dat"),
                                QStringLiteral("sub/c.txt")})
        QVERIFY(WriteBytes(dir.filePath(name), "x"));
    // Taken before the dialog opens; at the end exactly one new file may have been added to it.
    const QStringList before = Entries(dir.path());

    bool stayedOpen = false;
    QString nameAfterFilter;
    QString folderAfterFilter;
    QStringList viewAfterFilter;
    ListOutput output;
    ModalAnswerer answers;
    // The closure writes its observations into the locals above, which live until save returns.
    // They are checked only afterwards, so a failed check cannot leave the modal dialog open.
    answers.then([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        auto *view = dialog ? dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")) : nullptr;
        if (!edit || !buttons || !view) {
            widget->close();
            return;
        }
        TypeInto(dialog, edit, dir.filePath(typed));
        // Return is sent directly and not queued, so the next line already sees whether the dialog
        // closed. If it did, the rest is skipped, because there is no open dialog left to work
        // with.
        QTest::keyClick(edit, Qt::Key_Return);
        stayedOpen = dialog->isVisible() && !QFileInfo::exists(dir.filePath(typed));
        if (!stayedOpen)
            return;
        nameAfterFilter = edit->text();
        folderAfterFilter = dialog->directory().absolutePath();
        // Reads the names the view shows below its current root. Rows without a file path are left
        // out, and sorting makes the result independent of the view's own order.
        const auto visible = [&] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                if (!view->model()->index(row, 0, root).data(QFileSystemModel::FilePathRole).toString().isEmpty())
                    names.append(view->model()->index(row, 0, root).data().toString());
            names.sort();
            return names;
        };
        // The file system model reads folders in the background, so the filtered view is awaited.
        // After a timeout the comparison further down reports the difference.
        if (!QTest::qWaitFor([&] { return visible() == shown; }, 5000))
            qWarning("the view did not settle");
        viewAfterFilter = visible();
        // A full path is typed, since the pattern may have moved the dialog into the sub folder
        // while the file is expected in the main one.
        TypeInto(dialog, edit, dir.filePath(QStringLiteral("设计")));
        PressLater(buttons->button(QDialogButtonBox::Save));
    });
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().size(), 1);

    QVERIFY2(stayedOpen, "the dialog stays open and writes nothing");
    QCOMPARE(nameAfterFilter, QFileInfo(typed).fileName());
    QCOMPARE(folderAfterFilter, QFileInfo(dir.filePath(typed)).absolutePath());
    QCOMPARE(viewAfterFilter, shown);
    QCOMPARE(Entries(dir.path()), QStringList(before + QStringList{QStringLiteral("设计.Txt")}));
    QCOMPARE(Entries(dir.filePath(QStringLiteral("sub"))), QStringList{QStringLiteral("c.txt")});
    QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("设计.Txt"))), FixtureSaved());
}

// Choosing "All Files (*.*)" would turn the proposed name into «…参数表.*»; the name keeps its
// ".Txt", and accepting it saves that file.
void TestOutput::saveWildcardFilterKeepsName()
{
    QString afterAll;
    QString filterChosen;
    ListOutput output;
    ModalAnswerer answers;
    answers.then([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        auto *combo = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")) : nullptr;
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        if (!combo || !edit || !buttons) {
            widget->close();
            return;
        }
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog, 5000))
            qWarning("the dialog did not become active");
        // The box needs the focus to take the key. "Text Files" is chosen at first and "All Files"
        // stands right above it, so one Up key selects it just as a user would, with the signals
        // that follow.
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Up);
        afterAll = edit->text();
        filterChosen = dialog->selectedNameFilter();
        PressLater(buttons->button(QDialogButtonBox::Save));
    });
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QCOMPARE(filterChosen, QStringLiteral("All Files (*.*)"));
    QCOMPARE(afterAll, ProposedListFileName());
    QCOMPARE(Entries(m_dir->path()), QStringList{ProposedListFileName()});
    QCOMPARE(ReadBytes(QDir(m_dir->path()).filePath(ProposedListFileName())), FixtureSaved());
}

// The ways a save can go wrong after a name was accepted. saveFailure sets up each one, expects
// the same kind of warning for all, and then checks that what was there before is unchanged.
enum class SaveTrouble { MissingFolder, FolderIsFile, DeviceFull, FileSizeLimit, ReadOnlyFolder, NotGbk };

void TestOutput::saveFailure_data()
{
    QTest::addColumn<SaveTrouble>("trouble");
    // True where something already exists under the chosen name, so that the dialog first asks
    // whether to replace it. This adds one answer to the queue.
    QTest::addColumn<bool>("replaceQuestion");
    QTest::newRow("folder does not exist") << SaveTrouble::MissingFolder << false;
    QTest::newRow("folder is a file") << SaveTrouble::FolderIsFile << false;
    QTest::newRow("disk full") << SaveTrouble::DeviceFull << true;
    QTest::newRow("write fails midway") << SaveTrouble::FileSizeLimit << true;
    QTest::newRow("new file in a read-only folder") << SaveTrouble::ReadOnlyFolder << false;
    QTest::newRow("character outside GBK") << SaveTrouble::NotGbk << true;
}

void TestOutput::saveFailure()
{
    QFETCH(SaveTrouble, trouble);
    QFETCH(bool, replaceQuestion);
    const QDir dir(m_dir->path());
    const QByteArray old("old list\r\n\r\n");
    QString path = dir.filePath(QStringLiteral("list.Txt"));
    QString list = FixtureList();
    QString folder = m_dir->path();
    switch (trouble) {
    case SaveTrouble::MissingFolder:
        path = dir.filePath(QStringLiteral("absent/list.Txt"));
        break;
    case SaveTrouble::FolderIsFile:
        QVERIFY(WriteBytes(dir.filePath(QStringLiteral("plain")), old));
        path = dir.filePath(QStringLiteral("plain/list.Txt"));
        break;
    // The device with numbers 1 and 7 is Linux's full device, where a write fails for lack of
    // space. The row is skipped when neither the node nor the link can be made.
    case SaveTrouble::DeviceFull:
        // A node of the test's own: should the writer ever rename onto it, no system device is lost.
        // Without the right to make one, a link to /dev/full is safe, as /dev is closed to the user.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0
            && (geteuid() == 0 || !QFile::link(QStringLiteral("/dev/full"), path)))
            QSKIP("cannot make a full-disk device here");
        break;
    // Both cases start from an existing file whose old content must survive. They differ in the
    // moment of failure: one while bytes are written, the other while the text is encoded.
    case SaveTrouble::FileSizeLimit:
    case SaveTrouble::NotGbk:
        QVERIFY(WriteBytes(path, old));
        if (trouble == SaveTrouble::NotGbk)
            list += QStringLiteral("·备注：\U0001F600\r\n");
        break;
    case SaveTrouble::ReadOnlyFolder:
        if (geteuid() == 0)
            QSKIP("permissions do not stop root from writing");
        // The file beside the target gives the later comparison something to find. Without the
        // write right the folder can still be listed and entered, but no new file can be made in
        // it.
        folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(dir.mkdir(QStringLiteral("locked")));
        QVERIFY(WriteBytes(folder + QStringLiteral("/other.Txt"), old));
        path = folder + QStringLiteral("/list.Txt");
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    }
    // Taken after the set-up and before the save, so it also records the device node or the old
    // file. An equal list afterwards means that no partial or temporary file stayed behind.
    const QStringList before = Entries(folder);

    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerSaveDialog(nullptr, path));
    // The answers are used in the order the windows appear: save dialog, replacement question if
    // there is one, then the warning.
    if (replaceQuestion)
        answers.button(QMessageBox::Yes);
    answers.button(QMessageBox::Ok);

    // A write beyond this size fails with EFBIG instead of killing the process.
    rlimit usual{};
    const bool limit = trouble == SaveTrouble::FileSizeLimit;
    if (limit) {
        ::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &usual) == 0);
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        rlimit small = usual;
        small.rlim_cur = 100;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    }
    const bool saved = output.save(nullptr, list);
    // The size limit and the folder's permissions are put back before the first check, as a
    // failing check returns at once. The limit applies to the whole process, and a locked folder
    // could not be emptied by cleanup.
    if (limit)
        ::setrlimit(RLIMIT_FSIZE, &usual);
    if (trouble == SaveTrouble::ReadOnlyFolder)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QVERIFY(!saved);
    QVERIFY(answers.done());
    const ModalAnswerer::Seen message = answers.seen().last();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.title, AppTitle());
    const QString head = kSavePrefix + QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    QVERIFY2(message.text.startsWith(head), qPrintable(message.text));
    QVERIFY2(message.text.size() > head.size(), "the system's reason follows the path");
    // An accepted name is remembered even though the write failed, unlike a cancelled or declined
    // one.
    QCOMPARE(output.fileName(), path);

    QCOMPARE(Entries(folder), before);
    switch (trouble) {
    case SaveTrouble::MissingFolder:
        QVERIFY(!dir.exists(QStringLiteral("absent")));
        break;
    case SaveTrouble::FolderIsFile:
        QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("plain"))), old);
        break;
    case SaveTrouble::DeviceFull:
        QVERIFY2(QFileInfo::exists(path) && !QFileInfo(path).isFile(), "the device is still a device");
        break;
    case SaveTrouble::ReadOnlyFolder:
        QCOMPARE(ReadBytes(folder + QStringLiteral("/other.Txt")), old);
        break;
    // For the size limit and the GBK case: the old file has to be intact byte for byte, which
    // rules out truncating it before the new content is complete.
    default:
        QCOMPARE(ReadBytes(path), old);
    }
}

void TestOutput::writeRefusesDirectory()
{
    // The save dialog opens a folder instead of accepting it, so only the writer meets this case.
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("list.Txt"));
    // A folder takes the place of the file. The writer has to give a reason, keep the folder as it
    // is and leave nothing inside or beside it.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("list.Txt")));
    QString error;
    QVERIFY(!WriteListFile(path, FixtureList(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(Entries(path).isEmpty());
    QCOMPARE(Entries(m_dir->path()), QStringList{QStringLiteral("list.Txt")});
}

// Copies follow one another on the same page, one empty line apart. In the long row the last line
// of the second copy is slot 101 + 99 = 200, so three pages mean that a page holds between 67 and
// 100 lines.
void TestOutput::printPasses_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::newRow("one copy") << FixtureList() << 1 << 1;
    QTest::newRow("two copies share a page") << FixtureList() << 2 << 1;
    QTest::newRow("third copy runs onto page 2") << FixtureList() << 3 << 2;
    QTest::newRow("long list over three pages") << LongList(99) << 2 << 3;
}

void TestOutput::printPasses()
{
    QFETCH(QString, list);
    QFETCH(int, copies);
    QFETCH(int, pages);
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    const QString pdf = QDir(m_dir->path()).filePath(QStringLiteral("list.pdf"));
    std::unique_ptr<QPrinter> printer(NewPdfPrinter(pdf));
    // A count left on the printer has to be reset by PrintList. The program draws the copies
    // itself, and a driver that repeated them as well would print each list several times over.
    printer->setCopyCount(4);
    QString error;
    QVERIFY2(PrintList(*printer, list, copies, &error), qPrintable(error));
    QCOMPARE(printer->copyCount(), 1);
    checkPrintout(pdf, list, copies, pages);
}

void TestOutput::checkPrintout(const QString &pdf, const QString &list, int copies, int pages)
{
    // Serves only to measure the page and the font. Nothing is painted on it, so the PDF under the
    // same name stays as printed.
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
    // Slots are counted through all pages, with one empty slot after each copy. For a list of 100
    // lines, index 3 of the second copy is slot 1 * 101 + 3 = 104. Empty lines are left out here
    // but keep their number.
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
    // Comes before the positions: once the texts agree, both lists have the same length, and the
    // index into expected below cannot run past its end.
    QCOMPARE(printed, wanted);

    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    // The distance between the first two lines serves as the unit for all positions, so the list
    // has to begin with two lines that are not empty.
    const PdfLine &first = read.first().lines.at(0);
    const double pitch = read.first().lines.at(1).yMin - first.yMin;
    QVERIFY2(first.yMin >= area.top() - 0.5 && first.yMin < area.top() + pitch,
             "the first line starts at the top of the printable area");
    // The measured distance is in points, the font's spacing in printer dots; 72 / resolution
    // converts the dots.
    const QFontMetricsF metrics(RegularFont(), printer.get());
    QVERIFY2(qAbs(pitch - metrics.lineSpacing() * 72.0 / printer->resolution()) < 0.05,
             "lines follow each other at the 10.5 pt Song font's line spacing");

    // A page holds as many lines as fit in its printable height; the next line starts a new page.
    const int perPage = int((area.height() + 1e-6) / pitch);
    // Runs on across pages. With 70 lines to a page, slot 104 belongs on the second page (104 / 70
    // = 1) at position 104 % 70 = 34. Positions on later pages are measured from the first page's
    // top line, so each page has to start at the same height.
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

void TestOutput::printDialog()
{
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    // Two copies of a three-page list, with a page range typed that must change nothing.
    const QString list = LongList(99);
    const QString pdf = QDir(m_dir->path()).filePath(QStringLiteral("打印.pdf"));
    PrintChoice choice;
    choice.outputFile = pdf;
    choice.copies = 2;
    // The range asks for page 2 alone, yet three pages are expected below: the list is printed
    // whole, whatever range the dialog holds.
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

void TestOutput::printDialogCancel()
{
    PrintChoice choice;
    choice.answer = DialogAnswer::Cancel;
    bool seen = false;
    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerPrintDialog(choice, &seen));
    // Cancelling gives the same false as a failure, but with no message: the dialog must stay the
    // only modal window, and no file may appear.
    QVERIFY(!output.print(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QVERIFY(seen);
    QCOMPARE(answers.seen().size(), 1);
    QVERIFY(Entries(m_dir->path()).isEmpty());
}

void TestOutput::printDialogFailure()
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
            // Connected to the dialog's accepted signal, so the folder goes after the dialog has
            // approved the file name and before painting opens the file. The folder path is copied
            // into the closure.
            if (auto *dialog = qobject_cast<QDialog *>(w))
                connect(dialog, &QDialog::accepted, dialog, [folder] { QDir(folder).removeRecursively(); });
            AnswerPrintDialog(choice, &seen)(w);
        })
        .button(QMessageBox::Ok);
    QVERIFY(!output.print(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QVERIFY(seen);
    // The print dialog and then the warning, with no further window between or after them.
    QCOMPARE(answers.seen().size(), 2);
    const ModalAnswerer::Seen message = answers.seen().last();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.title, AppTitle());
    QVERIFY2(message.text.startsWith(kPrintPrefix), qPrintable(message.text));
    QVERIFY2(message.text.size() > kPrintPrefix.size(), "the reason follows");
    // The removed folder must not be created again just to hold the output.
    QVERIFY(Entries(m_dir->path()).isEmpty());
}

// Waits for the backend's file of the one job sent since the output folder was emptied.
QString TestOutput::waitForPdf()
{
    const QString folder = m_cups.outputFolder();
    QString pdf;
    // Asks again until the queue is idle and exactly one PDF lies in the folder, for at most 40
    // seconds. The idle test comes first so that a file still being written is not picked up. More
    // than one file counts as none, which is why callers empty the folder before they print.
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
QString TestOutput::printOnCups(const QString &list, PrintChoice choice)
{
    const QString folder = m_cups.outputFolder();
    // Without a scheduler the folder name is empty, and an unknown queue gives a null printer.
    // Returning here avoids opening a dialog in which the queue could not be chosen.
    if (folder.isEmpty() || QPrinterInfo::printerInfo(PrivateCups::queue()).isNull())
        return QString();
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(name));
    choice.printer = PrivateCups::queue();
    bool seen = false;
    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerPrintDialog(choice, &seen));
    // A refused print, an unused answer or an unrecognised dialog ends here, without the long wait
    // for a file that cannot come.
    if (!output.print(nullptr, list) || !answers.done() || !seen)
        return QString();
    return waitForPdf();
}

void TestOutput::printThroughCups()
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
    // One '#' for each line and a '.' for the gap after the copy. This works because the pattern
    // has a mark for each slot, so a list with an empty line in it would need a '.' there too.
    const QString wanted = QString(perCopy, QLatin1Char('#')) + QLatin1Char('.');
    const QString found = SlotPattern(rows);
    QCOMPARE(found.left(2 * (perCopy + 1)), wanted + wanted);
    QVERIFY2(!found.mid(2 * (perCopy + 1)).contains(QLatin1Char('#')), "nothing below the second copy");

    // The second copy's head line repeats the first one's exactly one copy height lower.
    const double pitch = RenderedPitch();
    const int top = int(rows.indexOf(true));
    // The search starts half a line below the last line of the first copy, inside the empty slot,
    // so the next row with ink is the top of the second head line.
    const int secondTop = int(rows.indexOf(true, qsizetype(top + (perCopy + 0.5) * pitch)));
    QVERIFY(secondTop > top);
    // Dividing by all lines of a copy spreads the rounding to whole pixels over them. The
    // tolerance of 0.1 points is about 0.2 pixels at 150 dpi, finer than one pair of neighbouring
    // lines could show.
    const double measured = double(secondTop - top) / (perCopy + 1);
    QVERIFY2(qAbs(measured - pitch) * 72.0 / kRenderDpi < 0.1,
             qPrintable(QStringLiteral("line pitch %1 px, the 10.5 pt Song font gives %2 px").arg(measured).arg(pitch)));
}

void TestOutput::printThroughCupsIgnoresPageSet()
{
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdftoppm").isEmpty() || Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    // The dialog hands its even-pages choice to CUPS as a job option unless the program drops it.
    PrintChoice choice;
    // Asks for even pages only. If that reached the print system, the two-page list would come out
    // as its second page alone.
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
    // The number of lines on the first page is read from the page itself: the length of the
    // unbroken run of '#', or the whole pattern when no slot is empty.
    const int onFirst = int(first.contains(QLatin1Char('.')) ? first.indexOf(QLatin1Char('.')) : first.size());
    QVERIFY2(!first.mid(onFirst).contains(QLatin1Char('#')), qPrintable(first));
    const int rest = int(ListLines(list).size()) - onFirst;
    QVERIFY(rest > 0);
    // The second page has to hold exactly the remaining lines: if the first took 70 of the 100,
    // then 30 marks and an empty slot. The line after it makes sure that nothing follows.
    QCOMPARE(second.left(rest + 1), QString(rest, QLatin1Char('#')) + QLatin1Char('.'));
    QVERIFY(!second.mid(rest).contains(QLatin1Char('#')));
}

// A PDF that an earlier job left in the backend's default folder under the name the next job
// gets is neither taken for that job nor touched by it.
void TestOutput::printThroughCupsIgnoresStaleFiles()
{
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    const QString first = printOnCups(FixtureList(), PrintChoice());
    QVERIFY2(!first.isEmpty(), "the CUPS-PDF job produced no file");
    // The backend puts the job number at the end of the file name, and the scheduler counts its
    // jobs upwards. A first file ending in job_7.pdf therefore tells that the next one ends in
    // job_8.pdf.
    const QRegularExpressionMatch job =
        QRegularExpression(QStringLiteral("^(.*job_)(\\d+)\\.pdf$")).match(QFileInfo(first).fileName());
    QVERIFY2(job.hasMatch(), qPrintable(first));
    const QString next = job.captured(1) + QString::number(job.captured(2).toInt() + 1) + QStringLiteral(".pdf");

    const QString folder = PrivateCups::defaultOutputFolder();
    QVERIFY(!folder.isEmpty());
    const QString stale = QDir(folder).filePath(next);
    // A file that already lies there under this name belongs to someone else. It then serves as
    // the stale file with its own content, and it is neither overwritten nor removed.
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
    // The equal name proves that the planted file really was in a position to be confused with
    // this job; the different folder shows that it was not.
    QCOMPARE(QFileInfo(second).fileName(), next);
    QVERIFY(QFileInfo(second).absolutePath() != QFileInfo(stale).absolutePath());
    QCOMPARE(PdfPageCount(second), 1);
    QCOMPARE(ReadBytes(stale), staleBytes);
}

void TestOutput::printOnAQueueThatIsNotReady_data()
{
    // The two commands are kept as bytes because admin takes a plain C string. printed says
    // whether print reports success while the queue is in that state.
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<QByteArray>("restart");
    QTest::addColumn<bool>("printed");
    QTest::newRow("rejecting jobs") << QByteArray("cupsreject") << QByteArray("cupsaccept") << false;
    QTest::newRow("stopped, holding its jobs") << QByteArray("cupsdisable") << QByteArray("cupsenable") << true;
}

// A queue that rejects jobs prints nothing, and the designer is told; a stopped queue holds the
// job until it is started again, which is no failure.
void TestOutput::printOnAQueueThatIsNotReady()
{
    QFETCH(QByteArray, stop);
    QFETCH(QByteArray, restart);
    QFETCH(bool, printed);
    if (!m_cupsReady)
        QSKIP(qPrintable(QStringLiteral("no CUPS queue: ") + m_cupsWhy));
    if (Tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils is not installed");
    // Done here and not through printOnCups, which would wait for a file at once, while here the
    // queue is started again only after the checks on the held or rejected job.
    const QString folder = m_cups.outputFolder();
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(name));
    QVERIFY(m_cups.admin(stop.constData()));
    // Should a check fail before the end, the queue still gets going again, so the failure does
    // not spread to other tests that use it.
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
        // The held job has to be waiting in the queue: print reported success for a job that was
        // handed over, not for one already on paper.
        QCOMPARE(m_cups.pendingJobs(), 1);
    } else {
        QCOMPARE(answers.seen().size(), 2);
        const ModalAnswerer::Seen message = answers.seen().last();
        QCOMPARE(message.className, QStringLiteral("QMessageBox"));
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.title, AppTitle());
        QVERIFY2(message.text.startsWith(kPrintPrefix + QStringLiteral("打印系统未接受打印作业")), qPrintable(message.text));
        // The fixed phrase after the prefix is 11 characters long, so a length of more than 12
        // requires at least two further characters.
        QVERIFY2(message.text.size() > kPrintPrefix.size() + 12, "the print system's reason follows");
        QCOMPARE(m_cups.pendingJobs(), 0);
    }

    // From here the restart is a checked step of its own, so the guard is released to keep the
    // command from running twice.
    restartQueue.dismiss();
    QVERIFY(m_cups.admin(restart.constData()));
    if (printed) {
        // The folder was emptied before the job was sent, so the one file that turns up now comes
        // from the held job.
        const QString pdf = waitForPdf();
        QVERIFY2(!pdf.isEmpty(), "the held job was printed once the queue started");
        QCOMPARE(PdfPageCount(pdf), 1);
    } else {
        // Gives a job that slipped through in spite of the rejection half a second to show up
        // before the queue and the folder are checked.
        QTest::qWait(500);
        QVERIFY(m_cups.idle());
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

// Creates a full QApplication, which the dialogs, fonts and printers used here depend on, before
// the slots run.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
