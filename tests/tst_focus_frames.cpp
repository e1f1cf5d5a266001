#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "output/report_window.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"

// Every control that Tab reaches shows that it has the focus, and the report window starts with
// the focus in its first title box, so a name typed at once lands there.
class TestFocusFrames : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

    QWidget *windowOf(int k)
    {
        if (k <= 5)
            return DriveToStep(*wizard, k);
        auto *five = static_cast<FormF0 *>(DriveToStep(*wizard, 5));
        FillStep5(*wizard);
        Click(five->cmdReport);
        return wizard->openReport();
    }

private slots:
    void initTestCase() { PrepareApplication(*qApp); }

    void init()
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
    }

    void cleanup() { wizard.reset(); }

    void everyTabStopShowsFocus_data()
    {
        QTest::addColumn<int>("window");  // step 1 to 5, 6 the report
        for (int k = 1; k <= 5; ++k)
            QTest::addRow("step %d", k) << k;
        QTest::newRow("report") << 6;
    }

    void everyTabStopShowsFocus()
    {
        QFETCH(int, window);
        QWidget *w = windowOf(window);
        QVERIFY(w);
        ShowAndActivate(w);
        const QList<QWidget *> stops = TabStops(w);
        QVERIFY(stops.size() > 2);
        QStringList unseen;
        for (int i = 0; i < stops.size(); ++i) {
            QWidget *stop = stops[i];
            if (!stop->isEnabled() || !stop->isVisible())
                continue;
            // The focus reached by Tab from the stop before, and then moved on by Tab.
            stops[(i + stops.size() - 1) % stops.size()]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() != stop)
                stop->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QImage focused = stop->grab().toImage();
            QTest::keyClick(stop, Qt::Key_Tab);
            QApplication::processEvents();
            if (QApplication::focusWidget() == stop)
                continue;  // a box that keeps the focus for a check
            if (stop->grab().toImage() == focused)
                unseen << stop->objectName();
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1Char(' '))));
    }

    void reportStartsInFirstTitleBox()
    {
        auto *report = static_cast<ReportWindow *>(windowOf(6));
        QVERIFY(report);
        ShowAndActivate(report);
        QTRY_COMPARE(QApplication::focusWidget(), report->txtDesigner);
        TypeText(QApplication::focusWidget(), QStringLiteral("Li"));
        QCOMPARE(report->txtDesigner->text().right(2), QStringLiteral("Li"));
    }
};

QTEST_MAIN(TestFocusFrames)
#include "tst_focus_frames.moc"
