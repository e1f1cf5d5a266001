// Saved and opened design files join the system's recent documents: the freedesktop recently-used
// list on Linux (the test's own data folder), the shell's recent items on Windows (the Wine
// prefix's own). A list the program cannot rewrite whole is left as it is.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

#include "app/design_files.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "shell/recent_documents.h"
#include "steps/form_vdai_main.h"
#include "testkit.h"
#include "testkit_design_file.h"
#include "testkit_drive.h"
#include "testkit_output.h"

namespace {

#ifdef Q_OS_WIN
QString RecentFolder()
{
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Recent, 0, nullptr, &folder)))
        return {};
    const QString path = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
    CoTaskMemFree(folder);
    return path;
}
#endif

// Whether the system's list names the file.
bool Listed(const QString &file)
{
#ifdef Q_OS_WIN
    // The shell keeps a shortcut named after the file; looked for by its name, since Qt takes a
    // shortcut for a link and asks about the file it names.
    const QString link = QFileInfo(file).fileName() + QStringLiteral(".lnk");
    return QDir(RecentFolder())
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden)
        .contains(link, Qt::CaseInsensitive);
#else
    const QByteArray list = ReadBytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                      + "/recently-used.xbel");
    return list.contains("href=\"" + QUrl::fromLocalFile(file).toEncoded() + '"');
#endif
}

// Where the list is, for a failure's message.
QString ListPlace()
{
#ifdef Q_OS_WIN
    return RecentFolder();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

}  // namespace

class TestRecentDocuments : public WindowTest
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
#ifdef Q_OS_UNIX
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
#endif
    }

    void savedAndOpenedFilesAreListed_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("saved with Ctrl+S") << false;
        QTest::newRow("opened with Ctrl+O") << true;
    }

    void savedAndOpenedFilesAreListed()
    {
        QFETCH(bool, open);
        // A name of this run's own: the shell's list keeps the names of earlier runs.
        const QString file = dir.filePath(QFileInfo(dir.path()).fileName()
                                          + (open ? QStringLiteral("-opened.vbelt") : QStringLiteral("-saved.vbelt")));
        QFile::remove(file);
        if (open)
            QVERIFY(WriteBytes(file, WriteDesignFile(FinishedDesignFile())));
        Wizard wizard;
        wizard.start();
        FormVdaiMain *one = wizard.step1();
        ShowAndActivate(one);
        ModalAnswerer answers;
        if (open) {
            answers.then([&file](QWidget *widget) {
                const SaveDialogParts parts = SaveDialogPartsOf(widget);
                if (!parts)
                    return;
                TypeInto(parts.dialog, parts.edit, QDir::toNativeSeparators(file));
                PressLater(parts.buttons->button(QDialogButtonBox::Open));
            });
        } else {
            FillStep1(wizard, Step1Data());
            answers.then(AnswerSaveDialog(nullptr, QDir::toNativeSeparators(file)));
        }
        QTest::keyClick(one, open ? Qt::Key_O : Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(answers.done());
        QCOMPARE(QDir::fromNativeSeparators(wizard.designFiles().fileName()), file);
        QVERIFY2(Listed(file), qPrintable(file + QStringLiteral(" in ") + ListPlace()));
    }

    // Another program's list that is no bookmark list, or one cut short, is never replaced.
    void unreadableListIsLeftAsItIs_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark href=\"file");
        QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>\n");
    }

    void unreadableListIsLeftAsItIs()
    {
#ifdef Q_OS_WIN
        QSKIP("the shell keeps its own list");
#else
        QFETCH(QByteArray, list);
        const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/recently-used.xbel");
        QVERIFY(WriteBytes(path, list));
        AddToRecentDocuments(dir.filePath(QStringLiteral("x.vbelt")), QStringLiteral("application/x-vbelt-design"));
        QCOMPARE(ReadBytes(path), list);
        QFile::remove(path);
#endif
    }
};

QTEST_MAIN(TestRecentDocuments)
#include "tst_recent_documents.moc"
