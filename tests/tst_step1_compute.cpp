/*
 * Drives the step 1 window with key and mouse events and compares the widgets with the record that
 * rec() returns. The flow under test runs from the number boxes and load options to KA, then
 * through cmdPc, which computes P × KA, writes TextPc and builds the list in Textbiao1, to
 * cmdNext. An edit shuts cmdNext until cmdPc is pressed again, while the old result and list stay
 * on show. The expected values therefore depend on the order of entry and press, and several tests
 * check the stale state before they recompute.
 */
#include <QTest>

#include "testkit_step1.h"

using namespace step1;

// Step 1's computation: the start state, Pc and its colours, what a refused or edited entry does
// to Pc and Next, and the head of the parameter list.
class TestStep1Compute : public Step1Test
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once, but init and cleanup around each test function and each
    // data row, so no row sees the entries of the one before.
    void initTestCase() { setUpAll(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void startState()
    {
        QVERIFY(w->isVisible());
        QCOMPARE(focused(), w->TextP);
        // A braced list in a range-for needs one element type, hence the casts where line edits
        // and buttons are mixed; the list of boxes further down shares a type and needs none.
        for (QWidget *x :
             {static_cast<QWidget *>(w->TextP), static_cast<QWidget *>(w->Textn1), static_cast<QWidget *>(w->Textε),
              static_cast<QWidget *>(w->Textn2), static_cast<QWidget *>(w->cmdEnd)})
            QVERIFY2(x->isEnabled(), qPrintable(x->objectName()));
        for (QRadioButton *o : w->Option1) {
            QVERIFY(o->isEnabled());
            QVERIFY(!o->isChecked());
        }
        // KA waits for an option, Pc for a valid KA and Next for a computed Pc, so all of these
        // start disabled; TextPc only displays and is still disabled after a computation.
        for (QWidget *x : {static_cast<QWidget *>(w->TextKA), static_cast<QWidget *>(w->cmdPc),
                           static_cast<QWidget *>(w->cmdNext), static_cast<QWidget *>(w->TextPc)})
            QVERIFY2(!x->isEnabled(), qPrintable(x->objectName()));
        for (QLineEdit *box : {w->TextP, w->Textn1, w->Textε, w->Textn2, w->TextKA, w->TextPc})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY(w->Textbiao1->text().isEmpty());
        QVERIFY(w->Textbiao1->isReadOnly());
        QCOMPARE(w->Textbiao1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->TextPc->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->Textε->toolTip(), QStringLiteral("可输入工作时间范围"));

        // The colour state and the background really shown are compared separately, since a
        // disabled box could keep the right state and still be painted in another colour.
        QCOMPARE(CurrentBoxColour(w->TextKA), BoxColour::ButtonFace);
        QCOMPARE(shownBackground(w->TextKA), StateColour(BoxColour::ButtonFace));
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::ScrollBar);
        QCOMPARE(shownBackground(w->TextPc), StateColour(BoxColour::ScrollBar));
        QCOMPARE(CurrentBoxColour(w->Textbiao1), BoxColour::ScrollBar);

        QVERIFY(!rec().step1Changed);
        QVERIFY(rec().loadType.isEmpty());
    }

    // A refused KA closes the way on: neither Pc nor Next can use it, and the list keeps the
    // factor it was built with until a valid one is typed and Pc pressed again.
    void kaRefusalClosesPcAndNext_data()
    {
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("overTyped");  // the refused text replaces the accepted one
        // clang-format off
        QTest::newRow("1 then 1.9") << "1" << "1.9" << false;
        // Here the whole "1.2" is selected first, so the "2" replaces it and is refused as the
        // first digit.
        QTest::newRow("2 over 1.2") << "1.2" << "2" << true;
        QTest::newRow("19 after 1") << "1" << "19" << false;
        // clang-format on
    }
    void kaRefusalClosesPcAndNext()
    {
        QFETCH(QString, accepted);
        QFETCH(QString, refused);
        QFETCH(bool, overTyped);
        // Entries not named here keep their defaults, among them P = 7.5. Pc has been pressed by
        // the time the call returns, so there is a list to save and Next is open.
        FillStep1(*wizard, {.KA = accepted});
        const QString list = w->Textbiao1->text();
        QVERIFY(w->cmdNext->isEnabled());
        ClickWidget(w->TextKA);
        QTest::keyClick(w->TextKA, Qt::Key_End);
        // The cursor is at the end, so Shift+Home selects the whole text and the next key replaces
        // it instead of adding to it.
        if (overTyped)
            QTest::keyClick(w->TextKA, Qt::Key_Home, Qt::ShiftModifier);
        // The answer is queued before typing because the message comes up during the refused
        // keystroke.
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        // Without overtyping only the missing tail is typed: for "1" then "1.9" that is ".9". The
        // "1." on the way is accepted and only the "9" is refused, which is why exactly one
        // message is expected.
        TypeText(w->TextKA, overTyped ? refused : refused.mid(accepted.size()));
        QVERIFY(answerer.done());
        QVERIFY2(allInvalid(answerer, 1), seenTexts(answerer).constData());
        QVERIFY(activate(w));
        QCOMPARE(w->TextKA->text(), refused);
        // The refused text stays selected, so the "1.5" typed below replaces it without any
        // clearing.
        QCOMPARE(w->TextKA->selectedText(), refused);
        // The box and the record differ on purpose after a refusal: the box shows 1.9 while the
        // record still holds 1.
        QCOMPARE(rec().KA, accepted.toFloat());
        QVERIFY(rec().step1Changed);
        QVERIFY(!w->cmdPc->isEnabled());
        QVERIFY(!w->cmdNext->isEnabled());
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::ButtonFace);
        QCOMPARE(w->Textbiao1->text(), list);

        TypeText(w->TextKA, "1.5");
        // A valid factor reopens only Pc. Next stays shut until the press, because TextPc and the
        // list still belong to the earlier factor.
        QVERIFY(w->cmdPc->isEnabled());
        QVERIFY(!w->cmdNext->isEnabled());
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        // 7.5 × 1.5 = 11.25, with the default P.
        QCOMPARE(w->TextPc->text(), QStringLiteral("11.25kW"));
        QVERIFY(w->Textbiao1->text().contains(QStringLiteral("·工况系数KA=1.5\r\n")));
        QVERIFY(w->cmdNext->isEnabled());
    }

    // Deletes the default "1.2" one character at a time. "1." still counts as a valid factor and
    // keeps Pc open; the empty box shuts it, and no message is expected on the way.
    void clearingKADisablesPcAndNext()
    {
        fillDefault();
        QVERIFY(w->cmdNext->isEnabled());
        ClickWidget(w->TextKA);
        QTest::keyClick(w->TextKA, Qt::Key_End);
        QTest::keyClick(w->TextKA, Qt::Key_Backspace);
        QCOMPARE(w->TextKA->text(), QStringLiteral("1."));
        QVERIFY(w->cmdPc->isEnabled());
        QVERIFY(!w->cmdNext->isEnabled());
        QTest::keyClick(w->TextKA, Qt::Key_Backspace);
        QTest::keyClick(w->TextKA, Qt::Key_Backspace);
        QVERIFY(w->TextKA->text().isEmpty());
        // An emptied box writes 0 to the record, unlike a refused factor, which leaves the last
        // accepted value there.
        QCOMPARE(rec().KA, 0.0f);
        QVERIFY(!w->cmdPc->isEnabled());
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->TextKA->isEnabled());  // never closed again
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::ButtonFace);
        QCOMPARE(w->TextPc->text(), QStringLiteral("9kW"));
    }

    // Scroll-bar grey at start, button face while out of date, white once computed; the
    // disabled box shows the colour its state calls for.
    void pcColourTransitions()
    {
        QCOMPARE(shownBackground(w->TextPc), StateColour(BoxColour::ScrollBar));
        EnterText(w->TextP, "5.5");
        ClickWidget(w->Option1[0]);
        EnterText(w->TextKA, "1.2");
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::ButtonFace);
        QCOMPARE(shownBackground(w->TextPc), StateColour(BoxColour::ButtonFace));
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::Window);
        QCOMPARE(shownBackground(w->TextPc), StateColour(BoxColour::Window));
        QVERIFY(!w->TextPc->isEnabled());
        EnterText(w->TextKA, "1.3");
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::ButtonFace);
        QCOMPARE(shownBackground(w->TextPc), StateColour(BoxColour::ButtonFace));
        // The text is still 5.5 × 1.2 = 6.6 although KA is now 1.3; the button-face colour alone
        // marks it as out of date.
        QCOMPARE(w->TextPc->text(), QStringLiteral("6.6kW"));
    }

    // A new P reaches the record at once, but rec().Pc, the text and the list's source values are
    // only recomputed by the button: 9 stays until the press gives 5.5 × 1.2 = 6.6.
    void editingPAfterPcKeepsOldPc()
    {
        fillDefault();
        QCOMPARE(w->TextPc->text(), QStringLiteral("9kW"));
        QVERIFY(w->cmdNext->isEnabled());
        EnterText(w->TextP, "5.5");
        QCOMPARE(rec().P, 5.5f);
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->cmdPc->isEnabled());
        QCOMPARE(w->TextPc->text(), QStringLiteral("9kW"));
        // Unlike an edit of KA, an edit of P leaves the box white, so the colour is no general
        // sign that Pc is current; the disabled Next is.
        QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::Window);
        QCOMPARE(rec().Pc, 9.0f);
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        QCOMPARE(w->TextPc->text(), QStringLiteral("6.6kW"));
        QVERIFY(w->cmdNext->isEnabled());
    }

    // Each row gives the typed entries, the text of TextPc and the complete list. Numbers are
    // listed by value and not as typed, so "75." reads 75 and "1." reads 1, and 75 × 1.8 gives
    // 135. The option column is the index into Option1.
    void parameterList_data()
    {
        QTest::addColumn<QString>("P");
        QTest::addColumn<QString>("n1");
        QTest::addColumn<QString>("n2");
        QTest::addColumn<QString>("epsilon");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("KA");
        QTest::addColumn<QString>("pcText");
        QTest::addColumn<QString>("list");
        const QString head = QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n");
        // clang-format off
        QTest::newRow("7.5 kW, 载荷平稳") << "7.5" << "1450" << "400" << "0.01" << 0 << "1.2" << "9kW"
                                       << head + "·V带传递功率P=7.5(kW)\r\n"
        // clang-format on
                                                 "·原动机转速n1=1450(r/min)\r\n"
                                                 "·从动轮转速n2=400(r/min)\r\n"
                                                 "·V带传动的滑动率ε=0.01\r\n"
                                                 "·工作机载荷性质：载荷平稳\r\n"
                                                 "·工况系数KA=1.2\r\n"
                                                 "·计算功率Pc=9(kW)\r\n";
        // clang-format off
        QTest::newRow("5.5 kW, 载荷变化很大") << "5.5" << "960" << "320" << "0.02" << 3 << "1.2" << "6.6kW"
                                         << head + "·V带传递功率P=5.5(kW)\r\n"
        // clang-format on
                                                   "·原动机转速n1=960(r/min)\r\n"
                                                   "·从动轮转速n2=320(r/min)\r\n"
                                                   "·V带传动的滑动率ε=0.02\r\n"
                                                   "·工作机载荷性质：载荷变化很大\r\n"
                                                   "·工况系数KA=1.2\r\n"
                                                   "·计算功率Pc=6.6(kW)\r\n";
        // clang-format off
        QTest::newRow("2.2 × 1.5 reads 3.3") << "2.2" << "1440" << "480.5" << "0" << 1 << "1.5" << "3.3kW"
                                        << head + "·V带传递功率P=2.2(kW)\r\n"
        // clang-format on
                                                  "·原动机转速n1=1440(r/min)\r\n"
                                                  "·从动轮转速n2=480.5(r/min)\r\n"
                                                  "·V带传动的滑动率ε=0\r\n"
                                                  "·工作机载荷性质：载荷变化较小\r\n"
                                                  "·工况系数KA=1.5\r\n"
                                                  "·计算功率Pc=3.3(kW)\r\n";
        // clang-format off
        QTest::newRow("trailing points, 载荷变化较大") << "75." << "1450." << "1." << "0.015" << 2 << "1.8" << "135kW"
                                              << head + "·V带传递功率P=75(kW)\r\n"
        // clang-format on
                                                        "·原动机转速n1=1450(r/min)\r\n"
                                                        "·从动轮转速n2=1(r/min)\r\n"
                                                        "·V带传动的滑动率ε=0.015\r\n"
                                                        "·工作机载荷性质：载荷变化较大\r\n"
                                                        "·工况系数KA=1.8\r\n"
                                                        "·计算功率Pc=135(kW)\r\n";
    }
    void parameterList()
    {
        QFETCH(QString, P);
        QFETCH(QString, n1);
        QFETCH(QString, n2);
        QFETCH(QString, epsilon);
        QFETCH(int, option);
        QFETCH(QString, KA);
        QFETCH(QString, pcText);
        QFETCH(QString, list);
        FillStep1(*wizard, {.P = P, .n1 = n1, .n2 = n2, .epsilon = epsilon, .option = option, .KA = KA});
        QCOMPARE(w->TextPc->text(), pcText);
        // text() is compared with its "\r\n" line ends, whereas toPlainText() below gives the same
        // lines with "\n" only, so the expected text is converted there.
        QCOMPARE(w->Textbiao1->text(), list);
        QVERIFY(w->cmdNext->isEnabled());
        // The box shows the same lines.
        QCOMPARE(w->Textbiao1->toPlainText(), QString(list).replace("\r\n", "\n"));
    }

    // Changes only the load option and presses Pc twice. The list must be built anew on each
    // press, not appended to, and must differ from the first one in the load line alone.
    void pcAgainRebuildsTheList()
    {
        fillDefault();
        const QString first = w->Textbiao1->text();
        ClickWidget(w->Textn2);
        pressTab();  // the focus alone records the option
        QCOMPARE(focused(), w->Option1[0]);
        ClickWidget(w->Option1[3]);
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        const QString list = w->Textbiao1->text();
        QCOMPARE(list.count(QStringLiteral("参数列表")), 1);
        // The title and seven parameter lines each end in "\r\n", which makes 8. Splitting then
        // gives nine parts, the last one empty, with the load line at index 5 after the title, P,
        // n1, n2 and ε.
        QCOMPARE(list.count(QStringLiteral("\r\n")), 8);
        QStringList lines = list.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(5), QStringLiteral("·工作机载荷性质：载荷变化很大"));
        QStringList expected = first.split(QStringLiteral("\r\n"));
        // Only the load line is carried over, so the comparison below fails if any other line
        // changed. It was itself checked against the expected text above.
        expected[5] = lines.value(5);
        QCOMPARE(lines, expected);
    }
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file; without it the meta-object code would be missing at
// link time.
QTEST_MAIN(TestStep1Compute)
#include "tst_step1_compute.moc"
