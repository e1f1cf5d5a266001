#include "output/list_output.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include "output/gbk_codec.h"
#include "shell/messages.h"

QString ProposedListFileName() { return QStringLiteral("普通V带传动设计计算参数表.Txt"); }

QByteArray EncodeListFile(const QString &listText, bool *ok)
{
    return EncodeGbk(listText + QStringLiteral("\r\n"), ok);
}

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

// A device or a pipe cannot be replaced by renaming a finished file onto it (as root the rename
// would succeed and destroy the device node), so such a target is written in place.
static bool WriteInPlace(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    return WriteAll(file, bytes, reason);
}

static bool ReplaceFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    if (!WriteAll(file, bytes, reason)) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

bool WriteListFile(const QString &path, const QString &listText, QString *error)
{
    QString reason;
    bool encoded = false;
    const QByteArray bytes = EncodeListFile(listText, &encoded);
    bool written = false;
    if (!encoded) {
        reason = QStringLiteral("参数表中有GBK字符集不能表示的字符");
    } else {
        const QFileInfo target(path);
        written = target.exists() && !target.isFile() && !target.isDir() ? WriteInPlace(path, bytes, &reason)
                                                                         : ReplaceFile(path, bytes, &reason);
    }
    if (!written && error)
        *error = reason;
    return written;
}

bool ListOutput::save(QWidget *parent, const QString &listText)
{
    const QString textFilter = QStringLiteral("Text Files(*.txt)");
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("All Files (*.*)"), textFilter, QStringLiteral("Batch Files (*.bat)")});
    dialog.selectNameFilter(textFilter);
    dialog.setDefaultSuffix(QStringLiteral("Txt"));
    dialog.selectFile(m_fileName.isEmpty() ? ProposedListFileName() : m_fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    // The dialog keeps the accepted name even when writing then fails.
    const QString path = dialog.selectedFiles().constFirst();
    m_fileName = path;
    QString error;
    if (WriteListFile(path, listText, &error))
        return true;
    ShowExclamation(parent,
                    QStringLiteral("参数表未能保存：") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + error);
    return false;
}
