#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>

#include "app/wizard.h"
#include "core/number_text.h"
#include "interp/form_cha.h"
#include "reference/pictures.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "shell/twips.h"
#include "steps/form_z.h"
#include "testkit.h"
#include "testkit_session.h"

namespace {

const QString kCrLfText = QStringLiteral("\r\n");

// The list as step 3 leaves it: header, step 1, step 2 and step 3 lines.
const QString kList3 = ListThroughStep3(QStringLiteral("620"), QStringLiteral("163.37"));

QString Question(const QString &z)
{
    return QStringLiteral("V带根数Z通常应小于8～10根，计算结果") + z + QStringLiteral("根是否合理？") + kCrLfText
           + QStringLiteral("如果不合理，请重新选择V带型号。");
}

// What a refused or declined belt-number click must leave as it was.
struct Step4State
{
    QString textZ;
    BoxColour colourZ;
    QString list;
    QString report;
    bool cmdZ, next, back;
    bool step3Changed, step4Changed, step5Changed;
};

}  // namespace

// Step 4 through its real widgets: the four factors, the belt-number button and its question,
// the table viewer, and the way on to step 5 or back to steps 2 and 3.
class TestStep4 : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;
    FormZ *w = nullptr;

    // As Next of a changed step 3 brings the designer here.
    void reachStep4(float Pc = 8.8f)
    {
        wizard->session().setPc(Pc);
        ShowAsListThroughStep3(*wizard, kList3);
        wizard->session().markChanged(3);
        wizard->next(3);
        w = wizard->step4();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    QLineEdit *box(const QString &name) const
    {
        if (name == QLatin1String("P1"))
            return w->TextP1;
        if (name == QLatin1String("dP1"))
            return w->TextΔP1;
        if (name == QLatin1String("Ka"))
            return w->TextKα;
        return w->TextKL;
    }

    // Each edit "box=text" replaces the box's text by keys, as the designer would.
    void edit(const QStringList &edits)
    {
        for (const QString &e : edits) {
            const qsizetype at = e.indexOf(QLatin1Char('='));
            EnterText(box(e.left(at)), e.mid(at + 1));
        }
    }

    void typeFactors(const QString &P1, const QString &dP1, const QString &Ka, const QString &KL)
    {
        TypeText(w->TextP1, P1);
        TypeText(w->TextΔP1, dP1);
        TypeText(w->TextKα, Ka);
        TypeText(w->TextKL, KL);
    }

    void confirmZ(QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        ModalAnswerer answerer;
        answerer.button(answer);
        QTest::mouseClick(w->cmdZ, Qt::LeftButton);
        QVERIFY(answerer.done());
    }

    Step4State state() const
    {
        const DesignRecord &r = wizard->session().record();
        return {
            w->TextZ->text(),        CurrentBoxColour(w->TextZ), w->Textbiao4->text(), r.step4Report,  w->cmdZ->isEnabled(),
            w->cmdNext->isEnabled(), w->cmdBack->isEnabled(),    r.step3Changed,       r.step4Changed, r.step5Changed};
    }

    static void compareState(const Step4State &a, const Step4State &b)
    {
        QCOMPARE(a.textZ, b.textZ);
        QCOMPARE(a.colourZ, b.colourZ);
        QCOMPARE(a.list, b.list);
        QCOMPARE(a.report, b.report);
        QCOMPARE(a.cmdZ, b.cmdZ);
        QCOMPARE(a.next, b.next);
        QCOMPARE(a.back, b.back);
        QCOMPARE(a.step3Changed, b.step3Changed);
        QCOMPARE(a.step4Changed, b.step4Changed);
        QCOMPARE(a.step5Changed, b.step5Changed);
    }

private slots:
    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    void startState()
    {
        reachStep4();
        QCOMPARE(w->size(), TwipsSize(11910, 8220));
        QCOMPARE(w->Textbiao4->text(), kList3);
        QCOMPARE(w->Textbiao4->geometry(), TwipsRect(8070, 2010, 3450, 5010));
        QCOMPARE(w->TextP1->geometry(), TwipsRect(3315, 285, 1000, 315));
        QCOMPARE(w->TextZ->geometry(), TwipsRect(1905, 705, 1000, 315));
        QCOMPARE(w->cmdEnd->geometry(), TwipsRect(7995, 7350, 1200, 500));
        for (QLineEdit *b : {w->TextP1, w->TextΔP1, w->TextKα, w->TextKL})
            QVERIFY(b->text().isEmpty());
        QCOMPARE(w->TextP1->maxLength(), 5);
        QCOMPARE(w->TextKL->maxLength(), 4);
        QVERIFY(w->TextZ->text().isEmpty());
        QVERIFY(!w->TextZ->isEnabled());
        QCOMPARE(CurrentBoxColour(w->TextZ), BoxColour::ButtonFace);
        QVERIFY(w->cmdCha1->isEnabled());
        QVERIFY(w->cmdEnd->isEnabled());
        for (QPushButton *b : {w->cmdCha2, w->cmdCha3, w->cmdZ, w->cmdNext, w->cmdBack})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // Next of step 3 gave the ratio hint; with no speeds in this fixture it has no ratio.
        QCOMPARE(w->Labeli->text(), QStringLiteral("系统提示：传动比i="));
    }

    void keysReachTheBoxesThroughTheFilter()
    {
        reachStep4();
        TypeText(w->TextKα, QStringLiteral(".a-0.9.5"));
        QCOMPARE(w->TextKα->text(), QStringLiteral("0.95"));
        QCOMPARE(wizard->session().record().Kalpha, 0.95f);
    }

    void beltCountButtonRule_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no edit") << QStringList{} << false;
        QTest::newRow("P1 before KL leaves it as it was") << QStringList{"P1=2"} << false;
        QTest::newRow("Kα before KL leaves it as it was") << QStringList{"Ka=0.95"} << false;
        QTest::newRow("KL alone enables") << QStringList{"KL=1"} << true;
        QTest::newRow("P1 after KL") << QStringList{"KL=1", "P1=2"} << true;
        QTest::newRow("ΔP1 left empty disables nothing") << QStringList{"P1=2", "Ka=1", "KL=1"} << true;
        QTest::newRow("emptying KL disables") << QStringList{"KL=1", "KL="} << false;
        QTest::newRow("KL zero disables") << QStringList{"P1=2", "KL=0"} << false;
        QTest::newRow("ΔP1 zero disables") << QStringList{"KL=1", "dP1=0"} << false;
        QTest::newRow("ΔP1 emptied disables") << QStringList{"KL=1", "dP1=0.1", "dP1="} << false;
        QTest::newRow("Kα zero disables") << QStringList{"KL=1", "Ka=0"} << false;
        QTest::newRow("P1 emptied disables") << QStringList{"KL=1", "P1=2", "P1="} << false;
        QTest::newRow("a later non-zero factor enables again") << QStringList{"KL=1", "dP1=0", "Ka=0.95"} << true;
        QTest::newRow("a KL text of 0 counts as typed") << QStringList{"KL=0", "P1=2"} << true;
        QTest::newRow("P1 with KL emptied stays disabled") << QStringList{"KL=1", "KL=", "P1=2"} << false;
    }
    void beltCountButtonRule()
    {
        QFETCH(QStringList, edits);
        QFETCH(bool, enabled);
        reachStep4();
        edit(edits);
        QCOMPARE(w->cmdZ->isEnabled(), enabled);
    }

    void interpolationButtonsUnlockInOrder()
    {
        reachStep4();
        TypeText(w->TextKα, QStringLiteral("1"));
        QVERIFY(!w->cmdCha2->isEnabled());
        QVERIFY(!w->cmdCha3->isEnabled());
        TypeText(w->TextP1, QStringLiteral("2"));
        QVERIFY(w->cmdCha2->isEnabled());
        QVERIFY(!w->cmdCha3->isEnabled());
        EnterText(w->TextP1, QString());
        QVERIFY(w->cmdCha2->isEnabled());
        TypeText(w->TextΔP1, QStringLiteral("0"));
        QVERIFY(w->cmdCha3->isEnabled());

        for (int index = 1; index <= 3; ++index) {
            QPushButton *button = index == 1 ? w->cmdCha1 : index == 2 ? w->cmdCha2 : w->cmdCha3;
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(wizard->openDialog(index));
            QVERIFY(wizard->openDialog(index)->isVisible());
        }
        // The step window stays visible and usable beside the dialogs.
        QVERIFY(w->isVisible());
    }

    void closedDialogFocusesItsFactorBox_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("boxName");
        QTest::newRow("P1") << 1 << "TextP1";
        QTest::newRow("ΔP1") << 2 << "TextΔP1";
        QTest::newRow("Kα") << 3 << "TextKα";
    }
    void closedDialogFocusesItsFactorBox()
    {
        QFETCH(int, index);
        QFETCH(QString, boxName);
        reachStep4();
        TypeText(w->TextKL, QStringLiteral("0.99"));
        w->focusFactorBox(index);
        QCOMPARE(w->focusWidget()->objectName(), boxName);
        QCOMPARE(w->TextKL->text(), QStringLiteral("0.99"));
    }

    void wholeQuotientGainsOneBelt()
    {
        reachStep4(8.0f);
        TypeText(w->TextP1, QStringLiteral("2"));
        TypeText(w->TextKα, QStringLiteral("1"));
        QVERIFY(!w->cmdZ->isEnabled());
        TypeText(w->TextKL, QStringLiteral("1"));
        QVERIFY(w->cmdZ->isEnabled());
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Yes);
        QTest::mouseClick(w->cmdZ, Qt::LeftButton);
        QVERIFY(answerer.done());
        QCOMPARE(wizard->session().record().z, 5.0f);
        QCOMPARE(answerer.lastText(), Question(QStringLiteral("5")));
        QCOMPARE(w->TextZ->text(), QStringLiteral("5根"));
    }

    void questionForEveryZ_data()
    {
        QTest::addColumn<float>("Pc");
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<QString>("z");
        QTest::newRow("one belt") << 1.0f << QStringList{"2", "", "1", "1"} << "1";
        QTest::newRow("worked example") << 8.8f << QStringList{"1.92", "0.17", "0.95", "0.99"} << "5";
        QTest::newRow("eight belts") << 8.8f << QStringList{"1", "0.2", "0.95", "0.99"} << "8";
        QTest::newRow("twenty belts") << 39.0f << QStringList{"2", "", "1", "1"} << "20";
    }
    void questionForEveryZ()
    {
        QFETCH(float, Pc);
        QFETCH(QStringList, factors);
        QFETCH(QString, z);
        reachStep4(Pc);
        typeFactors(factors[0], factors[1], factors[2], factors[3]);
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Yes);
        QTest::mouseClick(w->cmdZ, Qt::LeftButton);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.seen().size(), 1);
        const ModalAnswerer::Seen &seen = answerer.seen().first();
        QCOMPARE(seen.text, Question(z));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.title, QStringLiteral("普通V带传动设计计算"));
        QCOMPARE(RealText(wizard->session().record().z), z);
        QCOMPARE(w->TextZ->text(), z + QStringLiteral("根"));
        QVERIFY(w->cmdNext->isEnabled());
    }

    void yesBuildsListAndSegment()
    {
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        const bool step3Changed = wizard->session().record().step3Changed;
        confirmZ();
        const QString segment = QStringLiteral(
            "≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n"
            "·单根V带的基本额定功率P1=1.92(kW)\r\n"
            "·i≠1时额定功率的增量ΔP1=0.17(kW)\r\n"
            "·包角修正系数Kα=0.95\r\n"
            "·带长修正系数KL=0.99\r\n"
            "·V带的根数Z=5根\r\n");
        QCOMPARE(wizard->session().record().z, 5.0f);
        QCOMPARE(w->TextZ->text(), QStringLiteral("5根"));
        QCOMPARE(CurrentBoxColour(w->TextZ), BoxColour::Window);
        QCOMPARE(w->Textbiao4->text(), kList3 + segment);
        QCOMPARE(wizard->session().record().step4Report, segment);
        QVERIFY(w->cmdNext->isEnabled());
        QVERIFY(w->cmdBack->isEnabled());
        QCOMPARE(wizard->session().record().step3Changed, step3Changed);
        QVERIFY(wizard->session().record().step4Changed);
        QVERIFY(wizard->session().record().step5Changed);

        confirmZ();
        QCOMPARE(w->Textbiao4->text(), kList3 + segment);
        QCOMPARE(wizard->session().record().step4Report, segment);
    }

    void editAfterConfirmKeepsOldLinesUntilConfirmedAgain()
    {
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        confirmZ();
        const QString confirmedList = w->Textbiao4->text();

        EnterText(w->TextKL, QStringLiteral("0.8"));
        QCOMPARE(w->TextZ->text(), QStringLiteral("5根"));
        QCOMPARE(CurrentBoxColour(w->TextZ), BoxColour::ButtonFace);
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->cmdBack->isEnabled());
        QCOMPARE(w->Textbiao4->text(), confirmedList);

        confirmZ();
        QCOMPARE(w->TextZ->text(), QStringLiteral("6根"));
        const QString list = w->Textbiao4->text();
        QVERIFY(list.startsWith(kList3));
        QCOMPARE(list.count(QStringLiteral("·V带的根数Z=")), 1);
        QVERIFY(list.endsWith(QStringLiteral("·带长修正系数KL=0.8\r\n·V带的根数Z=6根\r\n")));
    }

    void noReturnsToStep2AndChangesNothingElse()
    {
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        confirmZ();
        EnterText(w->TextKL, QStringLiteral("0.8"));
        const Step4State before = state();

        ModalAnswerer answerer;
        answerer.button(QMessageBox::No);
        QTest::mouseClick(w->cmdZ, Qt::LeftButton);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.lastText(), Question(QStringLiteral("6")));

        StepWindow *step2 = wizard->step(2);
        QVERIFY(step2->isVisible());
        QVERIFY(!w->isVisible());
        auto *types = step2->findChild<QComboBox *>(QStringLiteral("ComboDaiXing"));
        QVERIFY(types);
        QCOMPARE(step2->focusWidget(), types);
        QCOMPARE(wizard->session().record().z, 6.0f);
        compareState(state(), before);
    }

    void refusedComputationChangesNothing_data()
    {
        QTest::addColumn<float>("Pc");
        QTest::addColumn<QStringList>("edits");
        QTest::newRow("P1 + ΔP1 = 0") << 8.8f << QStringList{"P1=", "dP1=", "Ka=1"};
        QTest::newRow("Kα = 0") << 8.8f << QStringList{"Ka=", "P1=2"};
        QTest::newRow("KL = 0") << 8.8f << QStringList{"KL=0", "P1=2"};
        QTest::newRow("quotient too large for a real") << 1e36f << QStringList{"P1=0.001", "dP1=", "Ka=0.001", "KL=0.01"};
    }
    void refusedComputationChangesNothing()
    {
        QFETCH(float, Pc);
        QFETCH(QStringList, edits);
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        confirmZ();
        wizard->session().setPc(Pc);
        edit(edits);
        QVERIFY(w->cmdZ->isEnabled());
        const Step4State before = state();

        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        QTest::mouseClick(w->cmdZ, Qt::LeftButton);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text, QStringLiteral("无效的参数！"));
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
        QCOMPARE(wizard->session().record().z, 5.0f);
        QVERIFY(w->isVisible());
        compareState(state(), before);
    }

    void nextCarriesTheListToStep5()
    {
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        confirmZ();
        EditRecord(*wizard, [&](DesignRecord &r) { r.step5Report = QStringLiteral("≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n·old step 5\r\n"); });
        QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        StepWindow *step5 = wizard->step(5);
        QVERIFY(step5->isVisible());
        QVERIFY(!w->isVisible());
        QCOMPARE(step5->listBox()->text(), w->Textbiao4->text() + wizard->session().record().step5Report);
        QVERIFY(wizard->session().record().step4Changed);
        QVERIFY(wizard->session().record().step5Changed);
    }

    void backShowsStep3Unchanged()
    {
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        confirmZ();
        QTest::mouseClick(w->cmdBack, Qt::LeftButton);
        QVERIFY(wizard->step(3)->isVisible());
        QVERIFY(!w->isVisible());
        QVERIFY(!wizard->session().record().step3Changed);
        QCOMPARE(wizard->step(3)->listBox()->text(), kList3);
    }

    void tabOrderFollowsTheTabIndices()
    {
        reachStep4(8.8f);
        typeFactors("1.92", "0.17", "0.95", "0.99");
        confirmZ();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->TextP1->setFocus(Qt::TabFocusReason);
        QStringList order{w->focusWidget()->objectName()};
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"TextP1", "cmdCha1", "TextΔP1", "cmdCha2", "TextKα", "cmdCha3", "TextKL", "cmdZ",
                                     "cmdNext", "cmdBack", "cmdEnd", "vsbMap", "hsbMap", "TextP1"}));
    }

    void tableViewerStart()
    {
        reachStep4();
        QCOMPARE(w->Frame1->geometry(), TwipsRect(315, 2010, 7200, 5550));
        QCOMPARE(w->Frame1->title(), QStringLiteral("从下列表中分别选取下列参数"));
        QCOMPARE(w->picMap->parentWidget(), w->Frame1);
        QCOMPARE(w->picMap->geometry(), QRect(0, 0, 534, 1874));
        QCOMPARE(w->vsbMap->geometry(), TwipsRect(7515, 2010, 300, 5550));
        QCOMPARE(w->hsbMap->geometry(), TwipsRect(315, 7560, 7200, 300));
        for (QScrollBar *bar : {w->vsbMap, w->hsbMap}) {
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->singleStep(), 100);
            QCOMPARE(bar->pageStep(), 500);
            QCOMPARE(bar->value(), 0);
        }
        QCOMPARE(w->vsbMap->orientation(), Qt::Vertical);
        QCOMPARE(w->vsbMap->maximum(), 22560);
        QCOMPARE(w->hsbMap->orientation(), Qt::Horizontal);
        QCOMPARE(w->hsbMap->maximum(), 810);
    }

    void verticalBarPlacesThePicture_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("top");
        QTest::newRow("P1 table") << 0 << 0;
        QTest::newRow("ΔP1 table") << 12810 << -854;
        QTest::newRow("Kα table") << 19005 << -1267;
        QTest::newRow("KL table") << 20235 << -1349;
        QTest::newRow("maximum") << 22560 << -1504;
    }
    void verticalBarPlacesThePicture()
    {
        QFETCH(int, value);
        QFETCH(int, top);
        reachStep4();
        w->vsbMap->setValue(value);
        QCOMPARE(w->picMap->pos(), QPoint(0, top));
        if (value == w->vsbMap->maximum())
            QCOMPARE(w->picMap->geometry().bottom(), w->Frame1->height() - 1);
    }

    void horizontalMaximumMeetsTheRightEdge()
    {
        reachStep4();
        w->vsbMap->setValue(12810);
        w->hsbMap->setValue(810);
        QCOMPARE(w->picMap->pos(), QPoint(-54, -854));
        QCOMPARE(w->picMap->x() + 534, w->Frame1->width());
        QCOMPARE(w->Frame1->width(), 480);
    }

    void barsMoveByArrowPageAndDrag()
    {
        reachStep4();
        QTest::keyClick(w->vsbMap, Qt::Key_Down);
        QCOMPARE(w->vsbMap->value(), 100);
        QCOMPARE(w->picMap->y(), -7);
        QTest::keyClick(w->vsbMap, Qt::Key_PageDown);
        QCOMPARE(w->vsbMap->value(), 600);
        QCOMPARE(w->picMap->y(), -40);
        QTest::keyClick(w->hsbMap, Qt::Key_Right);
        QCOMPARE(w->hsbMap->value(), 100);
        QCOMPARE(w->picMap->x(), -7);
        QTest::keyClick(w->hsbMap, Qt::Key_Left);
        QCOMPARE(w->picMap->x(), 0);

        // Dragging the thumb: the picture follows before the button is released.
        QStyleOptionSlider option;
        option.initFrom(w->vsbMap);
        option.orientation = Qt::Vertical;
        option.minimum = w->vsbMap->minimum();
        option.maximum = w->vsbMap->maximum();
        option.sliderPosition = w->vsbMap->sliderPosition();
        option.sliderValue = w->vsbMap->value();
        option.singleStep = w->vsbMap->singleStep();
        option.pageStep = w->vsbMap->pageStep();
        const QRect thumb = w->vsbMap->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                                               w->vsbMap);
        QTest::mousePress(w->vsbMap, Qt::LeftButton, Qt::NoModifier, thumb.center());
        QTest::mouseMove(w->vsbMap, thumb.center() + QPoint(0, 100));
        QVERIFY(w->vsbMap->isSliderDown());
        const int dragged = w->vsbMap->sliderPosition();
        QVERIFY(dragged > 600);
        QCOMPARE(w->picMap->y(), -Px(dragged));
        QTest::mouseRelease(w->vsbMap, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(0, 100));
        QCOMPARE(w->picMap->y(), -Px(w->vsbMap->value()));
    }

    void viewerKeepsItsPositionWhileHidden()
    {
        reachStep4();
        w->vsbMap->setValue(19005);
        w->hsbMap->setValue(400);
        w->hide();
        w->show();
        QCOMPARE(w->vsbMap->value(), 19005);
        QCOMPARE(w->hsbMap->value(), 400);
        QCOMPARE(w->picMap->pos(), QPoint(-27, -1267));
    }
};

QTEST_MAIN(TestStep4)
#include "tst_step4.moc"
