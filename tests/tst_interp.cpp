#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/wizard.h"
#include "interp/form_cha.h"
#include "shell/colours.h"
#include "shell/messages.h"
#include "shell/twips.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "testkit.h"

// The three interpolation dialogs, driven through their real widgets and through the wizard.
class TestInterp : public WindowTest
{
    Q_OBJECT
private slots:
    void cleanup();

    void startState_data();
    void startState();
    void layout_data();
    void layout();
    void lengthLimits_data();
    void lengthLimits();
    void tabOrder();
    void xBoxOpensOnlyWithLowerY_data();
    void xBoxOpensOnlyWithLowerY();
    void calculate_data();
    void calculate();
    void emptiedXCountsAsZero();
    void editAfterCalculationKeepsOldResult();
    void equalLimitsRefused_data();
    void equalLimitsRefused();
    void clearEmptiesInOrder();
    void closeUnloadsBeforeCallback();
    void titleBarCannotClose();

    void wizardShowsOpenDialogWithContents();
    void wizardClose_data();
    void wizardClose();
    void closeBesideAnotherStep();
    void endClosesOpenDialogs();

private:
    FormCha *open(int index);
    std::unique_ptr<FormCha> m_dialog;
};

namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

void Type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    TypeText(box, text);
}

// The colour a box shows in its current state (a disabled box draws from the Disabled group).
bool Shows(const QWidget *box, BoxColour colour)
{
    const QPalette::ColorGroup group = box->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return box->palette().color(group, QPalette::Base) == StateColour(colour);
}

QList<QLineEdit *> Boxes(const FormCha *d) { return {d->TextFx, d->TextBx, d->TextFy, d->TextBy, d->TextJx, d->TextJy}; }

QList<QLabel *> Labels(const FormCha *d) { return {d->LabelFx, d->LabelBx, d->LabelFy, d->LabelBy, d->LabelJx, d->LabelJy}; }

void Fill(FormCha *d, const QString &xu, const QString &xl, const QString &yu, const QString &yl, const QString &x)
{
    Type(d->TextFx, xu);
    Type(d->TextBx, xl);
    Type(d->TextFy, yu);
    Type(d->TextBy, yl);
    Type(d->TextJx, x);
}

void AddIndexRows()
{
    QTest::addColumn<int>("index");
    QTest::newRow("FormCha1") << 1;
    QTest::newRow("FormCha2") << 2;
    QTest::newRow("FormCha3") << 3;
}

}  // namespace

FormCha *TestInterp::open(int index)
{
    m_dialog = std::make_unique<FormCha>(index);
    m_dialog->show();
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        qWarning("dialog did not become active");
    return m_dialog.get();
}

void TestInterp::cleanup() { m_dialog.reset(); }

void TestInterp::startState_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("boxNames");
    QTest::addColumn<QStringList>("labelNames");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("limitToolTip");
    QTest::newRow("FormCha1") << 1 << QStringList{"TextFdd1", "TextBdd1", "TextFP1", "TextBP1", "TextJdd1", "TextJP1"}
                              << QStringList{"Label1", "Label3", "Label9", "Label8", "Label5", "Label7"}
                              << QStringList{Text("dd1的上限值"), Text("dd1的下限值"), Text("P1的上限值"),
                                             Text("P1的下限值"),  Text("计算的dd1值"), Text("计算的P1值")}
                              << Text("上限与下限不能相等");
    QTest::newRow("FormCha2") << 2 << QStringList{"TextFn1",        "TextBn1", Text("TextFΔP1"),
                                                  Text("TextBΔP1"), "TextJn1", Text("TextJΔP1")}
                              << QStringList{"Label1", "Label3", "Label2", "Label4", "Label5", "Label6"}
                              << QStringList{Text("n1的上限值"),  Text("n1的下限值"), Text("ΔP1的上限值"),
                                             Text("ΔP1的下限值"), Text("计算的n1值"), Text("计算的ΔP1值")}
                              << QString();
    QTest::newRow("FormCha3") << 3 << QStringList{Text("TextFα"),  Text("TextBα"), Text("TextFKα"),
                                                  Text("TextBKα"), Text("TextJα"), Text("TextJKα")}
                              << QStringList{"Label1", "Label3", "Label2", "Label4", "Label5", "Label6"}
                              << QStringList{Text("α的上限值"),  Text("α的下限值"), Text("Kα的上限值"),
                                             Text("Kα的下限值"), Text("计算的α值"), Text("计算的Kα值")}
                              << QString();
}

void TestInterp::startState()
{
    QFETCH(int, index);
    QFETCH(QStringList, boxNames);
    QFETCH(QStringList, labelNames);
    QFETCH(QStringList, captions);
    QFETCH(QString, limitToolTip);
    FormCha *d = open(index);

    QCOMPARE(d->index(), index);
    QCOMPARE(d->objectName(), QStringLiteral("FormCha%1").arg(index));
    QCOMPARE(d->windowTitle(), Text("插入法计算中间值"));
    QCOMPARE(d->size(), TwipsSize(3105, 4020));
    QVERIFY(d->windowIcon().isNull());

    const QList<QLineEdit *> boxes = Boxes(d);
    const QList<QLabel *> labels = Labels(d);
    for (int r = 0; r < 6; ++r) {
        QCOMPARE(d->findChild<QLineEdit *>(boxNames[r]), boxes[r]);
        QCOMPARE(d->findChild<QLabel *>(labelNames[r]), labels[r]);
        QCOMPARE(labels[r]->text(), captions[r]);
        QCOMPARE(boxes[r]->accessibleName(), captions[r]);
        QVERIFY(boxes[r]->text().isEmpty());
    }
    for (QLineEdit *box : {d->TextFx, d->TextBx, d->TextFy, d->TextBy})
        QVERIFY(box->isEnabled());
    QVERIFY(!d->TextJx->isEnabled());
    QVERIFY(Shows(d->TextJx, BoxColour::ButtonFace));
    QVERIFY(!d->TextJy->isEnabled());
    QVERIFY(Shows(d->TextJy, BoxColour::ButtonFace));
    QCOMPARE(d->TextJy->focusPolicy(), Qt::NoFocus);

    QCOMPARE(d->cmdCle->text(), Text("清除"));
    QCOMPARE(d->cmdJS->text(), Text("计算"));
    QCOMPARE(d->cmdEnd->text(), Text("关闭"));
    QVERIFY(!d->cmdJS->isEnabled());
    QVERIFY(!d->cmdCle->isEnabled());
    QVERIFY(d->cmdEnd->isEnabled());
    for (QPushButton *b : {d->cmdCle, d->cmdJS, d->cmdEnd})
        QVERIFY(b->font().bold());
    QVERIFY(!d->LabelFx->font().bold());
    QVERIFY(!d->TextFx->font().bold());

    QCOMPARE(d->TextFx->toolTip(), limitToolTip);
    QCOMPARE(d->TextBx->toolTip(), limitToolTip);
    for (QLineEdit *box : {d->TextFy, d->TextBy, d->TextJx, d->TextJy})
        QVERIFY(box->toolTip().isEmpty());

    QCOMPARE(QApplication::focusWidget(), d->TextFx);
}

void TestInterp::layout_data() { AddIndexRows(); }

void TestInterp::layout()
{
    QFETCH(int, index);
    FormCha *d = open(index);
    const int firstTop = index == 1 ? 180 : 165;
    const QList<QLineEdit *> boxes = Boxes(d);
    const QList<QLabel *> labels = Labels(d);
    for (int r = 0; r < 6; ++r) {
        QCOMPARE(boxes[r]->geometry(), TwipsRect(1710, firstTop + 540 * r, 1000, 315));
        const int labelLeft = index == 3 && r == 1 ? 360 : 330;
        const QRect label = labels[r]->geometry();
        QCOMPARE(label.left(), Px(labelLeft));
        // Beside its own box, whole, and clear of the box.
        QVERIFY(label.top() >= boxes[r]->geometry().top());
        QVERIFY(label.bottom() <= boxes[r]->geometry().bottom() + 2);
        QVERIFY(label.right() < boxes[r]->geometry().left());
        QVERIFY(label.width() >= labels[r]->fontMetrics().horizontalAdvance(labels[r]->text()));
    }
    QCOMPARE(d->cmdCle->geometry(), TwipsRect(210, 3420, 800, 400));
    QCOMPARE(d->cmdJS->geometry(), TwipsRect(1140, 3420, 800, 400));
    QCOMPARE(d->cmdEnd->geometry(), TwipsRect(2085, 3420, 800, 400));
    QVERIFY(d->rect().contains(d->cmdEnd->geometry()));
}

void TestInterp::lengthLimits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("xLength");
    QTest::addColumn<int>("yLength");
    QTest::newRow("FormCha1") << 1 << 6 << 5;
    QTest::newRow("FormCha2") << 2 << 5 << 5;
    QTest::newRow("FormCha3") << 3 << 6 << 5;
}

void TestInterp::lengthLimits()
{
    QFETCH(int, index);
    QFETCH(int, xLength);
    QFETCH(int, yLength);
    FormCha *d = open(index);
    const QString digits = QStringLiteral("123456789");
    Type(d->TextBy, digits);  // opens the x box
    for (QLineEdit *box : {d->TextFx, d->TextBx, d->TextJx})
        Type(box, digits);
    Type(d->TextFy, digits);
    for (QLineEdit *box : {d->TextFx, d->TextBx, d->TextJx})
        QCOMPARE(box->text(), digits.left(xLength));
    for (QLineEdit *box : {d->TextFy, d->TextBy})
        QCOMPARE(box->text(), digits.left(yLength));
    QCOMPARE(d->TextJy->maxLength(), QLineEdit().maxLength());
}

void TestInterp::tabOrder()
{
    FormCha *d = open(1);
    Fill(d, "100", "90", "1.14", "0.93", "95");
    ClickWidget(d->cmdJS);
    QCOMPARE(d->TextJy->text(), "1.035");

    // With every control enabled the keyboard visits them in the dialog's tab order.
    d->TextFx->setFocus();
    const QList<QWidget *> expected = {d->TextBx, d->TextFy, d->TextBy, d->TextJx,
                                       d->cmdJS,  d->cmdEnd, d->cmdCle, d->TextFx};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The result box is never visited.
    QCOMPARE(d->TextJy->focusPolicy(), Qt::NoFocus);
}

void TestInterp::xBoxOpensOnlyWithLowerY_data()
{
    QTest::addColumn<bool>("deleteAgain");
    QTest::newRow("lower y typed") << false;
    QTest::newRow("lower y typed and deleted") << true;
}

void TestInterp::xBoxOpensOnlyWithLowerY()
{
    QFETCH(bool, deleteAgain);
    FormCha *d = open(2);
    Type(d->TextJx, "5");  // a disabled box takes no keys
    QVERIFY(d->TextJx->text().isEmpty());
    Type(d->TextFx, "1450");
    Type(d->TextBx, "1200");
    Type(d->TextFy, "0.17");
    QVERIFY(!d->TextJx->isEnabled());

    Type(d->TextBy, "1");
    if (deleteAgain) {
        QTest::keyClick(d->TextBy, Qt::Key_Backspace);
        QVERIFY(d->TextBy->text().isEmpty());
    }
    QVERIFY(d->TextJx->isEnabled());
    QVERIFY(Shows(d->TextJx, BoxColour::Window));
    QVERIFY(!d->cmdJS->isEnabled());

    Type(d->TextJx, "1");
    QVERIFY(d->cmdJS->isEnabled());
    QVERIFY(!d->cmdCle->isEnabled());
}

void TestInterp::calculate_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("xu");
    QTest::addColumn<QString>("xl");
    QTest::addColumn<QString>("yu");
    QTest::addColumn<QString>("yl");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("result");
    // clang-format off
    QTest::newRow("between the points") << 1 << "100" << "90" << "1.14" << "0.93" << "95" << "1.035";
    QTest::newRow("at the upper point") << 1 << "100" << "90" << "1.14" << "0.93" << "100" << "1.14";
    QTest::newRow("at the lower point") << 1 << "100" << "90" << "1.14" << "0.93" << "90" << "0.93";
    QTest::newRow("extrapolated") << 1 << "100" << "90" << "1.14" << "0.93" << "110" << "1.35";
    QTest::newRow("swapped, between") << 1 << "90" << "100" << "0.93" << "1.14" << "95" << "1.035";
    QTest::newRow("swapped, at the point") << 1 << "90" << "100" << "0.93" << "1.14" << "100" << "1.14";
    QTest::newRow("swapped, extrapolated") << 1 << "90" << "100" << "0.93" << "1.14" << "110" << "1.35";
    QTest::newRow("rounded to three decimals") << 1 << "100" << "90" << "1.14" << "0.93" << "94.5" << "1.025";
    QTest::newRow("whole result") << 1 << "10" << "20" << "1" << "3" << "15" << "2";
    QTest::newRow("negative result keeps its sign") << 1 << "100" << "90" << "1.14" << "0.93" << "10" << "-0.75";
    QTest::newRow("rounds to zero without a sign") << 1 << "10" << "20" << "0.001" << "0.011" << "8.6" << "0";
    QTest::newRow("dP1 from n1") << 2 << "1450" << "1200" << "0.17" << "0.13" << "1300" << "0.146";
    QTest::newRow("Ka from alpha") << 3 << "170" << "160" << "0.98" << "0.95" << "165" << "0.965";
    // clang-format on
}

void TestInterp::calculate()
{
    QFETCH(int, index);
    QFETCH(QString, xu);
    QFETCH(QString, xl);
    QFETCH(QString, yu);
    QFETCH(QString, yl);
    QFETCH(QString, x);
    QFETCH(QString, result);
    FormCha *d = open(index);
    Fill(d, xu, xl, yu, yl, x);
    ClickWidget(d->cmdJS);

    QCOMPARE(d->TextJy->text(), result);
    QVERIFY(Shows(d->TextJy, BoxColour::Window));
    QVERIFY(!d->TextJy->isEnabled());
    QVERIFY(d->cmdCle->isEnabled());
    QVERIFY(d->cmdJS->isEnabled());
    // The inputs stay for the next calculation.
    QCOMPARE(d->TextFx->text(), xu);
    QCOMPARE(d->TextBx->text(), xl);
    QCOMPARE(d->TextFy->text(), yu);
    QCOMPARE(d->TextBy->text(), yl);
    QCOMPARE(d->TextJx->text(), x);
}

void TestInterp::emptiedXCountsAsZero()
{
    FormCha *d = open(1);
    Fill(d, "100", "90", "1.14", "0.93", "9");
    QTest::keyClick(d->TextJx, Qt::Key_Backspace);
    QVERIFY(d->TextJx->text().isEmpty());
    QVERIFY(d->cmdJS->isEnabled());
    ClickWidget(d->cmdJS);
    QCOMPARE(d->TextJy->text(), "-0.96");
}

void TestInterp::editAfterCalculationKeepsOldResult()
{
    FormCha *d = open(1);
    Fill(d, "100", "90", "1.14", "0.93", "95");
    ClickWidget(d->cmdJS);
    EnterText(d->TextJx, "110");
    EnterText(d->TextBy, "0.9");
    QCOMPARE(d->TextJy->text(), "1.035");
    QVERIFY(Shows(d->TextJy, BoxColour::Window));
    ClickWidget(d->cmdJS);
    QCOMPARE(d->TextJy->text(), "1.38");
}

void TestInterp::equalLimitsRefused_data()
{
    QTest::addColumn<QString>("xu");
    QTest::addColumn<QString>("xl");
    QTest::addColumn<bool>("calculatedBefore");
    // clang-format off
    QTest::newRow("equal") << "100" << "100" << false;
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("same value written differently") << "100" << "100.0" << false;
    QTest::newRow("equal after a result") << "90" << "90" << true;
    QTest::newRow("both empty after a result") << "" << "" << true;
    // clang-format on
}

void TestInterp::equalLimitsRefused()
{
    QFETCH(QString, xu);
    QFETCH(QString, xl);
    QFETCH(bool, calculatedBefore);
    FormCha *d = open(1);
    if (calculatedBefore) {
        Fill(d, "100", "90", "1.14", "0.93", "95");
        ClickWidget(d->cmdJS);
        QCOMPARE(d->TextJy->text(), "1.035");
        EnterText(d->TextFx, xu);
        EnterText(d->TextBx, xl);
    } else {
        Fill(d, xu, xl, "1.14", "0.93", "95");
    }
    const QString resultBefore = d->TextJy->text();
    const bool windowBefore = Shows(d->TextJy, BoxColour::Window);

    ModalAnswerer answer;
    answer.button(QMessageBox::Ok);
    ClickWidget(d->cmdJS);
    QVERIFY(answer.done());
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().text, Text("上限与下限不能相等"));
    QCOMPARE(answer.seen().first().icon, QMessageBox::Warning);
    QCOMPARE(answer.seen().first().title, AppTitle());

    QCOMPARE(d->TextJy->text(), resultBefore);
    QCOMPARE(Shows(d->TextJy, BoxColour::Window), windowBefore);
    QCOMPARE(d->cmdCle->isEnabled(), calculatedBefore);
    QCOMPARE(d->TextFx->text(), xu);
    QCOMPARE(d->TextBx->text(), xl);
    QVERIFY(d->isVisible());
}

void TestInterp::clearEmptiesInOrder()
{
    FormCha *d = open(3);
    Fill(d, "170", "160", "0.98", "0.95", "165");
    ClickWidget(d->cmdJS);
    QCOMPARE(d->TextJy->text(), "0.965");

    QStringList emptied;
    for (QLineEdit *box : Boxes(d))
        connect(box, &QLineEdit::textChanged, this, [&emptied, box](const QString &text) {
            if (text.isEmpty())
                emptied << box->objectName();
        });
    ClickWidget(d->cmdCle);

    QCOMPARE(emptied, (QStringList{Text("TextFα"), Text("TextFKα"), Text("TextBα"), Text("TextBKα"), Text("TextJα"),
                                   Text("TextJKα")}));
    for (QLineEdit *box : Boxes(d))
        QVERIFY(box->text().isEmpty());
    for (QLineEdit *box : {d->TextFx, d->TextBx, d->TextFy, d->TextBy})
        QVERIFY(box->isEnabled());
    QVERIFY(!d->TextJx->isEnabled());
    QVERIFY(Shows(d->TextJx, BoxColour::ButtonFace));
    QVERIFY(Shows(d->TextJy, BoxColour::ButtonFace));
    QVERIFY(!d->cmdJS->isEnabled());
    QVERIFY(d->cmdCle->isEnabled());
    QVERIFY(d->cmdEnd->isEnabled());

    // The dialog works as new afterwards.
    Fill(d, "180", "170", "1", "0.98", "175");
    ClickWidget(d->cmdJS);
    QCOMPARE(d->TextJy->text(), "0.99");
    QVERIFY(Shows(d->TextJy, BoxColour::Window));
}

void TestInterp::closeUnloadsBeforeCallback()
{
    int calls = 0;
    bool visibleInCallback = true;
    QPointer<FormCha> d;
    d = new FormCha(2);
    QObject::connect(d, &FormCha::closed, [&] {
        ++calls;
        visibleInCallback = d && d->isVisible();
    });
    d->show();
    ClickWidget(d->cmdEnd);
    QCOMPARE(calls, 1);
    QVERIFY(!visibleInCallback);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
}

void TestInterp::titleBarCannotClose()
{
    FormCha *d = open(1);
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    d->close();
    QVERIFY(d->isVisible());
}

void TestInterp::wizardShowsOpenDialogWithContents()
{
    Wizard wizard;
    FormCha *first = wizard.showDialog(1);
    QCOMPARE(first->index(), 1);
    QCOMPARE(first->windowModality(), Qt::NonModal);
    Type(first->TextFx, "100");
    Type(first->TextBy, "0.93");

    FormCha *again = wizard.showDialog(1);
    QCOMPARE(again, first);
    QCOMPARE(wizard.openDialog(1), first);
    QVERIFY(again->isVisible());
    QCOMPARE(again->TextFx->text(), "100");
    QVERIFY(again->TextJx->isEnabled());

    FormCha *other = wizard.showDialog(2);
    QVERIFY(other != first);
    QCOMPARE(other->objectName(), "FormCha2");
    QVERIFY(first->isVisible());
}

void TestInterp::wizardClose_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("factorBox");
    QTest::newRow("FormCha1") << 1 << "TextP1";
    QTest::newRow("FormCha2") << 2 << Text("TextΔP1");
    QTest::newRow("FormCha3") << 3 << Text("TextKα");
}

void TestInterp::wizardClose()
{
    QFETCH(int, index);
    QFETCH(QString, factorBox);
    Wizard wizard;
    QPointer<FormCha> d = wizard.showDialog(index);
    QVERIFY(QTest::qWaitForWindowActive(d));
    QCOMPARE(QApplication::focusWidget(), d->TextFx);
    Fill(d, "100", "90", "1.14", "0.93", "95");
    ClickWidget(d->cmdJS);
    QCOMPARE(d->TextJy->text(), "1.035");
    FormZ *step4 = wizard.step4();
    QVERIFY(!step4->isVisible());
    auto *box = step4->findChild<QLineEdit *>(factorBox);
    QVERIFY(box);
    box->setText(QStringLiteral("1.9"));

    ClickWidget(d->cmdEnd);
    QVERIFY(!wizard.openDialog(index));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
    QVERIFY(step4->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(step4));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), "1.9");  // nothing is copied into step 4

    QPointer<FormCha> fresh = wizard.showDialog(index);
    QVERIFY(fresh);
    QCOMPARE(fresh->index(), index);
    for (QLineEdit *box : Boxes(fresh))
        QVERIFY(box->text().isEmpty());
    QVERIFY(!fresh->TextJx->isEnabled());
    QVERIFY(!fresh->cmdJS->isEnabled());
    QVERIFY(!fresh->cmdCle->isEnabled());
    QVERIFY(Shows(fresh->TextJy, BoxColour::ButtonFace));
}

// Closed while the designer is at another step, a dialog leaves that step alone on screen: a
// step-4 window shown beside it could lead on with a list that misses the other step's edits.
void TestInterp::closeBesideAnotherStep()
{
    Wizard wizard;
    wizard.start();
    QPointer<FormCha> d = wizard.showDialog(2);
    QVERIFY(QTest::qWaitForWindowActive(d));
    ClickWidget(d->cmdEnd);
    QVERIFY(!wizard.openDialog(2));
    QVERIFY(wizard.step1()->isVisible());
    QVERIFY(!wizard.step4()->isVisible());
}

void TestInterp::endClosesOpenDialogs()
{
    Wizard wizard;
    QPointer<FormCha> first = wizard.showDialog(1);
    QPointer<FormCha> third = wizard.showDialog(3);
    QPointer<FormZ> step4 = wizard.step4();
    step4->show();
    ClickWidget(step4->endButton());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(third.isNull());
    QVERIFY(!wizard.openDialog(1));
    QVERIFY(!wizard.openDialog(3));
}

QTEST_MAIN(TestInterp)
#include "tst_interp.moc"
