#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/wizard.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "shell/twips.h"
#include "steps/form_dai_xing.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"

// Step 2 through its real widgets: type list, dd1, the dd2 entry dialog and the belt speed.
class TestStep2 : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;
    FormDaiXing *w = nullptr;

    // Step 1 done and Next pressed, as a designer reaches step 2.
    void reachStep2(const Step1Data &data = {})
    {
        DriveToStep(*wizard, 2, {data, TypeA(), {}, {}});
        w = wizard->step2();
    }

private slots:
    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    void startState()
    {
        reachStep2();
        QVERIFY(w->isVisible());
        QVERIFY(!wizard->step1()->isVisible());
        QCOMPARE(w->ComboDaiXing->currentText(), QStringLiteral("V带型号"));
        QCOMPARE(w->ComboDaiXing->count(), 8);
        QCOMPARE(w->Label1->text(), QStringLiteral("尚未选择V带型号"));
        QVERIFY(w->TextDd1->isHidden());
        for (QPushButton *b : {w->cmdDd2, w->cmdV, w->cmdNext, w->cmdBack})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(w->cmdEnd->isEnabled());
        QCOMPARE(w->geometry().size(), QSize(794, 548));
        QCOMPARE(w->ComboDaiXing->geometry(), TwipsRect(6240, 6525, 1065, 300));
        QCOMPARE(w->TextDd1->geometry(), TwipsRect(5835, 300, 1065, 315));
        QCOMPARE(w->Textbiao2->geometry(), TwipsRect(7875, 315, 3600, 4000));
        QCOMPARE(w->TextDd1->maxLength(), 4);
        // The first list of step 2 is step 1's list followed by the still empty segment.
        QCOMPARE(w->Textbiao2->text(), wizard->step1()->Textbiao1->text());
    }

    void typeSelection_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ddMin");
        QTest::addColumn<float>("q");
        QTest::newRow("Y") << 1 << "Y型" << 20 << 0.04f;
        QTest::newRow("A") << 3 << "A型" << 75 << 0.10f;
        QTest::newRow("B") << 4 << "B型" << 125 << 0.17f;
        QTest::newRow("E") << 7 << "E型" << 500 << 0.87f;
    }
    void typeSelection()
    {
        QFETCH(int, entry);
        QFETCH(QString, name);
        QFETCH(int, ddMin);
        QFETCH(float, q);
        reachStep2();
        SelectEntry(w->ComboDaiXing, entry);
        QCOMPARE(wizard->session().record().beltTypeName, name);
        QCOMPARE(int(wizard->session().record().ddMin), ddMin);
        QCOMPARE(wizard->session().record().q, q);
        QCOMPARE(w->Label1->text(), name + "带的最小带轮基准直径为" + QString::number(ddMin) + "mm，请从上表选择(mm)");
        QCOMPARE(w->Label1->size(), w->Label1->sizeHint());
        QVERIFY(w->TextDd1->isVisible());
        // Entry 0 hides the box again but keeps the chosen type in the record.
        SelectEntry(w->ComboDaiXing, 0);
        QVERIFY(w->TextDd1->isHidden());
        QCOMPARE(wizard->session().record().beltTypeName, name);
        QCOMPARE(wizard->session().record().q, q);
    }

    void dd2PromptAndDefault()
    {
        Step1Data s1;
        s1.epsilon = "0.02";
        s1.n2 = "500";
        reachStep2(s1);
        const QString prompt = FillStep2(*wizard, Step2Data{});
        QCOMPARE(prompt, QStringLiteral("系统提示：大带轮直径dd2=284.2mm,请从下表中选取接近的数值进行圆整。"));
        QCOMPARE(w->dd2Computed, 284.2f);
        QCOMPARE(wizard->session().record().dd2, 284.2f);
        QCOMPARE(w->TextDd2->text(), QStringLiteral("284.2mm"));
        QCOMPARE(CurrentBoxColour(w->TextDd2), BoxColour::Window);
    }

    void dd2DialogAnswers_data()
    {
        QTest::addColumn<QString>("answer");  // "<cancel>" presses Cancel
        QTest::addColumn<bool>("taken");
        QTest::addColumn<float>("dd2");
        QTest::newRow("series value") << "280" << true << 280.0f;
        QTest::newRow("with decimals") << "282.5" << true << 282.5f;
        QTest::newRow("cancel") << "<cancel>" << false << 0.0f;
        QTest::newRow("not a number") << "abc" << false << 0.0f;
        QTest::newRow("empty") << "" << false << 0.0f;
        QTest::newRow("too large for a real") << "1e39" << false << 0.0f;
    }
    void dd2DialogAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, taken);
        QFETCH(float, dd2);
        reachStep2();
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, "100");
        QString position;
        ModalAnswerer answerer;
        answerer.then([&](QWidget *dialog) {
            position = QStringLiteral("%1,%2").arg(dialog->x()).arg(dialog->y());
            auto *edit = dialog->findChild<QLineEdit *>();
            QCOMPARE(edit->text(), QStringLiteral("358.88"));
            if (answer == "<cancel>") {
                qobject_cast<QDialog *>(dialog)->reject();
                return;
            }
            EnterText(edit, answer);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Click(w->cmdDd2);
        QVERIFY(answerer.done());
        QCOMPARE(position, QStringLiteral("107,197"));
        QCOMPARE(answerer.seen().first().title, QStringLiteral("普通V带传动设计计算"));
        QCOMPARE(wizard->session().record().dd2, dd2);
        QCOMPARE(w->cmdV->isEnabled(), taken);
        if (!taken) {
            QCOMPARE(w->focusWidget(), w->cmdDd2);
            QCOMPARE(w->TextDd2->text(), QString());
            QCOMPARE(wizard->session().record().largePulleyStructure, PulleyStructure::None);
        }
    }

    // A diameter not above zero is refused with the zero checks' message and asked for again: the
    // second answer decides, and the refused one reaches nothing.
    void dd2NotAboveZero_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("second");  // "<cancel>" presses Cancel
        QTest::addColumn<float>("dd2");
        QTest::newRow("-1, then 355") << "-1"
                                      << "355" << 355.0f;
        QTest::newRow("0, then 280") << "0"
                                     << "280" << 280.0f;
        QTest::newRow("-0, then cancel") << "-0"
                                         << "<cancel>" << 0.0f;
        QTest::newRow("too small for a real, then 355") << "1e-50"
                                                        << "355" << 355.0f;
    }
    void dd2NotAboveZero()
    {
        QFETCH(QString, refused);
        QFETCH(QString, second);
        QFETCH(float, dd2);
        reachStep2();
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, "100");
        QStringList prompts;
        const auto answer = [&prompts](const QString &text) {
            return [text, &prompts](QWidget *dialog) {
                auto *input = qobject_cast<QInputDialog *>(dialog);
                QVERIFY(input);
                prompts << input->labelText();
                auto *edit = dialog->findChild<QLineEdit *>();
                QCOMPARE(edit->text(), QStringLiteral("358.88"));
                if (text == "<cancel>") {
                    qobject_cast<QDialog *>(dialog)->reject();
                    return;
                }
                EnterText(edit, text);
                QTest::keyClick(edit, Qt::Key_Return);
            };
        };
        ModalAnswerer answerer;
        answerer.then(answer(refused)).button(QMessageBox::Ok).then(answer(second));
        Click(w->cmdDd2);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.seen().size(), 3);
        QCOMPARE(answerer.seen().at(1).className, QStringLiteral("QMessageBox"));
        QCOMPARE(answerer.seen().at(1).text, QStringLiteral("无效的参数！"));
        QCOMPARE(answerer.seen().at(1).icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen().at(2).className, QStringLiteral("QInputDialog"));
        const QString prompt = QStringLiteral("系统提示：大带轮直径dd2=358.88mm,请从下表中选取接近的数值进行圆整。");
        QCOMPARE(prompts, QStringList({prompt, prompt}));
        QCOMPARE(wizard->session().record().dd2, dd2);
        const bool taken = second != "<cancel>";
        QCOMPARE(w->cmdV->isEnabled(), taken);
        QCOMPARE(w->TextDd2->text(), taken ? RealText(dd2) + "mm" : QString());
        if (!taken) {
            QCOMPARE(w->focusWidget(), w->cmdDd2);
            QCOMPARE(wizard->session().record().largePulleyStructure, PulleyStructure::None);
        }
    }

    void minimumDiameter_data()
    {
        QTest::addColumn<QString>("dd1");
        QTest::addColumn<bool>("refused");
        QTest::newRow("equal to the minimum passes") << "75" << false;
        QTest::newRow("below the minimum") << "71" << true;
    }
    void minimumDiameter()
    {
        QFETCH(QString, dd1);
        QFETCH(bool, refused);
        reachStep2();
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, dd1);
        ModalAnswerer answerer;
        if (refused)
            answerer.button(QMessageBox::Ok);
        else
            answerer.then([](QWidget *d) { qobject_cast<QDialog *>(d)->reject(); });
        Click(w->cmdDd2);
        QVERIFY(answerer.done());
        const auto seen = answerer.seen().first();
        if (refused) {
            QCOMPARE(seen.text, QStringLiteral("您选择的小带轮基准直径应大于75mm，请重新选择。"));
            QCOMPARE(seen.icon, QMessageBox::Warning);
            QVERIFY(!w->cmdDd2->isEnabled());
            QCOMPARE(w->focusWidget(), w->TextDd1);
            QCOMPARE(w->TextDd1->selectedText(), dd1);
        } else {
            QCOMPARE(seen.className, QStringLiteral("QInputDialog"));
        }
    }

    void beltSpeed_data()
    {
        QTest::addColumn<QString>("n1");
        QTest::addColumn<float>("v");
        QTest::addColumn<bool>("asked");
        QTest::newRow("exactly 5") << "955" << 5.0f << false;
        QTest::newRow("exactly 25") << "4775" << 25.0f << false;
        QTest::newRow("below 5") << "953" << 4.99f << true;
        QTest::newRow("above 25") << "4800" << 25.13f << true;
        QTest::newRow("usual") << "1450" << 7.59f << false;
    }
    void beltSpeed()
    {
        QFETCH(QString, n1);
        QFETCH(float, v);
        QFETCH(bool, asked);
        Step1Data s1;
        s1.n1 = n1;
        reachStep2(s1);
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, "100");
        ModalAnswerer dd2;
        AnswerEntryDialog(dd2, "280");
        Click(w->cmdDd2);
        ModalAnswerer question;
        question.button(QMessageBox::Yes);
        Click(w->cmdV);
        QCOMPARE(wizard->session().record().v, v);
        QCOMPARE(question.done(), asked);
        if (asked) {
            QCOMPARE(question.lastText(), "带速V一般为5～25m/s，计算结果" + RealText(v)
                                              + "m/s是否合理？\r\n如果不合理，请重新选择小带轮基准直径。");
            QCOMPARE(question.seen().first().icon, QMessageBox::Question);
        }
        QCOMPARE(w->TextV->text(), RealText(v) + "m/s");
        QVERIFY(w->cmdNext->isEnabled());
        QVERIFY(w->cmdBack->isEnabled());
    }

    void speedRefused()
    {
        Step1Data s1;
        s1.n1 = "953";
        reachStep2(s1);
        Step2Data s2;
        s2.dd2 = "280";
        s2.speedYes = false;
        FillStep2(*wizard, s2);
        QCOMPARE(wizard->session().record().v, 4.99f);  // kept although refused
        QCOMPARE(w->TextV->text(), QString());
        QCOMPARE(w->focusWidget(), w->TextDd1);
        QCOMPARE(w->TextDd1->selectedText(), QStringLiteral("100"));
        for (QPushButton *b : {w->cmdDd2, w->cmdV, w->cmdNext})
            QVERIFY(!b->isEnabled());
        QCOMPARE(wizard->session().record().step2Report, QString());
    }

    void stepLinesAndSegment()
    {
        reachStep2();
        Step2Data s2;
        s2.dd2 = "280";
        FillStep2(*wizard, s2);
        const QString segment = QStringLiteral(
            "≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n·V带型号：A型\r\n·小带轮基准直径dd1=100mm\r\n"
            "·大带轮基准直径dd2=280mm\r\n·V带传动的带速V=7.59m/s\r\n");
        QCOMPARE(wizard->session().record().step2Report, segment);
        QCOMPARE(w->Textbiao2->text(), wizard->step1()->Textbiao1->text() + segment);
        // Pressing the speed button again rebuilds; it does not append a second segment.
        Click(w->cmdV);
        QCOMPARE(w->Textbiao2->text(), wizard->step1()->Textbiao1->text() + segment);
    }

    void typeChangeAfterDd1()
    {
        reachStep2();
        Step2Data s2;
        s2.dd2 = "280";
        FillStep2(*wizard, s2);
        SelectEntry(w->ComboDaiXing, 4);
        for (QPushButton *b : {w->cmdDd2, w->cmdV, w->cmdNext})
            QVERIFY(!b->isEnabled());
        QCOMPARE(w->TextDd1->text(), QStringLiteral("100"));
        QCOMPARE(wizard->session().record().dd1, 100.0f);
        QCOMPARE(CurrentBoxColour(w->TextDd2), BoxColour::ButtonFace);
        QVERIFY(w->cmdBack->isEnabled());
    }

    void zeroDd1()
    {
        reachStep2();
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, "50");
        QTest::keyClick(w->TextDd1, Qt::Key_Home);
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        QTest::keyClick(w->TextDd1, Qt::Key_Delete);  // "50" becomes "0"
        QVERIFY(answerer.done());
        QCOMPARE(answerer.lastText(), QStringLiteral("无效的参数！"));
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
        QCOMPARE(w->TextDd1->selectedText(), QStringLiteral("0"));
        // The field keeps its value; the dd2 button waits for a diameter the box really shows.
        QCOMPARE(wizard->session().record().dd1, 50.0f);
        QVERIFY(!w->cmdDd2->isEnabled());
        TypeText(w->TextDd1, "90");
        QCOMPARE(w->TextDd1->text(), QStringLiteral("90"));
        QVERIFY(w->cmdDd2->isEnabled());
        QVERIFY(wizard->session().record().step2Changed);
    }

    void structureFollowsDd1()
    {
        reachStep2();
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, "400");
        QCOMPARE(wizard->session().record().smallPulleyStructure, PulleyStructure::Spoked);
        QCOMPARE(int(wizard->session().record().Za1), 4);
        EnterText(w->TextDd1, "150");
        QCOMPARE(wizard->session().record().smallPulleyStructure, PulleyStructure::Solid);
        QCOMPARE(int(wizard->session().record().Za1), 4);  // a solid pulley keeps the last spoke count
    }

    void refusedWithZeroN2()
    {
        ShowAndActivate(wizard->step1());
        Step1Data s1;
        s1.n2 = "100";
        FillStep1(*wizard, s1);
        // "00" reads as 0 without the zero check's refusal.
        FormVdaiMain *first = wizard->step1();
        first->Textn2->setFocus();
        QTest::keyClick(first->Textn2, Qt::Key_Home);
        QTest::keyClick(first->Textn2, Qt::Key_Delete);
        QCOMPARE(first->Textn2->text(), QStringLiteral("00"));
        Click(first->cmdPc);
        Click(first->cmdNext);
        w = wizard->step2();
        ShowAndActivate(w);
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, "100");
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        Click(w->cmdDd2);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.lastText(), QStringLiteral("无效的参数！"));
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
        QCOMPARE(wizard->session().record().dd2, 0.0f);
        QCOMPARE(w->dd2Computed, 0.0f);
        QVERIFY(!w->cmdV->isEnabled());
        QCOMPARE(w->TextDd2->text(), QString());
    }

    void tabOrder()
    {
        reachStep2();
        const QList<QWidget *> expected = {w->ComboDaiXing, w->TextDd1, w->cmdDd2, w->cmdV,
                                           w->cmdNext,      w->cmdBack, w->cmdEnd};
        QCOMPARE(TabStops(w), expected);
    }
};

QTEST_MAIN(TestStep2)
#include "tst_step2.moc"
