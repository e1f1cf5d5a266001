#include "app/design_files.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QStandardPaths>

#include "app/design_replay.h"
#include "app/wizard.h"
#include "core/design_file.h"
#include "output/output_file.h"
#include "shell/messages.h"
#include "steps/form_vdai_main.h"

namespace {

const QString kDesignFilter = QStringLiteral("Design Files (*.vbelt)");
const QString kAllFilter = QStringLiteral("All Files (*.*)");

std::optional<DesignFile> ReadFile(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *reason = QStringLiteral("文件不存在。");
        return std::nullopt;
    }
    if (!info.isFile()) {
        *reason = QStringLiteral("不是文件。");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return std::nullopt;
    }
    // One byte past the limit tells a file too large without reading all of it.
    const QByteArray bytes = file.read(kDesignFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
    return ReadDesignFile(bytes, reason);
}

}  // namespace

QString RecoveryFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("recovery.vbelt"));
}

DesignFiles::DesignFiles(Wizard &wizard) : m_wizard(wizard) {}

// The dialogs open once the key press is done, so that its release and the held modifiers do
// not reach the dialog.
void DesignFiles::attachShortcuts(QWidget *window, bool canOpen)
{
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), window);
    connect(
        save, &QShortcut::activated, window, [this, window] { this->save(window, false); }, Qt::QueuedConnection);
    auto *saveAs = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window);
    connect(
        saveAs, &QShortcut::activated, window, [this, window] { this->save(window, true); }, Qt::QueuedConnection);
    if (canOpen) {
        auto *open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), window);
        connect(
            open, &QShortcut::activated, window, [this, window] { openFromDialog(window); }, Qt::QueuedConnection);
    }
}

// The folder of the design's file, else the user's documents, never the program's folder.
QString DesignFiles::StartFolder() const
{
    return !m_folder.isEmpty() ? m_folder : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool DesignFiles::save(QWidget *parent, bool askName)
{
    QString path = m_fileName;
    if (askName || path.isEmpty()) {
        OutputSaveDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({kDesignFilter, kAllFilter});
        dialog.selectNameFilter(kDesignFilter);
        dialog.setDefaultSuffix(QStringLiteral("vbelt"));
        dialog.setDirectory(StartFolder());
        dialog.selectFile(m_fileName.isEmpty() ? ProposedDesignFileName() : m_fileName);
        const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        ReactivateOwner(parent);
        if (!accepted)
            return false;
        path = dialog.selectedFiles().constFirst();
        m_fileName = path;
        m_folder = QFileInfo(path).absolutePath();
    }
    QString reason;
    if (WriteOutputFile(path, WriteDesignFile(CaptureDesign(m_wizard)), &reason))
        return true;
    ShowFileFailure(parent, QStringLiteral("设计未能保存："), path, reason);
    return false;
}

bool DesignFiles::openFromDialog(QWidget *parent)
{
    QFileDialog dialog(parent);
    // The system's Open dialog on Windows, as its Save As is; Qt's own elsewhere.
    if (!UsesSystemFileDialog())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kDesignFilter, kAllFilter});
    dialog.selectNameFilter(kDesignFilter);
    dialog.setDirectory(StartFolder());
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    ReactivateOwner(parent);
    return accepted && open(dialog.selectedFiles().constFirst(), parent);
}

bool DesignFiles::open(const QString &path, QWidget *parent)
{
    QString reason;
    const std::optional<DesignFile> design = ReadFile(path, &reason);
    if (!design) {
        ShowFileFailure(parent, QStringLiteral("设计文件未能打开："), path, reason);
        return false;
    }
    m_replaying = true;
    m_wizard.restart();
    const QString refused = ReplayDesign(m_wizard, *design);
    m_replaying = false;
    // The recovery file is no file of the designer's: saving it asks for a name.
    const QFileInfo info(path);
    m_folder = info.absolutePath();
    m_fileName = info.absoluteFilePath() == QFileInfo(m_recoveryPath).absoluteFilePath() ? QString()
                                                                                         : info.absoluteFilePath();
    StepWindow *shown = m_wizard.step(m_wizard.currentStep());
    if (!refused.isEmpty())
        ShowExclamation(shown, QStringLiteral("设计文件中的数值不合理：") + refused);
    designChanged();
    return true;
}

void DesignFiles::keepRecoveryFile(const QString &path) { m_recoveryPath = path; }

void DesignFiles::designChanged()
{
    if (m_recoveryPath.isEmpty() || m_replaying || m_writeQueued)
        return;
    m_writeQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { writeRecoveryFile(); }, Qt::QueuedConnection);
}

void DesignFiles::writeRecoveryFile()
{
    m_writeQueued = false;
    if (m_recoveryPath.isEmpty() || !m_wizard.loadedStep(1))
        return;
    // The recovery file is a help, not a promise: a folder that cannot be written leaves it out.
    QDir().mkpath(QFileInfo(m_recoveryPath).absolutePath());
    QString reason;
    WriteOutputFile(m_recoveryPath, WriteDesignFile(CaptureDesign(m_wizard)), &reason);
}

void DesignFiles::removeRecoveryFile()
{
    if (m_recoveryPath.isEmpty())
        return;
    QFile::remove(m_recoveryPath);
    m_recoveryPath.clear();
}

void OpenDesignAtStart(Wizard &wizard, const QStringList &arguments)
{
    DesignFiles &files = wizard.designFiles();
    const QString recovery = RecoveryFilePath();
    files.keepRecoveryFile(recovery);
    bool recovered = false;
    if (QFileInfo::exists(recovery)) {
        if (AskYesNo(wizard.step1(), QStringLiteral("上次的设计没有正常结束，是否恢复？")))
            recovered = files.open(recovery, wizard.step1());
        else
            QFile::remove(recovery);
    }
    if (!recovered && arguments.size() > 1)
        files.open(arguments.at(1), wizard.step(wizard.currentStep()));
}
