#include "random_use/model.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cmath>

#include "app/wizard.h"
#include "core/parameter_list.h"
#include "interp/form_cha.h"
#include "output/list_output.h"
#include "output/report_window.h"
#include "random_use/answerer.h"
#include "reference/pictures.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"

namespace random_use {

namespace {

const QString kInvalid = QStringLiteral("无效的参数！");

// Calls back when the widget receives the focus by a move within the program, not by a window
// being activated.
class FocusReceived : public QObject
{
public:
    // The handler runs only while `context` exists.
    FocusReceived(QWidget *widget, QObject *context, std::function<void()> handler)
        : QObject(widget), m_context(context), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (m_context && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && reason != Qt::MenuBarFocusReason)
                m_handler();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_handler;
};

}  // namespace

Expected::Expected(Wizard &wizard, Answerer &answerer, std::function<void(const QString &)> fail)
    : m_wizard(wizard), m_answerer(answerer), m_fail(std::move(fail))
{
}

void Expected::attachNew()
{
    if (!m_w1 && m_wizard.loadedStep(1))
        attach1(m_wizard.step1());
    if (!m_w2 && m_wizard.loadedStep(2))
        attach2(m_wizard.step2());
    if (!m_w3 && m_wizard.loadedStep(3))
        attach3(m_wizard.step3());
    if (!m_w4 && m_wizard.loadedStep(4))
        attach4(m_wizard.step4());
    if (!m_w5 && m_wizard.loadedStep(5))
        attach5(m_wizard.step5());
    for (int i = 0; i < 3; ++i) {
        FormCha *dialog = m_wizard.openDialog(i + 1);
        if (dialog && dialog != m_cha[i].w) {
            m_cha[i] = {};
            m_cha[i].w = dialog;
            attachCha(i);
        }
    }
}

QString Expected::mismatch() const
{
    QStringList out;
    auto expect = [&out](QWidget *w, bool actual, bool wanted, const char *what) {
        if (actual != wanted)
            out << QStringLiteral("%1 %2 %3, the state tables say %4")
                       .arg(NameOf(w), QLatin1String(what), actual ? "yes" : "no", wanted ? "yes" : "no");
    };
    auto enabled = [&expect](QWidget *w, bool wanted) { expect(w, w->isEnabled(), wanted, "enabled"); };
    if (m_w1) {
        enabled(m_w1->TextKA, m_s1.ka);
        enabled(m_w1->cmdPc, m_s1.pc);
        enabled(m_w1->cmdNext, m_s1.next);
        for (QWidget *w :
             {static_cast<QWidget *>(m_w1->TextP), static_cast<QWidget *>(m_w1->Textn1), static_cast<QWidget *>(m_w1->Textε),
              static_cast<QWidget *>(m_w1->Textn2), static_cast<QWidget *>(m_w1->cmdEnd)})
            enabled(w, true);
        for (QWidget *option : m_w1->Option1)
            enabled(option, true);
        enabled(m_w1->TextPc, false);
    }
    if (m_w2) {
        enabled(m_w2->cmdDd2, m_s2.dd2);
        enabled(m_w2->cmdV, m_s2.v);
        enabled(m_w2->cmdNext, m_s2.next);
        enabled(m_w2->cmdBack, m_s2.back);
        enabled(m_w2->ComboDaiXing, true);
        enabled(m_w2->cmdEnd, true);
        enabled(m_w2->TextDd2, false);
        enabled(m_w2->TextV, false);
        expect(m_w2->TextDd1, m_w2->TextDd1->isVisibleTo(m_w2), m_w2->ComboDaiXing->currentIndex() != 0, "shown");
    }
    if (m_w3) {
        enabled(m_w3->TextLd, m_s3.ld);
        enabled(m_w3->cmdα1, m_s3.a1);
        enabled(m_w3->cmdNext, m_s3.next);
        enabled(m_w3->cmdBack, m_s3.back);
        enabled(m_w3->Texta0, true);
        enabled(m_w3->cmdEnd, true);
        for (QWidget *w : {m_w3->TextLd1, m_w3->Texta, m_w3->Textα1})
            enabled(w, false);
    }
    if (m_w4) {
        enabled(m_w4->cmdCha1, true);
        enabled(m_w4->cmdCha2, m_s4.cha2);
        enabled(m_w4->cmdCha3, m_s4.cha3);
        enabled(m_w4->cmdZ, m_s4.z);
        enabled(m_w4->cmdNext, m_s4.next);
        enabled(m_w4->cmdBack, m_s4.back);
        enabled(m_w4->cmdEnd, true);
        for (QWidget *w : {m_w4->TextP1, m_w4->TextΔP1, m_w4->TextKα, m_w4->TextKL})
            enabled(w, true);
        enabled(m_w4->TextZ, false);
    }
    if (m_w5) {
        enabled(m_w5->cmdF0, true);
        enabled(m_w5->cmdFQ, m_s5.fq);
        enabled(m_w5->cmdJG, m_s5.jg);
        enabled(m_w5->cmdPrint, m_s5.print);
        enabled(m_w5->cmdSave, m_s5.save);
        enabled(m_w5->cmdReport, m_s5.save);
        enabled(m_w5->cmdBack, m_s5.back);
        enabled(m_w5->cmdEnd, m_s5.end);
        enabled(m_w5->TextF0, false);
        enabled(m_w5->TextFQ, false);
        const auto shown = [this](const QList<QWidget *> &pictures) {
            int n = 0;
            for (QWidget *p : pictures)
                n += p->isVisibleTo(m_w5) ? 1 : 0;
            return n;
        };
        if (shown({m_w5->PicSX1, m_w5->PicFB1, m_w5->PicLF1}) > 1 || shown({m_w5->PicFB2, m_w5->PicLF2}) > 1)
            out << QStringLiteral("more than one drawing shown for one pulley");
    }
    for (const Cha &c : m_cha) {
        if (!c.w)
            continue;
        enabled(c.w->TextJx, c.x);
        enabled(c.w->cmdJS, c.js);
        enabled(c.w->cmdCle, c.cle);
        enabled(c.w->cmdEnd, true);
        for (QWidget *w : {c.w->TextFx, c.w->TextBx, c.w->TextFy, c.w->TextBy})
            enabled(w, true);
        enabled(c.w->TextJy, false);
        if (!c.w->isVisible())
            out << QStringLiteral("%1 is open but hidden").arg(NameOf(c.w));
    }
    std::set<int> actual;
    for (int k = 1; k <= 5; ++k)
        if (StepWindow *w = m_wizard.loadedStep(k); w && w->isVisible())
            actual.insert(k);
    if (actual != visible) {
        auto list = [](const std::set<int> &s) {
            QStringList steps;
            for (int k : s)
                steps << QString::number(k);
            return steps.join(u',');
        };
        out << QStringLiteral("visible step windows {%1}, expected {%2}").arg(list(actual), list(visible));
    }
    return out.join(QStringLiteral("; "));
}

void Expected::move(int from, int to)
{
    visible.erase(from);
    visible.insert(to);
}

void Expected::mark(QAbstractButton *button)
{
    connect(button, &QAbstractButton::pressed, this, [this, button] { m_marks[button] = m_answerer.count(); });
}

void Expected::attach1(FormVdaiMain *w)
{
    m_w1 = w;
    for (QLineEdit *box : {w->TextP, w->Textn1, w->Textn2, w->Textε})
        onText(box, [this] { m_s1.next = false; });
    for (QLineEdit *box : {w->TextP, w->Textn1, w->Textn2})
        onText(box, [this] { m_s1.pc = pcComputable(); });
    onText(w->TextKA, [this] {
        m_s1.pc = pcComputable();
        m_s1.next = false;
    });
    // A refused ε stops whatever the focus move away from it was for.
    for (QRadioButton *option : w->Option1)
        new FocusReceived(option, this, [this] {
            if (epsilonRefused())
                return;
            m_s1.ka = true;
            m_s1.next = false;
        });
    onClick(w->cmdPc, [this](int) {
        if (epsilonRefused())
            return;
        m_s1.next = true;
        ++completed[1];
    });
    onClick(w->cmdNext, [this](int) {
        if (epsilonRefused())
            return;
        attachNew();
        if (m_wizard.session().isChanged(1))
            m_s2.v = m_s2.next = false;
        move(1, 2);
    });
}

bool Expected::pcComputable() const
{
    const QString ka = m_w1->TextKA->text();
    for (QLineEdit *box : {m_w1->TextP, m_w1->Textn1, m_w1->Textn2})
        if (box->text() == QLatin1String("0"))
            return false;
    // KA from 1 to 1.8, compared as the stored real.
    return !ka.isEmpty() && Value(ka) >= 1.0f && Value(ka) <= 1.8f;
}

void Expected::attach2(FormDaiXing *w)
{
    m_w2 = w;
    connect(w->ComboDaiXing, &QComboBox::activated, this, [this] { redo2(); });
    onText(w->TextDd1, [this](const QString &text) {
        m_s2.dd2 = text != QLatin1String("0");
        m_s2.v = m_s2.next = false;
    });
    onClick(w->cmdDd2, [this](int from) {
        if (m_answerer.find(from, QStringLiteral("您选择的小带轮基准直径应大于"))) {
            redo2();
            return;
        }
        // A diameter not above zero is refused and asked for again: the last answer decides.
        const SeenDialog *entry = m_answerer.find(from, QString(), QStringLiteral("QInputDialog"));
        float value = 0;
        if (entry && entry->answer.startsWith(QStringLiteral("accepted "))
            && ParseEnteredNumber(entry->answer.mid(9), &value) && value > 0) {
            m_s2.v = true;
            m_s2.next = false;
        }
    });
    onClick(w->cmdV, [this](int from) {
        if (m_answerer.find(from, kInvalid))
            return;
        if (const SeenDialog *q = m_answerer.find(from, QStringLiteral("带速V一般为5～25m/s")); q && q->answer != "Yes") {
            redo2();
            return;
        }
        m_s2.next = m_s2.back = true;
        ++completed[2];
    });
    onClick(w->cmdNext, [this](int) {
        attachNew();
        if (m_wizard.session().isChanged(2))
            m_s3.next = false;
        move(2, 3);
        checkA0Hint();
    });
    onClick(w->cmdBack, [this](int) { move(2, 1); });
}

void Expected::attach3(Forma *w)
{
    m_w3 = w;
    onText(w->Texta0, [this](const QString &text) {
        if (Value(text) != 0) {
            m_s3.ld = true;
            m_s3.next = false;
        } else {
            m_s3.ld = m_s3.a1 = false;
        }
    });
    onText(w->TextLd, [this](const QString &text) {
        m_s3.a1 = Value(text) != 0;
        m_s3.next = false;
    });
    onClick(w->cmdα1, [this](int from) {
        // An Ld that leaves no positive centre distance is refused, and nothing changes.
        if (m_answerer.find(from, kInvalid) || m_answerer.find(from, QStringLiteral("所取基准长度Ld=")))
            return;
        const SeenDialog *m = m_answerer.find(from, QStringLiteral("小带轮包角α1不宜小于120°"));
        if (m && (m->icon == QMessageBox::Critical || m->answer != "Yes")) {
            move(3, 2);
            redo2();
            return;
        }
        m_s3.next = m_s3.back = true;
        ++completed[3];
    });
    onClick(w->cmdNext, [this](int) {
        attachNew();
        if (m_wizard.session().isChanged(3))
            m_s4.next = false;
        move(3, 4);
        checkRatioHint();
    });
    onClick(w->cmdBack, [this](int) { move(3, 2); });
}

void Expected::attach4(FormZ *w)
{
    m_w4 = w;
    const auto rule = [this](float factor) {
        if (factor == 0)
            m_s4.z = false;
        else if (!m_w4->TextKL->text().isEmpty())
            m_s4.z = true;
    };
    onText(w->TextP1, [this, rule](const QString &text) {
        m_s4.cha2 = true;
        m_s4.next = false;
        rule(Value(text));
    });
    onText(w->TextΔP1, [this, rule](const QString &text) {
        m_s4.cha3 = true;
        m_s4.next = false;
        rule(Value(text));
    });
    onText(w->TextKα, [this, rule](const QString &text) {
        m_s4.next = false;
        rule(Value(text));
    });
    onText(w->TextKL, [this](const QString &text) {
        m_s4.next = false;
        m_s4.z = Value(text) != 0;
    });
    onClick(w->cmdZ, [this](int from) {
        if (m_answerer.find(from, kInvalid))
            return;
        const SeenDialog *q = m_answerer.find(from, QStringLiteral("V带根数Z通常应小于8～10根"));
        if (!q)
            return;
        if (q->answer == "Yes") {
            m_s4.next = m_s4.back = true;
            ++completed[4];
        } else {
            move(4, 2);
        }
    });
    onClick(w->cmdNext, [this](int) {
        attachNew();
        move(4, 5);
        if (m_wizard.session().isChanged(4))
            m_s5.jg = m_s5.end = m_s5.print = m_s5.save = m_s5.fq = false;
    });
    onClick(w->cmdBack, [this](int) { move(4, 3); });
}

void Expected::attach5(FormF0 *w)
{
    m_w5 = w;
    // A refused tension or shaft load opens Back, the way out to correct the earlier data.
    onClick(w->cmdF0, [this](int from) {
        if (!m_answerer.find(from, kInvalid))
            m_s5.fq = true;
        else
            m_s5.back = true;
    });
    onClick(w->cmdFQ, [this](int from) {
        if (!m_answerer.find(from, kInvalid))
            m_s5.jg = true;
        else
            m_s5.back = true;
    });
    onClick(w->cmdJG, [this](int) {
        m_s5.end = m_s5.back = m_s5.print = m_s5.save = true;
        ++completed[5];
    });
    onClick(w->cmdBack, [this](int) { move(5, 4); });
    onClick(w->cmdSave, [this](int from) { checkSave(from); });
}

void Expected::attachReport(ReportWindow *w)
{
    m_report = w;
    onClick(w->cmdPdf, [this](int from) { checkExport(from); });
    onClick(w->cmdOdt, [this](int from) { checkExport(from); });
}

void Expected::attachCha(int i)
{
    FormCha *d = m_cha[i].w;
    connect(d->TextBy, &QLineEdit::textChanged, this, [this, i] { m_cha[i].x = true; });
    connect(d->TextJx, &QLineEdit::textChanged, this, [this, i] { m_cha[i].js = true; });
    onClick(d->cmdJS, [this, i](int from) {
        if (!m_answerer.find(from, QStringLiteral("上限与下限不能相等")) && !m_answerer.find(from, kInvalid))
            m_cha[i].cle = true;
    });
    onClick(d->cmdCle, [this, i](int) { m_cha[i].x = m_cha[i].js = false; });
    onClick(d->cmdEnd, [this, i](int) {
        if (visible.empty() || visible == std::set<int>{4})
            visible.insert(4);
        m_cha[i] = {};
    });
}

// The hints are the session's, shown as the step windows take them on Next.
void Expected::checkA0Hint()
{
    if (const QString caption = m_w3->Label1->text(); caption != m_wizard.session().a0Hint())
        m_fail(QStringLiteral("the a0 range reads «%1», the session's is «%2»").arg(caption, m_wizard.session().a0Hint()));
}

void Expected::checkRatioHint()
{
    if (const QString caption = m_w4->Labeli->text(); caption != m_wizard.session().ratioHint())
        m_fail(
            QStringLiteral("the ratio hint reads «%1», the session's is «%2»").arg(caption, m_wizard.session().ratioHint()));
}

void Expected::checkSave(int from)
{
    checkWritten(from, QStringLiteral("参数表未能保存："), EncodeListFile(m_w5->Textbiao5->text()));
}

void Expected::checkExport(int from) { checkWritten(from, QStringLiteral("说明书未能保存："), {}); }

void Expected::checkWritten(int from, const QString &failure, const QByteArray &wanted)
{
    const SeenDialog *dialog = m_answerer.find(from, QString(), QStringLiteral("QFileDialog"));
    if (!dialog || !dialog->answer.startsWith(QStringLiteral("accepted ")))
        return;
    const QString path = dialog->answer.mid(9);
    const bool failed = m_answerer.find(from, failure);
    QHash<QString, QByteArray> &files = m_answerer.files();
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return;  // the full device
    QFile file(path);
    const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!failed) {
        if (wanted.isEmpty() ? now.isEmpty() : now != wanted)
            m_fail(QStringLiteral("the written %1 does not hold what was saved").arg(path));
        files.insert(path, now);
    } else if (info.exists() != files.contains(path) || now != files.value(path)) {
        m_fail(QStringLiteral("the failed write changed %1").arg(path));
    }
}
}  // namespace random_use
