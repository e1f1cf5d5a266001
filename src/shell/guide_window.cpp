#include "shell/guide_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

static void InitGuideResources() { Q_INIT_RESOURCE(guide); }

namespace {

constexpr char kSectionProperty[] = "guideSection";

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

// A message box is explained with the other messages; any other window by its own section or,
// for a dialog, by that of the window it was opened from.
QString SectionOf(const QWidget *widget)
{
    const QWidget *window = widget->window();
    if (qobject_cast<const QMessageBox *>(window))
        return MessagesGuideHeading();
    for (const QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (const QVariant section = w->property(kSectionProperty); section.isValid())
            return section.toString();
    return {};
}

// On the application, so that F1 reaches the guide from dialogs the program does not build
// itself as well; it takes the key before any shortcut and before the focused widget.
class HelpKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // Accepting the override has the key delivered as a key press, which opens the guide.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            ShowUserGuide(SectionOf(static_cast<QWidget *>(watched)));
        return true;
    }
};

}  // namespace

QString StepGuideHeading(int step)
{
    switch (step) {
    case 1: return QStringLiteral("第一步：计算功率 Pc");
    case 2: return QStringLiteral("第二步：V带型号、带轮基准直径和带速");
    case 3: return QStringLiteral("第三步：中心距、基准长度和包角");
    case 4: return QStringLiteral("第四步：V带根数");
    case 5: return QStringLiteral("第五步：张紧力、轴上载荷和带轮结构");
    }
    return {};
}

QString CalculatorGuideHeading() { return QStringLiteral("插入法计算器"); }
QString ReportGuideHeading() { return QStringLiteral("设计计算说明书"); }
QString MessagesGuideHeading() { return QStringLiteral("消息及处理方法"); }

void SetGuideSection(QWidget *window, const QString &heading) { window->setProperty(kSectionProperty, heading); }

void InstallHelpKey()
{
    static QPointer<HelpKey> filter;
    if (filter || !qApp)
        return;
    filter = new HelpKey(qApp);
    qApp->installEventFilter(filter);
}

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

QString UserGuideHtml()
{
    InitGuideResources();
    QFile source(QStringLiteral(":/guide/guide.md"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    // A fixed face and size, so the file is the same whichever fonts the building machine has.
    QFont font(QStringLiteral("serif"));
    font.setPointSize(11);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("普通V带传动设计计算使用说明"));
    AnchorHeadings(&document);
    return document.toHtml();
}

QTextBrowser *ShowUserGuide(const QString &heading)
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
        // A link followed by the browser reloads the guide and loses the headings' anchors: the
        // contents scroll here, and addresses outside go to the desktop's browser.
        guide->setOpenLinks(false);
        QObject::connect(guide, &QTextBrowser::anchorClicked, guide, [](const QUrl &link) {
            if (link.scheme().isEmpty() || link.scheme() == QLatin1String("qrc"))
                Guide()->scrollToAnchor(link.fragment());
            else
                QDesktopServices::openUrl(link);
        });
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), guide);
        QObject::connect(escape, &QShortcut::activated, guide, &QWidget::close);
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
    if (!heading.isEmpty())
        guide->scrollToAnchor(HeadingAnchor(heading));
    return guide;
}
