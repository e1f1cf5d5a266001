#pragma once
#include <QDate>
#include <QWidget>
#include <memory>

#include "core/design_record.h"
#include "core/design_report.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTextBrowser;
class QTextDocument;
class ReportOutput;

// The title block the report window remembered from the last run, shown in a new window.
TitleBlock RememberedTitleBlock();

// The window showing the design calculation report, with its exports, printing and copying.
// Unlike the step windows it may be closed from its title bar; it is destroyed when closed.
// The title block typed here is remembered between runs; the shaft diameters belong to the
// design on show.
class ReportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ReportWindow(ReportOutput &output);
    ~ReportWindow() override;

    // Shows the report of this design (the window keeps it until the next one).
    void setDesign(const DesignRecord &record, const QString &list, const QDate &date);
    const DesignReport &report() const { return m_report; }
    // The document the exports and printing take.
    const QTextDocument &document() const { return exported(); }
    // How many times this window has composed its report (once per opening, once per edit).
    int compositions() const { return m_compositions; }
    // The title block on show.
    TitleBlock titleBlock() const;
    // Puts a design's own title block (unless empty) and shaft diameters into the boxes, as the
    // design file kept them; they are not remembered as typed. Before the window's first design
    // the diameters are that design's.
    void showDesignTexts(const TitleBlock &title, const QString &ds1, const QString &ds2);

    QTextBrowser *Text;
    QLineEdit *txtDesigner, *txtClass, *txtNumber, *txtTeacher, *txtDate, *txtPrimeMover, *txtHours, *txtDs1, *txtDs2;
    QPushButton *cmdPdf, *cmdOdt, *cmdPreview, *cmdPrint, *cmdCopy, *cmdClose;
    // "带轮零件图…" and the choice of pulley it offers.
    QPushButton *cmdDrawing;
    QMenu *mnuDrawing;

signals:
    // The designer changed the title block or a shaft diameter.
    void inputsEdited();

private:
    void cmdPdf_clicked();
    void cmdOdt_clicked();
    void cmdPreview_clicked();
    void cmdPrint_clicked();
    void cmdCopy_clicked();
    void cmdDrawing_clicked();
    void mnuDrawing_triggered(int pulley);
    void titleField_textEdited(int field);
    void txtDs_textChanged();
    void compose();
    QTextDocument &exported() const;

    ReportOutput &m_output;
    DesignRecord m_record;
    QString m_list;
    QDate m_date;
    DesignReport m_report;
    std::unique_ptr<QTextDocument> m_document;  // exported, printed; filled when asked for
    mutable bool m_documentStale = false;
    std::unique_ptr<QTextDocument> m_view;  // shown
    int m_compositions = 0;
    bool m_hasDesign = false;
};
