#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "app/program.h"
#include "shell/guide_window.h"
#include "testkit.h"

// 关于 is reached from the guide: its link opens a box with the version, the licence, where the
// tables come from and the project's address, which Escape or 关闭 closes.
class TestAbout : public WindowTest
{
    Q_OBJECT
private slots:
    void initTestCase() { PrepareApplication(*qApp); }

    void cleanup()
    {
        if (QTextBrowser *guide = OpenUserGuide())
            delete guide;
    }

    void reachedFromGuide_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("closed with 关闭") << false;
        QTest::newRow("closed with Escape") << true;
    }

    void reachedFromGuide()
    {
        QFETCH(bool, escape);
        StrayModalGuard guard;
        QTextBrowser *guide = ShowUserGuide(QStringLiteral("关于"));
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        // The link as the guide shows it, clicked where it stands.
        QTextCursor link = guide->document()->find(QStringLiteral("关于本程序"));
        QVERIFY(!link.isNull());
        QVERIFY(link.charFormat().isAnchor());
        QTextCursor at(link);
        at.setPosition(link.selectionStart() + 2);
        guide->setTextCursor(at);
        guide->ensureCursorVisible();
        const QPoint where = guide->cursorRect(at).center();

        QString title, text;
        bool closed = false;
        ModalAnswerer answer;
        answer.then([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                modal->close();
                return;
            }
            title = box->windowTitle();
            text = box->text();
            QPointer<QMessageBox> open = box;
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(static_cast<QWidget *>(box->button(QMessageBox::Close)), Qt::LeftButton);
            closed = !open || !open->isVisible();
        });
        QTest::mousePress(guide->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(guide->viewport(), Qt::LeftButton, {}, where);
        QTRY_VERIFY(answer.done());
        QVERIFY(closed);
        QCOMPARE(title, QStringLiteral("关于普通V带传动设计计算"));
        QVERIFY2(QRegularExpression(QStringLiteral("版本：\\d+\\.\\d+\\.\\d+")).match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("MIT 许可证")));
        QVERIFY(text.contains(QStringLiteral("GB/T 13575.1-92")));
        QVERIFY(QRegularExpression(QStringLiteral("项目地址：https?://\\S+")).match(text).hasMatch());
        QVERIFY(!text.contains(QStringLiteral(".invalid")));
        QVERIFY(guide->isVisible());
        QVERIFY(guard.closed().isEmpty());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
