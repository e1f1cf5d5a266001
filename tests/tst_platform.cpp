#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "app/program.h"
#include "app/wizard.h"
#include "output/gbk_codec.h"
#include "output/list_output.h"
#include "output/output_file.h"
#include "output/print_job.h"
#include "shell/colours.h"
#include "shell/single_instance.h"
#include "steps/form_vdai_main.h"
#include "testkit.h"
#include "testkit_output.h"

// The parts that differ between the systems (the GBK encoder, file paths, printing to a file, the
// lock folder, Qt's Chinese translation), run on Linux and under Windows with the same expectations.
namespace {

}  // namespace

class TestPlatform : public WindowTest
{
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_startFolder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(!FixtureList().isEmpty());
        QVERIFY(!FixtureSaved().isEmpty());
        m_startFolder = QDir::currentPath();
        PrepareApplication(*qApp);
    }
    void cleanup() { QDir::setCurrent(m_startFolder); }

    // Qt's own buttons speak Chinese: the translation is found on both systems.
    void qtTranslated()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QVERIFY2(box.button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("是")),
                 qPrintable(box.button(QDialogButtonBox::Yes)->text()));
        QVERIFY2(box.button(QDialogButtonBox::No)->text().startsWith(QStringLiteral("否")),
                 qPrintable(box.button(QDialogButtonBox::No)->text()));
    }

    void gbkBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QString() << QByteArray();
        QTest::newRow("ascii") << QStringLiteral("dd1=100(mm)\r\n") << QByteArray("dd1=100(mm)\r\n");
        QTest::newRow("signs and greek") << QStringLiteral("°·Δαε≠≡") << QByteArray::fromHex("a1e3a1a4a6a4a6c1a6c5a1d9a1d4");
        QTest::newRow("full-width punctuation")
            << QStringLiteral("。！＇，：？～") << QByteArray::fromHex("a1a3a3a1a3a7a3aca3baa3bfa1ab");
        // Every Chinese character of the lists and messages, in code point order.
        QTest::newRow("chinese of the program")
            << QStringLiteral(
                   "一上下不个中为于从传作使保修值入况准分列则初别到力功动包化单印原参取变可号合否和围圆在型基增大"
                   "如存定宜实小尚工已带常平应度式张径心性您情打择据接推提插数整新时是最未本机束板构果根正步比法"
                   "滑率理用由的目直知确示稳算系紧结统腹般范荐荷行表角计请质距转轮轴载较辐输近进选递通速重量长间际额")
            << QByteArray::fromHex(
                   "d2bbc9cfcfc2b2bbb8f6d6d0ceaad3dab4d3b4abd7f7cab9b1a3d0ded6b5c8ebbff6d7bcb7d6c1d0d4f2b3f5b1f0b5bdc1a6"
                   "b9a6b6afb0fcbbafb5a5d3a1d4adb2cec8a1b1e4bfc9bac5bacfb7f1bacdcea7d4b2d4dad0cdbbf9d4f6b4f3c8e7b4e6b6a8"
                   "d2cbcab5d0a1c9d0b9a4d2d1b4f8b3a3c6bdd3a6b6c8cabdd5c5beb6d0c4d0d4c4fac7e9b4f2d4f1beddbdd3cdc6cce1b2e5"
                   "cafdd5fbd0c2cab1cac7d7eeceb4b1bebbfacaf8b0e5b9b9b9fbb8f9d5fdb2bdb1c8b7a8bbacc2cac0edd3c3d3c9b5c4c4bf"
                   "d6b1d6aac8b7cabecec8cbe3cfb5bdf4bde1cdb3b8b9b0e3b7b6bcf6bac9d0d0b1edbdc7bcc6c7ebd6cabee0d7aac2d6d6e1"
                   "d4d8bdcfb7f8cae4bdfcbdf8d1a1b5ddcda8cbd9d6d8c1bfb3a4bce4bccab6ee");
    }
    void gbkBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        bool ok = false;
        QCOMPARE(EncodeGbk(text, &ok).toHex(' '), bytes.toHex(' '));
        QVERIFY(ok);
    }

    // Neither encoder may put a look-alike or '?' in place of a character GBK lacks.
    void gbkRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji") << QStringLiteral("P=1\U0001F600kW");
        QTest::newRow("yen sign, best fit backslash") << QStringLiteral("·价格=5¥");
        QTest::newRow("no-break space, best fit space") << QStringLiteral("a0=750\u00A0mm");
        QTest::newRow("katakana middle dot, best fit dot") << QStringLiteral("\u30FB根数");
        QTest::newRow("question mark beside") << QStringLiteral("?\U0001F600?");
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("lone low surrogate") << QStringLiteral("根") + QChar(0xDC00);
    }
    void gbkRefuses()
    {
        QFETCH(QString, text);
        bool ok = true;
        QVERIFY(EncodeGbk(text, &ok).isEmpty());
        QVERIFY(!ok);
        ok = true;
        QVERIFY(EncodeListFile(text, &ok).isEmpty());
        QVERIFY(!ok);
    }

    void savedListMatchesFixture()
    {
        bool ok = false;
        QCOMPARE(EncodeListFile(FixtureList(), &ok), FixtureSaved());
        QVERIFY(ok);
    }

    // The dialog proposes the list's name in a folder named in Chinese, with a space; accepted, the
    // file holds the fixture's bytes.
    void saveInChineseFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("设计 结果"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(folder));
        ListOutput output;
        SaveDialogView view;
        ModalAnswerer answers;
        const QString expected = QDir(folder).filePath(QStringLiteral("普通V带传动设计计算参数表.Txt"));
        // The dialog starts in the documents folder, whatever the current folder: the folder is typed.
        const QString start = QDir(DocumentsFolder()).filePath(QStringLiteral("普通V带传动设计计算参数表.Txt"));
        answers.then(AnswerSaveDialog(&view, expected));
        QVERIFY(output.save(nullptr, FixtureList()));
        QVERIFY(answers.done());
        QCOMPARE(QFileInfo(view.proposedPath).absoluteFilePath(), QFileInfo(start).absoluteFilePath());
        QCOMPARE(ReadBytes(expected), FixtureSaved());
        QCOMPARE(QFileInfo(output.fileName()).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
    }

    // A save dialog never starts in the program's folder (the current one when started from the
    // Start menu, or the clone after ./run.sh) but in the documents folder (Documents on Windows,
    // the XDG one on Linux, else home), or where the last save went.
    void saveDialogStart()
    {
        const QString name = QStringLiteral("普通V带传动设计计算参数表.Txt");
        QVERIFY(QDir::setCurrent(m_root.path()));
        const QString last = m_root.filePath(QStringLiteral("上次/设计.Txt"));
        QCOMPARE(SaveDialogStart(last, name), last);
#ifdef Q_OS_WIN
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!documents.isEmpty());
        QCOMPARE(SaveDialogStart(QString(), name), QDir(documents).filePath(name));
#else
        QCOMPARE(SaveDialogStart(QString(), name), QDir(DocumentsFolder()).filePath(name));
#endif
        QVERIFY(QFileInfo(SaveDialogStart(QString(), name)).isAbsolute());
        QVERIFY(!SaveDialogStart(QString(), name).startsWith(m_root.path()));
    }

    // Windows: the program's save dialog is the system's Save As; Linux keeps Qt's own, the same
    // on every desktop. The tests, asking for Qt's own, get it with its name box on both.
    void saveDialogKind()
    {
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        {
            OutputSaveDialog dialog(nullptr);
            QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
            QVERIFY(SaveDialogNameBox(&dialog));
        }
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        OutputSaveDialog dialog(nullptr);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#ifdef Q_OS_WIN
        QVERIFY(!dialog.testOption(QFileDialog::DontUseNativeDialog));
#else
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
#endif
    }

    // A disabled button's caption is drawn in the same grey on both systems, far lighter than an
    // enabled one; the disabled result boxes keep their own darker grey.
    void disabledButtonText()
    {
        Wizard wizard;
        wizard.start();
        QPushButton *pc = wizard.step1()->findChild<QPushButton *>(QStringLiteral("cmdPc"));
        QVERIFY(pc && !pc->isEnabled());
        QCOMPARE(pc->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0xBE, 0xBE, 0xBE));
        QCOMPARE(pc->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
        auto *result = wizard.step1()->findChild<QLineEdit *>(QStringLiteral("TextPc"));
        QVERIFY(result && !result->isEnabled());
        QCOMPARE(result->palette().color(QPalette::Disabled, QPalette::Text),
                 DisabledTextColour(result->palette().color(QPalette::Disabled, QPalette::Base)));
    }

#ifdef Q_OS_WIN
    // vbelt.exe carries its application manifest: Windows 10 and 11, per-monitor DPI awareness of
    // version 2, the common controls of version 6, no elevation.
    void applicationManifest()
    {
        const std::wstring path = QDir::toNativeSeparators(QStringLiteral(VBELT_BINARY)).toStdWString();
        HMODULE exe = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        QVERIFY(exe);
        HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
        QVERIFY(found);
        HGLOBAL loaded = LoadResource(exe, found);
        const QByteArray manifest(static_cast<const char *>(LockResource(loaded)), int(SizeofResource(exe, found)));
        FreeLibrary(exe);
        for (const char *part : {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", ">PerMonitorV2<", ">true/pm<",
                                 "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "level=\"asInvoker\""})
            QVERIFY2(manifest.contains(part), part);
    }
#endif

    // The message names the path as the system writes it, then the system's reason.
    void saveFailureNamesNativePath()
    {
        const QString path = m_root.filePath(QStringLiteral("缺少的文件夹/list.Txt"));
        ListOutput output;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, path)).button(QMessageBox::Ok);
        QVERIFY(!output.save(nullptr, FixtureList()));
        QVERIFY(answers.done());
        QCOMPARE(answers.seen().size(), 2);
        const QString head = QStringLiteral("参数表未能保存：") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
        const QString text = answers.seen().at(1).text;
        QVERIFY2(text.startsWith(head), qPrintable(text));
        QVERIFY2(text.size() > head.size(), qPrintable(text));
        QCOMPARE(answers.seen().at(1).icon, QMessageBox::Warning);
        QVERIFY(!QFileInfo::exists(path));
    }

    void printToFileInChineseFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("打印 输出"));
        QVERIFY(QDir().mkpath(folder));
        const QString pdf = QDir(folder).filePath(QStringLiteral("参数表.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QString error;
        QVERIFY2(PrintList(printer, FixtureList(), 2, &error), qPrintable(error));
        QVERIFY(ReadBytes(pdf).startsWith("%PDF-"));
    }

    void printToMissingFolderNamesCause()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_root.filePath(QStringLiteral("缺少/参数表.pdf")));
        QString error;
        QVERIFY(!PrintList(printer, FixtureList(), 1, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error != QStringLiteral("打印作业未能开始"), qPrintable(error));
    }

    // The Windows print dialog lists installed printers only and, without one, closes at once
    // unseen: then the print tells why instead. Qt's dialog on Linux always has its PDF file entry.
    void noPrinterReason_data()
    {
        QTest::addColumn<bool>("offersFile");
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("reason");
        const QString none = QStringLiteral("系统中没有安装打印机");
        QTest::newRow("printers only, none installed") << false << QStringList() << none;
        QTest::newRow("printers only, one installed") << false << QStringList{QStringLiteral("办公室打印机")} << QString();
        QTest::newRow("with a file entry, no printer") << true << QStringList() << QString();
        QTest::newRow("with a file entry and a printer") << true << QStringList{QStringLiteral("PDF")} << QString();
    }

    void noPrinterReason()
    {
        QFETCH(bool, offersFile);
        QFETCH(QStringList, printers);
        QFETCH(QString, reason);
        QCOMPARE(NoPrinterReason(offersFile, printers), reason);
    }

    // The lock lives in a folder of its own kind (the runtime or temporary folder), never loose in
    // the user's home folder, and a second holder is refused there. The runtime folder is the one
    // the kit's start-up made for this run, so a copy of the program the user runs does not hold it.
    void lockFolder()
    {
        const QString path = SingleInstance::DefaultLockPath();
        const QFileInfo info(path);
        QCOMPARE(info.fileName(), QStringLiteral("vbelt.lock"));
        QVERIFY2(info.absoluteDir().exists(), qPrintable(path));
        QVERIFY2(QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QDir::homePath()), qPrintable(path));
        const SingleInstance first(path);
        QVERIFY(first.isFirst());
        const SingleInstance second(path);
        QVERIFY(!second.isFirst());
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
