#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/wizard.h"
#include "reference/pictures.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_drive.h"

// Whole designs typed into the real windows from step 1 to step 5; the finished parameter list
// is compared with a fixture, CR LF included.
class TestDesign : public WindowTest
{
    Q_OBJECT
private:
    static QString Fixture(const QString &name)
    {
        // Opened without text mode, so no line ending is translated and CR LF reaches the
        // comparison.
        QFile f(QStringLiteral(VBELT_TEST_DATA "/") + name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

private slots:
    void wholeDesign_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("F0");
        QTest::addColumn<QString>("FQ");
        QTest::addColumn<QString>("z");
        QTest::addColumn<bool>("spokedLarge");

        // clang-format off
        QTest::newRow("solid and web pulleys") << "design_web_pulley.txt" << "196.11N" << "1947N" << "5根" << false;
        QTest::newRow("solid and spoked pulleys") << "design_spoked_pulley.txt" << "185.97N" << "1459.25N" << "4根"
                                                  << true;
        // clang-format on
    }
    void wholeDesign()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, F0);
        QFETCH(QString, FQ);
        QFETCH(QString, z);
        QFETCH(bool, spokedLarge);

        const DesignData d = NamedDesign(spokedLarge ? QStringLiteral("spoked_pulley") : QStringLiteral("web_pulley"));

        Wizard wizard;
        wizard.start();
        DriveToStep(wizard, 4, d);
        FillStep4(wizard, d.s4);
        QCOMPARE(wizard.step4()->TextZ->text(), z);
        Click(wizard.step4()->cmdNext);

        FormF0 *five = wizard.step5();
        ShowAndActivate(five);
        QVERIFY(five->isVisible());
        // End and Back open only after the structure button, the last of the three calculations,
        // has been clicked.
        QVERIFY(!five->cmdEnd->isEnabled());
        QVERIFY(!five->cmdBack->isEnabled());
        Click(five->cmdF0);
        QCOMPARE(five->TextF0->text(), F0);
        Click(five->cmdFQ);
        QCOMPARE(five->TextFQ->text(), FQ);
        Click(five->cmdJG);
        for (QPushButton *b : {five->cmdEnd, five->cmdBack, five->cmdPrint, five->cmdSave, five->cmdReport})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(five->PicSX1->isVisible());
        // Exactly one of the two large pulley pictures may show: PicLF2 for the spoked row, PicFB2
        // for the web row.
        QCOMPARE(five->PicLF2->isVisible(), spokedLarge);
        QCOMPARE(five->PicFB2->isVisible(), !spokedLarge);

        const QString expected = Fixture(fixture);
        // Fixture() gives an empty text for a file it cannot open, so a missing fixture fails here
        // and not as a confusing difference between lists.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(five->Textbiao5->text(), expected);
        // Every earlier list is the head of the next one.
        for (int k = 1; k < 5; ++k)
            QVERIFY(wizard.step(k + 1)->listBox()->text().startsWith(wizard.step(k)->listBox()->text()));
        for (int k = 1; k <= 4; ++k)
            QVERIFY(!wizard.step(k)->isVisible());
    }
};

QTEST_MAIN(TestDesign)
#include "tst_design.moc"
