#include "random_use/reopen.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "app/design_replay.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "shell/list_box.h"
#include "steps/form_f0.h"
#include "testkit_describe.h"

namespace random_use {

namespace {

bool StepComplete(Wizard &wizard, int k)
{
    StepWindow *w = wizard.loadedStep(k);
    if (!w)
        return false;
    return k == 5 ? static_cast<FormF0 *>(w)->cmdSave->isEnabled() : w->nextButton()->isEnabled();
}

QString Shown(Wizard &wizard)
{
    QString all;
    const int shown = wizard.currentStep();
    for (int k = 1; k <= shown; ++k) {
        StepWindow *w = wizard.loadedStep(k);
        all += QStringLiteral("step %1 list: %2\n").arg(k).arg(w->listBox()->text());
        for (QLineEdit *box : w->findChildren<QLineEdit *>())
            if (!box->objectName().isEmpty())
                all += QStringLiteral("step %1 %2: %3\n").arg(k).arg(box->objectName(), box->text());
        if (k == shown)
            for (QPushButton *b : w->findChildren<QPushButton *>())
                all += QStringLiteral("step %1 %2 %3\n").arg(k).arg(b->objectName(), b->isEnabled() ? "on" : "off");
    }
    return all;
}

}  // namespace

const QStringList kInputs = {"TextP",  "Textn1", "Textε",  "Textn2",  "TextKA", "TextDd1",
                             "Texta0", "TextLd", "TextP1", "TextΔP1", "TextKα", "TextKL"};

// The texts of the input boxes, which a design file keeps.
QString Inputs(Wizard &wizard)
{
    QString all;
    for (int k = 1; k <= wizard.currentStep(); ++k)
        for (QLineEdit *box : wizard.loadedStep(k)->findChildren<QLineEdit *>())
            if (kInputs.contains(box->objectName()))
                all += QStringLiteral("step %1 %2: %3\n").arg(k).arg(box->objectName(), box->text());
    return all;
}

Reopened SaveAndReopen(Wizard &wizard)
{
    Reopened result;
    if (!StepComplete(wizard, wizard.currentStep()))
        return result;
    const QByteArray saved = WriteDesignFile(CaptureDesign(wizard));
    QString reason;
    const std::optional<DesignFile> design = ReadDesignFile(saved, &reason);
    if (!design) {
        // A text that no typing gives (a paste the box took whole) cannot be kept.
        static const QRegularExpression typable(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
        for (int k = 1; k <= wizard.currentStep(); ++k)
            for (QLineEdit *box : wizard.loadedStep(k)->findChildren<QLineEdit *>())
                if (kInputs.contains(box->objectName()) && !typable.match(box->text()).hasMatch())
                    return result;
        result.compared = true;
        result.mismatch = QStringLiteral("the saved design does not read back: ") + reason;
        return result;
    }
    result.compared = true;
    const QString before = Shown(wizard);
    const QString inputsBefore = Inputs(wizard);
    QString after, inputsAfter, refused;
    QByteArray again;
    {
        Wizard fresh;
        fresh.start();
        refused = ReplayDesign(fresh, *design);
        after = Shown(fresh);
        inputsAfter = Inputs(fresh);
        again = WriteDesignFile(CaptureDesign(fresh));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The saved design was complete on show: its replay must not stop, and must show it whole.
    if (!refused.isEmpty()) {
        result.stopped = true;
        result.mismatch = QStringLiteral("the reopened design stopped at a refused value: ") + refused + QStringLiteral("\n")
                          + QString::fromUtf8(saved);
        return result;
    }
    result.sameWindows = before == after;
    if (inputsBefore != inputsAfter)
        result.mismatch = QStringLiteral("the reopened boxes differ:\n") + LineDiff(inputsBefore, inputsAfter);
    else if (!result.sameWindows)
        result.mismatch = QStringLiteral("the reopened windows differ:\n") + LineDiff(before, after) + QStringLiteral("\n")
                          + QString::fromUtf8(saved);
    else if (again != saved)
        result.mismatch = QStringLiteral("the reopened design saves another file:\n")
                          + LineDiff(QString::fromUtf8(saved), QString::fromUtf8(again));
    return result;
}

}  // namespace random_use
