#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "shell/twips.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"

// A step window that cannot fit the screen's available area keeps its client area, every control
// where it stands, inside a scroll area, so 下一步 and 结束 can always be reached; where it fits,
// nothing changes. ctest runs this at the usual size and on small screens (offscreen at 200 %, and
// on X at 150 % of 1366 × 768 with a window manager).
class TestSmallScreens : public WindowTest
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

    void cleanup() { wizard.reset(); }

    void stepWindowWithinArea_data()
    {
        QTest::addColumn<int>("step");
        for (int k = 1; k <= 5; ++k)
            QTest::addRow("step %d", k) << k;
    }

    void stepWindowWithinArea()
    {
        QFETCH(int, step);
        StepWindow *w = DriveToStep(*wizard, step);
        ShowAndActivate(w);
        if (step == 5)
            FillStep5(*wizard);  // 结束 opens with the structure
        const QSize client = TwipsSize(kStepWindowWidth, kStepWindowHeight);
        const QRect area = w->screen()->availableGeometry();
        const QSize frame = w->frameGeometry().size() - w->size();
        const bool fits = client.width() + frame.width() <= area.width()
                          && client.height() + frame.height() <= area.height();
        if (fits) {
            QVERIFY(!w->clientScroller());
            QCOMPARE(w->size(), client);
            return;
        }
        QVERIFY(w->clientScroller());
        QTRY_VERIFY2(area.contains(w->frameGeometry()), qPrintable(QStringLiteral("window (%1,%2 %3x%4) area %5x%6")
                                                                       .arg(w->frameGeometry().x())
                                                                       .arg(w->frameGeometry().y())
                                                                       .arg(w->frameGeometry().width())
                                                                       .arg(w->frameGeometry().height())
                                                                       .arg(area.width())
                                                                       .arg(area.height())));
        QWidget *content = w->clientScroller()->widget();
        QCOMPARE(content->size(), client);

        // Every control stands where it stands in a window that fits: the same window freshly made
        // by a second wizard, which never places it.
        Wizard other;
        StepWindow *plain = other.step(step);
        QVERIFY(!plain->clientScroller());
        const auto controls = [](QWidget *window) {
            QList<QWidget *> named;
            for (QWidget *control : window->findChildren<QWidget *>())
                if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_"))
                    && !control->objectName().startsWith(QLatin1String("client")))
                    named << control;
            return named;
        };
        const QList<QWidget *> was = controls(plain);
        const QList<QWidget *> is = controls(w);
        QCOMPARE(is.size(), was.size());
        QStringList moved;
        for (int i = 0; i < was.size(); ++i) {
            // Labels are sized to their captions, which the design has changed meanwhile.
            const bool label = qobject_cast<QLabel *>(was[i]);
            if (is[i]->objectName() != was[i]->objectName()
                || is[i]->mapTo(content, QPoint(0, 0)) != was[i]->mapTo(plain, QPoint(0, 0))
                || (!label && is[i]->size() != was[i]->size()))
                moved << was[i]->objectName();
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char(' '))));

        // 结束 and, where the step has them, 上一步 and 下一步, reached by Tab, are scrolled into view.
        QWidget *viewport = w->clientScroller()->viewport();
        const QList<QWidget *> stops = TabStops(w);
        for (QPushButton *button : {w->nextButton(), w->backButton(), w->endButton()}) {
            if (!button || !button->isEnabled() || !stops.contains(button))
                continue;
            for (int i = 0; i < stops.size() && QApplication::focusWidget() != button; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button);
            const QRect shown(button->mapTo(viewport, QPoint(0, 0)), button->size());
            QVERIFY2(viewport->rect().contains(shown), qPrintable(button->objectName()));
        }
        // And 结束, in view last, takes a click there (once the window's guard against a click meant
        // for the window it replaced has passed).
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QSignalSpy ended(wizard.get(), &Wizard::finished);
        PersonClick(w->endButton());
        QCOMPARE(ended.count(), 1);
    }
};

QTEST_MAIN(TestSmallScreens)
#include "tst_small_screens.moc"
