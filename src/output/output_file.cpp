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

QString DocumentsFolder()
{
    // Never the working folder: started from the Start menu or a zip it is the program's own,
    // where a standard user cannot write; after ./run.sh it is the source clone.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString SaveDialogStart(const QString &remembered, const QString &proposedName)
{
    if (!remembered.isEmpty())
        return remembered;
    return QDir(DocumentsFolder()).filePath(proposedName);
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
    // The system's dialog on Windows keeps only the name of a path given to selectFile(): the
    // folder is given on its own.
    const QFileInfo startAt(start);
    if (startAt.isAbsolute())
        dialog.setDirectory(startAt.absolutePath());
    dialog.selectFile(startAt.isAbsolute() ? startAt.fileName() : start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return WithDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
}

QString WithDefaultSuffix(const QString &chosen, const QString &defaultSuffix)
{
    // The system's dialog adds the chosen filter's spelling of the suffix ("txt") to a bare name,
    // not the one asked for ("Txt"). Its names ignore case, so only a new file's spelling changes.
    if (!UsesSystemFileDialog() || defaultSuffix.isEmpty())
        return chosen;
    const QFileInfo file(chosen);
    if (file.exists() || file.suffix() == defaultSuffix || file.suffix().compare(defaultSuffix, Qt::CaseInsensitive) != 0)
        return chosen;
    return chosen.chopped(defaultSuffix.size()) + defaultSuffix;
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
