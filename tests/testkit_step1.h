#pragma once
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "app/wizard.h"
#include "core/design_record.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "steps/form_vdai_main.h"
#include "testkit.h"
#include "testkit_drive.h"
#include "testkit_session.h"

// What the step-1 tests share: step 1's window, fresh for each test, and reading what it shows.
namespace step1 {

inline const QString kInvalid = QStringLiteral("无效的参数！");
inline const QString kTitle = QStringLiteral("普通V带传动设计计算");

inline QWidget *focused() { return QApplication::focusWidget(); }

[[nodiscard]] inline bool activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

inline void pressTab(bool back = false)
{
    QTest::keyClick(focused(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

// The pixel colour a box shows near its right inner edge, away from the text and the frame.
inline QColor shownBackground(QWidget *box)
{
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

// The base of a step-1 test class, whose initTestCase, init and cleanup call setUpAll, setUp and
// tearDown: each test starts at step 1 shown and active, a stray dialog fails it.
class Step1Test : public WindowTest
{
protected:
    std::unique_ptr<Wizard> wizard;
    FormVdaiMain *w = nullptr;

    const DesignRecord &rec() { return wizard->session().record(); }

    void fillDefault() { FillStep1(*wizard, {}); }

    // The answered boxes: all "无效的参数！" with the exclamation icon and the program's title.
    static bool allInvalid(const ModalAnswerer &answerer, int count)
    {
        if (answerer.seen().size() != count)
            return false;
        for (const ModalAnswerer::Seen &s : answerer.seen())
            if (s.text != kInvalid || s.icon != QMessageBox::Warning || s.title != kTitle)
                return false;
        return true;
    }
    static QByteArray seenTexts(const ModalAnswerer &answerer)
    {
        QStringList texts;
        for (const ModalAnswerer::Seen &s : answerer.seen())
            texts << QStringLiteral("%1 (%2, %3)").arg(s.text, s.title).arg(int(s.icon));
        return texts.join(u'|').toUtf8();
    }

    static void setUpAll() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void setUp()
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        w = wizard->step1();
        QVERIFY(activate(w));
    }

    void tearDown() { wizard.reset(); }
};

}  // namespace step1
