#include "app/wizard.h"

#include "app/design_files.h"

#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "core/design_report.h"
#include "interp/dialog_position.h"
#include "interp/form_cha.h"
#include "output/report_window.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"

namespace {

// Shown above the program's other windows and active, as a window the designer asked for.
void ShowOnTop(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

Wizard::Wizard() : m_files(std::make_unique<DesignFiles>(*this))
{
    connect(&m_session, &DesignSession::listChanged, this, [this] { m_files->designChanged(); });
}

Wizard::~Wizard()
{
    delete m_report.data();
    for (auto &d : m_dialogs)
        delete d.data();
    for (auto &s : m_steps)
        delete s.data();
}

namespace {

// The screen that holds the most of a frame, as the system counts a window's screen; `fallback`
// when the frame lies on none.
QScreen *ScreenOf(const QRect &frame, QScreen *fallback)
{
    QScreen *best = fallback;
    qint64 most = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry() & frame;
        if (const qint64 area = qint64(common.width()) * common.height(); area > most) {
            most = area;
            best = screen;
        }
    }
    return best;
}

// Where a client stands inside a frame of that size: below the title bar, inside the border.
QPoint FrameOffset(const QSize &frame) { return {frame.width() / 2, frame.height() - frame.width() / 2}; }

// A step window's place a little above the middle of the primary screen, where a window is looked for.
QPoint CentredStepPlace(const QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPoint(40, 40);
    const QRect area = screen->availableGeometry();
    const QSize size = window.size();
    return QPoint(area.x() + qMax(0, (area.width() - size.width()) / 2),
                  area.y() + qMax(0, (area.height() - size.height()) / 2 - 20));
}

}  // namespace

template <class T> T *Wizard::load(int k)
{
    if (!m_steps[k - 1]) {
        T *window = new T(m_session);  // the constructor runs the window's load steps
        window->move(CentredStepPlace(*window));
        connect(window, &StepWindow::endRequested, this, [this, window] { end(window); });
        connect(window, &StepWindow::backRequested, this, [this, k] { back(k); });
        connect(window, &StepWindow::nextRequested, this, [this, k] { next(k); });
        connect(window, &StepWindow::redoRequested, this, [this, window](StepWindow::Redo what) { redo(window, what); });
        if constexpr (std::is_same_v<T, FormZ>)
            connect(window, &FormZ::interpolationRequested, this, [this](int index) { showDialog(index); });
        if constexpr (std::is_same_v<T, FormF0>) {
            connect(window, &FormF0::reportRequested, this, [this] { showReport(); });
            connect(window, &FormF0::designSaveRequested, this, [this, window] { m_files->save(window, false); });
        }
        m_files->attachShortcuts(window, k == 1);
        m_files->acceptDroppedFiles(window);
        m_steps[k - 1] = window;
    }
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
        auto *dialog = new FormCha(index);
        connect(dialog, &FormCha::closed, this, [this, index] { dialogClosed(index); });
        // The dialog has no frame before it is first shown; it gets one like the step window's.
        const FormZ *beside = step4();
        const QSize frame = dialog->size() + beside->frameGeometry().size() - beside->size();
        dialog->move(
            InterpolationDialogPosition(index, beside->frameGeometry(), frame, beside->screen()->availableGeometry()));
        m_dialogs[index - 1] = dialog;
    }
    FormCha *dialog = m_dialogs[index - 1];
    ShowOnTop(dialog);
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
    ShowOnTop(z);
    z->focusFactorBox(index);
}

ReportWindow *Wizard::openReport() const { return m_report.data(); }

ReportWindow *Wizard::showReport()
{
    if (!m_report) {
        m_report = new ReportWindow(m_reportOutput);
        // Beside the step windows, but wholly on the screen and no larger than it (a 1024 × 768
        // screen would otherwise hide its buttons); its frame is taken to be the step window's.
        const StepWindow *beside = step5();
        const QRect place = PlaceWithinArea(beside->screen()->availableGeometry(),
                                            beside->frameGeometry().size() - beside->size(), m_report->size(),
                                            beside->pos() + QPoint(40, 30));
        m_report->resize(place.size());
        m_report->move(place.topLeft());
        m_files->attachShortcuts(m_report, false);
        connect(m_report, &ReportWindow::inputsEdited, this, [this] { report_inputsEdited(); });
        // The texts go in before the design, so that the report is composed once.
        const bool sameDesign = m_dsList == m_session.listThrough(5);
        if (!m_title.isEmpty() || (sameDesign && (!m_ds1.isEmpty() || !m_ds2.isEmpty())))
            m_report->showDesignTexts(m_title, sameDesign ? m_ds1 : QString(), sameDesign ? m_ds2 : QString());
    }
    m_report->setDesign(m_session.record(), m_session.listThrough(5), QDate::currentDate());
    ShowOnTop(m_report);
    return m_report;
}

void Wizard::report_inputsEdited()
{
    m_title = m_report->titleBlock();
    m_ds1 = m_report->txtDs1->text();
    m_ds2 = m_report->txtDs2->text();
    m_dsList = m_session.listThrough(5);
    m_files->designChanged();
}

void Wizard::reportTextsInto(DesignFile &design) const
{
    if (m_report) {
        design.title = m_report->titleBlock();
        design.ds1 = m_report->txtDs1->text();
        design.ds2 = m_report->txtDs2->text();
        return;
    }
    design.title = m_title.isEmpty() ? RememberedTitleBlock() : m_title;
    if (m_dsList == m_session.listThrough(5)) {
        design.ds1 = m_ds1;
        design.ds2 = m_ds2;
    }
}

void Wizard::useReportTexts(const DesignFile &design)
{
    m_title = design.title;
    m_ds1 = design.ds1;
    m_ds2 = design.ds2;
    m_dsList = m_session.listThrough(5);
}

void Wizard::start()
{
    m_current = 1;
    FormVdaiMain *first = step1();
    placeStep(first, nullptr);
    first->show();
    first->activateWindow();
    m_files->takeAsUnchanged();
}

void Wizard::bringToFront()
{
    for (const auto &s : m_steps)
        if (s && s->isVisible()) {
            s->setWindowState(s->windowState() & ~Qt::WindowMinimized);
            s->raise();
            s->activateWindow();
            return;
        }
}

void Wizard::restart()
{
    if (m_report)
        m_report->close();
    for (auto &dialog : m_dialogs)
        if (dialog)
            dialog->unloadByProgram();
    // The window whose shortcut asked for this is still in its handler: it goes once that is done.
    for (auto &s : m_steps)
        if (s)
            s->unloadByProgram();
    for (auto &s : m_steps)
        s = nullptr;
    for (auto &d : m_dialogs)
        d = nullptr;
    m_session.reset();
    m_title = {};
    m_ds1.clear();
    m_ds2.clear();
    m_dsList.clear();
    start();
}

void Wizard::carry(int k)
{
    if (!m_session.isChanged(k))
        return;
    StepWindow *next = step(k + 1);  // loaded first: a window loaded later takes the list it finds
    m_session.carry(k);
    next->resetForChangedEarlierStep();
    // Step 5 must be completed again: the report of the design that was finished goes with it.
    if (k == 4 && m_report)
        m_report->close();
}

void Wizard::next(int k)
{
    // Step 5 is shown before its buttons are reset, so that the reset happens on the shown window.
    if (k == 4) {
        switchStep(step(4), 5);
        carry(4);
        return;
    }
    carry(k);
    step(k + 1)->enteredByNext();
    switchStep(step(k), k + 1);
}

void Wizard::switchStep(StepWindow *from, int to)
{
    StepWindow *target = step(to);
    placeStep(target, from && from->isVisible() ? from : nullptr);
    ShowOnTop(target);
    if (from && from != target) {
        target->shownInPlaceOfAnother();
        from->hide();
    }
    m_current = to;
    m_files->designChanged();
}

void Wizard::back(int k)
{
    // The report is of the finished design on show; once the designer goes back to change it, an
    // open report would show values that may no longer be the design's.
    if (k == 5 && m_report)
        m_report->close();
    switchStep(step(k), k - 1);
    m_session.back(k);
}

void Wizard::redo(StepWindow *from, StepWindow::Redo what)
{
    switchStep(from, 2);
    step2()->redo(what);
}

void Wizard::end(StepWindow *own)
{
    for (int k = 1; k <= 5; ++k)
        if (m_steps[k - 1] && m_steps[k - 1] != own)
            m_steps[k - 1]->unloadByProgram();
    for (auto &dialog : m_dialogs)
        if (dialog)
            dialog->unloadByProgram();
    if (m_report)
        m_report->close();
    own->unloadByProgram();
    for (auto &s : m_steps)
        s = nullptr;
    for (auto &d : m_dialogs)
        d = nullptr;
    m_files->removeRecoveryFile();
    emit finished();
}

void Wizard::placeStep(StepWindow *window, const StepWindow *replaced)
{
    // The step windows replace each other in place, so to the designer they are one window: the
    // next one stands where the one it replaces stands (moved or not), on that window's screen.
    if (replaced) {
        const QRect stands = replaced->frameGeometry();
        const QRect area = ScreenOf(stands, replaced->screen())->availableGeometry();
        const QSize frame = ExpectedFrame(*replaced);
        window->fitToArea(area, frame);
        if (!window->clientScroller()) {
            window->move(PlaceFrame(area, window->size() + stands.size() - replaced->size(), stands.topLeft()));
            return;
        }
        // The frame of a window still to be framed is where its client stands, less the frame.
        const bool framed = stands.size() != replaced->size();
        const QPoint corner = framed ? stands.topLeft() : stands.topLeft() - FrameOffset(frame);
        placeScrolled(window, area, frame, corner);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known once the native window exists (on X11 only after the window manager has
    // framed it, which in turn keeps the window on the screen).
    window->winId();
    const QSize frame = ExpectedFrame(*window);
    window->fitToArea(screen->availableGeometry(), frame);
    if (!window->clientScroller()) {
        window->move(PlaceFrame(screen->availableGeometry(), window->frameGeometry().size(), CentredStepPlace(*window)));
        return;
    }
    placeScrolled(window, screen->availableGeometry(), frame, CentredStepPlace(*window));
}

void Wizard::placeScrolled(StepWindow *window, const QRect &area, const QSize &frame, const QPoint &corner)
{
    // On a screen it hardly fits, a frame still to come is put around the client where it is
    // placed: the client goes inside the frame's place.
    QPoint at = PlaceFrame(area, window->size() + frame, corner);
    window->winId();
    if (window->frameGeometry().size() == window->size())
        at += FrameOffset(frame);
    window->move(at);
}
