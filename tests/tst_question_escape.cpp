#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "steps/form_dai_xing.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "testkit_drive.h"

// Escape on a question that offers only 是 and 否 does nothing, as a system yes/no box ignores
// it: 否 there can send the designer back and drop a step's work. A dialog with 取消 still
// closes on Escape.
class TestQuestionEscape : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

private slots:
    void initTestCase() { PrepareApplication(*qApp); }

    void init()
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
    }

    void cleanup() { wizard.reset(); }

    void escape_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("closes");
        QTest::newRow("belt count question") << "count" << false;
        QTest::newRow("belt speed question") << "speed" << false;
        QTest::newRow("dd2 entry dialog with 取消") << "entry" << true;
    }

    void escape()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, closes);
        QPushButton *opener = nullptr;
        if (dialog == QLatin1String("count")) {
            DriveToStep(*wizard, 4);
            FormZ *four = wizard->step4();
            EnterText(four->TextP1, QStringLiteral("1.92"));
            EnterText(four->TextΔP1, QStringLiteral("0.17"));
            EnterText(four->TextKα, QStringLiteral("0.95"));
            EnterText(four->TextKL, QStringLiteral("0.99"));
            opener = four->cmdZ;
        } else {
            DesignData design;
            design.s1.n1 = QStringLiteral("953");  // v = 4.99 m/s, below the usual range
            DriveToStep(*wizard, 2, design);
            FormDaiXing *two = wizard->step2();
            SelectEntry(two->ComboDaiXing, 3);
            EnterText(two->TextDd1, QStringLiteral("100"));
            if (dialog == QLatin1String("speed")) {
                ModalAnswerer entry;
                AnswerEntryDialog(entry, QStringLiteral("280"));
                Click(two->cmdDd2);
                QTRY_VERIFY(entry.done());
                opener = two->cmdV;
            } else {
                opener = two->cmdDd2;
            }
        }
        StepWindow *from = wizard->step(dialog == QLatin1String("count") ? 4 : 2);

        bool stayed = false;
        bool closedByEscape = false;
        ModalAnswerer answer;
        answer.then([&](QWidget *modal) {
            QPointer<QWidget> open = modal;
            // From the focused button, and through the window as the system delivers a key.
            QWidget *focus = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key_Escape);
            if (open && open->isVisible())
                QTest::keyClick(open->windowHandle(), Qt::Key_Escape);
            QTest::qWait(50);
            stayed = open && open->isVisible();
            closedByEscape = !stayed;
            if (auto *box = qobject_cast<QMessageBox *>(open.data()); box && stayed)
                box->button(QMessageBox::Yes)->click();
        });
        Click(opener);
        QTRY_VERIFY(answer.done());
        QCOMPARE(closedByEscape, closes);
        if (closes) {
            QVERIFY(wizard->step2()->isVisible());
            return;
        }
        QVERIFY(stayed);
        // The question was then answered 是: the step's work is there and the step still shown.
        QVERIFY(from->isVisible());
        if (dialog == QLatin1String("count")) {
            QVERIFY(!wizard->step4()->TextZ->text().isEmpty());
            QVERIFY(wizard->step4()->cmdNext->isEnabled());
        } else {
            QCOMPARE(wizard->step2()->TextV->text(), QStringLiteral("4.99m/s"));
        }
    }
};

QTEST_MAIN(TestQuestionEscape)
#include "tst_question_escape.moc"
