#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "output/report_window.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"
#include "testkit_output.h"

// 保存参数 and the report's 导出PDF and 导出ODT open their save dialog in the XDG documents folder,
// in the home folder where there is none, and afterwards in the folder used last: never in the
// folder the program was started from. Home, settings and working folder are the test's own.
class TestSaveFolders : public WindowTest
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QByteArray m_home, m_config;
    QString m_working;
    std::unique_ptr<Wizard> wizard;

    QString folder(const QString &name) const
    {
        QDir(m_root.path()).mkpath(name);
        return QFileInfo(m_root.filePath(name)).absoluteFilePath();
    }

    QPushButton *opener(const QString &output)
    {
        auto *five = static_cast<FormF0 *>(DriveToStep(*wizard, 5));
        FillStep5(*wizard);
        if (output == QLatin1String("list"))
            return five->cmdSave;
        Click(five->cmdReport);
        ReportWindow *report = wizard->openReport();
        if (!report)
            return nullptr;
        ShowAndActivate(report);
        return report->findChild<QPushButton *>(output == QLatin1String("pdf") ? QStringLiteral("cmdPdf")
                                                                               : QStringLiteral("cmdOdt"));
    }

    // The folder the next save dialog opens in; it is answered with `path` (Cancel when empty).
    QString startFolder(QPushButton *button, const QString &path = QString())
    {
        SaveDialogView view;
        ModalAnswerer answer;
        answer.then(AnswerSaveDialog(&view, path, path.isEmpty() ? DialogAnswer::Cancel : DialogAnswer::Accept));
        Click(button);
        if (!QTest::qWaitFor([&] { return answer.done(); }))
            return QStringLiteral("(no dialog)");
        return QFileInfo(view.folder).absoluteFilePath();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        m_working = QDir::currentPath();
        PrepareApplication(*qApp);
    }

    void cleanupTestCase()
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
        QDir::setCurrent(m_working);
    }

    void init()
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
    }

    void cleanup() { wizard.reset(); }

    void startsInDocumentsThenLastFolder_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("documents");  // "xdg" named in user-dirs.dirs, "default" ~/Documents, "none"
        for (const char *output : {"list", "pdf", "odt"})
            for (const char *documents : {"xdg", "default", "none"})
                QTest::addRow("%s, %s", output, documents) << QString::fromLatin1(output) << QString::fromLatin1(documents);
    }

    void startsInDocumentsThenLastFolder()
    {
        QFETCH(QString, output);
        QFETCH(QString, documents);
        const QString row = output + documents;
        const QString home = folder(row + QStringLiteral("/home"));
        const QString config = folder(row + QStringLiteral("/config"));
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        QVERIFY(QDir::setCurrent(folder(row + QStringLiteral("/started here"))));
        QString expected = home;
        if (documents == QLatin1String("xdg")) {
            expected = folder(row + QStringLiteral("/home/我的文档"));
            QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/我的文档\"\n");
        } else if (documents == QLatin1String("default")) {
            expected = folder(row + QStringLiteral("/home/Documents"));
        }

        QPushButton *button = opener(output);
        QVERIFY(button);
        QCOMPARE(startFolder(button), expected);
        // Saved elsewhere, the next dialog starts there.
        const QString elsewhere = folder(row + QStringLiteral("/elsewhere"));
        QCOMPARE(startFolder(button, elsewhere + QStringLiteral("/first")), expected);
        QTRY_VERIFY(!QDir(elsewhere).entryList(QDir::Files).isEmpty());
        QCOMPARE(startFolder(button), elsewhere);
        QVERIFY(QDir(folder(row + QStringLiteral("/started here"))).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestSaveFolders)
#include "tst_save_folders.moc"
