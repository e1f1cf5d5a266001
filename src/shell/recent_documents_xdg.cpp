#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "shell/recent_documents.h"

// The desktop bookmark format that GLib and KDE read and write (XBEL with freedesktop metadata).
namespace {

const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
// A list grows with every program of the desktop; one far larger is no list to rewrite.
constexpr qint64 kLargestList = 16 * 1024 * 1024;

struct Entry
{
    QString href, mimeType, added, now;
    int count = 1;
};

void WriteEntry(QXmlStreamWriter &w, const Entry &e)
{
    const QString app = QStringLiteral("vbelt");
    w.writeStartElement(QStringLiteral("bookmark"));
    w.writeAttribute(QStringLiteral("href"), e.href);
    w.writeAttribute(QStringLiteral("added"), e.added);
    w.writeAttribute(QStringLiteral("modified"), e.now);
    w.writeAttribute(QStringLiteral("visited"), e.now);
    w.writeStartElement(QStringLiteral("info"));
    w.writeStartElement(QStringLiteral("metadata"));
    w.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    w.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), e.mimeType);
    w.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
    w.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
    w.writeAttribute(QStringLiteral("name"), app);
    w.writeAttribute(QStringLiteral("exec"), QStringLiteral("'%1 %u'").arg(app));
    w.writeAttribute(QStringLiteral("modified"), e.now);
    w.writeAttribute(QStringLiteral("count"), QString::number(e.count));
    w.writeEndElement();  // applications
    w.writeEndElement();  // metadata
    w.writeEndElement();  // info
    w.writeEndElement();  // bookmark
}

// The list as it was, with the file's bookmark (if any) replaced by a fresh one at its end; empty
// where the list is no bookmark list this program can rewrite without losing a part of it.
QByteArray Rewritten(const QByteArray &old, Entry entry)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    if (old.isEmpty()) {
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
        w.writeNamespace(kMimeNs, QStringLiteral("mime"));
        w.writeStartElement(QStringLiteral("xbel"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        WriteEntry(w, entry);
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }
    // The old bookmark's first time and count are kept: it is the same file used again.
    QXmlStreamReader first(old);
    bool inOld = false;
    while (!first.atEnd()) {
        first.readNext();
        if (first.isStartElement() && first.name() == QLatin1String("bookmark")) {
            inOld = first.attributes().value(QLatin1String("href")) == entry.href;
            if (const QString added = first.attributes().value(QLatin1String("added")).toString(); inOld && !added.isEmpty())
                entry.added = added;
        } else if (first.isStartElement() && inOld && first.name() == QLatin1String("application")
                   && first.attributes().value(QLatin1String("name")) == QLatin1String("vbelt")) {
            entry.count = first.attributes().value(QLatin1String("count")).toInt() + 1;
        } else if (first.isEndElement() && first.name() == QLatin1String("bookmark")) {
            inOld = false;
        }
    }
    QXmlStreamReader r(old);
    int depth = 0;
    int skipping = 0;  // the depth of the old bookmark being left out
    bool rooted = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError())
            return {};
        if (r.isStartElement()) {
            ++depth;
            if (depth == 1) {
                if (r.name() != QLatin1String("xbel"))
                    return {};
                rooted = true;
            }
            if (depth == 2 && r.name() == QLatin1String("bookmark")
                && r.attributes().value(QLatin1String("href")) == entry.href)
                skipping = depth;
        }
        if (r.isEndElement() && depth == 1 && !skipping)
            WriteEntry(w, entry);
        if (!skipping)
            w.writeCurrentToken(r);
        if (r.isEndElement()) {
            if (skipping == depth)
                skipping = 0;
            --depth;
        }
    }
    return rooted ? out : QByteArray();
}

}  // namespace

void AddToRecentDocuments(const QString &path, const QString &mimeType)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        return;
    const QString list = QDir(folder).filePath(QStringLiteral("recently-used.xbel"));
    QByteArray old;
    if (QFileInfo::exists(list)) {
        QFile file(list);
        if (QFileInfo(list).size() > kLargestList || !file.open(QIODevice::ReadOnly))
            return;
        old = file.readAll();
        if (old.trimmed().isEmpty())
            old.clear();
    }
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const Entry entry{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded), mimeType, now,
                      now};
    const QByteArray bytes = Rewritten(old, entry);
    if (bytes.isEmpty())
        return;
    QDir().mkpath(folder);
    QSaveFile file(list);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}
