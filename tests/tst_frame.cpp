#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "app/wizard.h"
#include "interp/form_cha.h"
#include "reference/pictures.h"
#include "shell/fonts.h"
#include "shell/list_box.h"
#include "shell/twips.h"
#include "steps/form_vdai_main.h"
#include "testkit.h"

namespace {

const QStringList kSongFamilies = {"SimSun", "NSimSun", "宋体", "AR PL UMing CN", "Noto Serif CJK SC"};

bool isSong(const QFont &font) { return kSongFamilies.contains(QFontInfo(font).family(), Qt::CaseInsensitive); }

}  // namespace

// The common window frame and the step-1 layout: title, fixed size, no close, fonts, positions
// in twips, Tab stops, accessible names and End.
class TestFrame : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void init() { wizard = std::make_unique<Wizard>(); }

    void cleanup() { wizard.reset(); }

    void startShowsStep1Only()
    {
        wizard->start();
        FormVdaiMain *w = wizard->step1();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->TextP);
        for (int k = 2; k <= 5; ++k)
            QVERIFY2(!wizard->loadedStep(k), "a later step was loaded at start");
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.begin(), tops.end(), [](QWidget *t) { return t->isVisible(); }), 1);
    }

    void stepWindowFrame_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("FormVdaiMain") << 1;
        QTest::newRow("FormDaiXing") << 2;
        QTest::newRow("Forma") << 3;
        QTest::newRow("FormZ") << 4;
        QTest::newRow("FormF0") << 5;
    }
    void stepWindowFrame()
    {
        QFETCH(int, step);
        StepWindow *w = wizard->step(step);
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(w->windowTitle(), QStringLiteral("普通V带传动设计计算"));
        QCOMPARE(TwipsSize(11910, 8220), QSize(794, 548));
        QCOMPARE(w->minimumSize(), QSize(794, 548));
        QCOMPARE(w->maximumSize(), QSize(794, 548));
        QVERIFY(w->windowIcon().isNull());
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(w->isWindow());
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::CustomizeWindowHint);  // otherwise the system adds the close button back

        QCOMPARE(w->font().family(), SongFamily());
        QCOMPARE(w->font().pointSizeF(), 10.5);
        QVERIFY(!w->font().bold());
        QVERIFY2(isSong(w->font()), qPrintable(QFontInfo(w->font()).family()));

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->size(), QSize(794, 548));
        // Neither a close from outside nor one through the platform window closes it.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(w->windowHandle());
        QVERIFY(!w->windowHandle()->close());
        QVERIFY(w->isVisible());
        QCOMPARE(wizard->loadedStep(step), w);
    }

    // Text boxes, labels and options regular 10.5 pt, buttons and the list bold 10.5 pt,
    // group-box captions bold 9 pt, all in the Song face.
    void step1Fonts()
    {
        FormVdaiMain *w = wizard->step1();
        auto check = [](QWidget *x, double size, bool bold) {
            const QFont f = x->font();
            QVERIFY2(isSong(f), qPrintable(x->objectName() + ": " + QFontInfo(f).family()));
            QCOMPARE(f.pointSizeF(), size);
            QCOMPARE(f.bold(), bold);
        };
        for (QLabel *x : w->findChildren<QLabel *>())
            check(x, 10.5, false);
        for (QLineEdit *x : w->findChildren<QLineEdit *>())
            check(x, 10.5, false);
        for (QRadioButton *x : w->Option1)
            check(x, 10.5, false);
        for (QPushButton *x : w->findChildren<QPushButton *>())
            check(x, 10.5, true);
        check(w->Textbiao1, 10.5, true);
        for (QGroupBox *x : w->findChildren<QGroupBox *>())
            check(x, 9, true);
    }

    // Without any Song face every Chinese text would show as boxes, silently: the real program
    // names on standard error the faces it looked for and the Debian package that brings one, and
    // still starts. With the system's fonts it says nothing of fonts.
    void programWithoutASongFace_data()
    {
        QTest::addColumn<bool>("noFonts");
        QTest::newRow("a font configuration without font folders") << true;
        QTest::newRow("the system's fonts") << false;
    }

    void programWithoutASongFace()
    {
        QFETCH(bool, noFonts);
#ifndef Q_OS_UNIX
        QSKIP("the fonts come from fontconfig only on Linux");
#endif
        if (!noFonts && !isSong(RegularFont()))
            QSKIP("no Song face is installed on this system");
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("fonts.conf"));
        QVERIFY(WriteBytes(config, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                                       + QFile::encodeName(dir.filePath(QStringLiteral("cache")))
                                       + "</cachedir></fontconfig>\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("runtime")));
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (noFonts)
            env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("VBELT_LOCK_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VBELT_BINARY), {});
        QVERIFY(program.waitForStarted());
        // The notice comes before the start-up lock, which the program takes once it runs.
        const QString lock = QDir(runtime).filePath(QStringLiteral("vbelt.lock"));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile f(lock);
                return f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toLongLong() == program.processId();
            }(),
            10000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        if (!noFonts) {
            QVERIFY2(!said.contains(QStringLiteral("fonts-arphic-uming")), qPrintable(said));
            return;
        }
        for (const QString &family : kSongFamilies)
            QVERIFY2(said.contains(family), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Debian 软件包 fonts-arphic-uming")), qPrintable(said));
    }

    void step1Geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");  // width and height 0: a label sized to its text
        auto row = [](const char *name, int index, const char *parent, int l, int t, int wd, int h) {
            const QString tag = index < 0 ? QString::fromUtf8(name) : QStringLiteral("%1(%2)").arg(name).arg(index);
            QTest::newRow(qPrintable(tag))
                << QString::fromUtf8(name) << index << QString::fromLatin1(parent) << QRect(l, t, wd, h);
        };
        row("Frame2", -1, "FormVdaiMain", 465, 300, 6900, 1400);
        row("Label2", -1, "Frame2", 270, 390, 0, 0);
        row("TextP", -1, "Frame2", 2145, 315, 1000, 315);
        row("Label3", -1, "Frame2", 3435, 390, 0, 0);
        row("Textn1", -1, "Frame2", 5550, 315, 1000, 315);
        row("Label5", -1, "Frame2", 270, 900, 0, 0);
        row("Textε", -1, "Frame2", 2145, 840, 1000, 315);
        row("Label4", -1, "Frame2", 3435, 900, 0, 0);
        row("Textn2", -1, "Frame2", 5550, 840, 1000, 315);
        row("Frame1", -1, "FormVdaiMain", 465, 1950, 6900, 800);
        row("Option1", 0, "Frame1", 255, 255, 1575, 400);
        row("Option1", 1, "Frame1", 1725, 255, 1575, 400);
        row("Option1", 2, "Frame1", 3420, 255, 1575, 400);
        row("Option1", 3, "Frame1", 5115, 255, 1575, 400);
        row("Frame4", -1, "FormVdaiMain", 465, 3000, 6900, 4800);
        row("Label7", -1, "Frame4", 850, 405, 0, 0);
        row("TextKA", -1, "Frame4", 4710, 330, 1000, 315);
        row("Picture1", -1, "Frame4", 390, 780, 6060, 3210);
        row("cmdPc", -1, "Frame4", 850, 4200, 1400, 400);
        row("Label1", -1, "Frame4", 2505, 4305, 0, 0);
        row("TextPc", -1, "Frame4", 4710, 4245, 1000, 315);
        row("Textbiao1", -1, "FormVdaiMain", 7800, 390, 3600, 6500);
        row("cmdNext", -1, "FormVdaiMain", 10200, 7350, 1200, 500);
        row("cmdEnd", -1, "FormVdaiMain", 9000, 7350, 1200, 500);
    }
    void step1Geometry()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, parent);
        QFETCH(QRect, twips);
        FormVdaiMain *w = wizard->step1();
        QWidget *x = nullptr;
        for (QWidget *c : w->findChildren<QWidget *>(name))
            if (index < 0 || c->property("index").toInt() == index)
                x = c;
        QVERIFY(x);
        if (name == QLatin1String("Option1"))
            QCOMPARE(x, w->Option1[index]);
        QCOMPARE(x->parentWidget()->objectName(), parent);
        if (twips.width() == 0) {
            QCOMPARE(x->pos(), TwipsPoint(twips.left(), twips.top()));
            QCOMPARE(x->size(), x->sizeHint());
        } else {
            QCOMPARE(x->geometry(), TwipsRect(twips.left(), twips.top(), twips.width(), twips.height()));
        }
        // Nothing sticks out of its group box or the window.
        QVERIFY(x->parentWidget()->rect().contains(x->geometry()));
    }

    // Each label ends before its box, and every option shows its whole caption.
    void step1NothingClipped()
    {
        FormVdaiMain *w = wizard->step1();
        const std::pair<QLabel *, QLineEdit *> pairs[] = {{w->Label2, w->TextP},  {w->Label3, w->Textn1},
                                                          {w->Label5, w->Textε},  {w->Label4, w->Textn2},
                                                          {w->Label7, w->TextKA}, {w->Label1, w->TextPc}};
        for (const auto &[label, box] : pairs) {
            QVERIFY2(label->geometry().right() < box->geometry().left(), qPrintable(label->objectName()));
            QVERIFY(label->geometry().top() >= box->geometry().top() - 2);
            QVERIFY(label->geometry().bottom() <= box->geometry().bottom() + 2);
        }
        // An option's caption starts right of its indicator and must end inside the button.
        for (QRadioButton *o : w->Option1) {
            QStyleOptionButton opt;
            opt.initFrom(o);
            opt.text = o->text();
            const QRect contents = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o);
            const int textRight = contents.left() + o->fontMetrics().horizontalAdvance(o->text());
            QVERIFY2(textRight <= o->width(), qPrintable(o->text() + QStringLiteral(" ends at %1").arg(textRight)));
        }
        for (QPushButton *b : w->findChildren<QPushButton *>())
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
    }

    // Every input and result box and the list can be found by the caption beside it.
    void step1AccessibleNames()
    {
        FormVdaiMain *w = wizard->step1();
        const std::pair<QWidget *, QString> names[] = {
            {w->TextP, QStringLiteral("V带传递功率P(kW)")},
            {w->Textn1, QStringLiteral("原动机转速n1(r/min)")},
            {w->Textε, QStringLiteral("滑动率ε(0～0.02)")},
            {w->Textn2, QStringLiteral("从动轮转速n2(r/min)")},
            {w->TextKA, QStringLiteral("请由载荷性质从下表选择工况系数KA=")},
            {w->TextPc, QStringLiteral("V带传动的计算功率Pc=")},
        };
        for (const auto &[box, name] : names)
            QCOMPARE(box->accessibleName(), name);
        QVERIFY(!w->Textbiao1->accessibleName().isEmpty());
        for (QRadioButton *o : w->Option1)
            QVERIFY(!o->text().isEmpty());
    }

    void step1Captions()
    {
        FormVdaiMain *w = wizard->step1();
        QCOMPARE(w->Frame2->title(), QStringLiteral("请输入已知参数"));
        QCOMPARE(w->Frame1->title(), QStringLiteral("请选择工作机载荷性质"));
        QCOMPARE(w->Frame4->title(), QStringLiteral("计算计算功率Pc"));
        QCOMPARE(w->cmdPc->text(), QStringLiteral("计算功率Pc"));
        QCOMPARE(w->cmdNext->text(), QStringLiteral("下一步"));
        QCOMPARE(w->cmdEnd->text(), QStringLiteral("结束"));
        const char *options[] = {"载荷平稳", "载荷变化较小", "载荷变化较大", "载荷变化很大"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->Option1[i]->text(), QString::fromUtf8(options[i]));
        QCOMPARE(w->Picture1->picture(), Picture::KaTable);
    }

    // End closes every loaded window and the open dialogs, then reports that the program is over.
    void endDestroysWindows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("loadAll");
        QTest::addColumn<bool>("dialogs");
        QTest::newRow("step 1 alone") << 1 << false << false;
        QTest::newRow("step 1, all loaded, dialogs open") << 1 << true << true;
        QTest::newRow("step 3, all loaded") << 3 << true << false;
    }
    void endDestroysWindows()
    {
        QFETCH(int, from);
        QFETCH(bool, loadAll);
        QFETCH(bool, dialogs);
        QSignalSpy finished(wizard.get(), &Wizard::finished);
        wizard->start();
        QList<QPointer<QWidget>> windows;
        for (int k = 1; k <= (loadAll ? 5 : 1); ++k)
            windows << wizard->step(k);
        if (dialogs)
            for (int d = 1; d <= 3; ++d)
                windows << wizard->showDialog(d);
        StepWindow *own = wizard->step(from);
        if (from != 1)
            wizard->switchStep(wizard->step1(), from);
        QVERIFY(QTest::qWaitForWindowExposed(own));
        QVERIFY(own->endButton()->isEnabled());
        QTest::mouseClick(own->endButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget> &p : windows)
            QVERIFY(p.isNull());
        for (int k = 1; k <= 5; ++k)
            QVERIFY(!wizard->loadedStep(k));
        for (int d = 1; d <= 3; ++d)
            QVERIFY(!wizard->openDialog(d));
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
