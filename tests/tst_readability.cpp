#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <cmath>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "interp/form_cha.h"
#include "shell/colours.h"
#include "shell/fonts.h"
#include "shell/messages.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_drive.h"

namespace {

// Relative luminance and contrast as the accessibility guidelines define them, worked out here
// from the grabbed pixels alone.
double Luminance(QRgb rgb)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading
{
    QRgb background = 0;
    QRgb text = 0;
    double contrast = 1;
};

// Inside the box's frame: the commonest colour is the background, the pixel that stands out
// most from it is the text.
Reading Read(QWidget *box)
{
    QApplication::processEvents();
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    const QRect inner = image.rect().adjusted(3, 3, -3, -3);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    Reading r;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            r.background = it.key();
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double c = Contrast(it.key(), r.background); c > r.contrast) {
            r.contrast = c;
            r.text = it.key();
        }
    return r;
}

QString Hex(QRgb rgb) { return QColor(rgb).name(); }

}  // namespace

// What makes the windows readable: the text of disabled result boxes on every state colour, the
// caret of a number box after a swallowed key, and message boxes wide enough for their title.
class TestReadability : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

    // Every disabled box that holds text once a whole design is done, the calculators included.
    QList<QLineEdit *> disabledBoxes() const
    {
        QList<QLineEdit *> boxes;
        QList<QWidget *> windows;
        for (int k = 1; k <= 5; ++k)
            windows << wizard->step(k);
        for (int i = 1; i <= 3; ++i)
            windows << wizard->openDialog(i);
        for (QWidget *window : windows)
            for (QLineEdit *box : window->findChildren<QLineEdit *>())
                if (!box->isEnabled() && !box->text().isEmpty())
                    boxes << box;
        return boxes;
    }

private slots:
    void initTestCase()
    {
        PrepareApplication(*qApp);
        StrayModalGuard guard;
        wizard = std::make_unique<Wizard>();
        wizard->start();
        // dd2 as proposed: a design other than the worked example.
        DriveToStep(*wizard, 4, {{}, {}, {}, {}});
        FormZ *four = wizard->step4();
        FillStep4(*wizard, {});
        // Each calculator with a result, and one whose x box is disabled again with its text.
        for (QPushButton *open : {four->cmdCha1, four->cmdCha2, four->cmdCha3}) {
            Click(open);
            FormCha *cha = wizard->openDialog(open == four->cmdCha1 ? 1 : open == four->cmdCha2 ? 2 : 3);
            QVERIFY(cha);
            ShowAndActivate(cha);
            EnterText(cha->TextFx, QStringLiteral("1460"));
            EnterText(cha->TextBx, QStringLiteral("1200"));
            EnterText(cha->TextFy, QStringLiteral("0.17"));
            EnterText(cha->TextBy, QStringLiteral("0.15"));
            EnterText(cha->TextJx, QStringLiteral("1440"));
            Click(cha->cmdJS);
            QCOMPARE(cha->TextJy->text(), QStringLiteral("0.168"));
        }
        ShowAndActivate(four);
        Click(four->cmdNext);
        FormF0 *five = wizard->step5();
        ShowAndActivate(five);
        Click(five->cmdF0);
        Click(five->cmdFQ);
        QVERIFY(guard.closed().isEmpty());
        // Step 3's initial datum length stays disabled on button face once a0 changes.
        QVERIFY(disabledBoxes().size() >= 12);
    }

    void cleanupTestCase() { wizard.reset(); }

    void disabledTextReads_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("colour");
        const char *names[] = {"window", "button face", "scroll bar"};
        for (QLineEdit *box : disabledBoxes())
            for (int c = 0; c < 3; ++c)
                QTest::addRow("%s %s on %s", qPrintable(box->window()->objectName()), qPrintable(box->objectName()),
                              names[c])
                    << box->window()->objectName() << box->objectName() << c;
    }

    void disabledTextReads()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, colour);
        QLineEdit *edit = nullptr;
        for (QLineEdit *b : disabledBoxes())
            if (b->window()->objectName() == window && b->objectName() == box)
                edit = b;
        QVERIFY(edit);
        const BoxColour before = CurrentBoxColour(edit);
        SetBoxColour(edit, static_cast<BoxColour>(colour));
        QWidget *w = edit->window();
        w->show();
        const Reading r = Read(edit);
        SetBoxColour(edit, before);
        QCOMPARE(Hex(r.background), StateColour(static_cast<BoxColour>(colour)).name());
        QVERIFY2(r.contrast >= 4.5, qPrintable(QStringLiteral("%1 text %2 on %3: %4:1")
                                                   .arg(edit->text(), Hex(r.text), Hex(r.background))
                                                   .arg(r.contrast, 0, 'f', 2)));
        // Still grey, not the black of an enabled box: the box reads as a result, not an input.
        QVERIFY2(qGray(r.text) >= 0x30, qPrintable(Hex(r.text)));
    }

    // A swallowed key makes the box read-only; its caret stays where it was, drawn as before.
    void caretAfterSwallowedKey()
    {
        QStyleHints *hints = QGuiApplication::styleHints();
        const int flash = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);  // a steady caret, so every grab shows it

        Wizard own;
        own.start();
        FormVdaiMain *one = own.step1();
        ShowAndActivate(one);
        QLineEdit *box = one->TextP;
        EnterText(box, QStringLiteral("7.5"));
        QVERIFY(!box->isReadOnly());
        QApplication::processEvents();
        const QImage writable = box->grab().toImage();

        QTest::keyClick(box, Qt::Key_Minus);
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->text(), QStringLiteral("7.5"));
        QApplication::processEvents();
        const QImage readOnly = box->grab().toImage();

        one->Textn1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage unfocused = box->grab().toImage();
        hints->setCursorFlashTime(flash);

        QCOMPARE(readOnly, writable);
        QVERIFY(readOnly != unfocused);  // the caret is there to be seen
    }

    void messageBoxShowsWholeTitle_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused input") << int(QMessageBox::Warning) << InvalidParameterText();
        QTest::newRow("second copy") << int(QMessageBox::Critical) << QStringLiteral("程序正在运行，不能重复加载！");
        QTest::newRow("belt number") << int(QMessageBox::Question)
                                     << QStringLiteral(
                                            "V带根数Z通常应小于8～10根，计算结果5根是否合理？\r\n"
                                            "如果不合理，请重新选择V带型号。");
    }

    void messageBoxShowsWholeTitle()
    {
        QFETCH(int, icon);
        QFETCH(QString, text);
        int width = 0;
        QString title;
        ModalAnswerer answer;
        answer.then([&](QWidget *box) {
            width = box->width();
            title = box->windowTitle();
            box->close();
        });
        if (icon == QMessageBox::Warning)
            ShowExclamation(nullptr, text);
        else if (icon == QMessageBox::Critical)
            ShowError(nullptr, text);
        else
            AskYesNo(nullptr, text);
        QVERIFY(answer.done());
        QCOMPARE(title, QStringLiteral("普通V带传动设计计算"));
        // A title bar's bold title, a little larger than the program's text, beside an icon and
        // three buttons of about 24 pixels.
        const int needed = QFontMetrics(SongFont(12, true)).horizontalAdvance(title) + 4 * 24 + 16;
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestReadability)
#include "tst_readability.moc"
