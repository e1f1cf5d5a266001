#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "app/wizard.h"
#include "output/list_output.h"
#include "output/report_window.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/single_instance.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_drive.h"
#include "testkit_output.h"

// Faults from outside and from unusual input, and what the program must do about them: the lock
// of a copy that died while starting, copies that start at the same moment, a save that cannot be
// completed, a printer that is not there, a number too large for the hints of step 3, and the end
// of the road in step 5.

namespace {

const char kLockChild[] = "VBELT_FAULTS_LOCK_CHILD";

// A copy of the program as far as the lock goes: waits for the start signal on its input, takes
// the lock, tells whether it runs, and holds the lock until its input closes.
int LockChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    input.readLine();
    const SingleInstance instance(qEnvironmentVariable(kLockChild));
    std::printf(instance.isFirst() ? "runs\n" : "refused\n");
    std::fflush(stdout);
    input.readAll();
    return 0;
}

enum class SaveTrouble {
    FullDevice,
    MissingFolder,
    ImmutableFile,
    ImmutableFolder,
    ReadOnlyFile,
    OwnerMayNotWrite,
    NamedPipe
};

enum class ReplaceHurdle { ImmutableFolder, ReadOnlyFolder, LongName };

// The mode's bits for owner, group and others, without the ones Qt adds for the current user.
const QFileDevice::Permissions kModeBits(0x7077);

// The mode of the existing file in a save that must fail: read-only as chmod -w leaves it, or
// writable by the group and others but not by its owner.
QFileDevice::Permissions ModeOf(SaveTrouble trouble)
{
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    return trouble == SaveTrouble::OwnerMayNotWrite ? readable | QFileDevice::WriteGroup | QFileDevice::WriteOther
                                                    : readable;
}

// A file name of exactly `bytes` bytes in UTF-8, ending in ".Txt", Chinese where `chinese`.
QString NameOfBytes(int bytes, bool chinese)
{
    QString name;
    int left = bytes - 4;
    while (chinese && left >= 3) {
        name += QStringLiteral("带");
        left -= 3;
    }
    return name + QString(left, QLatin1Char('a')) + QStringLiteral(".Txt");
}

}  // namespace

class TestFaults : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

    // Counts the copies among `count` started at once that run, and checks the lock names one of them.
    static int CopiesThatRun(const QString &lock, int count, bool *lockNamesTheRunningCopy)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLockChild), lock);
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            if (!p->waitForStarted())
                return -1;
            copies.push_back(std::move(p));
        }
        for (auto &p : copies)
            p->write("go\n");
        for (auto &p : copies)
            p->waitForBytesWritten();
        int running = 0;
        qint64 runner = 0;
        for (auto &p : copies) {
            if (!p->canReadLine() && !QTest::qWaitFor([&] { return p->canReadLine(); }, 30000))
                return -1;
            if (p->readLine().trimmed() == "runs") {
                ++running;
                runner = p->processId();
            }
        }
        QFile file(lock);
        *lockNamesTheRunningCopy = file.open(QIODevice::ReadOnly) && file.readLine().trimmed().toLongLong() == runner;
        for (auto &p : copies) {
            p->closeWriteChannel();
            p->waitForFinished();
        }
        return running;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(), "the print server of the test is unreachable");
    }

    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    // The lock of a copy killed after creating its lock file but before writing its name into it
    // names nobody; QLockFile alone never calls it stale, and every later start was refused.
    void abandonedLock_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("heldOpen");
        QTest::addColumn<bool>("taken");
        const QByteArray elsewhere = QByteArray::number(DeadPid()) + "\nvbelt\nanother-machine\n";
        QTest::newRow("empty, left by a copy killed while starting") << QByteArray() << 60 << false << true;
        QTest::newRow("unreadable") << QByteArray("\x01\x02\xff\n") << 60 << false << true;
        QTest::newRow("written on another machine name") << elsewhere << 60 << false << true;
        QTest::newRow("empty and still open in a starting copy") << QByteArray() << 60 << true << false;
        QTest::newRow("empty and just created") << QByteArray() << 0 << false << false;
        QTest::newRow("another machine name, still open") << elsewhere << 60 << true << false;
    }

    void abandonedLock()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, age);
        QFETCH(bool, heldOpen);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        QVERIFY(WriteBytes(path, content));
        QVERIFY(SetAge(path, age));
        // A live copy keeps its lock file open with a file lock on it, as QLockFile does.
        const int fd = heldOpen ? ::open(QFile::encodeName(path).constData(), O_RDONLY) : -1;
        if (heldOpen)
            QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        {
            const SingleInstance instance(path);
            QCOMPARE(instance.isFirst(), taken);
            if (taken) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
            } else {
                QCOMPARE(ReadBytes(path), content);
            }
        }
        if (fd >= 0)
            ::close(fd);
        QVERIFY(!QFile::exists(path + QStringLiteral(".clear")));
    }

    // A lock whose process number now belongs to another program (the copy was killed and the
    // number reused) is stale.
    void lockOfAReusedProcessNumber()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        QProcess other;
        other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        QVERIFY(WriteBytes(path, QByteArray::number(other.processId()) + "\nvbelt\n" + QSysInfo::machineHostName().toUtf8()
                                     + "\n"));
        const SingleInstance instance(path);
        QVERIFY(instance.isFirst());
        other.kill();
        other.waitForFinished();
    }

    // Copies started at the same moment: exactly one runs, whatever lock it finds.
    void simultaneousStarts_data()
    {
        QTest::addColumn<QByteArray>("left");  // the lock file found at start; null for none
        QTest::newRow("no lock") << QByteArray();
        QTest::newRow("the lock of a copy that was killed")
            << QByteArray::number(DeadPid()) + "\nvbelt\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("an empty lock of a copy killed while starting") << QByteArray("");
    }

    void simultaneousStarts()
    {
        QFETCH(QByteArray, left);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vbelt.lock"));
        if (!left.isNull()) {
            QVERIFY(WriteBytes(path, left));
            QVERIFY(SetAge(path, 60));
        }
        bool named = false;
        QCOMPARE(CopiesThatRun(path, 8, &named), 1);
        QVERIFY2(named, "the lock file names the copy that runs");
    }

    // A save that cannot be completed names the cause and loses nothing: the old file stays as it
    // was, no half-written file is left, the list and the window stay, and the next save works.
    void saveThatFails_data()
    {
        QTest::addColumn<SaveTrouble>("trouble");
        QTest::newRow("onto a full device") << SaveTrouble::FullDevice;
        QTest::newRow("into a folder that does not exist") << SaveTrouble::MissingFolder;
        QTest::newRow("over a file that cannot be replaced") << SaveTrouble::ImmutableFile;
        QTest::newRow("a new file in a folder where nothing can be created") << SaveTrouble::ImmutableFolder;
        QTest::newRow("over a read-only file") << SaveTrouble::ReadOnlyFile;
        QTest::newRow("over a file its owner may not write") << SaveTrouble::OwnerMayNotWrite;
        QTest::newRow("onto a named pipe, which would block the program") << SaveTrouble::NamedPipe;
    }

    void saveThatFails()
    {
        QFETCH(SaveTrouble, trouble);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QByteArray old("old list\r\n\r\n");
        QString path = folder.filePath(QStringLiteral("list.Txt"));
        QString locked;
        switch (trouble) {
        case SaveTrouble::FullDevice:
            // A node of the test's own, so a writer that renamed onto it would lose no system device.
            if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
                QSKIP("cannot make a device node here");
            break;
        case SaveTrouble::MissingFolder: path = folder.filePath(QStringLiteral("absent/list.Txt")); break;
        case SaveTrouble::ImmutableFile:
        case SaveTrouble::ImmutableFolder:
            QVERIFY(WriteBytes(trouble == SaveTrouble::ImmutableFile ? path : folder.filePath(QStringLiteral("other.Txt")),
                               old));
            locked = trouble == SaveTrouble::ImmutableFile ? path : dir.path();
            if (!SetImmutable(locked, true))
                QSKIP("the file system or the user cannot make a file immutable");
            break;
        case SaveTrouble::NamedPipe:
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                QSKIP("cannot make a named pipe here");
            break;
        case SaveTrouble::ReadOnlyFile:
        case SaveTrouble::OwnerMayNotWrite:
            // Refused to root too, whom the mode alone does not stop.
            QVERIFY(WriteBytes(path, old));
            QVERIFY(QFile::setPermissions(path, ModeOf(trouble)));
            break;
        }
        const auto unlock = qScopeGuard([&] {
            if (!locked.isEmpty())
                SetImmutable(locked, false);
        });
        const QStringList before = Entries(dir.path());
        const bool existed = QFileInfo::exists(path);

        DriveToStep(*wizard, 5);
        FormF0 *w = wizard->step5();
        FillStep5(*wizard);
        const QString list = w->Textbiao5->text();
        QVERIFY(list.startsWith(QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n")));

        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, path));
        if (existed)
            answers.button(QMessageBox::Yes);
        answers.button(QMessageBox::Ok);
        Click(w->cmdSave);
        QVERIFY(answers.done());
        const ModalAnswerer::Seen message = answers.seen().last();
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.title, AppTitle());
        const QString head = QStringLiteral("参数表未能保存：") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
        QVERIFY2(message.text.startsWith(head), qPrintable(message.text));
        QVERIFY2(message.text.size() > head.size(), "the system's reason follows the path");

        QCOMPARE(Entries(dir.path()), before);
        if (QFileInfo(path).isFile())
            QCOMPARE(ReadBytes(path), old);
        else if (existed)
            QVERIFY2(!QFileInfo(path).isFile(), "the device or the pipe is still there");
        if (trouble == SaveTrouble::NamedPipe)
            QVERIFY2(message.text.contains(QStringLiteral("命名管道")), qPrintable(message.text));
        if (trouble == SaveTrouble::ReadOnlyFile || trouble == SaveTrouble::OwnerMayNotWrite) {
            QCOMPARE(message.text, head + QStringLiteral("该文件是只读文件"));
            QCOMPARE(QFile::permissions(path) & kModeBits, ModeOf(trouble));
        }
        if (trouble == SaveTrouble::ImmutableFolder)
            QCOMPARE(ReadBytes(folder.filePath(QStringLiteral("other.Txt"))), old);
        QCOMPARE(w->Textbiao5->text(), list);
        for (QPushButton *b : {w->cmdSave, w->cmdPrint, w->cmdBack, w->cmdEnd})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

        QTemporaryDir other;
        const QString good = QDir(other.path()).filePath(QStringLiteral("list.Txt"));
        ModalAnswerer again;
        again.then(AnswerSaveDialog(nullptr, good));
        Click(w->cmdSave);
        QVERIFY(again.done());
        QCOMPARE(again.seen().size(), 1);
        QCOMPARE(ReadBytes(good), EncodeListFile(list));
    }

    // An existing file that the designer may write is replaced, whatever keeps a new file from
    // being made beside it: a folder closed to new files, or a name so long that no longer
    // temporary name fits. The folder ends up holding the one file with the new list and the
    // permissions it had.
    void saveReplacesAWritableFile_data()
    {
        QTest::addColumn<ReplaceHurdle>("hurdle");
        QTest::addColumn<QString>("name");
        QTest::newRow("in an immutable folder") << ReplaceHurdle::ImmutableFolder << QStringLiteral("list.Txt");
        QTest::newRow("in a read-only folder") << ReplaceHurdle::ReadOnlyFolder << QStringLiteral("list.Txt");
        QTest::newRow("name of 255 bytes") << ReplaceHurdle::LongName << NameOfBytes(255, false);
        QTest::newRow("name of 252 bytes") << ReplaceHurdle::LongName << NameOfBytes(252, false);
        QTest::newRow("Chinese name of 249 bytes") << ReplaceHurdle::LongName << NameOfBytes(249, true);
    }

    void saveReplacesAWritableFile()
    {
        QFETCH(ReplaceHurdle, hurdle);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("lists"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lists")));
        const QString path = QDir(folder).filePath(name);
        const QString first = QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n·第一次\r\n");
        const QString second = QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n·第二次=2\r\n·z=3根\r\n");
        ListOutput output;
        {
            ModalAnswerer answers;
            answers.then(AnswerSaveDialog(nullptr, path));
            QVERIFY(output.save(nullptr, first));
            QVERIFY(answers.done());
            QCOMPARE(answers.seen().size(), 1);
        }
        QCOMPARE(ReadBytes(path), EncodeListFile(first));
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, permissions));

        bool locked = false;
        const auto unlock = qScopeGuard([&] {
            if (locked)
                SetImmutable(folder, false);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        switch (hurdle) {
        case ReplaceHurdle::ImmutableFolder:
            locked = SetImmutable(folder, true);
            if (!locked)
                QSKIP("the file system or the user cannot make a folder immutable");
            break;
        case ReplaceHurdle::ReadOnlyFolder:
            if (geteuid() == 0)
                QSKIP("permissions do not close a folder to root");
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            break;
        case ReplaceHurdle::LongName: break;
        }

        StrayModalGuard failureMessage;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, path)).button(QMessageBox::Yes);
        const bool saved = output.save(nullptr, second);
        QVERIFY(answers.done());
        QVERIFY2(failureMessage.closed().isEmpty(), qPrintable(failureMessage.closed().join(QLatin1Char('\n'))));
        QVERIFY(saved);
        QCOMPARE(answers.seen().size(), 2);
        QVERIFY2(answers.seen().at(1).text.contains(name), "the dialog asked to replace the file");
        QCOMPARE(ReadBytes(path), EncodeListFile(second));
        QCOMPARE(Entries(folder), QStringList{name});
        QCOMPARE(QFile::permissions(path) & kModeBits, permissions & kModeBits);
    }

    // Printing on a machine without a printer, or on a queue that has gone, tells so.
    void printWithoutPrinter_data()
    {
        QTest::addColumn<QString>("printerName");
        QTest::newRow("no printer installed") << QString();
        QTest::newRow("a printer that is not there") << QStringLiteral("已删除的打印机");
    }

    void printWithoutPrinter()
    {
        QFETCH(QString, printerName);
        QPrinter printer(QPrinter::HighResolution);
        if (!printerName.isEmpty())
            printer.setPrinterName(printerName);
        QString error;
        QVERIFY(!PrintList(printer, QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n"), 1, &error));
        QCOMPARE(error, QStringLiteral("没有可用的打印机"));
    }

    // On Linux a machine without a printer still gets Qt's print dialog from 打印参数 and from the
    // report's 打印: it offers printing into a PDF file. Cancel there stays silent.
    void printDialogWithoutPrinter_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("打印参数 of step 5") << false;
        QTest::newRow("打印 of the report") << true;
    }

    void printDialogWithoutPrinter()
    {
        QFETCH(bool, report);
        DriveToStep(*wizard, 5);
        FormF0 *w = wizard->step5();
        FillStep5(*wizard);
        QPushButton *print = w->cmdPrint;
        if (report) {
            Click(w->cmdReport);
            ReportWindow *window = wizard->openReport();
            QVERIFY(window && QTest::qWaitForWindowExposed(window));
            print = window->cmdPrint;
        }
        PrintChoice choice;
        choice.answer = DialogAnswer::Cancel;
        bool seen = false;
        bool offered = false;
        ModalAnswerer answers;
        answers.then([&](QWidget *widget) {
            auto *printers = widget->findChild<QComboBox *>(QStringLiteral("printers"));
            if (printers)
                offered = printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")) >= 0;
            AnswerPrintDialog(choice, &seen)(widget);
        });
        Click(print);
        QVERIFY(answers.done());
        QVERIFY(seen);
        QVERIFY2(offered, "the dialog offers its PDF file entry");
        QCOMPARE(answers.seen().size(), 1);  // no message
    }

    // A dd2 typed in the entry dialog so large that 2 (dd1 + dd2) does not fit a real: the upper
    // bound of the a0 range is left out instead of showing a wrong number (it showed 0).
    void a0RangeOfAHugeDiameter_data()
    {
        QTest::addColumn<QString>("dd2");
        QTest::addColumn<QString>("range");
        QTest::newRow("both bounds fit a real") << "1e38"
                                                << "a0应在[6.99999977619998E+37,2E+38]选取(mm)";
        QTest::newRow("the upper bound does not fit") << "3e38"
                                                      << "a0应在[2.10000000384843E+38,]选取(mm)";
    }

    void a0RangeOfAHugeDiameter()
    {
        QFETCH(QString, dd2);
        QFETCH(QString, range);
        DriveToStep(*wizard, 2);
        FillStep2(*wizard, TypeA(dd2));
        QVERIFY(wizard->step2()->cmdNext->isEnabled());
        Click(wizard->step2()->cmdNext);
        QCOMPARE(wizard->step3()->Label1->text(), range);
    }

    // A speed that rounds to 0 m/s, confirmed with Yes in step 2, reaches step 5, where the
    // tension is refused; on this first entry Back and End stay disabled until the structure
    // button, which the refused tension never opens, so no button leads out of the program.
    void refusedTensionOnFirstEntry()
    {
        Step1Data s1;
        s1.n1 = QStringLiteral("1");
        Step2Data s2;
        s2.dd1 = QStringLiteral("75");
        DriveToStep(*wizard, 5, {s1, s2, {}, {}});
        FormF0 *w = wizard->step5();
        QCOMPARE(wizard->session().record().v, 0.0f);
        ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        Click(w->cmdF0);
        QVERIFY(answers.done());
        QCOMPARE(answers.lastText(), QStringLiteral("无效的参数！"));
        // The refusal changes no value, list or result box, but opens the way back to correct the
        // data; End and the later buttons still wait for the structure button.
        QVERIFY(w->cmdBack->isEnabled());
        QVERIFY(!w->cmdEnd->isEnabled());
        QVERIFY(!w->cmdFQ->isEnabled());
        QCOMPARE(w->TextF0->text(), QString());
        QCOMPARE(wizard->session().record().F0, 0.0f);
        Click(w->cmdBack);
        QVERIFY(wizard->step4()->isVisible());
        QVERIFY(!w->isVisible());
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kLockChild))
        return LockChild(argc, argv);
    // A print server that is not there: the machine has no printer.
    qputenv("CUPS_SERVER", "/nonexistent/vbelt-faults-cups.sock");
    QApplication app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
