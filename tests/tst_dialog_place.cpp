#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "interp/dialog_position.h"
#include "interp/form_cha.h"
#include "output/report_window.h"
#include "shell/window_frame.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "testkit_drive.h"

// Where the three interpolation dialogs open: beside step 4, and always wholly on the screen.
// The program runs here on a screen of 1024 × 768 pixels, on which the dialogs used to open with
// their buttons off the screen.
class TestDialogPlace : public WindowTest
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepareApplication(*qApp);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    }

    void dialogsOpenOnSmallScreen()
    {
        StrayModalGuard guard;
        Wizard wizard;
        FormZ *four = wizard.step4();
        ShowAndActivate(four);
        // Typing P1 and ΔP1 opens the way to the second and third calculator.
        EnterText(four->TextP1, QStringLiteral("1.32"));
        EnterText(four->TextΔP1, QStringLiteral("0.17"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QList<QRect> frames;
        for (QPushButton *open : {four->cmdCha1, four->cmdCha2, four->cmdCha3}) {
            Click(open);
            FormCha *cha = wizard.openDialog(int(frames.size()) + 1);
            QVERIFY(cha);
            QVERIFY(QTest::qWaitForWindowExposed(cha));
            const QRect frame = cha->frameGeometry();
            QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                                          .arg(cha->objectName())
                                                          .arg(frame.x())
                                                          .arg(frame.y())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
            for (QPushButton *b : {cha->cmdCle, cha->cmdJS, cha->cmdEnd})
                QVERIFY(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
            // Beside step 4: over its right-hand part at most, never over the tables.
            QVERIFY(frame.left() > four->Frame1->mapToGlobal(QPoint(four->Frame1->width(), 0)).x());
            QVERIFY(!frames.contains(frame));
            frames << frame;
        }
        QVERIFY(guard.closed().isEmpty());
    }

    // The next step window takes the place of the one it replaces, on that window's screen: wholly
    // inside where its frame fits; where the frame is taller (a 1920 × 1080 screen at 200 %) or
    // wider than the screen, its client area scrolls inside a window that the screen holds.
    void stepWindowsStayOnScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("moved");     // step 1's frame, relative to the screen
        QTest::addColumn<QPoint>("expected");  // step 2's frame, relative to the screen
        QTest::addColumn<QSize>("size");       // step 2's frame
        // The frame is 798 × 552 pixels: 794 × 548 and the platform's border of 2; a scroll bar
        // takes 14 pixels.
        const QSize whole(798, 552);
        QTest::newRow("fits, stays in place") << "x-wide" << QPoint(100, 50) << QPoint(100, 50) << whole;
        QTest::newRow("off to the right") << "x-wide" << QPoint(900, 60) << QPoint(1280 - 798, 60) << whole;
        QTest::newRow("off to the bottom") << "x-wide" << QPoint(120, 400) << QPoint(120, 720 - 552) << whole;
        QTest::newRow("above the top") << "x-wide" << QPoint(120, -30) << QPoint(120, 0) << whole;
        QTest::newRow("too tall") << "x-low" << QPoint(50, 100) << QPoint(50, 0) << QSize(812, 520);
        QTest::newRow("too tall, off to the right") << "x-low" << QPoint(300, 20) << QPoint(960 - 812, 0) << QSize(812, 520);
        QTest::newRow("too wide") << "x-narrow" << QPoint(30, 100) << QPoint(0, 100) << QSize(700, 566);
        QTest::newRow("too wide, off to the bottom")
            << "x-narrow" << QPoint(30, 500) << QPoint(0, 800 - 566) << QSize(700, 566);
        QTest::newRow("too small both ways") << "x-tiny" << QPoint(40, 40) << QPoint(0, 0) << QSize(640, 480);
    }

    void stepWindowsStayOnScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QPoint, moved);
        QFETCH(QPoint, expected);
        QFETCH(QSize, size);
        QScreen *target = nullptr;
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == screen)
                target = s;
        QVERIFY(target);
        const QRect area = target->availableGeometry();
        StrayModalGuard guard;
        Wizard wizard;
        wizard.start();
        FormVdaiMain *one = wizard.step1();
        QVERIFY(QTest::qWaitForWindowExposed(one));
        one->move(area.topLeft() + moved);
        QCOMPARE(one->frameGeometry().topLeft(), area.topLeft() + moved);
        FillStep1(wizard, Step1Data());
        Click(one->cmdNext);
        StepWindow *two = wizard.step2();
        QVERIFY(two->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(two));
        const QRect frame = two->frameGeometry();
        QCOMPARE(frame.size(), size);
        QCOMPARE(frame.topLeft() - area.topLeft(), expected);
        QVERIFY(area.contains(frame));
        QCOMPARE(bool(two->clientScroller()), size != QSize(798, 552));
        QVERIFY(guard.closed().isEmpty());
    }

    // The report window of a finished design, too, opens wholly on the small screen.
    void reportOpensOnSmallScreen()
    {
        StrayModalGuard guard;
        Wizard wizard;
        wizard.start();
        auto *five = static_cast<FormF0 *>(DriveToStep(wizard, 5, NamedDesign(QStringLiteral("guide_example"))));
        for (QPushButton *b : {five->cmdF0, five->cmdFQ, five->cmdJG, five->cmdReport})
            Click(b);
        ReportWindow *report = wizard.openReport();
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(report->frameGeometry()));
        for (QPushButton *b : {report->cmdPdf, report->cmdOdt, report->cmdPrint, report->cmdCopy, report->cmdClose})
            QVERIFY2(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())), qPrintable(b->objectName()));
        QVERIFY(guard.closed().isEmpty());
    }

    void placeWithinArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QRect>("expected");
        // The report window, 760 × 640, 40 right and 30 below the step windows' place.
        QTest::newRow("wide") << QRect(0, 0, 1920, 1040) << QSize(8, 31) << QPoint(603, 266) << QRect(603, 266, 760, 640);
        QTest::newRow("1024, lifted") << QRect(0, 0, 1024, 768) << QSize(8, 31) << QPoint(155, 120)
                                      << QRect(155, 97, 760, 640);
        QTest::newRow("800, shrunk") << QRect(0, 0, 800, 600) << QSize(8, 31) << QPoint(43, 56) << QRect(32, 0, 760, 569);
        QTest::newRow("panel on top") << QRect(0, 32, 1024, 700) << QSize(8, 31) << QPoint(155, 10)
                                      << QRect(155, 32, 760, 640);
        QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QSize(8, 31) << QPoint(1800, 500)
                                       << QRect(1920, 97, 760, 640);
    }
    void placeWithinArea()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, frame);
        QFETCH(QPoint, wanted);
        QFETCH(QRect, expected);
        const QRect place = PlaceWithinArea(available, frame, QSize(760, 640), wanted);
        QCOMPARE(place, expected);
        QVERIFY(available.contains(QRect(place.topLeft(), place.size() + frame)));
    }

    void position_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("step");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("expected");
        // The dialog's frame is 211 × 272 pixels throughout.
        // On a wide screen the dialogs stand right of step 4, each 8 pixels right and 40 lower.
        QTest::newRow("wide 1") << QRect(0, 0, 1920, 1040) << QRect(563, 246, 798, 552) << 1 << QPoint(1361, 246);
        QTest::newRow("wide 3") << QRect(0, 0, 1920, 1040) << QRect(563, 246, 798, 552) << 3 << QPoint(1377, 326);
        // At 1024 pixels they keep their cascade against the right edge of the screen.
        QTest::newRow("1024 1") << QRect(0, 0, 1024, 768) << QRect(115, 90, 798, 552) << 1 << QPoint(797, 90);
        QTest::newRow("1024 2") << QRect(0, 0, 1024, 768) << QRect(115, 90, 798, 552) << 2 << QPoint(805, 130);
        QTest::newRow("1024 3") << QRect(0, 0, 1024, 768) << QRect(115, 90, 798, 552) << 3 << QPoint(813, 170);
        // A low screen lifts them; a panel at the top keeps them below it.
        QTest::newRow("low") << QRect(0, 0, 1280, 600) << QRect(100, 400, 798, 552) << 3 << QPoint(914, 328);
        QTest::newRow("panel") << QRect(0, 32, 1024, 736) << QRect(0, 0, 798, 552) << 1 << QPoint(797, 32);
        // The second of two screens side by side.
        QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QRect(2035, 90, 798, 552) << 3 << QPoint(2733, 170);
        // A screen smaller than the dialog keeps its top-left corner, title bar and all, on it.
        QTest::newRow("tiny") << QRect(0, 0, 200, 200) << QRect(0, 0, 798, 552) << 2 << QPoint(0, 0);
    }

    void position()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, step);
        QFETCH(int, index);
        QFETCH(QPoint, expected);
        const QSize dialog(211, 272);
        QCOMPARE(InterpolationDialogPosition(index, step, dialog, available), expected);
    }
};

int main(int argc, char *argv[])
{
    // A screen of 1024 × 768 for the offscreen platform, which otherwise makes one of 800 × 800.
    // In the working folder and named relatively: the colon of a Windows drive would end the
    // platform's option.
    QTemporaryDir folder(QStringLiteral("screen-XXXXXX"));
    const QString config = QDir::current().relativeFilePath(folder.filePath(QStringLiteral("screen.json")));
    QFile file(config);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        return 1;
    // Beside it, apart from each other, the screens a step window may be moved to. The platform
    // sorts the screens by name and takes the first as the primary one.
    file.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96},
                               {"name": "x-wide", "x": 2000, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96},
                               {"name": "x-low", "x": 4000, "y": 0, "width": 960, "height": 520, "logicalDpi": 96},
                               {"name": "x-narrow", "x": 6000, "y": 0, "width": 700, "height": 800, "logicalDpi": 96},
                               {"name": "x-tiny", "x": 8000, "y": 0, "width": 640, "height": 480, "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestDialogPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialog_place.moc"
