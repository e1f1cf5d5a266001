#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "interp/form_cha.h"
#include "output/report_window.h"
#include "reference/pictures.h"
#include "shell/guide_window.h"
#include "shell/list_box.h"
#include "shell/twips.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "testkit_drive.h"
#include "testkit_output.h"

namespace {

// Step 1 filled in by keys and clicks, up to the Pc button, which is left to the test.
void FillStep1UpToPc(FormVdaiMain *w)
{
    EnterText(w->TextP, QStringLiteral("7.5"));
    EnterText(w->Textn1, QStringLiteral("1450"));
    EnterText(w->Textε, QStringLiteral("0.01"));
    EnterText(w->Textn2, QStringLiteral("400"));
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    EnterText(w->TextKA, QStringLiteral("1.2"));
}

// A wheel turned over the middle of a widget's visible part, delivered as QTest delivers mouse
// events: to the widget under the pointer, marked as coming from the window system, so that an
// unused turn goes on to its parents.
void Wheel(QWidget *over, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at = over->visibleRegion().boundingRect().center();
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(over, &event);
}

// Whether the guide shows the section of the heading at the top of its view, not merely somewhere.
bool ShowsSectionAtTop(QTextBrowser *guide, const QString &heading)
{
    for (QTextBlock block = guide->document()->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && block.text() == heading) {
            const int top = guide->cursorRect(QTextCursor(block)).top();
            return top >= 0 && top < guide->viewport()->height() / 4;
        }
    return false;
}

// Step 5 with its structure pressed, so that the report and the output buttons are there.
FormF0 *FinishedStep5(Wizard &wizard)
{
    auto *five = static_cast<FormF0 *>(DriveToStep(wizard, 5));
    FillStep5(wizard);
    return five;
}

ReportWindow *OpenReport(Wizard &wizard)
{
    Click(FinishedStep5(wizard)->cmdReport);
    ReportWindow *report = wizard.openReport();
    if (report)
        ShowAndActivate(report);
    return report;
}

}  // namespace

// The keys and the mouse people expect: Enter presses the focused button, the wheel scrolls the
// tables of step 4, Ctrl+C copies from a parameter list, F1 opens the guide. None of them
// changes what the program computes or shows.
class TestKeys : public WindowTest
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

    void cleanup()
    {
        if (QTextBrowser *guide = OpenUserGuide())
            delete guide;
        wizard.reset();
    }

    void keyPressesFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void keyPressesFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FormVdaiMain *one = wizard->step1();
        FillStep1UpToPc(one);
        one->cmdPc->setFocus(Qt::TabFocusReason);
        QSignalSpy pressed(one->cmdPc, &QPushButton::clicked);
        QTest::keyClick(one->cmdPc, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(one->TextPc->text(), QStringLiteral("9kW"));
        QVERIFY(one->Textbiao1->text().contains(QStringLiteral("·计算功率Pc=9(kW)")));
        QVERIFY(one->cmdNext->isEnabled());

        // And on to step 2 with the keyboard alone.
        one->cmdNext->setFocus(Qt::TabFocusReason);
        QTest::keyClick(one->cmdNext, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(wizard->step2()->isVisible());
        QVERIFY(!one->isVisible());
    }

    // Enter in a number box presses no button and changes nothing it did not change before.
    void enterInNumberBox()
    {
        FormVdaiMain *one = wizard->step1();
        FillStep1UpToPc(one);
        Click(one->cmdPc);
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QPushButton *b : one->findChildren<QPushButton *>())
            spies << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
        const QString list = one->Textbiao1->text();
        for (QLineEdit *box : {one->TextP, one->Textn1, one->Textε, one->Textn2, one->TextKA}) {
            QTest::mouseClick(box, Qt::LeftButton);
            box->setFocus(Qt::MouseFocusReason);
            const QString before = box->text();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(box->text(), before);
            QCOMPARE(QApplication::focusWidget(), box);
        }
        for (const auto &spy : spies)
            QCOMPARE(spy->count(), 0);
        QVERIFY(one->cmdNext->isEnabled());
        QCOMPARE(one->Textbiao1->text(), list);
        QVERIFY(one->isVisible());
    }

    // Enter opens the dd2 entry dialog from its button; in the dialog Enter still takes the
    // typed diameter and Escape still keeps the old one.
    void entryDialogKeys()
    {
        DriveToStep(*wizard, 2);
        FormDaiXing *two = wizard->step2();
        SelectEntry(two->ComboDaiXing, 3);
        EnterText(two->TextDd1, QStringLiteral("100"));

        two->cmdDd2->setFocus(Qt::TabFocusReason);
        ModalAnswerer answer;
        AnswerEntryDialog(answer, QStringLiteral("355"));
        QTest::keyClick(two->cmdDd2, Qt::Key_Return);
        QVERIFY(answer.done());
        QCOMPARE(two->TextDd2->text(), QStringLiteral("355mm"));
        QCOMPARE(wizard->session().record().dd2, 355.0f);

        two->cmdDd2->setFocus(Qt::TabFocusReason);
        answer.then([](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            if (!edit) {
                dialog->close();
                return;
            }
            EnterText(edit, QStringLiteral("280"));
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        QTest::keyClick(two->cmdDd2, Qt::Key_Return);
        QVERIFY(answer.done());
        QCOMPARE(two->TextDd2->text(), QStringLiteral("355mm"));
        QCOMPARE(wizard->session().record().dd2, 355.0f);
    }

    void wheelScrollsTables_data()
    {
        QTest::addColumn<QPoint>("start");  // vertical, horizontal bar value
        QTest::addColumn<QPoint>("angle");  // of each wheel event
        QTest::addColumn<int>("events");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("expected");  // in arrow steps of 100 twips times the wheel's lines
        QTest::newRow("down") << QPoint(0, 0) << QPoint(0, -120) << 1 << false << QPoint(1, 0);
        QTest::newRow("two notches down") << QPoint(0, 0) << QPoint(0, -120) << 2 << false << QPoint(2, 0);
        QTest::newRow("up") << QPoint(1200, 0) << QPoint(0, 120) << 1 << false << QPoint(-1, 0);
        QTest::newRow("up at the top") << QPoint(0, 0) << QPoint(0, 120) << 1 << false << QPoint(0, 0);
        QTest::newRow("down at the bottom") << QPoint(22560, 0) << QPoint(0, -120) << 1 << false << QPoint(0, 0);
        QTest::newRow("fine steps add up") << QPoint(0, 0) << QPoint(0, -30) << 4 << false << QPoint(1, 0);
        QTest::newRow("Shift, down is right") << QPoint(0, 0) << QPoint(0, -120) << 1 << true << QPoint(0, 1);
        QTest::newRow("Shift, up is left") << QPoint(0, 810) << QPoint(0, 120) << 1 << true << QPoint(0, -1);
        QTest::newRow("tilt right") << QPoint(0, 0) << QPoint(-120, 0) << 1 << false << QPoint(0, 1);
        QTest::newRow("tilt left") << QPoint(500, 600) << QPoint(120, 0) << 1 << false << QPoint(0, -1);
        QTest::newRow("right edge") << QPoint(0, 810) << QPoint(-120, 0) << 1 << false << QPoint(0, 0);
    }

    void wheelScrollsTables()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, angle);
        QFETCH(int, events);
        QFETCH(bool, shift);
        QFETCH(QPoint, expected);
        FormZ *four = wizard->step4();
        ShowAndActivate(four);
        four->vsbMap->setValue(start.x());
        four->hsbMap->setValue(start.y());
        const int step = QApplication::wheelScrollLines() * 100;
        const int v = qBound(0, start.x() + expected.x() * step, 22560);
        const int h = qBound(0, start.y() + expected.y() * step, 810);
        const QPoint over = four->picMap->mapTo(four, four->picMap->visibleRegion().boundingRect().center());
        QCOMPARE(four->childAt(over), four->picMap);
        for (int i = 0; i < events; ++i)
            Wheel(four->picMap, angle, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(four->vsbMap->value(), expected.x() ? v : start.x());
        QCOMPARE(four->hsbMap->value(), expected.y() ? h : start.y());
        // The picture follows the bars, through their own handlers.
        QCOMPARE(four->picMap->pos(), QPoint(-Px(four->hsbMap->value()), -Px(four->vsbMap->value())));
        // The wheel over the bar itself is as before: the vertical bar moves on Shift by a page.
        four->vsbMap->setValue(0);
        Wheel(four->vsbMap, QPoint(0, -120), Qt::ShiftModifier);
        QCOMPARE(four->vsbMap->value(), 500);
    }

    // Ctrl+C copies what is selected in the list, with the mouse or the list's context menu,
    // wherever the focus is, unless the focused box has a selection of its own.
    void copyFromList()
    {
        FormVdaiMain *one = wizard->step1();
        FillStep1UpToPc(one);
        Click(one->cmdPc);
        ListBox *list = one->Textbiao1;
        QWidget *view = list->viewport();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));

        // Select the second line with the mouse, from its start to its end.
        const QRect second = list->cursorRect(QTextCursor(list->document()->findBlockByNumber(1)));
        QTextCursor end(list->document()->findBlockByNumber(1));
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect secondEnd = list->cursorRect(end);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, second.center() + QPoint(1, 0));
        QTest::mouseMove(view, secondEnd.center() + QPoint(2, 0));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, secondEnd.center() + QPoint(2, 0));
        QCOMPARE(list->textCursor().selectedText(), QStringLiteral("·V带传递功率P=7.5(kW)"));
        QVERIFY(!list->hasFocus());

        // The focus on a button, in a number box without a selection: the list's text is copied.
        one->cmdPc->setFocus(Qt::TabFocusReason);
        QTest::keyClick(one->cmdPc, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("·V带传递功率P=7.5(kW)"));
        clipboard->setText(QStringLiteral("before"));
        one->Textn2->setFocus(Qt::TabFocusReason);
        one->Textn2->deselect();
        QTest::keyClick(one->Textn2, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("·V带传递功率P=7.5(kW)"));
        QCOMPARE(one->Textn2->text(), QStringLiteral("400"));

        // A number box with a selection of its own copies that.
        one->Textn2->selectAll();
        QTest::keyClick(one->Textn2, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("400"));

        // The context menu: Select All, then Copy from the menu and Ctrl+C alike.
        // The whole list as the box shows it, line by line.
        const QString whole = QString(list->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        OnNextPopup([](QMenu *menu) {
            QAction *all = MenuAction(menu, QKeySequence::SelectAll);
            QVERIFY(all && all->isEnabled());
            menu->close();
            all->trigger();
        });
        RightClick(view, second.center());
        QCOMPARE(list->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), whole);
        one->cmdPc->setFocus(Qt::TabFocusReason);
        QTest::keyClick(one->cmdPc, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), whole);

        clipboard->setText(QStringLiteral("before"));
        OnNextPopup([](QMenu *menu) {
            QAction *copy = MenuAction(menu, QKeySequence::Copy);
            QVERIFY(copy && copy->isEnabled());
            menu->close();
            copy->trigger();
        });
        RightClick(view, second.center());
        QCOMPARE(clipboard->text(), whole);
        QCOMPARE(QString(list->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), whole);
    }

    void f1OpensGuide_data()
    {
        QTest::addColumn<int>("window");  // step 1 to 5, 6 for the first calculator, 7 for the report
        QTest::addColumn<QString>("heading");
        QTest::newRow("step 1") << 1 << "第一步：计算功率 Pc";
        QTest::newRow("step 2") << 2 << "第二步：V带型号、带轮基准直径和带速";
        QTest::newRow("step 3") << 3 << "第三步：中心距、基准长度和包角";
        QTest::newRow("step 4") << 4 << "第四步：V带根数";
        QTest::newRow("step 5") << 5 << "第五步：张紧力、轴上载荷和带轮结构";
        QTest::newRow("calculator") << 6 << "插入法计算器";
        QTest::newRow("report") << 7 << "设计计算说明书";
    }

    void f1OpensGuide()
    {
        QFETCH(int, window);
        QFETCH(QString, heading);
        QWidget *w = nullptr;
        if (window <= 5) {
            w = wizard->step(window);
        } else if (window == 7) {
            w = OpenReport(*wizard);
            QVERIFY(w);
            w->findChild<QPushButton *>(QStringLiteral("cmdCopy"))->setFocus(Qt::TabFocusReason);
        } else {
            ShowAndActivate(wizard->step4());
            Click(wizard->step4()->cmdCha1);
            w = wizard->openDialog(1);
        }
        ShowAndActivate(w);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && w->isAncestorOf(focus));
        auto *box = qobject_cast<QLineEdit *>(focus);
        const QString text = box ? box->text() : QString();
        const bool readOnly = box && box->isReadOnly();

        QVERIFY(!OpenUserGuide());
        QTest::keyClick(focus, Qt::Key_F1);
        QTextBrowser *guide = OpenUserGuide();
        QVERIFY(guide);
        QVERIFY(guide->isVisible());
        QCOMPARE(guide->windowTitle(), QStringLiteral("普通V带传动设计计算使用说明"));
        QVERIFY(guide->toPlainText().startsWith(QStringLiteral("vbelt 用户指南")));
        QVERIFY2(ShowsSectionAtTop(guide, heading), qPrintable(heading));
        // Nothing else: the window, its focus and the box it was in are as they were.
        QVERIFY(w->isVisible());
        if (box) {
            QCOMPARE(box->text(), text);
            QCOMPARE(box->isReadOnly(), readOnly);
        }
        ShowAndActivate(w);
        QCOMPARE(QApplication::focusWidget(), focus);

        // F1 again brings the same guide to the front, at the section again after reading on.
        guide->verticalScrollBar()->setValue(0);
        QTest::keyClick(focus, Qt::Key_F1);
        QCOMPARE(OpenUserGuide(), guide);
        QVERIFY(ShowsSectionAtTop(guide, heading));
        // F1 in the guide itself leaves it where it is.
        const int reading = guide->verticalScrollBar()->value() + 40;
        guide->verticalScrollBar()->setValue(reading);
        ShowAndActivate(guide);
        QTest::keyClick(guide, Qt::Key_F1);
        QCOMPARE(guide->verticalScrollBar()->value(), reading);
        // The guide may be closed from its title bar, unlike the program's windows.
        QVERIFY(guide->close());
        QTRY_VERIFY(!OpenUserGuide());
        QVERIFY(w->isVisible());
    }

    // F1 in the dialogs the windows open: the dd2 entry dialog and the save and print dialogs
    // open the guide at their window's section, a message box at the messages; the dialog stays.
    void f1InDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("heading");
        // clang-format off
        QTest::newRow("dd2 entry") << "entry" << "第二步：V带型号、带轮基准直径和带速";
        QTest::newRow("message box") << "message" << "消息及处理方法";
        QTest::newRow("save dialog") << "save" << "第五步：张紧力、轴上载荷和带轮结构";
        QTest::newRow("print dialog") << "print" << "第五步：张紧力、轴上载荷和带轮结构";
        QTest::newRow("report's PDF dialog") << "pdf" << "设计计算说明书";
        // clang-format on
    }

    void f1InDialogs()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, heading);
        QPushButton *opener = nullptr;
        if (dialog == QLatin1String("entry")) {
            DriveToStep(*wizard, 2);
            FormDaiXing *two = wizard->step2();
            SelectEntry(two->ComboDaiXing, 3);
            EnterText(two->TextDd1, QStringLiteral("100"));
            opener = two->cmdDd2;
        } else if (dialog == QLatin1String("message")) {
            FormVdaiMain *one = wizard->step1();
            FillStep1UpToPc(one);
        } else if (dialog == QLatin1String("pdf")) {
            ReportWindow *report = OpenReport(*wizard);
            QVERIFY(report);
            opener = report->findChild<QPushButton *>(QStringLiteral("cmdPdf"));
        } else {
            FormF0 *five = FinishedStep5(*wizard);
            opener = dialog == QLatin1String("save") ? five->cmdSave : five->cmdPrint;
        }
        bool seen = false;
        bool atSection = false;
        QString className;
        ModalAnswerer answer;
        answer.then([&](QWidget *modal) {
            className = QString::fromLatin1(modal->metaObject()->className());
            QWidget *focus = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key_F1);
            QTextBrowser *guide = OpenUserGuide();
            seen = guide && guide->isVisible();
            // Windows without a printer says so in a message box instead of the print dialog.
            const bool box = qobject_cast<QMessageBox *>(modal);
            atSection = seen && ShowsSectionAtTop(guide, box ? QStringLiteral("消息及处理方法") : heading);
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->button(QMessageBox::Ok)->click();
            else if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
        });
        if (opener) {
            Click(opener);
        } else {
            // A lone 0 in P is refused with a message box.
            FormVdaiMain *one = wizard->step1();
            EnterText(one->TextP, QStringLiteral("0"));
        }
        QTRY_VERIFY(answer.done());
        QVERIFY2(seen, qPrintable(className));
        QVERIFY2(atSection, qPrintable(className));
    }

    // Enter presses the focused button of the report window as Space does; in the guide it
    // follows the focused link of the contents.
    void enterInReportAndGuide()
    {
        ReportWindow *report = OpenReport(*wizard);
        QVERIFY(report);
        auto *copy = report->findChild<QPushButton *>(QStringLiteral("cmdCopy"));
        auto *close = report->findChild<QPushButton *>(QStringLiteral("cmdClose"));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        copy->setFocus(Qt::TabFocusReason);
        QTest::keyClick(copy, Qt::Key_Return);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("普通V带传动设计计算说明书")));
        QPointer<ReportWindow> open = report;
        close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(close, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(!open);

        QTextBrowser *guide = ShowUserGuide();
        ShowAndActivate(guide);
        QCOMPARE(guide->verticalScrollBar()->value(), 0);
        // Tab past the two links of the introduction to the third of the contents, step 1's.
        guide->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(guide, Qt::Key_Tab);
        QCOMPARE(guide->textCursor().charFormat().anchorHref(), QStringLiteral("#第一步计算功率-pc"));
        QTest::keyClick(guide, Qt::Key_Return);
        QVERIFY(ShowsSectionAtTop(guide, QStringLiteral("第一步：计算功率 Pc")));
        QVERIFY(guide->isVisible());
    }

    // The belt-type list shows that it has the focus when step 2 opens, and after a Back from
    // step 3, as the other controls show theirs after Tab.
    void beltTypeListShowsFocus()
    {
        FormDaiXing *two = static_cast<FormDaiXing *>(DriveToStep(*wizard, 2));
        QCOMPARE(QApplication::focusWidget(), two->ComboDaiXing);
        const QImage focused = two->ComboDaiXing->grab().toImage();
        two->cmdEnd->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = two->ComboDaiXing->grab().toImage();
        QVERIFY(focused != unfocused);
        // Given back by the program, as a later step's No does, the frame is there again.
        two->redo(StepWindow::Redo::BeltType);
        QCOMPARE(QApplication::focusWidget(), two->ComboDaiXing);
        QCOMPARE(two->ComboDaiXing->grab().toImage(), focused);
    }

    // Escape closes the calculators, the report and the guide, never a step window.
    void escapeCloses_data()
    {
        QTest::addColumn<int>("window");  // step 1 to 5, 6 a calculator, 7 the report, 8 the guide
        QTest::addColumn<bool>("closes");
        for (int k = 1; k <= 5; ++k)
            QTest::addRow("step %d", k) << k << false;
        QTest::newRow("calculator") << 6 << true;
        QTest::newRow("report") << 7 << true;
        QTest::newRow("guide") << 8 << true;
    }

    void escapeCloses()
    {
        QFETCH(int, window);
        QFETCH(bool, closes);
        QPointer<QWidget> w;
        if (window <= 5) {
            w = wizard->step(window);
        } else if (window == 6) {
            DriveToStep(*wizard, 4);
            Click(wizard->step4()->cmdCha1);
            w = wizard->openDialog(1);
            EnterText(wizard->openDialog(1)->TextFx, QStringLiteral("125"));
        } else if (window == 7) {
            w = OpenReport(*wizard);
        } else {
            w = ShowUserGuide();
        }
        QVERIFY(w);
        ShowAndActivate(w);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.data();
        QTest::keyClick(focus, Qt::Key_Escape);
        if (!closes) {
            QVERIFY(w->isVisible());
            return;
        }
        QTRY_VERIFY(!w || !w->isVisible());
        if (window == 6) {
            // As "关闭": step 4 back with the focus in the P1 box.
            QTRY_VERIFY(!wizard->openDialog(1));
            QTRY_COMPARE(wizard->step4()->focusWidget(), wizard->step4()->TextP1);
        }
    }

    // What the guide tells about the keys is what they do: a power below 1 kW typed as it says,
    // and the dd2 picture's caption names the numbers the picture shows.
    void guideTellsTheKeys()
    {
        QTextBrowser *guide = ShowUserGuide();
        const QString text = guide->toPlainText();
        QVERIFY(text.contains(QStringLiteral("先输入“75”，按 Home 键把光标移到开头，再输入“.”")));
        FormVdaiMain *one = wizard->step1();
        ModalAnswerer answer;  // no message may come
        one->TextP->setFocus(Qt::TabFocusReason);
        TypeText(one->TextP, QStringLiteral("75"));
        QTest::keyClick(one->TextP, Qt::Key_Home);
        TypeText(one->TextP, QStringLiteral("."));
        QCOMPARE(one->TextP->text(), QStringLiteral(".75"));
        QCOMPARE(wizard->session().record().P, 0.75f);
        QVERIFY(answer.seen().isEmpty());

        QStringList captions;
        for (QTextBlock block = guide->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (const QTextCharFormat f = it.fragment().charFormat();
                    f.isImageFormat() && f.toImageFormat().name().endsWith(QLatin1String("dd2_dialog.png")))
                    captions << f.toolTip() + f.property(QTextFormat::ImageAltText).toString();
        QVERIFY(!captions.isEmpty());
        for (const QString &caption : captions) {
            QVERIFY2(caption.contains(QStringLiteral("323.77mm")) && caption.contains(QStringLiteral("315")),
                     qPrintable(caption));
            QVERIFY2(!caption.contains(QStringLiteral("285.12")), qPrintable(caption));
        }
    }

    // The packages carry the guide as HTML: the text F1 shows, current with the guide, its
    // pictures beside it, and how to install on Windows as well as on Debian.
    void guideHtmlIsCurrent()
    {
        QFile file(QStringLiteral(VBELT_TEST_DATA "/../../docs/guide.html"));
        QVERIFY2(file.open(QIODevice::ReadOnly), "docs/guide.html is missing: build vbelt_guide_html and run it");
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html == UserGuideHtml(), "docs/guide.html is out of date: build vbelt_guide_html and run it");
        QTextDocument shipped;
        shipped.setHtml(html);
        QCOMPARE(shipped.toPlainText(), ShowUserGuide()->toPlainText());
        for (const char *part : {"vbelt-1.0.0-win64.zip", "只为当前用户安装", "为所有用户安装", "“开始”菜单",
                                 "uninstall.exe", "sudo apt-get install"})
            QVERIFY2(html.contains(QString::fromUtf8(part)), part);
        QVERIFY(html.contains(QStringLiteral("<img src=\"images/step1.png\"")));
        QVERIFY(html.contains(QStringLiteral("<a name=\"插入法计算器\">")));
    }

    // The guide compiled in is whole: every picture it names is there, and every link of its
    // table of contents finds its heading.
    void guideIsWhole()
    {
        QTextBrowser *guide = ShowUserGuide();
        QStringList images, links, anchors;
        for (QTextBlock block = guide->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    images << format.toImageFormat().name();
                if (format.anchorHref().startsWith(QLatin1Char('#')))
                    links << format.anchorHref().mid(1);
                anchors << format.anchorNames();
            }
        QVERIFY(images.size() >= 9);
        for (const QString &name : images) {
            const QVariant picture = guide->loadResource(QTextDocument::ImageResource, QUrl(name));
            QVERIFY2(!QImage::fromData(picture.toByteArray()).isNull(), qPrintable(name));
        }
        QVERIFY(links.size() >= 10);
        for (const QString &link : links)
            QVERIFY2(anchors.contains(link), qPrintable(link));
        QCOMPARE(HeadingAnchor(QStringLiteral("第一步：计算功率 Pc")), QStringLiteral("第一步计算功率-pc"));
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
