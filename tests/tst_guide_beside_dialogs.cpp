#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "output/report_window.h"
#include "shell/guide_window.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"

namespace {

// Waits, processing events, until `ready` holds or a generous while has passed: a window
// manager frames and places a window in its own time.
bool Settle(const std::function<bool()> &ready)
{
    QDeadlineTimer deadline(10000);
    while (!ready() && !deadline.hasExpired())
        QTest::qWait(20);
    QTest::qWait(100);
    return ready();
}

// A click into the scroll bar's groove, through the window system as a person's click comes: a
// window a modal dialog blocks never gets it. True when the guide turned a page.
bool PagedByClick(QTextBrowser *guide)
{
    QScrollBar *bar = guide->verticalScrollBar();
    const int at = bar->value();
    const QPoint inBar(bar->width() / 2, at < bar->maximum() ? bar->height() - bar->width() - 4 : bar->width() + 4);
    const QPoint inWindow = bar->mapTo(guide, inBar);
    QTest::mousePress(guide->windowHandle(), Qt::LeftButton, {}, inWindow);
    QTest::qWait(50);
    QTest::mouseRelease(guide->windowHandle(), Qt::LeftButton, {}, inWindow);
    return bar->value() != at;
}

// Whether a modal dialog blocks the guide, as the toolkit tells its windows: watched on the whole
// application, since the guide may be made and blocked in one go.
class BlockWatch : public QObject
{
public:
    BlockWatch() { qApp->installEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
            && watched->objectName() == QLatin1String("userGuide") && watched->isWidgetType())
            blocked = event->type() == QEvent::WindowBlocked;
        return false;
    }
};

struct Reading
{
    bool shown = false;
    bool scrolled = false;
    bool blocked = true;
    bool beside = false;
    bool withinArea = false;
    QString where;
};

}  // namespace

// F1 in a modal dialog opens the guide as a window the dialog does not block, placed beside the
// dialog, and the guide stays open once the dialog is answered. Run offscreen, on an X display
// without a window manager and on one with a window manager.
class TestGuideBesideDialogs : public WindowTest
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

    void usableBesideTheDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("dd2 entry") << "entry";
        QTest::newRow("message box") << "message";
        QTest::newRow("save dialog") << "save";
        QTest::newRow("report's PDF dialog") << "pdf";
        QTest::newRow("print dialog") << "print";
        QTest::newRow("guide open before") << "open before";
    }

    void usableBesideTheDialog()
    {
        QFETCH(QString, dialog);
        QPushButton *opener = nullptr;
        if (dialog == QLatin1String("entry")) {
            DriveToStep(*wizard, 2);
            FormDaiXing *two = wizard->step2();
            SelectEntry(two->ComboDaiXing, 3);
            EnterText(two->TextDd1, QStringLiteral("100"));
            opener = two->cmdDd2;
        } else if (dialog == QLatin1String("pdf")) {
            auto *five = static_cast<FormF0 *>(DriveToStep(*wizard, 5));
            FillStep5(*wizard);
            Click(five->cmdReport);
            ReportWindow *report = wizard->openReport();
            QVERIFY(report);
            ShowAndActivate(report);
            opener = report->findChild<QPushButton *>(QStringLiteral("cmdPdf"));
        } else if (dialog == QLatin1String("save") || dialog == QLatin1String("print")) {
            // Windows without a printer says so in a message box instead of the print dialog.
            auto *five = static_cast<FormF0 *>(DriveToStep(*wizard, 5));
            FillStep5(*wizard);
            opener = dialog == QLatin1String("save") ? five->cmdSave : five->cmdPrint;
        } else if (dialog == QLatin1String("open before")) {
            // A guide already open when the dialog comes is blocked like any other window.
            QTextBrowser *guide = ShowUserGuide();
            QVERIFY(Settle([guide] { return guide->isVisible(); }));
            ShowAndActivate(wizard->step1());
        }

        BlockWatch watch;
        Reading r;
        ModalAnswerer answer;
        answer.then([&](QWidget *modal) {
            QVERIFY(Settle([modal] { return modal->isVisible() && modal->windowHandle()->isExposed(); }));
            QWidget *focus = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key_F1);
            QTextBrowser *guide = OpenUserGuide();
            r.shown = guide && Settle([guide] { return guide->isVisible() && guide->windowHandle()->isExposed(); });
            if (r.shown) {
                // Where a window manager frames the guide, its place is corrected once the frame is known.
                Settle([guide, modal] {
                    return !guide->frameGeometry().intersects(modal->frameGeometry())
                           && modal->screen()->availableGeometry().contains(guide->frameGeometry());
                });
                // Keys through the window system, as a person's: a blocked window never gets them.
                r.blocked = watch.blocked;
                r.scrolled = PagedByClick(guide);
                const QRect g = guide->frameGeometry();
                const QRect d = modal->frameGeometry();
                r.beside = !g.intersects(d);
                r.withinArea = modal->screen()->availableGeometry().contains(g);
                r.where = QStringLiteral("guide (%1,%2 %3x%4), dialog (%5,%6 %7x%8)")
                              .arg(g.x())
                              .arg(g.y())
                              .arg(g.width())
                              .arg(g.height())
                              .arg(d.x())
                              .arg(d.y())
                              .arg(d.width())
                              .arg(d.height());
            }
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->button(QMessageBox::Ok)->click();
            else if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
        });
        if (opener) {
            Click(opener);
        } else {
            // A lone 0 in P is refused with a message box.
            EnterText(wizard->step1()->TextP, QStringLiteral("0"));
        }
        QTRY_VERIFY(answer.done());
        QVERIFY(r.shown);
        QVERIFY2(!r.blocked, "the dialog blocks the guide");
        QVERIFY(r.scrolled);
        QVERIFY2(r.beside, qPrintable(r.where));
        QVERIFY2(r.withinArea, qPrintable(r.where));
        // The answered dialog takes the guide with it neither into its grave nor off the screen.
        QTextBrowser *guide = OpenUserGuide();
        QVERIFY(guide);
        QVERIFY(Settle([guide] { return guide->isVisible(); }));
        QVERIFY(guide->isWindow());
        QVERIFY(PagedByClick(guide));
    }
};

QTEST_MAIN(TestGuideBesideDialogs)
#include "tst_guide_beside_dialogs.moc"
