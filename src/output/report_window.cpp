#include "output/report_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "output/report_output.h"
#include "shell/fonts.h"
#include "shell/guide_window.h"

ReportWindow::ReportWindow(ReportOutput &output)
    : QWidget(nullptr, Qt::Window), m_output(output), m_document(std::make_unique<QTextDocument>())
{
    setObjectName(QStringLiteral("FormReport"));
    setWindowTitle(ReportTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(RegularFont());
    resize(760, 640);

    Text = new QTextBrowser(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setAccessibleName(ReportTitle());
    Text->setOpenLinks(false);
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(BoldFont());
        b->setAutoDefault(true);
        return b;
    };
    cmdPdf = button(QStringLiteral("cmdPdf"), QStringLiteral("导出PDF"));
    cmdOdt = button(QStringLiteral("cmdOdt"), QStringLiteral("导出ODT"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("打印"));
    cmdCopy = button(QStringLiteral("cmdCopy"), QStringLiteral("复制"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("关闭"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdPdf, cmdOdt, cmdPrint, cmdCopy})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addLayout(buttons);

    connect(cmdPdf, &QPushButton::clicked, this, [this] { cmdPdf_clicked(); });
    connect(cmdOdt, &QPushButton::clicked, this, [this] { cmdOdt_clicked(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_clicked(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_clicked(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Enter presses the focused button, Escape closes the window, F1 opens the guide at the report.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    SetGuideSection(this, ReportGuideHeading());
    InstallHelpKey();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::setReport(const DesignReport &report)
{
    m_report = report;
    m_document = ReportDocument(report);
    // The browser shows its own copy, so that its view never changes the document exported.
    Text->setDocument(m_document->clone(Text));
}

void ReportWindow::cmdPdf_clicked() { m_output.exportPdf(this, *m_document); }
void ReportWindow::cmdOdt_clicked() { m_output.exportOdt(this, *m_document); }
void ReportWindow::cmdPrint_clicked() { m_output.print(this, *m_document); }
void ReportWindow::cmdCopy_clicked() { ReportOutput::copy(ReportHtml(m_report), ReportPlainText(m_report)); }
