#include "output/list_output.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include "output/gbk_codec.h"
#include "output/output_file.h"
#include "output/print_job.h"
#include "shell/fonts.h"
#include "shell/messages.h"

QString ProposedListFileName() { return QStringLiteral("普通V带传动设计计算参数表.Txt"); }

QByteArray EncodeListFile(const QString &listText, bool *ok) { return EncodeGbk(listText + QStringLiteral("\r\n"), ok); }

bool WriteListFile(const QString &path, const QString &listText, QString *error)
{
    QString reason;
    bool encoded = false;
    const QByteArray bytes = EncodeListFile(listText, &encoded);
    bool written = false;
    if (!encoded)
        reason = QStringLiteral("参数表中有GBK字符集不能表示的字符");
    else
        written = WriteOutputFile(path, bytes, &reason);
    if (!written && error)
        *error = reason;
    return written;
}

bool ListOutput::save(QWidget *parent, const QString &listText)
{
    const QString textFilter = QStringLiteral("Text Files(*.txt)");
    const std::optional<QString> path = AskOutputPath(
        parent, {QStringLiteral("All Files (*.*)"), textFilter, QStringLiteral("Batch Files (*.bat)")}, textFilter,
        QStringLiteral("Txt"), SaveDialogStart(m_fileName, ProposedListFileName()));
    if (!path)
        return false;

    // The dialog keeps the accepted name even when writing then fails.
    m_fileName = *path;
    QString error;
    if (WriteListFile(*path, listText, &error))
        return true;
    ShowFileFailure(parent, QStringLiteral("参数表未能保存："), *path, error);
    return false;
}

// One copy is the list followed by one line end; the part after the last line end starts no line.
static QStringList CopyLines(const QString &listText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = (listText + QStringLiteral("\r\n")).split(lineEnd);
    lines.removeLast();
    return lines;
}

bool PrintList(QPrinter &printer, const QString &listText, int copies, QString *error)
{
    // The copies are passes of the text in this job; the driver must not multiply them again.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = StartFailureReason(printer);
        return false;
    }
    painter.setFont(RegularFont());
    const QFontMetricsF metrics(painter.font(), &printer);
    const qreal pitch = metrics.lineSpacing();
    const qreal pageHeight = printer.height();
    const QStringList lines = CopyLines(listText);

    qreal top = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (const QString &line : lines) {
            if (top > 0 && top + pitch > pageHeight) {
                if (!printer.newPage()) {
                    printer.abort();
                    painter.end();
                    if (error)
                        *error = QStringLiteral("打印机报告了错误，打印作业已取消");
                    return false;
                }
                top = 0;
            }
            if (!line.isEmpty())
                painter.drawText(QPointF(0, top + metrics.ascent()), line);
            top += pitch;
        }
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("打印机报告了错误");
        return false;
    }
    if (const QString failure = FinishedJobFailure(printer); !failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool ListOutput::print(QWidget *parent, const QString &listText)
{
    const auto print = [&listText](QPrinter &printer, int copies, QString *error) {
        return PrintList(printer, listText, copies, error);
    };
    return PrintWithDialog(parent, QFileInfo(ProposedListFileName()).completeBaseName(), QStringLiteral("参数表未能打印："),
                           print);
}
