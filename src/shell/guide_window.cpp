#include "shell/guide_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "shell/messages.h"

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

// Lines half as high again as the face's: easier to read in a long text, in the window and in
// the HTML the packages carry.
void SpaceLines(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 0)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format;
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        cursor.mergeBlockFormat(format);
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

// Beside the modal dialog F1 was pressed in: the largest part of the available area left of,
// right of, above or below the dialog's frame, the guide's frame within it and the size it has
// elsewhere at most. `margins` is what the guide's frame adds to its client size.
QRect BesideDialog(const QRect &area, const QRect &dialog, const QSize &margins, const QSize &wanted)
{
    const QRect sides[] = {
        QRect(QPoint(dialog.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(dialog.left() - 1, area.bottom())),
        QRect(area.topLeft(), QPoint(area.right(), dialog.top() - 1)),
        QRect(QPoint(area.left(), dialog.bottom() + 1), area.bottomRight()),
    };
    QRect best;
    for (const QRect &side : sides) {
        const QRect room = side.intersected(area);
        if (qint64(room.width()) * room.height() > qint64(best.width()) * best.height())
            best = room;
    }
    const QSize client = wanted.boundedTo(best.size() - margins).expandedTo(QSize(1, 1));
    // Close to the dialog, so the eye finds the guide beside it.
    const QSize outer = client + margins;
    QPoint at(best.left(), qBound(best.top(), dialog.top(), best.bottom() + 1 - outer.height()));
    if (best.right() < dialog.left())
        at.setX(best.right() + 1 - outer.width());
    if (best.bottom() < dialog.top() || best.top() > dialog.bottom())
        at = QPoint(qBound(best.left(), dialog.left(), best.right() + 1 - outer.width()),
                    best.bottom() < dialog.top() ? best.bottom() + 1 - outer.height() : best.top());
    return {at, client};
}

// A modal dialog blocks every window but its own: F1 in one makes the guide a window of that
// dialog, so it can be read and scrolled while the dialog waits. When the dialog goes, the guide
// stays open for the next dialog down or, with none, on its own.
class GuideKeeper : public QObject
{
public:
    using QObject::QObject;

    void keepWith(QTextBrowser *guide, QWidget *modal)
    {
        // Before its first show the guide's frame is not known: a dialog's is much the same. Once
        // the window manager has framed the guide, its place is corrected to the frame it got.
        const QSize margins = guide->isVisible() ? guide->frameGeometry().size() - guide->size()
                                                 : modal->frameGeometry().size() - modal->size();
        // Shown again by the caller, in its new place.
        if (guide->parentWidget() != modal)
            reparent(guide, modal, false);
        modal->installEventFilter(this);
        guide->installEventFilter(this);
        m_guide = guide;
        m_corrections = 3;
        place(guide, margins);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Held as a widget: while the guide is being destroyed it is no longer a text browser, and
        // its last events still come through here.
        QWidget *guide = m_guide.data();
        if (!guide)
            return false;
        if (watched == guide) {
            if (m_corrections > 0 && guide->parentWidget()
                && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                    || event->type() == QEvent::WindowActivate)) {
                const QSize margins = guide->frameGeometry().size() - guide->size();
                if (margins != m_margins || guide->frameGeometry().topLeft() != m_frame.topLeft()) {
                    --m_corrections;
                    place(guide, margins);
                }
            }
        } else if (event->type() == QEvent::Hide && guide->parentWidget() == watched) {
            watched->removeEventFilter(this);
            m_corrections = 0;
            QWidget *below = nullptr;
            for (QWidget *w = guide->parentWidget()->parentWidget(); w && !below; w = w->parentWidget())
                if (w->window()->isVisible() && w->window()->isModal())
                    below = w->window();
            reparent(guide, below, guide->isVisible());
        }
        return false;
    }

private:
    void place(QWidget *guide, const QSize &margins)
    {
        QWidget *modal = guide->parentWidget();
        if (!modal)
            return;
        m_margins = margins;
        const QRect client = BesideDialog(modal->screen()->availableGeometry(), modal->frameGeometry(), margins,
                                          QSize(880, 760));
        m_frame = QRect(client.topLeft(), client.size() + margins);
        guide->resize(client.size());
        // A window's position is its frame's, where the frame is already known; moved by the
        // difference, the frame lands where it is wanted either way.
        guide->move(guide->isVisible() ? guide->pos() + (m_frame.topLeft() - guide->frameGeometry().topLeft())
                                       : client.topLeft());
    }

    static void reparent(QWidget *guide, QWidget *owner, bool shown)
    {
        const QRect place = guide->geometry();
        guide->setParent(owner, guide->windowFlags() | Qt::Window);
        guide->setGeometry(place);
        if (shown)
            guide->show();
    }

    QPointer<QWidget> m_guide;
    int m_corrections = 0;
    QSize m_margins;
    QRect m_frame;
};

GuideKeeper &Keeper()
{
    static GuideKeeper *keeper = new GuideKeeper(qApp);
    return *keeper;
}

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

QUrl AboutLink() { return QUrl(QStringLiteral("vbelt:about")); }

QString AboutText()
{
    return QStringLiteral("普通V带传动设计计算（vbelt）\n版本：" VBELT_VERSION
                          "\n\n"
                          "许可证：MIT 许可证，见随程序提供的 LICENSE 文件。\n\n"
                          "表格数据：表值和V带选型图按 GB/T 13575.1-92 中普通V带的表格及机械设计教材整理，"
                          "部分数值尚未与标准的印刷本核对；表中的空格是本程序数据中没有的值。\n\n"
                          "项目地址：" VBELT_PROJECT_URL);
}

void ShowAbout(QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("关于") + AppTitle(), AboutText(), QMessageBox::Close, parent);
    box.setObjectName(QStringLiteral("about"));
    ShapeMessageBox(box);
    // The address can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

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
    SpaceLines(&document);
    // Each picture is there taken at 200 % too, for sharp screens.
    static const QRegularExpression picture(QStringLiteral("<img src=\"(images/[A-Za-z0-9_]+)\\.png\""));
    return document.toHtml().replace(picture, QStringLiteral("<img src=\"\\1.png\" srcset=\"\\1@2x.png 2x\""));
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
            if (link == AboutLink())
                ShowAbout(Guide());
            else if (link.scheme().isEmpty() || link.scheme() == QLatin1String("qrc"))
                Guide()->scrollToAnchor(link.fragment());
            else
                QDesktopServices::openUrl(link);
        });
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), guide);
        QObject::connect(escape, &QShortcut::activated, guide, &QWidget::close);
        guide->setSource(QUrl(QStringLiteral("qrc:/guide/guide.md")), QTextDocument::MarkdownResource);
        AnchorHeadings(guide->document());
        SpaceLines(guide->document());
        // Wide enough for the window pictures, and within the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(qMin(880, area.width() - 40), qMin(760, area.height() - 60));
        guide->resize(size);
        guide->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != guide) {
        Keeper().keepWith(guide, modal);
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
    if (!heading.isEmpty())
        guide->scrollToAnchor(HeadingAnchor(heading));
    return guide;
}
