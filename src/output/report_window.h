#pragma once
#include <QWidget>
#include <memory>

#include "output/design_report.h"

class QPushButton;
class QTextBrowser;
class QTextDocument;
class ReportOutput;

// The window showing the design calculation report, with its exports, printing and copying.
// Unlike the step windows it may be closed from its title bar; it is destroyed when closed.
class ReportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ReportWindow(ReportOutput &output);
    ~ReportWindow() override;

    // Shows this report (the window keeps it until the next one).
    void setReport(const DesignReport &report);
    const DesignReport &report() const { return m_report; }
    const QTextDocument &document() const { return *m_document; }

    QTextBrowser *Text;
    QPushButton *cmdPdf, *cmdOdt, *cmdPrint, *cmdCopy, *cmdClose;

private:
    void cmdPdf_clicked();
    void cmdOdt_clicked();
    void cmdPrint_clicked();
    void cmdCopy_clicked();

    ReportOutput &m_output;
    DesignReport m_report;
    std::unique_ptr<QTextDocument> m_document;
};
