#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "output/list_output.h"
#include "shell/messages.h"
#include "testkit.h"
#include "testkit_output.h"

namespace {

const QString kSavePrefix = QStringLiteral("参数表未能保存：");

}  // namespace

// Saving the finished parameter list: its GBK file, the real save dialog and every way a save
// can fail.
class TestOutputSave : public WindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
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

private:
    QString m_startFolder;
    QTemporaryDir m_root;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutputSave::initTestCase()
{
    QVERIFY(!FixtureList().isEmpty());
    QVERIFY(!FixtureSaved().isEmpty());
    m_startFolder = QDir::currentPath();
    // The file dialog remembers its folder in the user's settings; a run keeps its own.
    QVERIFY(m_root.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
}

// The save dialog starts in the folder it last visited, or in the documents folder: both are the
// test's own. A removed folder sends the dialog to its parent, so every test folder lies in one.
void TestOutputSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>(m_root.filePath(QStringLiteral("test-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QDir().mkpath(m_root.filePath(QStringLiteral("config")));
    QVERIFY(WriteBytes(m_root.filePath(QStringLiteral("config/user-dirs.dirs")),
                       "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(m_dir->path()) + "\"\n"));
}

void TestOutputSave::cleanup()
{
    QDir::setCurrent(m_startFolder);
    m_dir.reset();
}

void TestOutputSave::encodeGbk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty list") << QString() << QByteArray::fromHex("0d0a");
    QTest::newRow("middle dot") << QStringLiteral("·") << QByteArray::fromHex("a1a40d0a");
    QTest::newRow("identical to") << QStringLiteral("≡") << QByteArray::fromHex("a1d40d0a");
    QTest::newRow("head line") << QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n")
                               << QByteArray::fromHex("a1d4a1d4a1d4a1d4a1d4b2cecafdc1d0b1eda1d4a1d4a1d4a1d4a1d40d0a0d0a");
    QTest::newRow("ascii one byte each") << QStringLiteral("P=7.5(kW)\r\n") << QByteArray("P=7.5(kW)\r\n\r\n");
    QTest::newRow("greek and symbols") << QStringLiteral("εαΔ≠°：") << QByteArray::fromHex("a6c5a6c1a6a4a1d9a1e3a3ba0d0a");
    QTest::newRow("line without end") << QStringLiteral("·根") << QByteArray::fromHex("a1a4b8f90d0a");
    QTest::newRow("whole list") << FixtureList() << FixtureSaved();
}

void TestOutputSave::encodeGbk()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    bool ok = false;
    QCOMPARE(EncodeListFile(text, &ok).toHex(' '), bytes.toHex(' '));
    QVERIFY(ok);
}

void TestOutputSave::encodeRefusesWhatGbkLacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << QStringLiteral("·P=1\U0001F600\r\n");
    QTest::newRow("yen sign") << QStringLiteral("·价格=5¥\r\n");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
}

void TestOutputSave::encodeRefusesWhatGbkLacks()
{
    QFETCH(QString, text);
    bool ok = true;
    EncodeListFile(text, &ok);
    QVERIFY(!ok);
}

void TestOutputSave::saveAcceptsProposal()
{
    ListOutput output;
    SaveDialogView view;
    ModalAnswerer answers;
    answers.then(AnswerSaveDialog(&view));
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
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
    const QString expected = QDir(view.folder).filePath(QStringLiteral("普通V带传动设计计算参数表.Txt"));
    const auto removeSaved = qScopeGuard([&] { QFile::remove(expected); });
    QCOMPARE(view.proposedPath, expected);
    QVERIFY(Entries(view.folder).contains(QStringLiteral("普通V带传动设计计算参数表.Txt")));
    const QByteArray bytes = ReadBytes(expected);
    QCOMPARE(bytes, FixtureSaved());
    QVERIFY(bytes.startsWith(QByteArray::fromHex("a1d4a1d4a1d4a1d4a1d4b2cecafdc1d0b1eda1d4a1d4a1d4a1d4a1d40d0a")));
    QVERIFY(bytes.endsWith("\r\n\r\n"));
    QCOMPARE(QFileInfo(output.fileName()).absoluteFilePath(), expected);
}

void TestOutputSave::saveTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension gets Txt") << QStringLiteral("设计一") << QStringLiteral("设计一.Txt");
    QTest::newRow("own txt kept") << QStringLiteral("list.txt") << QStringLiteral("list.txt");
    QTest::newRow("batch kept") << QStringLiteral("run.bat") << QStringLiteral("run.bat");
    QTest::newRow("other extension kept") << QStringLiteral("belt.dat") << QStringLiteral("belt.dat");
    QTest::newRow("sub folder") << QStringLiteral("sub/结果") << QStringLiteral("sub/结果.Txt");
}

void TestOutputSave::saveTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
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

void TestOutputSave::saveTwiceReplaces()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("设计.Txt"));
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
    secondAnswers.then(AnswerSaveDialog(&view)).button(QMessageBox::Yes);
    QVERIFY(output.save(nullptr, second));
    QVERIFY(secondAnswers.done());
    QCOMPARE(view.proposedPath, path);
    QCOMPARE(view.typedName, QStringLiteral("设计.Txt"));
    QCOMPARE(secondAnswers.seen().size(), 2);
    QCOMPARE(secondAnswers.seen().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY(secondAnswers.seen().at(1).text.contains(QStringLiteral("设计.Txt")));
    QCOMPARE(ReadBytes(path), FixtureSaved());
    QCOMPARE(Entries(m_dir->path()), QStringList{QStringLiteral("设计.Txt")});
}

void TestOutputSave::saveReplaceDeclined()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("old.Txt"));
    const QByteArray old("previous content\r\n");
    QVERIFY(WriteBytes(path, old));

    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerSaveDialog(nullptr, path))
        .button(QMessageBox::No)
        .then(AnswerSaveDialog(nullptr, QString(), DialogAnswer::Cancel));
    QVERIFY(!output.save(nullptr, FixtureList()));
    QVERIFY(answers.done());
    QCOMPARE(answers.seen().size(), 3);
    QCOMPARE(ReadBytes(path), old);
    QVERIFY(output.fileName().isEmpty());
}

void TestOutputSave::saveCancel()
{
    const QString first = QDir(m_dir->path()).filePath(QStringLiteral("first.Txt"));
    ListOutput output;
    ModalAnswerer accepted;
    accepted.then(AnswerSaveDialog(nullptr, first));
    QVERIFY(output.save(nullptr, FixtureList()));
    QVERIFY(accepted.done());
    QVERIFY(QFile::remove(first));

    // A name typed in a cancelled dialog is not kept: the next dialog proposes the accepted one.
    ModalAnswerer cancelled;
    cancelled.then([](QWidget *w) {
        if (QLineEdit *edit = SaveDialogNameBox(w))
            TypeInto(w, edit, QStringLiteral("typed.Txt"));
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

void TestOutputSave::saveWildcardFilters_data()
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
void TestOutputSave::saveWildcardFilters()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    const QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("sub")));
    for (const QString &name :
         {QStringLiteral("a.txt"), QStringLiteral("b.bat"), QStringLiteral("long.name.dat"), QStringLiteral("sub/c.txt")})
        QVERIFY(WriteBytes(dir.filePath(name), "x"));
    const QStringList before = Entries(dir.path());

    bool stayedOpen = false;
    QString nameAfterFilter;
    QString folderAfterFilter;
    QStringList viewAfterFilter;
    ListOutput output;
    ModalAnswerer answers;
    answers.then([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QLineEdit *edit = SaveDialogNameBox(dialog);
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        auto *view = dialog ? dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")) : nullptr;
        if (!edit || !buttons || !view) {
            widget->close();
            return;
        }
        TypeInto(dialog, edit, dir.filePath(typed));
        QTest::keyClick(edit, Qt::Key_Return);
        stayedOpen = dialog->isVisible() && !QFileInfo::exists(dir.filePath(typed));
        if (!stayedOpen)
            return;
        nameAfterFilter = edit->text();
        folderAfterFilter = dialog->directory().absolutePath();
        const auto visible = [&] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                if (!view->model()->index(row, 0, root).data(QFileSystemModel::FilePathRole).toString().isEmpty())
                    names.append(view->model()->index(row, 0, root).data().toString());
            names.sort();
            return names;
        };
        if (!QTest::qWaitFor([&] { return visible() == shown; }, 5000))
            qWarning("the view did not settle");
        viewAfterFilter = visible();
        // Back in the test's folder the real name is typed on its own: a whole path typed while the
        // dialog still reads the folders along it can leave the dialog somewhere else.
        dialog->setDirectory(dir.path());
        TypeInto(dialog, edit, QStringLiteral("设计"));
        PressLater(buttons->button(QDialogButtonBox::Save));
        // A dialog left open fails the test instead of stopping it.
        QTimer::singleShot(15000, dialog, [dialog] {
            if (dialog->isVisible()) {
                qWarning("the save dialog stayed open");
                dialog->reject();
            }
        });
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
void TestOutputSave::saveWildcardFilterKeepsName()
{
    QString afterAll;
    QString filterChosen;
    ListOutput output;
    ModalAnswerer answers;
    answers.then([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        auto *combo = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")) : nullptr;
        QLineEdit *edit = SaveDialogNameBox(dialog);
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        if (!combo || !edit || !buttons) {
            widget->close();
            return;
        }
        // In the test's own folder, wherever an earlier test left the dialog's memory of the last one.
        dialog->setDirectory(m_dir->path());
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog, 5000))
            qWarning("the dialog did not become active");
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

enum class SaveTrouble { MissingFolder, FolderIsFile, DeviceFull, FileSizeLimit, ReadOnlyFolder, NotGbk };

void TestOutputSave::saveFailure_data()
{
    QTest::addColumn<SaveTrouble>("trouble");
    QTest::addColumn<bool>("replaceQuestion");
    QTest::newRow("folder does not exist") << SaveTrouble::MissingFolder << false;
    QTest::newRow("folder is a file") << SaveTrouble::FolderIsFile << false;
    QTest::newRow("disk full") << SaveTrouble::DeviceFull << true;
    QTest::newRow("write fails midway") << SaveTrouble::FileSizeLimit << true;
    QTest::newRow("new file in a read-only folder") << SaveTrouble::ReadOnlyFolder << false;
    QTest::newRow("character outside GBK") << SaveTrouble::NotGbk << true;
}

void TestOutputSave::saveFailure()
{
    QFETCH(SaveTrouble, trouble);
    QFETCH(bool, replaceQuestion);
    const QDir dir(m_dir->path());
    const QByteArray old("old list\r\n\r\n");
    QString path = dir.filePath(QStringLiteral("list.Txt"));
    QString list = FixtureList();
    QString folder = m_dir->path();
    switch (trouble) {
    case SaveTrouble::MissingFolder: path = dir.filePath(QStringLiteral("absent/list.Txt")); break;
    case SaveTrouble::FolderIsFile:
        QVERIFY(WriteBytes(dir.filePath(QStringLiteral("plain")), old));
        path = dir.filePath(QStringLiteral("plain/list.Txt"));
        break;
    case SaveTrouble::DeviceFull:
        // A node of the test's own: should the writer ever rename onto it, no system device is lost.
        // Without the right to make one, a link to /dev/full is safe, as /dev is closed to the user.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0
            && (geteuid() == 0 || !QFile::link(QStringLiteral("/dev/full"), path)))
            QSKIP("cannot make a full-disk device here");
        break;
    case SaveTrouble::FileSizeLimit:
    case SaveTrouble::NotGbk:
        QVERIFY(WriteBytes(path, old));
        if (trouble == SaveTrouble::NotGbk)
            list += QStringLiteral("·备注：\U0001F600\r\n");
        break;
    case SaveTrouble::ReadOnlyFolder:
        if (geteuid() == 0)
            QSKIP("permissions do not stop root from writing");
        folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(dir.mkdir(QStringLiteral("locked")));
        QVERIFY(WriteBytes(folder + QStringLiteral("/other.Txt"), old));
        path = folder + QStringLiteral("/list.Txt");
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    }
    const QStringList before = Entries(folder);

    ListOutput output;
    ModalAnswerer answers;
    answers.then(AnswerSaveDialog(nullptr, path));
    if (replaceQuestion)
        answers.button(QMessageBox::Yes);
    answers.button(QMessageBox::Ok);

    // A write beyond this size fails with EFBIG instead of killing the process.
    rlimit usual{};
    const bool limit = trouble == SaveTrouble::FileSizeLimit;
    if (limit) {
        ::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &usual) == 0);
        rlimit small = usual;
        small.rlim_cur = 100;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    }
    const bool saved = output.save(nullptr, list);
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
    QCOMPARE(output.fileName(), path);

    QCOMPARE(Entries(folder), before);
    switch (trouble) {
    case SaveTrouble::MissingFolder: QVERIFY(!dir.exists(QStringLiteral("absent"))); break;
    case SaveTrouble::FolderIsFile: QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("plain"))), old); break;
    case SaveTrouble::DeviceFull:
        QVERIFY2(QFileInfo::exists(path) && !QFileInfo(path).isFile(), "the device is still a device");
        break;
    case SaveTrouble::ReadOnlyFolder: QCOMPARE(ReadBytes(folder + QStringLiteral("/other.Txt")), old); break;
    default: QCOMPARE(ReadBytes(path), old);
    }
}

void TestOutputSave::writeRefusesDirectory()
{
    // The save dialog opens a folder instead of accepting it, so only the writer meets this case.
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("list.Txt"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("list.Txt")));
    QString error;
    QVERIFY(!WriteListFile(path, FixtureList(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(Entries(path).isEmpty());
    QCOMPARE(Entries(m_dir->path()), QStringList{QStringLiteral("list.Txt")});
}

QTEST_MAIN(TestOutputSave)
#include "tst_output_save.moc"
