// Renews the user guide's screenshots: drives the guide's worked design through the real windows,
// as a designer would (keys, clicks, answers to the real dialogs), and grabs each window in its
// filled state, the dd2 entry dialog, one interpolation calculator, the belt-number question and
// the save dialog. The pictures go to docs/images (or to $VBELT_GUIDE_IMAGES); the saved parameter
// list is printed, so the guide's copy of it can be renewed as well.
// Run through scripts/guide-screenshots.sh, which builds this and runs it offscreen.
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

#include "interp/form_cha.h"
#include "shell/fonts.h"
#include "shell/list_box.h"
#include "shell/wizard.h"
#include "steps/form_a.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "testkit_drive.h"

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
    const QString file = OutputFolder().filePath(name + QStringLiteral(".png"));
    const bool saved = widget->grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(file)));
    return saved;
}

} // namespace

class GuideScreens : public QObject
{
    Q_OBJECT
private slots:
    void workedDesign();
};

void GuideScreens::workedDesign()
{
    StrayModalGuard guard;
    Wizard wizard;
    wizard.start();

    // Step 1: P = 8 kW, n1 = 1440 r/min, n2 = 500 r/min, ε = 0.01, steady load, KA = 1.1.
    FormVdaiMain *one = wizard.step1();
    ShowAndActivate(one);
    FillStep1(wizard, {QStringLiteral("8"), QStringLiteral("1440"), QStringLiteral("500"), QStringLiteral("0.01"), 0,
                       QStringLiteral("1.1")});
    QCOMPARE(one->TextPc->text(), QStringLiteral("8.8kW"));
    QVERIFY(Grab(one, QStringLiteral("step1")));
    Click(one->cmdNext);

    // Step 2: type A, dd1 = 100 mm, dd2 rounded to 280 mm in the entry dialog.
    FormDaiXing *two = wizard.step2();
    ShowAndActivate(two);
    SelectEntry(two->ComboDaiXing, 3);
    EnterText(two->TextDd1, QStringLiteral("100"));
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
            QTest::keyClicks(edit, "280");
            grabbed = Grab(dialog, QStringLiteral("dd2_dialog"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Click(two->cmdDd2);
        QVERIFY(answer.done());
    }
    QVERIFY(grabbed);
    QCOMPARE(two->TextDd2->text(), QStringLiteral("280mm"));
    Click(two->cmdV);
    QCOMPARE(two->TextV->text(), QStringLiteral("7.54m/s"));
    QVERIFY(Grab(two, QStringLiteral("step2")));
    Click(two->cmdNext);

    // Step 3: a0 = 750 mm, Ld = 2108 mm.
    Forma *three = wizard.step3();
    ShowAndActivate(three);
    FillStep3(wizard, {QStringLiteral("750"), QStringLiteral("2108"), true});
    QCOMPARE(three->Texta->text(), QStringLiteral("750"));
    QCOMPARE(three->Textα1->text(), QStringLiteral("166.25°"));
    QVERIFY(Grab(three, QStringLiteral("step3")));
    Click(three->cmdNext);

    // Step 4: P1 first, then ΔP1 interpolated between the table's n1 = 1460 and 1200 r/min
    // columns (type A, i ≥ 2) in the ΔP1 calculator, then Kα, KL and the number of belts.
    FormZ *four = wizard.step4();
    ShowAndActivate(four);
    EnterText(four->TextP1, QStringLiteral("1.92"));
    Click(four->cmdCha2);
    FormCha *cha = wizard.openDialog(2);
    QVERIFY(cha);
    ShowAndActivate(cha);
    EnterText(cha->TextFx, QStringLiteral("1460"));
    EnterText(cha->TextFy, QStringLiteral("0.17"));
    EnterText(cha->TextBx, QStringLiteral("1200"));
    EnterText(cha->TextBy, QStringLiteral("0.15"));
    EnterText(cha->TextJx, QStringLiteral("1440"));
    Click(cha->cmdJS);
    QCOMPARE(cha->TextJy->text(), QStringLiteral("0.168"));
    QVERIFY(Grab(cha, QStringLiteral("interpolation")));
    Click(cha->cmdEnd);
    QTRY_VERIFY(!wizard.openDialog(2));
    ShowAndActivate(four);
    EnterText(four->TextΔP1, QStringLiteral("0.17"));
    EnterText(four->TextKα, QStringLiteral("0.95"));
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
    QCOMPARE(four->TextZ->text(), QStringLiteral("5根"));
    QVERIFY(Grab(four, QStringLiteral("step4")));
    Click(four->cmdNext);

    // Step 5: tension, shaft load, pulley structure.
    FormF0 *five = wizard.step5();
    ShowAndActivate(five);
    Click(five->cmdF0);
    QCOMPARE(five->TextF0->text(), QStringLiteral("196.11N"));
    Click(five->cmdFQ);
    QCOMPARE(five->TextFQ->text(), QStringLiteral("1947N"));
    Click(five->cmdJG);
    QVERIFY(five->cmdSave->isEnabled());
    QVERIFY(Grab(five, QStringLiteral("step5")));

    // Save under the proposed name in a designer's folder of a home of its own, so the dialog
    // shows neither this machine's home nor its paths.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString home = QDir(temp.path()).filePath(QStringLiteral("设计者"));
    const QString folder = QDir(home).filePath(QStringLiteral("文档"));
    QVERIFY(QDir().mkpath(folder));
    qputenv("HOME", QFile::encodeName(home));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    grabbed = false;
    {
        ModalAnswerer answer;
        answer.then([&grabbed](QWidget *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            if (!files) {
                dialog->close();
                return;
            }
            files->resize(640, 400);
            grabbed = Grab(files, QStringLiteral("save_dialog"));
            // Enter in the name box, as the designer accepts the proposed name.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name)
                QTest::keyClick(name, Qt::Key_Return);
            else
                files->reject();
        });
        Click(five->cmdSave);
        QVERIFY(answer.done());
    }
    QDir::setCurrent(previous);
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
    QVERIFY(guard.closed().isEmpty());
}

int main(int argc, char *argv[])
{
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
