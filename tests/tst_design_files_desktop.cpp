// The design files as the desktop's habits have them: Ctrl+O asks before a changed design goes, a
// design file dropped onto a step window opens, saved and opened files join the recent documents,
// the dialogs start in the folder used last, and an opening that fails says why in Chinese.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include "app/design_files.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/forma.h"
#include "testkit.h"
#include "testkit_design_file.h"
#include "testkit_drive.h"
#include "testkit_drop.h"
#include "testkit_output.h"

namespace {

const QString kGiveUp = QStringLiteral("当前设计尚未保存，是否放弃？");

// A design that reached step 1 completed, which Ctrl+O in step 1 can replace.
DesignFile StepOneDesign()
{
    DesignFile d = FinishedDesignFile();
    d.step = 1;
    d.complete = true;
    d.P = QStringLiteral("5.5");
    return d;
}

// The bookmarks of a freedesktop recently-used list: href, and for each its type and our count.
struct Bookmark
{
    QString href, mimeType, count;
};
QList<Bookmark> Bookmarks(const QString &list)
{
    QList<Bookmark> all;
    QXmlStreamReader r(ReadBytes(list));
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("bookmark"))
            all.append({r.attributes().value(QLatin1String("href")).toString(), {}, {}});
        else if (!all.isEmpty() && r.name() == QLatin1String("mime-type"))
            all.last().mimeType = r.attributes().value(QLatin1String("type")).toString();
        else if (!all.isEmpty() && r.name() == QLatin1String("application")
                 && r.attributes().value(QLatin1String("name")) == QLatin1String("vbelt"))
            all.last().count = r.attributes().value(QLatin1String("count")).toString();
    }
    return r.hasError() ? QList<Bookmark>{{QStringLiteral("error: ") + r.errorString(), {}, {}}} : all;
}

}  // namespace

class TestDesignFilesDesktop : public WindowTest
{
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Wizard> wizard;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString docs(const QString &name = QString()) const
    {
        return name.isEmpty() ? path(QStringLiteral("docs")) : path(QStringLiteral("docs/") + name);
    }
    QString recentList() const { return path(QStringLiteral("data/recently-used.xbel")); }
    void documentsAt(const QString &folder)
    {
        QVERIFY(WriteBytes(path(QStringLiteral("config/user-dirs.dirs")),
                           "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(folder) + "\"\n"));
    }
    FormVdaiMain *startedStep1(Wizard &w)
    {
        w.start();
        ShowAndActivate(w.step1());
        return w.step1();
    }
    static void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, key, modifiers);
        QCoreApplication::processEvents();
    }
    // Ctrl+S answered with a full path typed into the save dialog.
    void saveAs(QWidget *window, const QString &file)
    {
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, file));
        press(window, Qt::Key_S);
        QVERIFY(answers.done());
    }

private slots:
    void initTestCase()
    {
        // Data, settings, documents and home are the test's own: the recent list and the folders
        // used last are never the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
        for (const char *folder : {"config", "docs", "home", "work", "data"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
    }
    void init()
    {
        documentsAt(docs());
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                      + QStringLiteral("/design-files.ini"));
        QFile::remove(recentList());
        // A file a save dialog would be asked to replace.
        for (const QString &saved : {docs(QStringLiteral("saved.vbelt")), docs(QStringLiteral("最近 的.vbelt")),
                                     path(QStringLiteral("work/earlier.vbelt"))})
            QFile::remove(saved);
        wizard = std::make_unique<Wizard>();
    }
    void cleanup() { wizard.reset(); }

    void openAsksBeforeAChangedDesignGoes_data();
    void openAsksBeforeAChangedDesignGoes();
    void droppedDesignFileOpens_data();
    void droppedDesignFileOpens();
    void savedAndOpenedFilesJoinTheRecentList();
    void dialogsStartInTheFolderUsedLast_data();
    void dialogsStartInTheFolderUsedLast();
    void failedOpeningSaysWhy_data();
    void failedOpeningSaysWhy();
};

void TestDesignFilesDesktop::openAsksBeforeAChangedDesignGoes_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("nothing typed") << QStringList{} << false << true;
    QTest::newRow("typed, 否 keeps it") << QStringList{"type"} << true << false;
    QTest::newRow("typed, 是 gives it up") << QStringList{"type"} << true << true;
    QTest::newRow("typed and saved") << QStringList{"type", "save"} << false << true;
    QTest::newRow("saved, then typed") << QStringList{"type", "save", "type"} << true << false;
    QTest::newRow("opened") << QStringList{"open"} << false << true;
    QTest::newRow("opened, then typed") << QStringList{"open", "type"} << true << true;
}

// Ctrl+O over a design changed since it was saved or opened asks "当前设计尚未保存，是否放弃？";
// 否 keeps the design and opens no dialog, 是 goes on to the open dialog.
void TestDesignFilesDesktop::openAsksBeforeAChangedDesignGoes()
{
    QFETCH(QStringList, before);
    QFETCH(bool, asks);
    QFETCH(bool, giveUp);
    const QString opened = docs(QStringLiteral("opened.vbelt"));
    QVERIFY(WriteBytes(opened, WriteDesignFile(StepOneDesign())));
    FormVdaiMain *one = startedStep1(*wizard);
    int typed = 0;
    for (const QString &step : before) {
        if (step == QLatin1String("type")) {
            EnterText(one->TextP, QString::number(3 + typed++));
        } else if (step == QLatin1String("save")) {
            saveAs(one, docs(QStringLiteral("saved.vbelt")));
        } else {
            ModalAnswerer none;
            QVERIFY(wizard->designFiles().open(opened, one));
            QVERIFY(!none.done() || none.seen().isEmpty());
            one = wizard->step1();
            ShowAndActivate(one);
        }
    }
    const QString shownP = one->TextP->text();
    ModalAnswerer answers;
    if (asks)
        answers.button(giveUp ? QMessageBox::Yes : QMessageBox::No);
    SaveDialogView view;
    if (giveUp)
        answers.then([&view](QWidget *widget) {
            const SaveDialogParts parts = SaveDialogPartsOf(widget);
            if (!parts)
                return;
            view.seen = true;
            PressLater(parts.buttons->button(QDialogButtonBox::Cancel));
        });
    press(one, Qt::Key_O);
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().size() > 0 && answers.seen().first().text == kGiveUp, asks);
    if (asks)
        QCOMPARE(answers.seen().first().icon, QMessageBox::Question);
    QCOMPARE(view.seen, giveUp);
    QCOMPARE(one->TextP->text(), shownP);
}

void TestDesignFilesDesktop::droppedDesignFileOpens_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::newRow("onto step 1's free area") << 1 << ""
                                             << "finished.vbelt" << true;
    QTest::newRow("onto step 1's P box") << 1 << "TextP"
                                         << "finished.vbelt" << true;
    QTest::newRow("onto step 3's a0 box, the design changed") << 3 << "Texta0"
                                                              << "finished.vbelt" << true;
    QTest::newRow("a file of another kind") << 1 << "TextP"
                                            << "notes.txt" << false;
}

// A .vbelt dropped onto a step window, also onto a box, opens as Ctrl+O opens it (asking first
// over a changed design); the box takes no text from the drop, and other files are not taken.
void TestDesignFilesDesktop::droppedDesignFileOpens()
{
    QFETCH(int, step);
    QFETCH(QString, onto);
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QVERIFY(WriteBytes(docs(QStringLiteral("finished.vbelt")), WriteDesignFile(FinishedDesignFile())));
    QVERIFY(WriteBytes(docs(QStringLiteral("notes.txt")), "7.5"));
    StrayModalGuard guard;
    startedStep1(*wizard);
    StepWindow *window = step == 1 ? wizard->step(1) : DriveToStep(*wizard, step);
    ShowAndActivate(window);
    QWidget *target = onto.isEmpty() ? static_cast<QWidget *>(window) : window->findChild<QLineEdit *>(onto);
    QVERIFY(target);
    auto *box = qobject_cast<QLineEdit *>(target);
    const QString boxText = box ? box->text() : QString();
    ModalAnswerer answers;
    if (step > 1)
        answers.button(QMessageBox::Yes);
    QCOMPARE(DropFiles(target, {docs(file)}), opens);
    QCoreApplication::processEvents();
    QVERIFY(answers.done() || !opens);
    if (step > 1)
        QCOMPARE(answers.seen().value(0).text, kGiveUp);
    if (opens) {
        QCOMPARE(wizard->currentStep(), 5);
        QVERIFY(wizard->step5()->cmdSave->isEnabled());
        QCOMPARE(wizard->designFiles().fileName(), docs(file));
    } else {
        QCOMPARE(wizard->currentStep(), step);
        QCOMPARE(box->text(), boxText);
    }
    QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(QLatin1Char('\n'))));
}

// Saving and opening add the file to the freedesktop recently-used list, as one bookmark of the
// design file type used again, beside what other programs put there.
void TestDesignFilesDesktop::savedAndOpenedFilesJoinTheRecentList()
{
    const QByteArray other =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
        "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <bookmark href=\"file:///tmp/letter.txt\" added=\"2026-12-01T10:00:00Z\" modified=\"2026-12-01T10:00:00Z\" "
        "visited=\"2026-12-01T10:00:00Z\"><info><metadata owner=\"http://freedesktop.org\">"
        "<mime:mime-type type=\"text/plain\"/><bookmark:applications><bookmark:application name=\"gedit\" "
        "exec=\"&apos;gedit %u&apos;\" modified=\"2026-12-01T10:00:00Z\" count=\"3\"/></bookmark:applications>"
        "</metadata></info></bookmark>\n"
        "</xbel>\n";
    QVERIFY(WriteBytes(recentList(), other));
    const QString file = docs(QStringLiteral("最近 的.vbelt"));
    const QString href = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    FormVdaiMain *one = startedStep1(*wizard);
    FillStep1(*wizard, Step1Data());
    saveAs(one, file);
    QList<Bookmark> marks = Bookmarks(recentList());
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks.at(0).href, QStringLiteral("file:///tmp/letter.txt"));
    QCOMPARE(marks.at(1).href, href);
    QCOMPARE(marks.at(1).mimeType, QStringLiteral("application/x-vbelt-design"));
    QCOMPARE(marks.at(1).count, QStringLiteral("1"));

    Wizard next;
    FormVdaiMain *again = startedStep1(next);
    ModalAnswerer answers;
    answers.then([&file](QWidget *widget) {
        const SaveDialogParts parts = SaveDialogPartsOf(widget);
        if (!parts)
            return;
        TypeInto(parts.dialog, parts.edit, file);
        PressLater(parts.buttons->button(QDialogButtonBox::Open));
    });
    press(again, Qt::Key_O);
    QVERIFY(answers.done());
    QCOMPARE(next.designFiles().fileName(), file);
    marks = Bookmarks(recentList());
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks.at(0).href, QStringLiteral("file:///tmp/letter.txt"));
    QCOMPARE(marks.at(1).href, href);
    QCOMPARE(marks.at(1).count, QStringLiteral("2"));
}

void TestDesignFilesDesktop::dialogsStartInTheFolderUsedLast_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("folder");
    for (const bool open : {false, true}) {
        const char *dialog = open ? "open" : "save";
        QTest::addRow("%s: the documents folder", dialog) << "documents" << open << "docs";
        QTest::addRow("%s: no documents folder, the home folder", dialog) << "no documents" << open << "home";
        QTest::addRow("%s: the folder used last, in an earlier run", dialog) << "used" << open << "work";
        QTest::addRow("%s: never the data folder, though used last", dialog) << "data" << open << "docs";
    }
}

// The design file's save and open dialogs start in the folder used last (also by an earlier run)
// unless that is the program's data folder, else in the XDG documents folder where it exists, else
// in the home folder.
void TestDesignFilesDesktop::dialogsStartInTheFolderUsedLast()
{
    QFETCH(QString, situation);
    QFETCH(bool, open);
    QFETCH(QString, folder);
    if (situation == QLatin1String("no documents"))
        documentsAt(path(QStringLiteral("home/Documents")));
    if (situation == QLatin1String("used")) {
        Wizard earlier;
        FormVdaiMain *one = startedStep1(earlier);
        FillStep1(earlier, Step1Data());
        saveAs(one, path(QStringLiteral("work/earlier.vbelt")));
    }
    if (situation == QLatin1String("data")) {
        // A recovery file opened by hand, as a designer might.
        const QString data = QFileInfo(RecoveryFilePath()).absolutePath();
        QVERIFY(QDir().mkpath(data));
        QVERIFY(WriteBytes(data + QStringLiteral("/recovery-7.vbelt"), WriteDesignFile(StepOneDesign())));
        Wizard earlier;
        startedStep1(earlier);
        QVERIFY(earlier.designFiles().open(data + QStringLiteral("/recovery-7.vbelt"), earlier.step1()));
    }
    FormVdaiMain *one = startedStep1(*wizard);
    ModalAnswerer answers;
    SaveDialogView view;
    answers.then(AnswerSaveDialog(&view, QString(), DialogAnswer::Cancel));
    press(one, open ? Qt::Key_O : Qt::Key_S);
    QVERIFY(answers.done());
    QVERIFY(view.seen);
    QCOMPARE(view.acceptMode, open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    QCOMPARE(view.folder, path(folder));
}

void TestDesignFilesDesktop::failedOpeningSaysWhy_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reason");
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".vbelt");
    QTest::newRow("a name too long") << path(longName) << path(longName) << QStringLiteral("文件名太长。");
    QTest::newRow("a loop of symbolic links") << path(QStringLiteral("loop-a.vbelt")) << path(QStringLiteral("loop-a.vbelt"))
                                              << QStringLiteral("符号链接形成循环，不指向任何文件。");
    QTest::newRow("a name relative to the working folder")
        << QStringLiteral("missing.vbelt") << path(QStringLiteral("work/missing.vbelt")) << QStringLiteral("文件不存在。");
}

// The message of a file that does not open names the file opened, as an absolute path, and the
// reason in Chinese.
void TestDesignFilesDesktop::failedOpeningSaysWhy()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    QFile::remove(path(QStringLiteral("loop-a.vbelt")));
    QFile::remove(path(QStringLiteral("loop-b.vbelt")));
    QVERIFY(QFile::link(path(QStringLiteral("loop-b.vbelt")), path(QStringLiteral("loop-a.vbelt"))));
    QVERIFY(QFile::link(path(QStringLiteral("loop-a.vbelt")), path(QStringLiteral("loop-b.vbelt"))));
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path(QStringLiteral("work"))));
    const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
    FormVdaiMain *one = startedStep1(*wizard);
    ModalAnswerer answers;
    answers.button(QMessageBox::Ok);
    QVERIFY(!wizard->designFiles().open(given, one));
    QVERIFY(answers.done());
    QCOMPARE(answers.lastText(), QStringLiteral("设计文件未能打开：") + shown + QStringLiteral("\r\n") + reason);
}

QTEST_MAIN(TestDesignFilesDesktop)
#include "tst_design_files_desktop.moc"
