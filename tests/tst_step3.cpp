#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/wizard.h"
#include "core/number_text.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "shell/twips.h"
#include "steps/form_dai_xing.h"
#include "steps/form_vdai_main.h"
#include "steps/forma.h"
#include "testkit_drive.h"

// Step 3 through its real widgets: a0, Ld', Ld, a and the wrap angle with its checks.
class TestStep3 : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;
    Forma *w = nullptr;

    void reachStep3(const Step2Data &s2 = TypeA(), const Step1Data &s1 = {})
    {
        DriveToStep(*wizard, 3, {s1, s2, {}, {}});
        w = wizard->step3();
    }

private slots:
    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    void loadAndRangeLabel()
    {
        reachStep3();
        QVERIFY(w->isVisible());
        QVERIFY(!wizard->step2()->isVisible());
        QCOMPARE(w->Label1->text(), QStringLiteral("a0应在[266,760]选取(mm)"));
        QCOMPARE(w->Textbiao3->text(), wizard->step2()->Textbiao2->text());
        QVERIFY(!w->TextLd->isEnabled());
        for (QPushButton *b : {w->cmdα1, w->cmdNext, w->cmdBack})
            QVERIFY(!b->isEnabled());
        QCOMPARE(w->cmdNext->geometry(), TwipsRect(10260, 7335, 1215, 495));
        QCOMPARE(w->Texta0->maxLength(), 8);
        QCOMPARE(w->TextLd->maxLength(), 5);
        QCOMPARE(w->Frame3->title(), QStringLiteral("初选中心距a0  计算初选基准长度Ld＇"));
    }

    void rangeLabelPrecisions()
    {
        Step2Data s2;
        s2.type = 1;
        s2.dd1 = "22.4";
        s2.dd2 = "63";
        Step1Data s1;
        s1.n1 = "2800";  // keeps v inside 5..25 without a question
        reachStep3(s2, s1);
        QCOMPARE(w->Label1->text(), QStringLiteral("a0应在[59.7799997329712,170.8]选取(mm)"));
    }

    void workedExample()
    {
        reachStep3();
        EnterText(w->Texta0, "500");
        QCOMPARE(w->TextLd1->text(), QStringLiteral("1613.1"));
        QVERIFY(w->TextLd->isEnabled());
        EnterText(w->TextLd, "1600");
        QCOMPARE(wizard->session().record().Ld0, 1613.1f);
        QCOMPARE(w->Texta->text(), QStringLiteral("493"));
        QVERIFY(w->cmdα1->isEnabled());
        ModalAnswerer none;
        Click(w->cmdα1);
        QCOMPARE(none.seen().size(), 0);
        QCOMPARE(wizard->session().record().a, 493.0f);
        QCOMPARE(wizard->session().record().alpha1, 159.08f);
        QCOMPARE(w->Textα1->text(), QStringLiteral("159.08°"));
        QCOMPARE(CurrentBoxColour(w->Textα1), BoxColour::Window);
        const QString segment = QStringLiteral(
            "≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n·基准长度Ld=1600mm\r\n·实际中心距a=493mm\r\n·小带轮包角α1=159.08°\r\n");
        QCOMPARE(wizard->session().record().step3Report, segment);
        QCOMPARE(w->Textbiao3->text(), wizard->step2()->Textbiao2->text() + segment);
        QVERIFY(w->cmdNext->isEnabled());
        QVERIFY(w->cmdBack->isEnabled());
        Click(w->cmdα1);  // again: the list is rebuilt, not extended
        QCOMPARE(w->Textbiao3->text(), wizard->step2()->Textbiao2->text() + segment);
    }

    // dd2 − dd1 and the a shown decide the angle: 900 × 57.3 / 573 = 90, 600 × 57.3 / 573 = 60.
    void angleChecks_data()
    {
        QTest::addColumn<QString>("dd2");
        QTest::addColumn<QString>("a0");
        QTest::addColumn<QString>("Ld");
        QTest::addColumn<float>("alpha1");
        QTest::addColumn<int>("icon");     // of the message, 0 for none
        QTest::addColumn<bool>("answer");  // Yes or No to the question
        QTest::addColumn<bool>("accepted");
        // clang-format off
        QTest::newRow("exactly 120 asks nothing") << "700" << "573" << "2560" << 120.0f << 0 << true << true;
        QTest::newRow("exactly 90 asks, Yes") << "1000" << "573" << "3227" << 90.0f << int(QMessageBox::Question) << true << true;
        QTest::newRow("exactly 90 asks, No") << "1000" << "573" << "3227" << 90.0f << int(QMessageBox::Question) << false << false;
        QTest::newRow("below 90 is an error") << "1000" << "500" << "3133" << 76.86f << int(QMessageBox::Critical) << true << false;
        // clang-format on
    }
    void angleChecks()
    {
        QFETCH(QString, dd2);
        QFETCH(QString, a0);
        QFETCH(QString, Ld);
        QFETCH(float, alpha1);
        QFETCH(int, icon);
        QFETCH(bool, answer);
        QFETCH(bool, accepted);
        reachStep3(TypeA(dd2));
        EnterText(w->Texta0, a0);
        EnterText(w->TextLd, Ld);
        const QString before = w->Textbiao3->text();
        ModalAnswerer answerer;
        answerer.button(icon == int(QMessageBox::Critical) ? QMessageBox::Ok : answer ? QMessageBox::Yes : QMessageBox::No);
        Click(w->cmdα1);
        QCOMPARE(wizard->session().record().alpha1, alpha1);
        QCOMPARE(answerer.seen().size(), icon ? 1 : 0);
        const QString head = "小带轮包角α1不宜小于120°，个别情况可小到90°，\r\n计算结果" + RealText(alpha1);
        if (icon == int(QMessageBox::Question))
            QCOMPARE(answerer.lastText(), head + "°是否合理？\r\n如果不合理，请重新选择小带轮基准直径。");
        if (icon == int(QMessageBox::Critical))
            QCOMPARE(answerer.lastText(), head + "°不合理！请重新选择小带轮基准直径。");
        if (icon)
            QCOMPARE(int(answerer.seen().first().icon), icon);
        FormDaiXing *two = wizard->step2();
        if (accepted) {
            QVERIFY(w->isVisible());
            QVERIFY(w->cmdNext->isEnabled());
            QCOMPARE(w->Textα1->text(), RealText(alpha1) + "°");
            return;
        }
        // Sent back to step 2 to choose another small pulley; step 3 keeps what it showed.
        QVERIFY(two->isVisible());
        QVERIFY(!w->isVisible());
        QCOMPARE(two->focusWidget(), two->TextDd1);
        QCOMPARE(two->TextDd1->selectedText(), QStringLiteral("100"));
        for (QPushButton *b : {two->cmdDd2, two->cmdV, two->cmdNext})
            QVERIFY(!b->isEnabled());
        QCOMPARE(w->Textbiao3->text(), before);
        QCOMPARE(w->Textα1->text(), QString());
        QVERIFY(!w->cmdNext->isEnabled());
        QCOMPARE(wizard->session().record().step3Report, QString());
    }

    // An Ld far below Ld' gives a centre distance not above zero: the angle is refused with the
    // exclamation icon, a message naming Ld' beside which Ld must be read, and nothing changes.
    // A distance shown in exponent form is read back with its exponent, not as its mantissa.
    void centreDistanceNotAboveZero_data()
    {
        QTest::addColumn<QString>("dd2");
        QTest::addColumn<QString>("a0");
        QTest::addColumn<QString>("Ld");
        QTest::addColumn<QString>("a");        // as Texta shows it
        QTest::addColumn<QString>("ldPrime");  // as the message names it
        QTest::addColumn<QString>("nextLd");   // one read beside Ld', "" where no Ld of five digits is
        // clang-format off
        QTest::newRow("Ld 200 below Ld' 1941.81") << "355" << "600" << "200" << "-271" << "1941.81" << "2000";
        QTest::newRow("Ld 100 below Ld' 1613.1") << "280" << "500" << "100" << "-257" << "1613.1" << "1600";
        QTest::newRow("a of 0") << "280" << "1" << "8697" << "0" << "8698.9" << "9999";
        QTest::newRow("a in exponent form") << "280" << "0.0001" << "1600" << "-4.04995E+07" << "8.10006E+07" << "";
        // clang-format on
    }
    void centreDistanceNotAboveZero()
    {
        QFETCH(QString, dd2);
        QFETCH(QString, a0);
        QFETCH(QString, Ld);
        QFETCH(QString, a);
        QFETCH(QString, ldPrime);
        QFETCH(QString, nextLd);
        reachStep3(TypeA(dd2));
        EnterText(w->Texta0, a0);
        EnterText(w->TextLd, Ld);
        QCOMPARE(w->Texta->text(), a);
        const QString list = w->Textbiao3->text();
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        Click(w->cmdα1);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.lastText(), "所取基准长度Ld=" + Ld + "mm使实际中心距a=" + a + "mm，不大于0，不合理！\r\n"
                                          + "基准长度Ld须在初选基准长度Ld＇=" + ldPrime + "mm附近选取，请重新选取。");
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen().first().title, QStringLiteral("普通V带传动设计计算"));
        // Nothing of the refused distance reaches the record, the boxes or the list.
        QCOMPARE(wizard->session().record().a, 0.0f);
        QCOMPARE(wizard->session().record().alpha1, 0.0f);
        QCOMPARE(wizard->session().record().step3Report, QString());
        QCOMPARE(w->Textα1->text(), QString());
        QCOMPARE(w->Textbiao3->text(), list);
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->isVisible());
        // The designer reads Ld again.
        QCOMPARE(w->focusWidget(), w->TextLd);
        QCOMPARE(w->TextLd->selectedText(), Ld);
        if (nextLd.isEmpty())
            return;
        EnterText(w->TextLd, nextLd);
        QVERIFY(w->Texta->text().toDouble() > 0);
        ModalAnswerer none;
        Click(w->cmdα1);
        QVERIFY(wizard->session().record().alpha1 > 0 && wizard->session().record().alpha1 <= 180);
        QVERIFY(wizard->session().record().a > 0);
    }

    void clearingA0()
    {
        reachStep3();
        FillStep3(*wizard, Step3Data{});
        QVERIFY(w->cmdNext->isEnabled());
        const bool before = wizard->session().record().step3Changed;
        EnterText(w->Texta0, "");
        QCOMPARE(w->TextLd1->text(), QString());
        QCOMPARE(w->TextLd->text(), QString());
        QCOMPARE(w->Texta->text(), QString());
        QVERIFY(!w->TextLd->isEnabled());
        QVERIFY(!w->cmdα1->isEnabled());
        // The emptied Ld is an edit: the list that still says Ld=1600 cannot lead on.
        QVERIFY(!w->cmdNext->isEnabled());
        QCOMPARE(wizard->session().record().Ld, 0.0f);
        QCOMPARE(wizard->session().record().Ld0, 0.0f);
        QVERIFY(wizard->session().record().step3Changed || !before);
        for (QLineEdit *box : {w->TextLd1, w->TextLd, w->Texta, w->Textα1})
            QCOMPARE(CurrentBoxColour(box), BoxColour::ButtonFace);
    }

    void a0ChangeKeepsCentreDistance()
    {
        reachStep3();
        EnterText(w->Texta0, "500");
        EnterText(w->TextLd, "1600");
        EnterText(w->Texta0, "600");
        QCOMPARE(w->TextLd1->text(), QStringLiteral("1810.4"));
        QCOMPARE(w->Texta->text(), QStringLiteral("493"));  // follows only Ld
    }

    void tabOrder()
    {
        reachStep3();
        const QList<QWidget *> expected = {w->Texta0, w->TextLd, w->cmdα1, w->cmdNext, w->cmdBack, w->cmdEnd};
        QCOMPARE(TabStops(w), expected);
    }
};

QTEST_MAIN(TestStep3)
#include "tst_step3.moc"
