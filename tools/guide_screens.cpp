// Renews the user guide's screenshots: drives the guide's worked design through the real windows,
// as a designer would (keys, clicks, answers to the real dialogs), and grabs each window in its
// filled state, the dd2 entry dialog, the P1 and Kα calculators, the four tables of step 4 where
// the design reads them, the belt-number question, the calculation report and the save dialog. The pictures go to
// docs/images (or to $VBELT_GUIDE_IMAGES); the saved parameter list is printed, so the guide's copy of it can be renewed as
// well. Run through scripts/guide-screenshots.sh, which builds this and runs it offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <cstdio>
#include <functional>

#include "app/wizard.h"
#include "interp/form_cha.h"
#include "output/report_window.h"
#include "shell/fonts.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_drive.h"
#include "testkit_output.h"

#include <QGroupBox>
#include <QScrollBar>

namespace {

QDir OutputFolder()
{
    const QString path = qEnvironmentVariable("VBELT_GUIDE_IMAGES", QStringLiteral(VBELT_GUIDE_IMAGES));
    QDir().mkpath(path);
    return QDir(path);
}

bool Grab(QWidget *widget, const QString &name)
{
    QApplication::processEvents();
    // Taken at 200 % as well, for crisp pictures at 150 % and 200 %: beside the plain one, with the
    // "@2x" that the guide window and the browsers' srcset pick.
    const QString suffix = widget->devicePixelRatioF() >= 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
    const QString file = OutputFolder().filePath(name + suffix);
    const bool saved = widget->grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(file)));
    return saved;
}

// Answers a save dialog as the designer accepts its proposed name (Enter in the name box), after
// grabbing it; any other dialog is closed.
std::function<void(QWidget *)> GrabAndAcceptSaveDialog(const QString &picture, bool *grabbed)
{
    return [picture, grabbed](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files) {
            dialog->close();
            return;
        }
        files->resize(640, 400);
        *grabbed = Grab(files, picture);
        QLineEdit *name = SaveDialogNameBox(files);
        if (name)
            QTest::keyClick(name, Qt::Key_Return);
        else
            files->reject();
    };
}

}  // namespace

class GuideScreens : public QObject
{
    Q_OBJECT
private slots:
    void workedDesign();
};

// Types a calculator's two table points and the x to interpolate at, then computes.
static void Interpolate(FormCha *cha, const char *upperX, const char *upperY, const char *lowerX, const char *lowerY,
                        const char *x)
{
    ShowAndActivate(cha);
    EnterText(cha->TextFx, QString::fromLatin1(upperX));
    EnterText(cha->TextBx, QString::fromLatin1(lowerX));
    EnterText(cha->TextFy, QString::fromLatin1(upperY));
    EnterText(cha->TextBy, QString::fromLatin1(lowerY));
    EnterText(cha->TextJx, QString::fromLatin1(x));
    Click(cha->cmdJS);
}

// The part of the tables picture where a value is read: the viewer scrolled to a bar value.
static bool GrabTables(FormZ *four, int vertical, int horizontal, const QString &name)
{
    four->vsbMap->setValue(vertical);
    four->hsbMap->setValue(horizontal);
    return Grab(four->Frame1, name);
}

void GuideScreens::workedDesign()
{
    StrayModalGuard guard;
    Wizard wizard;
    wizard.start();

    // Step 1: a 5.5 kW motor at 1460 r/min drives a machine at 500 r/min, ε = 0.01; steady load,
    // soft start, 16 hours a day: KA = 1.1.
    FormVdaiMain *one = wizard.step1();
    ShowAndActivate(one);
    FillStep1(wizard, {QStringLiteral("5.5"), QStringLiteral("1460"), QStringLiteral("500"), QStringLiteral("0.01"), 0,
                       QStringLiteral("1.1")});
    QCOMPARE(one->TextPc->text(), QStringLiteral("6.05kW"));
    QVERIFY(Grab(one, QStringLiteral("step1")));
    Click(one->cmdNext);

    // Step 2: Pc = 6.05 kW at 1460 r/min lies in the A field of the chart, labelled dd = 112~140:
    // type A, dd1 = 112 mm; the proposed dd2 rounded to the series value 315 mm.
    FormDaiXing *two = wizard.step2();
    ShowAndActivate(two);
    SelectEntry(two->ComboDaiXing, 3);
    EnterText(two->TextDd1, QStringLiteral("112"));
    bool grabbed = false;
    {
        ModalAnswerer answer;
        answer.then([&grabbed](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            if (!qobject_cast<QInputDialog *>(dialog) || !edit) {
                dialog->close();
                return;
            }
            edit->selectAll();
            QTest::keyClicks(edit, "315");
            grabbed = Grab(dialog, QStringLiteral("dd2_dialog"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Click(two->cmdDd2);
        QVERIFY(answer.done());
    }
    QVERIFY(grabbed);
    QCOMPARE(two->TextDd2->text(), QStringLiteral("315mm"));
    Click(two->cmdV);
    QCOMPARE(two->TextV->text(), QStringLiteral("8.56m/s"));
    QVERIFY(Grab(two, QStringLiteral("step2")));
    Click(two->cmdNext);

    // Step 3: a0 = 500 mm gives Ld' = 1691.33 mm; the nearest series length is Ld = 1600 mm.
    Forma *three = wizard.step3();
    ShowAndActivate(three);
    QCOMPARE(three->Label1->text(), QStringLiteral("a0应在[298.9,854]选取(mm)"));
    FillStep3(wizard, {QStringLiteral("500"), QStringLiteral("1600"), true});
    QCOMPARE(three->TextLd1->text(), QStringLiteral("1691.33"));
    QCOMPARE(three->Texta->text(), QStringLiteral("454"));
    QCOMPARE(three->Textα1->text(), QStringLiteral("154.38°"));
    QVERIFY(Grab(three, QStringLiteral("step3")));
    Click(three->cmdNext);

    // Step 4: P1 for type A at 1460 r/min lies between the rows dd1 = 100 (1.32) and 125 (1.93):
    // the P1 calculator gives 1.613 at 112. ΔP1 for A, i ≥ 2 at 1460 r/min is 0.17. Kα lies
    // between 160° (0.95) and 150° (0.92): the Kα calculator gives 0.933 at 154.38°. KL for A at
    // Ld = 1600 mm is 0.99. Each table is grabbed where the value is read.
    FormZ *four = wizard.step4();
    ShowAndActivate(four);
    QVERIFY(GrabTables(four, 0, 0, QStringLiteral("table_p1")));
    QVERIFY(GrabTables(four, 12810, 0, QStringLiteral("table_dp1")));
    QVERIFY(GrabTables(four, 19005, 0, QStringLiteral("table_kalpha")));
    QVERIFY(GrabTables(four, 22560, 0, QStringLiteral("table_kl")));
    four->vsbMap->setValue(0);

    Click(four->cmdCha1);
    FormCha *cha1 = wizard.openDialog(1);
    QVERIFY(cha1);
    Interpolate(cha1, "125", "1.93", "100", "1.32", "112");
    QCOMPARE(cha1->TextJy->text(), QStringLiteral("1.613"));
    QVERIFY(Grab(cha1, QStringLiteral("interpolation")));
    Click(cha1->cmdEnd);
    QTRY_VERIFY(!wizard.openDialog(1));
    ShowAndActivate(four);
    EnterText(four->TextP1, QStringLiteral("1.613"));
    EnterText(four->TextΔP1, QStringLiteral("0.17"));

    Click(four->cmdCha3);
    FormCha *cha3 = wizard.openDialog(3);
    QVERIFY(cha3);
    Interpolate(cha3, "160", "0.95", "150", "0.92", "154.38");
    QCOMPARE(cha3->TextJy->text(), QStringLiteral("0.933"));
    QVERIFY(Grab(cha3, QStringLiteral("interpolation_kalpha")));
    Click(cha3->cmdEnd);
    QTRY_VERIFY(!wizard.openDialog(3));
    ShowAndActivate(four);
    EnterText(four->TextKα, QStringLiteral("0.933"));
    EnterText(four->TextKL, QStringLiteral("0.99"));
    grabbed = false;
    {
        ModalAnswerer answer;
        answer.then([&grabbed](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box) {
                dialog->close();
                return;
            }
            grabbed = Grab(box, QStringLiteral("belt_number_question"));
            box->button(QMessageBox::Yes)->click();
        });
        Click(four->cmdZ);
        QVERIFY(answer.done());
    }
    QVERIFY(grabbed);
    QCOMPARE(four->TextZ->text(), QStringLiteral("4根"));
    QVERIFY(Grab(four, QStringLiteral("step4")));
    Click(four->cmdNext);

    // Step 5: tension, shaft load, pulley structure.
    FormF0 *five = wizard.step5();
    ShowAndActivate(five);
    Click(five->cmdF0);
    Click(five->cmdFQ);
    QCOMPARE(five->TextF0->text(), QStringLiteral("155.71N"));
    QCOMPARE(five->TextFQ->text(), QStringLiteral("1214.68N"));
    Click(five->cmdJG);
    QVERIFY(five->cmdSave->isEnabled());
    QVERIFY(Grab(five, QStringLiteral("step5")));

    // The calculation report of the design, in its own window.
    Click(five->cmdReport);
    QPointer<ReportWindow> report = wizard.openReport();
    QVERIFY(report);
    QVERIFY(QTest::qWaitForWindowExposed(report));
    QVERIFY(Grab(report, QStringLiteral("report")));
    report->close();
    QTRY_VERIFY(!report);
    ShowAndActivate(five);

    // Save under the proposed name in a designer's folder of a home of its own, so the dialog
    // shows neither this machine's home nor its paths.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString home = QDir(temp.path()).filePath(QStringLiteral("设计者"));
    const QString folder = QDir(home).filePath(QStringLiteral("文档"));
    QVERIFY(QDir().mkpath(folder));
    qputenv("HOME", QFile::encodeName(home));
    // 文档 is the designer's documents folder, where the dialog starts.
    const QString config = QDir(temp.path()).filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    {
        QFile dirs(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    grabbed = false;
    {
        ModalAnswerer answer;
        answer.then(GrabAndAcceptSaveDialog(QStringLiteral("save_dialog"), &grabbed));
        Click(five->cmdSave);
        QVERIFY(answer.done());
    }
    QDir::setCurrent(previous);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QVERIFY(grabbed);
    const QStringList written = QDir(folder).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    const QString savedPath = QDir(folder).filePath(written.constFirst());
    QFile saved(savedPath);
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(savedPath));
    QStringDecoder gbk("GBK");
    const QString list = gbk(saved.readAll());
    QVERIFY(!gbk.hasError());
    QCOMPARE(list, five->Textbiao5->text() + QStringLiteral("\r\n"));
    std::printf("saved %s:\n%s", qPrintable(QFileInfo(savedPath).fileName()),
                qPrintable(QString(list).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));

    // The design itself, saved with 保存设计 into the designer's documents under the proposed name.
    QVERIFY(QDir().mkpath(QDir(temp.path()).filePath(QStringLiteral("config"))));
    QFile dirs(QDir(temp.path()).filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(folder) + "\"\n");
    dirs.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(temp.path()).filePath(QStringLiteral("config"))));
    grabbed = false;
    {
        ModalAnswerer answer;
        answer.then(GrabAndAcceptSaveDialog(QStringLiteral("design_save_dialog"), &grabbed));
        Click(five->cmdSaveDesign);
        QVERIFY(answer.done());
    }
    QVERIFY(grabbed);
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("普通V带传动设计.vbelt"))));
    QVERIFY(guard.closed().isEmpty());
}

int main(int argc, char *argv[])
{
    // A screen as large as a usual desktop's: on the offscreen platform's own 800 pixels a message
    // box breaks its lines sooner than on a real screen.
    QTemporaryDir screenFolder;
    QFile screen(screenFolder.filePath(QStringLiteral("screen.json")));
    if (!screenFolder.isValid() || !screen.open(QIODevice::WriteOnly))
        return 1;
    screen.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})");
    screen.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    QApplication app(argc, argv);
    // The look of the program itself: Fusion, the Song face, Qt's own dialogs in Chinese.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(RegularFont());
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    GuideScreens screens;
    return QTest::qExec(&screens, argc, argv);
}

#include "guide_screens.moc"
