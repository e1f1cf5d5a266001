#include "testkit_drop.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

bool DropFiles(QWidget *target, const QStringList &paths)
{
    QWidget *window = target->window();
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // A file manager offers the names as text too, which a text box would take.
    data.setText(paths.join(QLatin1Char('\n')));
    const QPoint at = target->mapTo(window, target->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // The pointer comes in at the window's edge, then moves over the target.
    QWindowSystemInterface::handleDrag(handle, &data, QPoint(1, 1), actions, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::processEvents();
    const QPlatformDragQtResponse over = QWindowSystemInterface::handleDrag(handle, &data, at, actions, Qt::LeftButton,
                                                                            Qt::NoModifier);
    QCoreApplication::processEvents();
    if (!over.isAccepted()) {
        // The pointer leaves again: no data is the end of the drag.
        QWindowSystemInterface::handleDrag(handle, nullptr, QPoint(), actions, Qt::NoButton, Qt::NoModifier);
        return false;
    }
    const QPlatformDropQtResponse dropped = QWindowSystemInterface::handleDrop(handle, &data, at, actions, Qt::LeftButton,
                                                                               Qt::NoModifier);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}
