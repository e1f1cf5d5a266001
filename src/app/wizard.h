#pragma once
#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

#include "core/design_file_format.h"
#include "core/design_session.h"
#include "output/report_output.h"
#include "steps/step_window.h"

class FormVdaiMain;
class FormDaiXing;
class Forma;
class FormZ;
class FormF0;
class FormCha;
class ReportWindow;
class DesignFiles;

// The one unit that knows every window: owns the design session and the windows, creates each
// window the first time it is touched, and carries out the navigation the windows ask for.
class Wizard : public QObject
{
    Q_OBJECT
public:
    Wizard();
    ~Wizard() override;

    DesignSession &session() { return m_session; }
    const DesignSession &session() const { return m_session; }

    FormVdaiMain *step1();
    FormDaiXing *step2();
    Forma *step3();
    FormZ *step4();
    FormF0 *step5();
    StepWindow *step(int k);              // 1 to 5, loading it if needed
    StepWindow *loadedStep(int k) const;  // nullptr while not loaded (or after End)

    // Interpolation dialog 1 (P1), 2 (ΔP1) or 3 (Kα): shown, or brought to the front when open.
    FormCha *showDialog(int index);
    FormCha *openDialog(int index) const;  // nullptr when closed

    // The calculation report of the finished design, composed anew and shown, or brought to the
    // front with the current design when open.
    ReportWindow *showReport();
    ReportWindow *openReport() const;  // nullptr when closed
    // What the report window holds for the design, also while it is closed: the title block on
    // show (the remembered one unless the design brought its own) and the shaft diameters typed
    // for the finished design on show.
    void reportTextsInto(DesignFile &design) const;
    // The title block and the shaft diameters an opened design file kept, for its report.
    void useReportTexts(const DesignFile &design);

    // Shows the first window.
    void start();
    // Brings the designer's step window to the front, restored if minimised (another start was refused).
    void bringToFront();
    // Forgets the design and its windows and shows a fresh step 1: a design file is opened into it.
    void restart();
    // The step whose window is on show.
    int currentStep() const { return m_current; }
    // Saving and opening design files, and the recovery file.
    DesignFiles &designFiles() { return *m_files; }

    // Next of step k (1 to 4): a changed list is carried into step k + 1 (see DesignSession::carry),
    // whose lead-on buttons are then disabled (for step 5 the report of the finished design closes);
    // step k + 1 is shown.
    void next(int k);
    // Shows the window of step `to` and hides `from`.
    void switchStep(StepWindow *from, int to);
    // Back of step k (2 to 5).
    void back(int k);
    // End: closes every window in step order, then the dialogs and the report, then the own window.
    void end(StepWindow *own);

signals:
    void finished();

private:
    // Puts a step window where it is shown: in the place of the one it replaces, or, for the first,
    // centred on the primary screen; wholly inside the screen's available area where it fits.
    void placeStep(StepWindow *window, const StepWindow *replaced);
    // A step window whose client area scrolls, its frame at `corner` or moved into the area.
    void placeScrolled(StepWindow *window, const QRect &area, const QSize &frame, const QPoint &corner);
    void carry(int k);
    void redo(StepWindow *from, StepWindow::Redo what);
    void dialogClosed(int index);
    void report_inputsEdited();
    template <class T> T *load(int k);

    DesignSession m_session;
    std::array<QPointer<StepWindow>, 5> m_steps;
    std::array<QPointer<FormCha>, 3> m_dialogs;
    QPointer<ReportWindow> m_report;
    TitleBlock m_title;  // the design's own title block; empty: the remembered one
    QString m_ds1, m_ds2;
    QString m_dsList;  // the finished list the shaft diameters were typed for
    ReportOutput m_reportOutput;
    int m_current = 1;
    std::unique_ptr<DesignFiles> m_files;
};
