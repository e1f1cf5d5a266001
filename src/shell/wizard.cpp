#include "shell/wizard.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>

#include "interp/dialog_position.h"
#include "interp/form_cha.h"
#include "shell/fonts.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/single_instance.h"
#include "steps/form_a.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"

StepWindow::StepWindow(Wizard &wizard, int step, const QString &objectName)
    : VbWindow(objectName, AppTitle(), 11910, 8220), m_wizard(wizard), m_step(step)
{
    move(wizard.stepWindowPosition());
}

DesignRecord &StepWindow::rec() const { return m_wizard.rec; }

void StepWindow::setNavigation(ListBox *list, QPushButton *end, QPushButton *back, QPushButton *next)
{
    m_listBox = list;
    m_endButton = end;
    m_backButton = back;
    m_nextButton = next;
    connect(end, &QPushButton::clicked, this, [this] { m_wizard.end(this); });
}

Wizard::Wizard() = default;

Wizard::~Wizard()
{
    for (auto &d : m_dialogs)
        delete d.data();
    for (auto &s : m_steps)
        delete s.data();
}

template <class T> T *Wizard::load(int k)
{
    if (!m_steps[k - 1])
        m_steps[k - 1] = new T(*this);  // the constructor runs the window's load steps
    return static_cast<T *>(m_steps[k - 1].data());
}

FormVdaiMain *Wizard::step1() { return load<FormVdaiMain>(1); }
FormDaiXing *Wizard::step2() { return load<FormDaiXing>(2); }
Forma *Wizard::step3() { return load<Forma>(3); }
FormZ *Wizard::step4() { return load<FormZ>(4); }
FormF0 *Wizard::step5() { return load<FormF0>(5); }

StepWindow *Wizard::step(int k)
{
    switch (k) {
    case 1: return step1();
    case 2: return step2();
    case 3: return step3();
    case 4: return step4();
    case 5: return step5();
    }
    return nullptr;
}

StepWindow *Wizard::loadedStep(int k) const { return k >= 1 && k <= 5 ? m_steps[k - 1].data() : nullptr; }

FormCha *Wizard::openDialog(int index) const { return m_dialogs[index - 1].data(); }

FormCha *Wizard::showDialog(int index)
{
    if (!m_dialogs[index - 1]) {
        auto *dialog = new FormCha(index, [this, index] { dialogClosed(index); });
        // The dialog has no frame before it is first shown; it gets one like the step window's.
        const FormZ *beside = step4();
        const QSize frame = dialog->size() + beside->frameGeometry().size() - beside->size();
        dialog->move(InterpolationDialogPosition(index, beside->frameGeometry(), frame,
                                                 beside->screen()->availableGeometry()));
        m_dialogs[index - 1] = dialog;
    }
    FormCha *dialog = m_dialogs[index - 1];
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void Wizard::dialogClosed(int index)
{
    m_dialogs[index - 1] = nullptr;
    // Step 4 comes back only when no other step is the designer's: shown beside another step,
    // its list could lead on past earlier changes that no Next has carried into it.
    for (int k : {1, 2, 3, 5})
        if (m_steps[k - 1] && m_steps[k - 1]->isVisible())
            return;
    FormZ *z = step4();
    z->show();
    z->raise();
    z->activateWindow();
    z->focusFactorBox(index);
}

void Wizard::start()
{
    FormVdaiMain *first = step1();
    first->show();
    first->activateWindow();
}

namespace {
struct CarryRule
{
    bool DesignRecord::*flag;
    QString DesignRecord::*nextSegment;
    std::vector<bool DesignRecord::*> marks;
};
} // namespace

void Wizard::carryList(int k)
{
    static const CarryRule rules[4] = {
        {&DesignRecord::step1Changed, &DesignRecord::step2Report,
         {&DesignRecord::step2Changed, &DesignRecord::step3Changed, &DesignRecord::step4Changed}},
        {&DesignRecord::step2Changed, &DesignRecord::step3Report,
         {&DesignRecord::step3Changed, &DesignRecord::step4Changed, &DesignRecord::step5Changed}},
        {&DesignRecord::step3Changed, &DesignRecord::step4Report,
         {&DesignRecord::step4Changed, &DesignRecord::step5Changed}},
        {&DesignRecord::step4Changed, &DesignRecord::step5Report, {&DesignRecord::step5Changed}},
    };
    const CarryRule &rule = rules[k - 1];
    if (!(rec.*rule.flag))
        return;
    StepWindow *own = step(k);
    StepWindow *next = step(k + 1);
    next->listBox()->setText(own->listBox()->text() + rec.*rule.nextSegment);
    next->resetForChangedEarlierStep();
    for (bool DesignRecord::*mark : rule.marks)
        rec.*mark = true;
}

void Wizard::switchStep(StepWindow *from, int to)
{
    StepWindow *target = step(to);
    target->move(stepWindowPosition());
    target->show();
    target->raise();
    target->activateWindow();
    if (from && from != target)
        from->hide();
}

void Wizard::back(int k)
{
    switchStep(step(k), k - 1);
    static bool DesignRecord::*const earlier[] = {&DesignRecord::step1Changed, &DesignRecord::step2Changed,
                                                   &DesignRecord::step3Changed, &DesignRecord::step4Changed};
    rec.*earlier[k - 2] = false;
    // Step 5 counts as unchanged only once its list holds the current design; a Back before the
    // structure button would otherwise keep the old tension lines under a new step 4.
    if (k == 5 && step5()->listIsCurrent())
        rec.step5Changed = false;
}

void Wizard::end(StepWindow *own)
{
    for (int k = 1; k <= 5; ++k)
        if (m_steps[k - 1] && m_steps[k - 1] != own)
            m_steps[k - 1]->unloadByProgram();
    for (auto &dialog : m_dialogs)
        if (dialog)
            dialog->unloadByProgram();
    own->unloadByProgram();
    for (auto &s : m_steps)
        s = nullptr;
    for (auto &d : m_dialogs)
        d = nullptr;
    emit finished();
}

QPoint Wizard::stepWindowPosition() const
{
    static const QPoint position = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return QPoint(40, 40);
        const QRect area = screen->availableGeometry();
        const QSize size(794, 548);
        return QPoint(area.x() + qMax(0, (area.width() - size.width()) / 2),
                      area.y() + qMax(0, (area.height() - size.height()) / 2 - 20));
    }();
    return position;
}

void PrepareApplication(QApplication &app)
{
    // Lets the desktop match the windows to the installed launcher entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vbelt.VBelt"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(RegularFont());
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

int RunProgram(QApplication &app)
{
    PrepareApplication(app);

    SingleInstance instance;
    if (!instance.guardOffReason().isEmpty()) {
        const QString why = QStringLiteral("vbelt：%1。本次运行不检查是否已有程序在运行。\n").arg(instance.guardOffReason());
        std::fputs(why.toLocal8Bit().constData(), stderr);
    }
    if (!instance.isFirst()) {
        ShowError(nullptr, QStringLiteral("程序正在运行，不能重复加载！"));
        return 1;
    }
    Wizard wizard;
    QObject::connect(&wizard, &Wizard::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    wizard.start();
    return app.exec();
}
