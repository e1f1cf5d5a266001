#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/wizard.h"
#include "core/design_math.h"
#include "reference/pictures.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "shell/twips.h"
#include "steps/form_f0.h"
#include "steps/form_z.h"
#include "testkit.h"
#include "testkit_drive.h"
#include "testkit_session.h"

namespace {

const QString kList3 = ListThroughStep3(QStringLiteral("750"), QStringLiteral("166.25"));

const QString kSeparator = QStringLiteral("≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n");

constexpr PulleyStructure kSolid = PulleyStructure::Solid;
constexpr PulleyStructure kWeb = PulleyStructure::Web;
constexpr PulleyStructure kSpoked = PulleyStructure::Spoked;

}  // namespace

// Step 5 through its real widgets, entered as the designer enters it: step 4 completed with its
// own boxes and buttons, then its Next. The record holds what steps 1 to 3 would have written
// for the worked example: A-type belt, dd1 = 100, dd2 = 280, n1 = 1440, a = 750.
class TestStep5 : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;
    FormZ *z = nullptr;
    FormF0 *w = nullptr;

    void answerZ(QPushButton *button)
    {
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(answerer.done());
    }

    void reachStep5()
    {
        EditRecord(*wizard, [](DesignRecord &r) {
            r.Pc = 8.8f;
            r.q = 0.1f;
            r.v = 7.54f;
            r.alpha1 = 166.25f;
            r.smallPulleyStructure = PulleyStructure::Solid;
            r.largePulleyStructure = PulleyStructure::Web;
            r.step3Changed = true;
        });
        ShowAsListThroughStep3(*wizard, kList3);
        wizard->next(3);
        z = wizard->step4();
        TypeText(z->TextP1, QStringLiteral("1.92"));
        TypeText(z->TextΔP1, QStringLiteral("0.17"));
        TypeText(z->TextKα, QStringLiteral("0.95"));
        TypeText(z->TextKL, QStringLiteral("0.99"));
        answerZ(z->cmdZ);
        QCOMPARE(wizard->session().record().z, 5.0f);
        QTest::mouseClick(z->cmdNext, Qt::LeftButton);
        w = wizard->step5();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // Unlike the kit's Click, presses a disabled button too: what a locked button does is tested.
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Back to step 4, a factor retyped there, z confirmed again and Next: step-4 data changed.
    void reenterAfterStep4Change(const QString &KL)
    {
        click(w->cmdBack);
        EnterText(z->TextKL, KL);
        answerZ(z->cmdZ);
        click(z->cmdNext);
    }

    QStringList enabledButtons() const
    {
        QStringList names;
        for (QPushButton *b : {w->cmdF0, w->cmdFQ, w->cmdJG, w->cmdEnd, w->cmdBack, w->cmdSave, w->cmdPrint, w->cmdReport})
            if (b->isEnabled())
                names << b->objectName();
        return names;
    }

    QStringList shownPictures() const
    {
        QStringList names;
        for (PictureBox *p : {w->PicSX1, w->PicFB1, w->PicLF1, w->PicFB2, w->PicLF2})
            if (p->isVisibleTo(w))
                names << p->objectName();
        return names;
    }

    QStringList shownLabels() const
    {
        QStringList names;
        for (QLabel *l : {w->Label1, w->Label2, w->Label3, w->Label4})
            if (l->isVisibleTo(w))
                names << l->objectName();
        return names;
    }

    static QString Segment(const QString &F0, const QString &FQ, const QString &label1, const QString &label3,
                           const QString &label2, const QString &label4)
    {
        return kSeparator + QStringLiteral("·V带的张紧力F0=") + F0 + QStringLiteral("N\r\n")
               + QStringLiteral("·作用在轴上的载荷FQ=") + FQ + QStringLiteral("N\r\n") + QStringLiteral("·") + label1
               + QStringLiteral("\r\n·") + label3 + QStringLiteral("\r\n·") + label2 + QStringLiteral("\r\n·") + label4
               + QStringLiteral("\r\n");
    }

private slots:
    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    void firstEntryUnlocksInOrder()
    {
        reachStep5();
        QVERIFY(w->isVisible());
        QVERIFY(!z->isVisible());
        QVERIFY(wizard->session().record().step5Changed);
        QCOMPARE(w->Textbiao5->text(), z->Textbiao4->text());
        QVERIFY(w->TextF0->text().isEmpty());
        QVERIFY(w->TextFQ->text().isEmpty());
        QCOMPARE(CurrentBoxColour(w->TextF0), BoxColour::ButtonFace);
        QCOMPARE(CurrentBoxColour(w->TextFQ), BoxColour::ButtonFace);
        QVERIFY(shownPictures().isEmpty());
        QVERIFY(shownLabels().isEmpty());
        QCOMPARE(enabledButtons(), QStringList{"cmdF0"});

        // Buttons that are not unlocked yet do nothing.
        click(w->cmdJG);
        click(w->cmdFQ);
        QVERIFY(w->TextFQ->text().isEmpty());
        QVERIFY(shownLabels().isEmpty());

        click(w->cmdF0);
        QCOMPARE(enabledButtons(), (QStringList{"cmdF0", "cmdFQ"}));
        click(w->cmdFQ);
        QCOMPARE(enabledButtons(), (QStringList{"cmdF0", "cmdFQ", "cmdJG"}));
        click(w->cmdJG);
        QCOMPARE(enabledButtons(),
                 (QStringList{"cmdF0", "cmdFQ", "cmdJG", "cmdEnd", "cmdBack", "cmdSave", "cmdPrint", "cmdReport"}));
    }

    void workedExample()
    {
        reachStep5();
        click(w->cmdF0);
        QCOMPARE(w->TextF0->text(), QStringLiteral("196.11N"));
        QCOMPARE(wizard->session().record().F0, 196.11f);
        QCOMPARE(CurrentBoxColour(w->TextF0), BoxColour::Window);
        QCOMPARE(CurrentBoxColour(w->TextFQ), BoxColour::ButtonFace);
        click(w->cmdFQ);
        // 2 × 5 × 196.11 × sin(83.125°) = 1946.99…, rounded to "1947." and shown without the point.
        QCOMPARE(w->TextFQ->text(), QStringLiteral("1947N"));
        QCOMPARE(wizard->session().record().FQ, 1947.0f);
        QCOMPARE(CurrentBoxColour(w->TextFQ), BoxColour::Window);
        click(w->cmdJG);

        QCOMPARE(shownPictures(), (QStringList{"PicSX1", "PicFB2"}));
        QCOMPARE(shownLabels(), (QStringList{"Label1", "Label2"}));
        QCOMPARE(w->Label1->text(), QStringLiteral("小带轮结构推荐使用实心式结构"));
        QCOMPARE(w->Label2->text(), QStringLiteral("大带轮结构推荐使用腹板式结构"));
        QVERIFY(w->Label3->text().isEmpty());
        QVERIFY(w->Label4->text().isEmpty());
        QVERIFY(w->Label1->width() >= w->Label1->fontMetrics().horizontalAdvance(w->Label1->text()));

        const QString segment = kSeparator
                                + QStringLiteral(
                                    "·V带的张紧力F0=196.11N\r\n"
                                    "·作用在轴上的载荷FQ=1947N\r\n"
                                    "·小带轮结构推荐使用实心式结构\r\n"
                                    "·\r\n"
                                    "·大带轮结构推荐使用腹板式结构\r\n"
                                    "·\r\n");
        QCOMPARE(w->Textbiao5->text(), z->Textbiao4->text() + segment);
        QCOMPARE(wizard->session().record().step5Report, segment);

        click(w->cmdJG);
        QCOMPARE(w->Textbiao5->text(), z->Textbiao4->text() + segment);
        QCOMPARE(wizard->session().record().step5Report, segment);
    }

    void pulleyStructures_data()
    {
        QTest::addColumn<PulleyStructure>("small");
        QTest::addColumn<int>("Za1");
        QTest::addColumn<PulleyStructure>("large");
        QTest::addColumn<int>("Za2");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QString>("label4");
        // clang-format off
        QTest::newRow("150 solid, 450 spoked")
            << kSolid << 0 << kSpoked << 4 << QStringList{"PicSX1", "PicLF2"} << "" << "大带轮轮辐的数目Za2=4";
        QTest::newRow("250 web, 1000 spoked")
            << kWeb << 0 << kSpoked << 6 << QStringList{"PicFB1", "PicLF2"} << "" << "大带轮轮辐的数目Za2=6";
        QTest::newRow("400 spoked, 1800 spoked") << kSpoked << 4 << kSpoked << 8
                                                 << QStringList{"PicLF1", "PicLF2"} << "小带轮轮辐的数目Za1=4"
                                                 << "大带轮轮辐的数目Za2=8";
        QTest::newRow("250 web, 180 solid") << kWeb << 0 << kSolid << 0 << QStringList{"PicFB1"} << "" << "";
        // clang-format on
    }
    void pulleyStructures()
    {
        QFETCH(PulleyStructure, small);
        QFETCH(int, Za1);
        QFETCH(PulleyStructure, large);
        QFETCH(int, Za2);
        QFETCH(QStringList, pictures);
        QFETCH(QString, label3);
        QFETCH(QString, label4);
        reachStep5();
        EditRecord(*wizard, [&](DesignRecord &r) {
            r.smallPulleyStructure = small;
            r.Za1 = qint16(Za1);
            r.largePulleyStructure = large;
            r.Za2 = qint16(Za2);
        });
        FillStep5(*wizard);
        const DesignRecord &r = wizard->session().record();

        QCOMPARE(shownPictures(), pictures);
        QCOMPARE(w->Label3->text(), label3);
        QCOMPARE(w->Label4->text(), label4);
        QCOMPARE(w->Label3->isVisibleTo(w), !label3.isEmpty());
        QCOMPARE(w->Label4->isVisibleTo(w), !label4.isEmpty());
        const QString label1 = QStringLiteral("小带轮结构推荐使用") + StructureText(small);
        const QString label2 = QStringLiteral("大带轮结构推荐使用") + StructureText(large);
        QCOMPARE(w->Label1->text(), label1);
        QCOMPARE(w->Label2->text(), label2);
        const QString segment = Segment("196.11", "1947", label1, label3, label2, label4);
        QCOMPARE(r.step5Report, segment);
        QCOMPARE(w->Textbiao5->text(), z->Textbiao4->text() + segment);
    }

    void largeSolidAfterSpokedPass()
    {
        reachStep5();
        EditRecord(*wizard, [&](DesignRecord &r) { r.largePulleyStructure = kSpoked; });
        EditRecord(*wizard, [&](DesignRecord &r) { r.Za2 = 4; });
        FillStep5(*wizard);
        QCOMPARE(shownPictures(), (QStringList{"PicSX1", "PicLF2"}));
        QCOMPARE(w->Label4->text(), QStringLiteral("大带轮轮辐的数目Za2=4"));

        // Step 2 would now have a large pulley of 180 mm; the spoke count it last had stays.
        EditRecord(*wizard, [&](DesignRecord &r) { r.largePulleyStructure = kSolid; });
        reenterAfterStep4Change(QStringLiteral("0.99"));
        QVERIFY(shownPictures().isEmpty());
        QVERIFY(shownLabels().isEmpty());
        FillStep5(*wizard);

        QCOMPARE(shownPictures(), QStringList{"PicSX1"});
        QCOMPARE(w->Label2->text(), QStringLiteral("大带轮结构推荐使用实心式结构"));
        QVERIFY(w->Label4->text().isEmpty());
        QVERIFY(!w->Label4->isVisibleTo(w));
        const QStringList lines = wizard->session().record().step5Report.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[5], QStringLiteral("·大带轮结构推荐使用实心式结构"));
        QCOMPARE(lines[6], QStringLiteral("·"));
        QVERIFY(lines[7].isEmpty());
    }

    void backThenNextWithoutChangesKeepsStep5()
    {
        reachStep5();
        FillStep5(*wizard);
        const QString list = w->Textbiao5->text();
        const QString report = wizard->session().record().step5Report;

        click(w->cmdBack);
        QVERIFY(z->isVisible());
        QVERIFY(!w->isVisible());
        QVERIFY(!wizard->session().record().step4Changed);
        QVERIFY(!wizard->session().record().step5Changed);
        QCOMPARE(w->Textbiao5->text(), list);

        click(z->cmdNext);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Textbiao5->text(), list);
        QCOMPARE(enabledButtons(),
                 (QStringList{"cmdF0", "cmdFQ", "cmdJG", "cmdEnd", "cmdBack", "cmdSave", "cmdPrint", "cmdReport"}));
        QCOMPARE(shownPictures(), (QStringList{"PicSX1", "PicFB2"}));

        // A structure that a rebuild would show differently: the button must not rebuild.
        EditRecord(*wizard, [&](DesignRecord &r) { r.smallPulleyStructure = kWeb; });
        FillStep5(*wizard);
        QCOMPARE(w->Textbiao5->text(), list);
        QCOMPARE(wizard->session().record().step5Report, report);
        QCOMPARE(w->Label1->text(), QStringLiteral("小带轮结构推荐使用实心式结构"));
        QCOMPARE(shownPictures(), (QStringList{"PicSX1", "PicFB2"}));
    }

    void reentryAfterStep4Change()
    {
        reachStep5();
        FillStep5(*wizard);
        const QString oldReport = wizard->session().record().step5Report;

        reenterAfterStep4Change(QStringLiteral("0.8"));
        QCOMPARE(wizard->session().record().z, 6.0f);
        QVERIFY(w->isVisible());
        QCOMPARE(enabledButtons(), (QStringList{"cmdF0", "cmdBack"}));
        QVERIFY(shownPictures().isEmpty());
        QVERIFY(shownLabels().isEmpty());
        QCOMPARE(w->TextF0->text(), QStringLiteral("196.11N"));
        QCOMPARE(w->TextFQ->text(), QStringLiteral("1947N"));
        QCOMPARE(CurrentBoxColour(w->TextF0), BoxColour::Window);
        QCOMPARE(CurrentBoxColour(w->TextFQ), BoxColour::Window);
        QCOMPARE(w->Textbiao5->text(), z->Textbiao4->text() + oldReport);
        QVERIFY(wizard->session().record().step5Changed);

        click(w->cmdF0);
        QCOMPARE(enabledButtons(), (QStringList{"cmdF0", "cmdFQ", "cmdBack"}));
        click(w->cmdFQ);
        click(w->cmdJG);
        QVERIFY(w->cmdEnd->isEnabled());
        QVERIFY(wizard->session().record().step5Report != oldReport);
        QCOMPARE(w->Textbiao5->text(), z->Textbiao4->text() + wizard->session().record().step5Report);
        QVERIFY(w->Textbiao5->text().contains(QStringLiteral("·V带的根数Z=6根\r\n")));
        QCOMPARE(w->Textbiao5->text().count(kSeparator), 4);
    }

    void refusedTensionChangesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("afterResult");
        QTest::newRow("v = 0, first click") << "v" << false;
        QTest::newRow("v = 0, after a result") << "v" << true;
        QTest::newRow("Kα = 0") << "Kalpha" << true;
        QTest::newRow("z = 0") << "z" << true;
    }
    void refusedTensionChangesNothing()
    {
        QFETCH(QString, field);
        QFETCH(bool, afterResult);
        reachStep5();
        if (afterResult)
            click(w->cmdF0);
        const QString text = w->TextF0->text();
        const BoxColour colour = CurrentBoxColour(w->TextF0);
        const float F0 = wizard->session().record().F0;
        const QStringList enabled = enabledButtons();
        EditRecord(*wizard, [&](DesignRecord &r) {
            (field == QLatin1String("v") ? r.v : field == QLatin1String("z") ? r.z : r.Kalpha) = 0;
        });

        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        click(w->cmdF0);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text, QStringLiteral("无效的参数！"));
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
        QCOMPARE(w->TextF0->text(), text);
        QCOMPARE(CurrentBoxColour(w->TextF0), colour);
        QCOMPARE(wizard->session().record().F0, F0);
        // The only change: Back opens, so a first entry is not left without a way out.
        QStringList expected = enabled;
        if (!expected.contains(QStringLiteral("cmdBack")))
            expected.append(QStringLiteral("cmdBack"));
        const QStringList after = enabledButtons();
        QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(expected.begin(), expected.end()));
    }

    void refusedShaftLoadChangesNothing()
    {
        reachStep5();
        click(w->cmdF0);
        wizard->session().setZ(3e38f);
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        click(w->cmdFQ);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.lastText(), QStringLiteral("无效的参数！"));
        QVERIFY(w->TextFQ->text().isEmpty());
        QCOMPARE(CurrentBoxColour(w->TextFQ), BoxColour::ButtonFace);
        QCOMPARE(wizard->session().record().FQ, 0.0f);
        QVERIFY(!w->cmdJG->isEnabled());
        QVERIFY(w->cmdBack->isEnabled());  // the way out of a first entry
    }

    void layoutAndTabOrder()
    {
        reachStep5();
        FillStep5(*wizard);
        QCOMPARE(w->size(), TwipsSize(11910, 8220));
        QCOMPARE(w->Textbiao5->geometry(), TwipsRect(7875, 270, 3600, 6000));
        QCOMPARE(w->cmdBack->geometry(), TwipsRect(9120, 7380, 1200, 500));
        QCOMPARE(w->cmdEnd->geometry(), TwipsRect(10320, 7380, 1200, 500));
        QCOMPARE(w->PicFB2->geometry(), QRect(TwipsPoint(210, 3765), QSize(444, 175)));
        QCOMPARE(w->PicSX1->geometry(), QRect(TwipsPoint(1665, 675), QSize(235, 175)));
        // The web drawing of the small pulley reaches under the structure button, which stays on top.
        EditRecord(*wizard, [&](DesignRecord &r) { r.smallPulleyStructure = kWeb; });
        click(w->cmdJG);
        QCOMPARE(w->Frame4->childAt(w->cmdJG->geometry().center()), w->cmdJG);

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->cmdF0->setFocus(Qt::TabFocusReason);
        QStringList order{w->focusWidget()->objectName()};
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        // The window's own order, then the design's own save button.
        QCOMPARE(order, (QStringList{"cmdF0", "cmdFQ", "cmdJG", "cmdEnd", "cmdBack", "cmdSave", "cmdPrint", "cmdReport",
                                     "cmdSaveDesign", "cmdF0"}));
    }
};

QTEST_MAIN(TestStep5)
#include "tst_step5.moc"
