#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "testkit_step1.h"

using namespace step1;

// Step 1's boxes and options as they are typed into and focused: the check on each entry, the
// key filter, the messages of a refused entry, the focus moves and the Tab order.
class TestStep1Entry : public Step1Test
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpAll(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Only a focus received by an option opens KA; a click also marks the step changed, Tab
    // does not (it does not select the option either).
    void optionFocusOpensKA_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("loadType");
        QTest::newRow("click 0") << false << 0 << "载荷平稳";
        QTest::newRow("click 1") << false << 1 << "载荷变化较小";
        QTest::newRow("click 2") << false << 2 << "载荷变化较大";
        QTest::newRow("click 3") << false << 3 << "载荷变化很大";
        QTest::newRow("tab from n2") << true << 0 << "载荷平稳";
    }
    void optionFocusOpensKA()
    {
        QFETCH(bool, byTab);
        QFETCH(int, index);
        QFETCH(QString, loadType);
        if (byTab) {
            ClickWidget(w->Textn2);
            pressTab();
        } else {
            ClickWidget(w->Option1[index]);
        }
        QCOMPARE(focused(), w->Option1[index]);
        // Recorded by the focus alone, the option shows as chosen and step 1 counts as changed.
        QVERIFY(w->Option1[index]->isChecked());
        QCOMPARE(rec().loadType, loadType);
        QVERIFY(rec().step1Changed);
        QVERIFY(w->TextKA->isEnabled());
        QCOMPARE(CurrentBoxColour(w->TextKA), BoxColour::Window);
        QCOMPARE(shownBackground(w->TextKA), StateColour(BoxColour::Window));
        QVERIFY(!w->cmdPc->isEnabled());
        QVERIFY(!w->cmdNext->isEnabled());
        pressTab();
        QCOMPARE(focused(), w->TextKA);
    }

    // Qt keeps one option of the group as the Tab stop: the first before any option had the
    // focus, afterwards the one last focused (the chosen one after a click), so Tab and
    // Backtab pass the group as one stop and arrow keys move inside it.
    void tabEntersOptionGroupOnce()
    {
        ClickWidget(w->Textn2);
        pressTab();
        QCOMPARE(focused(), w->Option1[0]);
        pressTab();
        QCOMPARE(focused(), w->TextKA);

        ClickWidget(w->Option1[2]);
        QCOMPARE(rec().loadType, QStringLiteral("载荷变化较大"));
        ClickWidget(w->Textn2);
        pressTab();
        QCOMPARE(focused(), w->Option1[2]);
        pressTab();
        QCOMPARE(focused(), w->TextKA);
        pressTab(true);
        QCOMPARE(focused(), w->Option1[2]);

        // The arrow keys move the focus to the next option and choose it.
        QTest::keyClick(w->Option1[2], Qt::Key_Right);
        QCOMPARE(focused(), w->Option1[3]);
        QVERIFY(w->Option1[3]->isChecked());
        QVERIFY(!w->Option1[2]->isChecked());
        QCOMPARE(rec().loadType, QStringLiteral("载荷变化很大"));
    }

    void optionFocusDisablesNext()
    {
        fillDefault();
        QVERIFY(w->cmdNext->isEnabled());
        EditRecord(*wizard, [](DesignRecord &r) { r.step1Changed = false; });  // as after Back of step 2
        EnterText(w->Textn2, "400");                                           // any edit disables Next
        QVERIFY(!w->cmdNext->isEnabled());
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        QVERIFY(w->cmdNext->isEnabled());
        ClickWidget(w->Textn2);
        pressTab();
        QCOMPARE(focused(), w->Option1[0]);
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->cmdPc->isEnabled());
        QVERIFY(w->TextKA->isEnabled());
        QCOMPARE(w->TextPc->text(), QStringLiteral("9kW"));
    }

    // The KA check runs on every keystroke.
    void kaCheck_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("refusedAt");  // the partial texts refused, separated by "|"
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("KA");
        QTest::addColumn<bool>("pcEnabled");
        // clang-format off
        QTest::newRow("1.5 through 1 and 1.") << "1.5" << "" << "1.5" << 1.5f << true;
        QTest::newRow("upper limit 1.8") << "1.8" << "" << "1.8" << 1.8f << true;
        // clang-format on
        // A refused factor never reaches the record: KA keeps the last accepted value.
        // clang-format off
        QTest::newRow("first digit 2") << "2" << "2" << "2" << 0.0f << false;
        QTest::newRow("first digit 0") << "0" << "0" << "0" << 0.0f << false;
        QTest::newRow("1.9 after valid 1.") << "1.9" << "1.9" << "1.9" << 1.0f << false;
        QTest::newRow("2 then 1 replaces it") << "21" << "2" << "1" << 1.0f << true;
        // clang-format on
    }
    void kaCheck()
    {
        QFETCH(QString, keys);
        QFETCH(QString, refusedAt);
        QFETCH(QString, text);
        QFETCH(float, KA);
        QFETCH(bool, pcEnabled);
        ClickWidget(w->Option1[1]);
        ClickWidget(w->TextKA);
        ModalAnswerer answerer;
        const QStringList refused = refusedAt.isEmpty() ? QStringList() : refusedAt.split(u'|');
        for (int i = 0; i < refused.size(); ++i)
            answerer.button(QMessageBox::Ok);
        QString typed;
        for (const QChar c : keys) {
            const int before = answerer.seen().size();
            TypeText(w->TextKA, QString(c));
            typed = w->TextKA->text();
            if (answerer.seen().size() > before) {
                QVERIFY2(refused.contains(typed), qPrintable(typed));
                QCOMPARE(w->TextKA->selectedText(), typed);  // selected, ready to be typed over
            } else {
                QVERIFY2(!refused.contains(typed), qPrintable(typed));
                QVERIFY(w->cmdPc->isEnabled());
                QCOMPARE(CurrentBoxColour(w->TextPc), BoxColour::ButtonFace);
            }
        }
        QVERIFY(answerer.done());
        QVERIFY2(allInvalid(answerer, refused.size()), seenTexts(answerer).constData());
        // Once a box is gone a window manager activates the window again; offscreen may not.
        QVERIFY(activate(w));
        QCOMPARE(w->TextKA->text(), text);
        QCOMPARE(rec().KA, KA);
        QVERIFY(rec().step1Changed);
        QCOMPARE(w->cmdPc->isEnabled(), pcEnabled);
        QVERIFY(!w->cmdNext->isEnabled());
        QCOMPARE(focused(), w->TextKA);
    }

    // The bare text "0" in a box with the zero check: message, "0" selected, field kept,
    // step marked changed, Next disabled; a point then replaces the "0".
    void zeroCheck_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("afterPc");
        QTest::addColumn<float>("kept");
        QTest::newRow("TextP empty") << "TextP" << false << 0.0f;
        QTest::newRow("TextP after Pc") << "TextP" << true << 7.5f;
        QTest::newRow("Textn1 after Pc") << "Textn1" << true << 1450.0f;
        QTest::newRow("Textn2 after Pc") << "Textn2" << true << 400.0f;
    }
    void zeroCheck()
    {
        QFETCH(QString, box);
        QFETCH(bool, afterPc);
        QFETCH(float, kept);
        auto *edit = w->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        const float &field = edit == w->TextP ? rec().P : edit == w->Textn1 ? rec().n1 : rec().n2;
        if (afterPc) {
            fillDefault();
            QVERIFY(w->cmdNext->isEnabled());
            EditRecord(*wizard, [](DesignRecord &r) { r.step1Changed = false; });  // as after Back of step 2
        }
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        EnterText(edit, "0");
        QVERIFY(answerer.done());
        QVERIFY2(allInvalid(answerer, 1), seenTexts(answerer).constData());
        QVERIFY(activate(w));
        QCOMPARE(focused(), edit);
        QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(edit->selectedText(), QStringLiteral("0"));
        QCOMPARE(field, kept);
        QVERIFY(rec().step1Changed);
        QVERIFY(!w->cmdNext->isEnabled());
        if (afterPc)
            QCOMPARE(w->TextPc->text(), QStringLiteral("9kW"));

        TypeText(edit, ".");
        QCOMPARE(edit->text(), QStringLiteral("."));
        QCOMPARE(field, 0.0f);
        TypeText(edit, "5");
        QCOMPARE(edit->text(), QStringLiteral(".5"));
        QCOMPARE(field, 0.5f);
        QCOMPARE(answerer.seen().size(), 1);
    }

    // ε is checked when the focus leaves its box, at single precision, with no lower limit.
    void epsilonCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("leaveByTab");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<float>("epsilon");
        QTest::newRow("0.02 by Tab") << "0.02" << true << false << 0.02f;
        QTest::newRow("0.02 by click") << "0.02" << false << false << 0.02f;
        QTest::newRow("0 accepted") << "0" << true << false << 0.0f;
        QTest::newRow("0.001") << "0.001" << true << false << 0.001f;
        QTest::newRow("0.021 by Tab") << "0.021" << true << true << 0.021f;
        QTest::newRow("0.021 by click") << "0.021" << false << true << 0.021f;
        QTest::newRow("1") << "1" << true << true << 1.0f;
    }
    void epsilonCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, leaveByTab);
        QFETCH(bool, refused);
        QFETCH(float, epsilon);
        EnterText(w->Textε, text);
        QCOMPARE(rec().epsilon, epsilon);
        QVERIFY(rec().step1Changed);
        ModalAnswerer answerer;
        if (refused)
            answerer.button(QMessageBox::Ok);
        if (leaveByTab)
            pressTab();
        else
            ClickWidget(w->TextP);
        QCoreApplication::processEvents();
        QVERIFY(answerer.done());
        QVERIFY2(allInvalid(answerer, refused ? 1 : 0), seenTexts(answerer).constData());
        if (refused) {
            QVERIFY(activate(w));
            QCOMPARE(focused(), w->Textε);
            QCOMPARE(w->Textε->selectedText(), text);
            QCOMPARE(rec().epsilon, epsilon);  // kept until corrected
            TypeText(w->Textε, "0.01");
            QCOMPARE(rec().epsilon, 0.01f);
            pressTab();
            QCoreApplication::processEvents();
            QCOMPARE(answerer.seen().size(), 1);
        }
        QCOMPARE(focused(), leaveByTab || refused ? static_cast<QWidget *>(w->Textn2) : static_cast<QWidget *>(w->TextP));
    }

    // The click that takes the focus from a refused ε does not act: no list, no option recorded,
    // until ε is corrected. The message comes once and the focus goes back to ε.
    void epsilonRefusalStopsTheClick_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("Pc button") << "cmdPc";
        QTest::newRow("an option") << "option";
    }
    void epsilonRefusalStopsTheClick()
    {
        QFETCH(QString, target);
        fillDefault();
        const QString list = w->Textbiao1->text();
        QWidget *clicked = target == QLatin1String("cmdPc") ? static_cast<QWidget *>(w->cmdPc) : w->Option1[2];
        EnterText(w->Textε, "0.05");
        ModalAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(answerer.done());
        QVERIFY2(allInvalid(answerer, 1), seenTexts(answerer).constData());
        QVERIFY(activate(w));
        QCOMPARE(focused(), w->Textε);
        QCOMPARE(w->Textε->selectedText(), QStringLiteral("0.05"));
        QCOMPARE(w->Textbiao1->text(), list);
        QCOMPARE(w->TextPc->text(), QStringLiteral("9kW"));
        QCOMPARE(rec().loadType, QStringLiteral("载荷平稳"));
        QVERIFY(w->Option1[0]->isChecked());
        QVERIFY(!w->Option1[2]->isChecked());
        QVERIFY(!w->cmdNext->isEnabled());

        TypeText(w->Textε, "0.02");
        QCOMPARE(w->Textε->text(), QStringLiteral("0.02"));
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(answerer.seen().size(), 1);
        if (clicked == w->cmdPc) {
            QVERIFY(w->Textbiao1->text().contains(QStringLiteral("·V带传动的滑动率ε=0.02\r\n")));
            QVERIFY(w->cmdNext->isEnabled());
        } else {
            QCOMPARE(rec().loadType, QStringLiteral("载荷变化较大"));
            QVERIFY(w->Option1[2]->isChecked());
        }
    }

    // A window merely losing and regaining activation is no focus move: neither the ε check
    // nor the option handler runs.
    void activationIsNoFocusMove()
    {
        EnterText(w->Textε, "0.05");
        QWidget other;
        other.resize(100, 100);
        other.show();
        QVERIFY(activate(&other));
        QVERIFY(activate(w));
        QCoreApplication::processEvents();
        QCOMPARE(focused(), w->Textε);
        QCOMPARE(w->Textε->text(), QStringLiteral("0.05"));

        EnterText(w->Textε, "0.01");
        ClickWidget(w->Option1[2]);
        QCoreApplication::processEvents();
        EditRecord(*wizard, [](DesignRecord &r) { r.loadType = QStringLiteral("probe"); });
        QVERIFY(activate(&other));
        QVERIFY(activate(w));
        QCOMPARE(focused(), w->Option1[2]);
        QCOMPARE(rec().loadType, QStringLiteral("probe"));
    }

    // End asks nothing, even when it takes the focus from a refused ε: the check that the
    // focus move starts must not show its message once the windows are gone.
    void endFromRefusedEpsilon()
    {
        const StrayModalGuard guard;
        QSignalSpy finished(wizard.get(), &Wizard::finished);
        EnterText(w->Textε, "0.03");
        QTest::mouseClick(w->cmdEnd, Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(u'|')));
        QVERIFY(!wizard->loadedStep(1));
        w = nullptr;
    }

    // A person holds the button down for a moment, long enough for the check that the focus move
    // starts: End still ends and asks nothing; a press on End let go elsewhere is checked then,
    // and the click on Pc or an option is stopped with one message.
    void personsClickFromRefusedEpsilon_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("released");  // empty: on the pressed control
        // clang-format off
        QTest::newRow("End") << "cmdEnd" << "";
        QTest::newRow("End let go elsewhere") << "cmdEnd" << "Textbiao1";
        QTest::newRow("Pc button") << "cmdPc" << "";
        QTest::newRow("an option") << "Option1" << "";
        // clang-format on
    }
    void personsClickFromRefusedEpsilon()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, released);
        fillDefault();
        const QString list = w->Textbiao1->text();
        QWidget *target = pressed == QLatin1String("Option1") ? w->Option1[2] : w->findChild<QWidget *>(pressed);
        QWidget *releaseOn = released.isEmpty() ? nullptr : w->findChild<QWidget *>(released);
        const bool ends = target == w->cmdEnd && !releaseOn;
        const StrayModalGuard guard;
        QSignalSpy finished(wizard.get(), &Wizard::finished);
        EnterText(w->Textε, "0.05");
        QVERIFY(target->isEnabled());
        ModalAnswerer answerer;
        if (!ends)
            answerer.button(QMessageBox::Ok);
        PersonClick(target, releaseOn);
        QCoreApplication::processEvents();
        if (ends) {
            QCOMPARE(finished.count(), 1);
            QVERIFY(!wizard->loadedStep(1));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!QApplication::activeModalWidget());
            QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(u'|')));
            w = nullptr;
            return;
        }
        QVERIFY(answerer.done());
        QVERIFY2(allInvalid(answerer, 1), seenTexts(answerer).constData());
        QCOMPARE(finished.count(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(activate(w));
        QCOMPARE(focused(), w->Textε);
        QCOMPARE(w->Textε->selectedText(), QStringLiteral("0.05"));
        QCOMPARE(w->Textbiao1->text(), list);
        QCOMPARE(rec().loadType, QStringLiteral("载荷平稳"));
        QVERIFY(!w->Option1[2]->isChecked());
    }

    // Keys typed into the real boxes. Tokens: <Del> <BS> <Home> <End> <Left> <Right> <CtrlV>
    // <SelAll> (Home then Shift+End); any other token is typed as text.
    void keyFilter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        auto row = [](const char *name, const char *box, QStringList keys, const char *text) {
            QTest::newRow(name) << QString::fromUtf8(box) << keys << QString::fromUtf8(text);
        };
        row("point into empty box", "TextP", {"."}, "");
        row("point after a digit", "Textn1", {"5", "."}, "5.");
        row("second point swallowed", "TextP", {"5", ".", "2", ".", "3"}, "5.23");
        row("second point in epsilon", "Textε", {"0", ".", ".", "0", "1"}, "0.01");
        row("minus then 3", "Textn2", {"-", "3"}, "3");
        row("1 e 3", "TextP", {"1", "e", "3"}, "13");
        row("plus space comma E", "Textn1", {"1", "+", " ", ",", "E", "2"}, "12");
        row("point in front of the digits", "TextP", {"5", "<Home>", "."}, ".5");
        row("point over the whole text", "Textn1", {"12", "<SelAll>", "."}, ".");
        row("Delete after a swallowed letter", "TextP", {"12", "<Home>", "x", "<Del>", "<Del>"}, "12");
        row("Delete after a swallowed point", "TextP", {"1.2", "<Home>", ".", "<Del>"}, "1.2");
        row("digit re-opens Delete", "Textn2", {"12", "<Home>", "x", "3", "<Del>"}, "32");
        row("accepted point re-opens Delete", "TextP", {"12", "<Home>", "x", "<Right>", ".", "<Del>"}, "1.");
        row("Backspace re-opens Delete", "Textn1", {"123", "<Home>", "x", "<Right>", "<BS>", "<Del>"}, "3");
        row("Delete works after a digit", "TextP", {"123", "<Home>", "<Del>"}, "23");
        row("Ctrl+V swallowed", "TextP", {"1", "<CtrlV>"}, "1");
        row("Ctrl+V leaves Delete shut", "Textn1", {"12", "<Home>", "<CtrlV>", "<Del>"}, "12");
        row("TextP 6 characters", "TextP", {"1234567"}, "123456");
        row("Textn1 6 characters", "Textn1", {"1234567"}, "123456");
        row("Textn2 6 characters", "Textn2", {"123.4567"}, "123.45");
        row("Textε 5 characters", "Textε", {"0.0123"}, "0.012");
        row("TextKA 3 characters: no 1.25", "TextKA", {"1.25"}, "1.2");
        row("TextKA point into empty box", "TextKA", {".", "1"}, "1");
    }
    void keyFilter()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QApplication::clipboard()->setText(QStringLiteral("77"));
        auto *edit = w->findChild<QLineEdit *>(box);
        QVERIFY2(edit, qPrintable(box));
        if (edit == w->TextKA)
            ClickWidget(w->Option1[0]);
        ClickWidget(edit);
        QCOMPARE(focused(), edit);
        for (const QString &k : keys) {
            if (k == "<Del>")
                QTest::keyClick(edit, Qt::Key_Delete);
            else if (k == "<BS>")
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (k == "<Home>")
                QTest::keyClick(edit, Qt::Key_Home);
            else if (k == "<End>")
                QTest::keyClick(edit, Qt::Key_End);
            else if (k == "<Left>")
                QTest::keyClick(edit, Qt::Key_Left);
            else if (k == "<Right>")
                QTest::keyClick(edit, Qt::Key_Right);
            else if (k == "<SelAll>") {
                QTest::keyClick(edit, Qt::Key_Home);
                QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
            } else if (k == "<CtrlV>") {
                // Ctrl+V as a keyboard delivers it: the control character 22 as its text.
                QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
                QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            } else
                TypeText(edit, k);
        }
        QCOMPARE(edit->text(), text);
    }

    // Text from an input method or a drop obeys the rule of typed keys: a full-width IME commits
    // «７．５» or «1。5», a drop brings any text at all.
    void textBesidesKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("committed");  // by an input method; empty: a drop instead
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("P");
        // clang-format off
        QTest::newRow("ideographic point") << "" << "1。5" << "15" << 15.0f;
        QTest::newRow("full-width digits") << "" << "７．５" << "" << 0.0f;
        QTest::newRow("half-width commit") << "" << "7.5" << "7.5" << 7.5f;
        QTest::newRow("point into an empty box") << "" << ".5" << "5" << 5.0f;
        QTest::newRow("past the length limit") << "" << "1234567" << "123456" << 123456.0f;
        QTest::newRow("a sign and a letter") << "3" << "-e2" << "32" << 32.0f;
        QTest::newRow("dropped text") << "3" << "" << "3" << 3.0f;
        // clang-format on
    }
    void textBesidesKeys()
    {
        QFETCH(QString, before);
        QFETCH(QString, committed);
        QFETCH(QString, text);
        QFETCH(float, P);
        ClickWidget(w->TextP);
        TypeText(w->TextP, before);
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        QApplication::sendEvent(w->TextP, &query);
        QVERIFY(!query.value(Qt::ImEnabled).toBool());  // composition is off for number boxes
        if (!committed.isEmpty()) {
            QInputMethodEvent composing(QStringLiteral("ｎｉ"), {});
            QApplication::sendEvent(w->TextP, &composing);
            QCOMPARE(w->TextP->text(), before);
            QInputMethodEvent commit;
            commit.setCommitString(committed);
            QApplication::sendEvent(w->TextP, &commit);
        } else {
            QMimeData data;
            data.setText(QStringLiteral("-1e9x"));
            const QPoint at = w->TextP->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->TextP, &enter);
            QVERIFY(!enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->TextP, &drop);
        }
        QCOMPARE(w->TextP->text(), text);
        QCOMPARE(rec().P, P);
    }

    // Tab and Backtab move the focus; they are no character typed into the box, so they leave
    // the box writable: coming back and pressing Delete deletes.
    void tabLeavesBoxWritable()
    {
        EnterText(w->TextP, "5");
        pressTab();
        QCOMPARE(focused(), w->Textn1);
        pressTab(true);
        QCOMPARE(focused(), w->TextP);
        QCOMPARE(w->TextP->selectedText(), QStringLiteral("5"));
        QTest::keyClick(w->TextP, Qt::Key_Delete);
        QCOMPARE(w->TextP->text(), QString());
    }

    // The Tab order of the window: the chain as set, and what Tab visits once all is enabled
    // (the option group is one stop; an option receiving the focus disables Next again).
    void tabOrder()
    {
        const QList<QWidget *> order = {w->TextP,      w->Textn1,     w->Textε,  w->Textn2, w->Option1[0], w->Option1[1],
                                        w->Option1[2], w->Option1[3], w->TextKA, w->cmdPc,  w->cmdNext,    w->cmdEnd};
        QList<QWidget *> stops;
        QWidget *x = w->TextP;
        do {
            if (x->focusPolicy() & Qt::TabFocus)
                stops << x;
            x = x->nextInFocusChain();
        } while (x != w->TextP && stops.size() < 50);
        QCOMPARE(stops, order);

        fillDefault();
        QVERIFY(w->cmdNext->isEnabled());
        QTest::mouseClick(w->cmdPc, Qt::LeftButton);
        pressTab();
        QCOMPARE(focused(), w->cmdNext);
        pressTab();
        QCOMPARE(focused(), w->cmdEnd);
        pressTab();
        QCOMPARE(focused(), w->TextP);
        QWidget *visits[] = {w->Textn1, w->Textε, w->Textn2, w->Option1[0], w->TextKA, w->cmdPc, w->cmdEnd, w->TextP};
        for (QWidget *next : visits) {
            pressTab();
            QCOMPARE(focused(), next);
        }
    }
};

QTEST_MAIN(TestStep1Entry)
#include "tst_step1_entry.moc"
