#include "output/output_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>

// The files are opened unbuffered so that a short write shows in the count at once: through its
// buffer, QSaveFile would commit a file cut short by the file-size limit as complete.
static bool WriteAll(QFileDevice &file, const QByteArray &bytes, QString *reason)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            *reason = file.errorString();
            return false;
        }
        done += written;
    }
    return true;
}

// A device cannot be replaced by renaming a finished file onto it (as root the rename would
// succeed and destroy the device node), so it is written in place.
static bool WriteInPlace(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    return WriteAll(file, bytes, reason);
}

static std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

enum class TempOutcome { Replaced, NotCreated, Failed };

// QSaveFile names its temporary file after the target, which is too long for a name near the
// file system's limit; a short name in the same folder, renamed over the target, replaces it as
// atomically, with the old file's permissions.
static TempOutcome ReplaceThroughShortName(const QString &target, const QByteArray &bytes, QString *reason)
{
    QTemporaryFile temp(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".vbelt-XXXXXX")));
    if (!temp.open()) {
        *reason = temp.errorString();
        return TempOutcome::NotCreated;
    }
    if (!WriteAll(temp, bytes, reason))
        return TempOutcome::Failed;
    if (!temp.flush()) {
        *reason = temp.errorString();
        return TempOutcome::Failed;
    }
    temp.setPermissions(QFile::permissions(target));
    temp.close();
    std::error_code failure;
    std::filesystem::rename(NativePath(temp.fileName()), NativePath(target), failure);
    if (failure) {
        *reason = QString::fromLocal8Bit(failure.message());
        return TempOutcome::Failed;
    }
    temp.setAutoRemove(false);
    return TempOutcome::Replaced;
}

// A folder closed to new files can still hold a writable file: that file is rewritten where it
// is, as the last resort. A folder that is open but full is left alone, since rewriting there
// could leave the old file half replaced.
static bool RewriteInPlace(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    if (!WriteAll(file, bytes, reason))
        return false;
    if (!file.resize(bytes.size())) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

static bool ReplaceFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
    } else if (!WriteAll(file, bytes, reason)) {
        file.cancelWriting();
        file.commit();
    } else if (file.commit()) {
        return true;
    } else {
        *reason = file.errorString();
    }
    const QFileInfo target(path);
    if (!target.isFile())
        return false;
    const QString canonical = target.canonicalFilePath();
    switch (ReplaceThroughShortName(canonical, bytes, reason)) {
    case TempOutcome::Replaced: return true;
    case TempOutcome::Failed: return false;
    case TempOutcome::NotCreated:
        return !QFileInfo(target.absolutePath()).isWritable() && RewriteInPlace(canonical, bytes, reason);
    }
    return false;
}

// A pipe or a socket would block the program or take the list nowhere; only a file or a device
// is written.
static QString UnwritableKind(const QString &path)
{
    std::error_code failure;
    switch (std::filesystem::status(NativePath(path), failure).type()) {
    case std::filesystem::file_type::fifo: return QStringLiteral("该路径是命名管道，不是文件");
    case std::filesystem::file_type::socket: return QStringLiteral("该路径是套接字，不是文件");
    case std::filesystem::file_type::unknown: return QStringLiteral("该路径不是文件");
    default: return QString();
    }
}

// A file whose owner may not write it (chmod -w, Windows' read-only attribute) is the user's
// statement that it stays as it is, so it is refused to root too, whom the system lets write it.
static bool IsReadOnly(const QFileInfo &target)
{
    return !target.isWritable() || !target.permissions().testFlag(QFileDevice::WriteOwner);
}

bool WriteOutputFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    if (const QString kind = UnwritableKind(path); !kind.isEmpty()) {
        *reason = kind;
        return false;
    }
    const QFileInfo target(path);
    if (target.exists() && !target.isDir() && IsReadOnly(target)) {
        *reason = QStringLiteral("该文件是只读文件");
        return false;
    }
    return target.exists() && !target.isFile() && !target.isDir() ? WriteInPlace(path, bytes, reason)
                                                                  : ReplaceFile(path, bytes, reason);
}

static bool HasWildcard(const QString &name) { return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')); }

QString SaveDialogStart(const QString &remembered, const QString &proposedName)
{
    if (!remembered.isEmpty())
        return remembered;
#ifdef Q_OS_WIN
    // Started from the Start menu the current folder is the program's own, where a standard user
    // cannot write and where a per-user install would leave the file behind at uninstall.
    if (const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); !documents.isEmpty())
        return QDir(documents).filePath(proposedName);
#endif
    return proposedName;
}

std::optional<QString> AskOutputPath(QWidget *parent, const QStringList &filters, const QString &selectedFilter,
                                     const QString &defaultSuffix, const QString &start)
{
    OutputSaveDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selectedFilter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool UsesSystemFileDialog()
{
#ifdef Q_OS_WIN
    return !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
#else
    return false;
#endif
}

OutputSaveDialog::OutputSaveDialog(QWidget *parent) : QFileDialog(parent)
{
    // The system's dialog treats wildcards and filters itself and has no name box of Qt's; what
    // follows teaches Qt's own dialog the same.
    if (UsesSystemFileDialog())
        return;
    setOption(QFileDialog::DontUseNativeDialog);
    m_name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    m_model = findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
    if (m_name)
        connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (!HasWildcard(text))
                m_plainName = text;
        });
    connect(this, &QFileDialog::filterSelected, this, [this] { keepExtension(); });
}

void OutputSaveDialog::accept()
{
    const QString typed = m_name ? m_name->text().trimmed() : QString();
    if (!HasWildcard(typed)) {
        QFileDialog::accept();
        return;
    }
    const QFileInfo pattern(QDir(directory()).filePath(typed));
    if (pattern.absolutePath() != directory().absolutePath() && QFileInfo(pattern.absolutePath()).isDir())
        setDirectory(pattern.absolutePath());
    if (m_model)
        m_model->setNameFilters(pattern.fileName().split(QLatin1Char(';'), Qt::SkipEmptyParts));
    m_name->setText(pattern.fileName());
}

void OutputSaveDialog::keepExtension()
{
    if (!m_name)
        return;
    const QString text = m_name->text();
    const QFileInfo shown(text);
    const QFileInfo plain(m_plainName);
    if (HasWildcard(shown.suffix()) && !m_plainName.isEmpty()
        && text.chopped(shown.suffix().size()) == m_plainName.chopped(plain.suffix().size()))
        m_name->setText(m_plainName);
}
