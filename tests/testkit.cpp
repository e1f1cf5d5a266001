#include "testkit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

ModalAnswerer::ModalAnswerer()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer &ModalAnswerer::button(QMessageBox::StandardButton which)
{
    return then([which](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            if (QAbstractButton *b = box->button(which)) {
                b->click();
                return;
            }
        }
        w->close();
    });
}

ModalAnswerer &ModalAnswerer::then(std::function<void(QWidget *)> action)
{
    m_actions.push_back(std::move(action));
    m_timer.start();
    return *this;
}

void ModalAnswerer::poll()
{
    if (m_actions.empty()) {
        m_timer.stop();
        return;
    }
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == m_last.data())
        return;
    m_last = w;
    Seen s;
    s.className = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        s.text = box->text();
        s.icon = box->icon();
    }
    m_seen.append(s);
    auto action = std::move(m_actions.front());
    m_actions.erase(m_actions.begin());
    action(w);
}

void TypeText(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.unicode() >= 32) {
            QTest::keyClick(box, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void RetypeText(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    TypeText(box, text);
}

void ClickWidget(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
