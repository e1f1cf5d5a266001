#include "app/design_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLockFile>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <filesystem>

#include "app/design_replay.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "output/output_file.h"
#include "shell/messages.h"
#include "shell/recent_documents.h"
#include "shell/single_instance.h"
#include "steps/form_vdai_main.h"

namespace {

const QString kDesignFilter = QStringLiteral("Design Files (*.vbelt)");
const QString kAllFilter = QStringLiteral("All Files (*.*)");
const QString kDesignMimeType = QStringLiteral("application/x-vbelt-design");
// More copies than anyone runs at once; each keeps a recovery file of its own.
constexpr int kRecoverySlots = 16;

// Why a path names no file: the system tells a name too long or a loop of symbolic links apart
// from a file that is not there.
QString MissingReason(const QString &path)
{
    std::error_code failure;
    (void)std::filesystem::status(std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String()), failure);
    if (failure == std::errc::filename_too_long)
        return QStringLiteral("文件名太长。");
    if (failure == std::errc::too_many_symbolic_link_levels)
        return QStringLiteral("符号链接形成循环，不指向任何文件。");
    return QStringLiteral("文件不存在。");
}

std::optional<DesignFile> ReadFile(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *reason = MissingReason(path);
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

// What the program remembers of its design files between runs: the folder used last and the
// recovery files already answered.
std::unique_ptr<QSettings> FileSettings()
{
    return std::make_unique<QSettings>(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                           + QStringLiteral("/design-files.ini"),
                                       QSettings::IniFormat);
}

QString RecoverySlotPath(int slot)
{
    return slot == 1 ? RecoveryFilePath()
                     : QFileInfo(RecoveryFilePath()).dir().filePath(QStringLiteral("recovery-%1.vbelt").arg(slot));
}

// A recovery file as it lies on disk: the same file again once it has been rewritten is another one.
QString Identity(const QString &path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1|%2|%3")
        .arg(info.absoluteFilePath())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size());
}

bool WasAnswered(const QString &path)
{
    return FileSettings()->value(QStringLiteral("recovery/answered")).toStringList().contains(Identity(path));
}

// Only the files that still lie as they were answered are kept in mind.
void RememberAnswered(const QString &path)
{
    const std::unique_ptr<QSettings> settings = FileSettings();
    QStringList answered;
    for (int slot = 1; slot <= kRecoverySlots; ++slot)
        if (QFileInfo::exists(RecoverySlotPath(slot)))
            if (const QString kept = Identity(RecoverySlotPath(slot));
                settings->value(QStringLiteral("recovery/answered")).toStringList().contains(kept))
                answered << kept;
    answered << Identity(path);
    settings->setValue(QStringLiteral("recovery/answered"), answered);
}

enum class Keeper { ThisCopy, None, RunningCopy };

// Who keeps a recovery file, told by the lock beside it. A lock that names this process's own
// number was left by a killed copy whose number this one got (a container, a new Wine session);
// a dead copy's lock that cannot be removed (a folder closed to writing) keeps nothing either.
Keeper TakeRecoveryLock(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Keeper::ThisCopy;
    // Where no lock can be made, no running copy keeps one either.
    if (lock.error() != QLockFile::LockFailedError)
        return Keeper::None;
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return Keeper::RunningCopy;  // a copy is just writing it
    if (!host.isEmpty() && host != QSysInfo::machineHostName() && host != qEnvironmentVariable("COMPUTERNAME"))
        return Keeper::RunningCopy;  // a copy on another machine that shares the folder
    if (pid == QCoreApplication::applicationPid())
        return lock.removeStaleLockFile() && lock.tryLock(0) ? Keeper::ThisCopy : Keeper::None;
    return IsProcessRunning(pid) ? Keeper::RunningCopy : Keeper::None;
}

// The one design file a drag carries, if it is one.
QString DroppedDesignFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    const QString path = data->urls().constFirst().toLocalFile();
    return path.endsWith(QLatin1String(".vbelt"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

QString RecoveryFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("recovery.vbelt"));
}

DesignFiles::DesignFiles(Wizard &wizard) : m_wizard(wizard) {}

DesignFiles::~DesignFiles() = default;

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

// A box under the pointer takes a dragged text itself, so its drags are looked at first too.
void DesignFiles::acceptDroppedFiles(QWidget *window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->acceptDrops())
            child->installEventFilter(this);
}

bool DesignFiles::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = DroppedDesignFile(drop->mimeData());
    if (path.isEmpty())
        return QObject::eventFilter(watched, event);
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // The drag ends before any question or message: the source waits for the drop's answer.
        QWidget *window = static_cast<QWidget *>(watched)->window();
        QMetaObject::invokeMethod(
            window,
            [this, window, path] {
                if (giveUpChanges(window))
                    open(path, window);
            },
            Qt::QueuedConnection);
    }
    return true;
}

// The folder used last for a design file, else the user's documents folder where there is one,
// else the home folder; never the program's, the data or the working folder.
QString DesignFiles::startFolder() const
{
    // A recovery file opened by hand leaves the data folder as the one used last; it is no place for a design.
    const QDir data(QFileInfo(RecoveryFilePath()).absolutePath());
    const auto usable = [&data](const QString &folder) {
        return !folder.isEmpty() && QFileInfo(folder).isDir() && QDir(folder) != data;
    };
    if (usable(m_folder))
        return m_folder;
    if (const QString last = FileSettings()->value(QStringLiteral("folder")).toString(); usable(last))
        return last;
    if (const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        !documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void DesignFiles::usedFolder(const QString &file)
{
    m_folder = QFileInfo(file).absolutePath();
    FileSettings()->setValue(QStringLiteral("folder"), m_folder);
    AddToRecentDocuments(file, kDesignMimeType);
}

bool DesignFiles::isChanged() { return !m_kept || *m_kept != CaptureDesign(m_wizard); }

void DesignFiles::takeAsUnchanged() { m_kept = CaptureDesign(m_wizard); }

bool DesignFiles::giveUpChanges(QWidget *parent)
{
    return !isChanged() || AskYesNo(parent, QStringLiteral("当前设计尚未保存，是否放弃？"));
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
        dialog.setDirectory(startFolder());
        dialog.selectFile(m_fileName.isEmpty() ? ProposedDesignFileName() : m_fileName);
        const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        ReactivateOwner(parent);
        if (!accepted)
            return false;
        path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    }
    QString reason;
    const DesignFile design = CaptureDesign(m_wizard);
    if (WriteOutputFile(path, WriteDesignFile(design), &reason)) {
        m_fileName = path;
        m_kept = design;
        usedFolder(path);
        designChanged();  // the recovery file names the design's file from now on
        return true;
    }
    ShowFileFailure(parent, QStringLiteral("设计未能保存："), path, reason);
    return false;
}

bool DesignFiles::openFromDialog(QWidget *parent)
{
    if (!giveUpChanges(parent))
        return false;
    QFileDialog dialog(parent);
    // The system's Open dialog on Windows, as its Save As is; Qt's own elsewhere.
    if (!UsesSystemFileDialog())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kDesignFilter, kAllFilter});
    dialog.selectNameFilter(kDesignFilter);
    dialog.setDirectory(startFolder());
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    ReactivateOwner(parent);
    return accepted && open(dialog.selectedFiles().constFirst(), parent);
}

bool DesignFiles::open(const QString &given, QWidget *parent)
{
    // A name relative to the working folder is told as the file it found.
    const QString path = QFileInfo(given).absoluteFilePath();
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
    const bool recovery = !m_recoveryPath.isEmpty() && path == QFileInfo(m_recoveryPath).absoluteFilePath();
    if (recovery) {
        // The recovery file is no file of the designer's: the design goes on with the file it
        // came from, if any, and its work is not kept anywhere else yet.
        m_fileName = refused.isEmpty() && !design->designFile.isEmpty() ? design->designFile : QString();
        if (!design->designFile.isEmpty())
            m_folder = QFileInfo(design->designFile).absolutePath();
        m_kept.reset();
    } else {
        // A design that stopped at a refused value is not the file's: saving it asks for a name.
        m_fileName = refused.isEmpty() ? path : QString();
        m_kept = CaptureDesign(m_wizard);
        usedFolder(path);
    }
    StepWindow *shown = m_wizard.step(m_wizard.currentStep());
    if (!refused.isEmpty())
        ShowExclamation(shown, QStringLiteral("设计文件中的数值不合理：") + refused);
    designChanged();
    return true;
}

void DesignFiles::keepRecoveryFile(const QString &path) { m_recoveryPath = path; }

QString DesignFiles::claimRecoveryFile(bool takeLeftOne)
{
    QDir().mkpath(QFileInfo(RecoveryFilePath()).absolutePath());
    int free = 0;
    std::unique_ptr<QLockFile> freeLock;
    for (int slot = 1; slot <= kRecoverySlots; ++slot) {
        const QString path = RecoverySlotPath(slot);
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        const Keeper keeper = TakeRecoveryLock(*lock);
        if (keeper == Keeper::RunningCopy)
            continue;
        if (keeper != Keeper::ThisCopy)
            lock.reset();
        const bool left = QFileInfo::exists(path) && !WasAnswered(path);
        if (left && takeLeftOne) {
            m_recoveryPath = path;
            m_recoveryLock = std::move(lock);
            return path;
        }
        if (!left && !free) {
            free = slot;
            freeLock = std::move(lock);
        }
    }
    m_recoveryPath = free ? RecoverySlotPath(free) : QString();
    m_recoveryLock = std::move(freeLock);
    return {};
}

void DesignFiles::answerLeftRecoveryFile(const QString &path, bool recover, QWidget *parent)
{
    // Remembered before anything rewrites it: a file that stays as it lies is not offered again.
    RememberAnswered(path);
    if (recover)
        open(path, parent);
    else
        QFile::remove(path);
}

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
    DesignFile design = CaptureDesign(m_wizard);
    design.designFile = m_fileName;
    // The design is the designer's own: readable by its owner alone from its first byte on. The
    // file is replaced whole, so a copy killed while writing leaves the last complete one.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(m_recoveryPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(own);
    const QByteArray bytes = WriteDesignFile(design);
    if (file.write(bytes) == bytes.size() && file.commit())
        QFile::setPermissions(m_recoveryPath, own);
}

void DesignFiles::removeRecoveryFile()
{
    if (m_recoveryPath.isEmpty())
        return;
    // One that cannot be removed (a folder closed to writing) ended with the copy: it is not offered.
    if (!QFile::remove(m_recoveryPath) && QFileInfo::exists(m_recoveryPath))
        RememberAnswered(m_recoveryPath);
    m_recoveryPath.clear();
    m_recoveryLock.reset();
}

void OpenDesignAtStart(Wizard &wizard, const QStringList &arguments)
{
    DesignFiles &files = wizard.designFiles();
    // A file the designer named is what opens; a recovery file waiting is kept for a start without one.
    const bool named = arguments.size() > 1;
    const QString left = files.claimRecoveryFile(!named);
    if (!left.isEmpty())
        files.answerLeftRecoveryFile(left, AskYesNo(wizard.step1(), QStringLiteral("上次的设计没有正常结束，是否恢复？")),
                                     wizard.step1());
    if (named)
        files.open(arguments.at(1), wizard.step(wizard.currentStep()));
}
