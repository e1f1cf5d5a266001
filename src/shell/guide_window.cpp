#include "shell/guide_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

static void InitGuideResources() { Q_INIT_RESOURCE(guide); }

namespace {

QPointer<QTextBrowser> &Guide()
{
    static QPointer<QTextBrowser> guide;
    return guide;
}

// Markdown headings come without anchors; the guide's contents link to them by the names the
// usual Markdown renderers give.
void AnchorHeadings(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty())
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({HeadingAnchor(block.text())});
        cursor.mergeCharFormat(format);
    }
}

} // namespace

QString HeadingAnchor(const QString &heading)
{
    QString anchor;
    for (const QChar c : heading) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c.toLower();
        else if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
    }
    return anchor;
}

QTextBrowser *OpenUserGuide() { return Guide().data(); }

QTextBrowser *ShowUserGuide()
{
    QPointer<QTextBrowser> &guide = Guide();
    if (!guide) {
        InitGuideResources();
        // A guide left open goes with the program.
        static const bool released = (QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                                                       [] { delete Guide().data(); }),
                                      true);
        Q_UNUSED(released);
        guide = new QTextBrowser;
        guide->setObjectName(QStringLiteral("userGuide"));
        guide->setAttribute(Qt::WA_DeleteOnClose);
        guide->setWindowTitle(QStringLiteral("普通V带传动设计计算使用说明"));
        guide->setOpenExternalLinks(true);
        guide->setSource(QUrl(QStringLiteral("qrc:/guide/guide.md")), QTextDocument::MarkdownResource);
        AnchorHeadings(guide->document());
        // Wide enough for the window pictures, and within the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(qMin(880, area.width() - 40), qMin(760, area.height() - 60));
        guide->resize(size);
        guide->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
    return guide;
}
