#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "core/number_text.h"
#include "interp/form_cha.h"
#include "shell/list_box.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"

namespace {

enum class Route { CtrlV, CtrlVWithoutCharacter, ShiftInsert, CtrlShiftInsert, ContextMenu, MiddleClick };

const char *RouteName(Route route)
{
    switch (route) {
    case Route::CtrlV: return "Ctrl+V";
    case Route::CtrlVWithoutCharacter: return "Ctrl+V without a character";
    case Route::ShiftInsert: return "Shift+Insert";
    case Route::CtrlShiftInsert: return "Ctrl+Shift+Insert";
    case Route::ContextMenu: return "context menu";
    case Route::MiddleClick: return "middle click";
    }
    return "";
}

// Puts the caret at `from` and selects `length` characters from there, with keys that produce
// no character (so the key filter does not run).
void Place(QLineEdit *box, int from, int length)
{
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < from; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    for (int i = 0; i < length; ++i)
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
}

// The paste menu entry, clicked as a person clicks it; a disabled entry leaves the menu open,
// which is then closed. False when the menu had no paste entry.
[[nodiscard]] bool PasteFromMenu(QLineEdit *box, std::function<void()> whileOpen = {})
{
    bool found = false;
    OnNextPopup([&](QMenu *menu) {
        QAction *paste = MenuAction(menu, QKeySequence::Paste);
        found = paste;
        if (whileOpen)
            whileOpen();
        if (paste)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
        if (menu->isVisible())
            menu->close();
    });
    RightClick(box, box->rect().center());
    return found;
}

}  // namespace

// Text pasted into a number box: taken only when typing could have produced the box's new text,
// refused whole otherwise, by every way a paste comes.
class TestPaste : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

    const DesignRecord &rec() { return wizard->session().record(); }

    // Pastes `text` into the box by the route. The middle click goes where the caret stands.
    void paste(Route route, QLineEdit *box, const QString &text)
    {
        // Which of the two Ctrl+Shift+Insert pastes depends on the desktop's key scheme.
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (route != Route::MiddleClick)
            clipboard->setText(text, QClipboard::Clipboard);
        if (route == Route::MiddleClick || route == Route::CtrlShiftInsert)
            clipboard->setText(text, QClipboard::Selection);
        switch (route) {
        case Route::CtrlV:
            // As a keyboard delivers it: the control character 22 as its text.
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            break;
        case Route::CtrlVWithoutCharacter:
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_V, QString(), Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_V, QString(), Qt::ControlModifier);
            break;
        case Route::ShiftInsert: QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); break;
        case Route::CtrlShiftInsert: QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier); break;
        case Route::ContextMenu: QVERIFY(PasteFromMenu(box)); break;
        case Route::MiddleClick: {
            const QPoint at = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QCOMPARE(box->cursorPositionAt(at), box->cursorPosition());
            QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, at);
            break;
        }
        }
    }

private slots:
    // As the program starts: the menus in Chinese where the toolkit's translation is installed.
    void initTestCase() { PrepareApplication(*qApp); }

    void init()
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
    }

    void cleanup() { wizard.reset(); }

    // P in step 1 and the upper dd1 limit of the first calculator, both of 6 characters.
    void pasteIntoBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");  // selected from `from`
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        struct Case
        {
            const char *name, *before;
            int from, length;
            const char *text, *after;
        };
        const Case cases[] = {
            {"exponent", "8", 1, 0, "1e5", "8"},
            {"minus sign", "8", 0, 0, "-1450", "8"},
            {"full-width digits", "8", 1, 0, "４００", "8"},
            {"a line of the list", "8", 1, 0, "7.55·V", "8"},
            {"two points", "8", 1, 0, "1.2.3", "8"},
            {"one past the length", "8", 1, 0, "123456", "8"},
            {"a second point into the middle", "1.5", 1, 0, ".", "1.5"},
            {"refused over the whole text", "7.5", 0, 3, "-1450", "7.5"},
            {"plain number over the whole text", "7.5", 0, 3, "1450", "1450"},
            {"plain number after a digit", "8", 1, 0, "1450", "81450"},
            {"up to the length", "8", 1, 0, "12345", "812345"},
            {"decimals into an empty box", "", 0, 0, "12.5", "12.5"},
            {"a point into the middle", "15", 1, 0, ".", "1.5"},
        };
        for (const char *box : {"TextP", "TextFdd1"})
            for (Route route : {Route::CtrlV, Route::CtrlVWithoutCharacter, Route::ShiftInsert, Route::CtrlShiftInsert,
                                Route::ContextMenu, Route::MiddleClick})
                for (const Case &c : cases) {
                    // The middle click pastes at the pointer and never over a selection.
                    if (route == Route::MiddleClick && c.length > 0)
                        continue;
                    // Ctrl+V's control character is a key the filter swallows, so it pastes nothing.
                    const char *after = route == Route::CtrlV ? c.before : c.after;
                    QTest::addRow("%s, %s: %s", box, RouteName(route), c.name)
                        << QString::fromUtf8(box) << int(route) << QString::fromUtf8(c.before) << c.from << c.length
                        << QString::fromUtf8(c.text) << QString::fromUtf8(after);
                }
    }
    void pasteIntoBox()
    {
        QFETCH(QString, box);
        QFETCH(int, route);
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QString, after);
        if (Route(route) == Route::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("the platform has no selection clipboard");
        // The X11 key scheme pastes the selection on Ctrl+Shift+Insert.
        if (Route(route) == Route::CtrlShiftInsert
            && (!QGuiApplication::clipboard()->supportsSelection()
                || !QKeySequence::keyBindings(QKeySequence::Paste)
                        .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert))))
            QSKIP("the platform's keys paste no selection");

        FormVdaiMain *one = wizard->step1();
        QLineEdit *edit = one->TextP;
        if (box == QLatin1String("TextP")) {
            Step1Data data;
            data.P = before;
            FillStep1(*wizard, data);
            QVERIFY(one->cmdNext->isEnabled());
        } else {
            FormCha *calculator = wizard->showDialog(1);
            ShowAndActivate(calculator);
            edit = calculator->TextFx;
            QCOMPARE(edit->objectName(), box);
            EnterText(edit, before);
        }
        QCOMPARE(edit->text(), before);
        const QString list = one->Textbiao1->text();
        const float P = rec().P;
        ClickWidget(edit);
        Place(edit, from, length);
        const int caret = edit->cursorPosition();
        QSignalSpy changed(edit, &QLineEdit::textChanged);

        paste(Route(route), edit, text);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(edit->text(), after);
        if (after == before) {
            // Refused whole: no change to read, the caret and the selection as they were.
            QCOMPARE(changed.count(), 0);
            QCOMPARE(edit->cursorPosition(), caret);
            QCOMPARE(edit->selectedText(), before.mid(from, length));
        } else {
            QCOMPARE(changed.count(), 1);
        }
        if (edit != one->TextP)
            return;
        QCOMPARE(rec().P, after == before ? P : float(LeadingValue(after)));
        if (after == before) {
            QCOMPARE(one->Textbiao1->text(), list);
            QVERIFY(one->cmdNext->isEnabled());
        } else {
            QVERIFY(!one->cmdNext->isEnabled());
        }
        // The list written from here on shows the number the box shows.
        QVERIFY(one->cmdPc->isEnabled());
        Click(one->cmdPc);
        const QString line = QStringLiteral("V带传递功率P=") + RealText(float(LeadingValue(after))) + QStringLiteral("(kW)");
        QVERIFY2(one->Textbiao1->text().contains(line), qPrintable(one->Textbiao1->text()));
    }

    // The menu's paste takes the clipboard as it is when the entry is chosen, which another
    // program may have changed while the menu was open.
    void menuPasteTakesTheClipboardAtTheClick()
    {
        Step1Data data;
        data.P = QStringLiteral("8");
        FillStep1(*wizard, data);
        FormVdaiMain *one = wizard->step1();
        ClickWidget(one->TextP);
        QGuiApplication::clipboard()->setText(QStringLiteral("5"));
        QVERIFY(PasteFromMenu(one->TextP, [] { QGuiApplication::clipboard()->setText(QStringLiteral("1e5")); }));
        QCOMPARE(one->TextP->text(), QStringLiteral("8"));
        QCOMPARE(rec().P, 8.0f);
        QVERIFY(one->cmdNext->isEnabled());
    }
};

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
