#include "output/report_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "output/pulley_drawing.h"
#include "output/report_copy.h"
#include "output/report_document.h"
#include "output/report_output.h"
#include "output/report_view.h"
#include "shell/fonts.h"
#include "shell/guide_window.h"
#include "shell/window_frame.h"

namespace {

// The title block lives in the program's own settings file, found through QStandardPaths so that
// a test in its test mode never touches the designer's.
std::unique_ptr<QSettings> TitleSettings()
{
    return std::make_unique<QSettings>(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                           + QStringLiteral("/report.ini"),
                                       QSettings::IniFormat);
}

struct TitleField
{
    const char *key;
    const char16_t *caption;
};
constexpr TitleField kTitleFields[] = {{"designer", u"设计者"},   {"class", u"班级"}, {"number", u"学号"},
                                       {"teacher", u"指导教师"},  {"date", u"日期"},  {"primeMover", u"原动机类型"},
                                       {"hours", u"每天工作小时"}};
constexpr int kTitleFieldCount = int(std::size(kTitleFields));

// A shaft diameter in mm: a positive number of up to four digits and two decimals, or nothing.
std::optional<float> Diameter(const QLineEdit *box)
{
    // Zero counts as not given, as when 0 is the first key typed of a fraction.
    const float value = float(LeadingValue(box->text()));
    return value > 0 ? std::optional<float>(value) : std::nullopt;
}

// The report's browser: a copy of its selection carries, besides the rich text, a plain text
// that keeps the exponents and puts each row's result beside its description.
class ReportBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

protected:
    // Qt's own mime data would write its plain text over ours when first read.
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *data = new QMimeData;
        data->setHtml(QTextDocumentFragment(textCursor()).toHtml());
        data->setText(SelectionPlainText(textCursor()));
        return data;
    }
};

}  // namespace

TitleBlock RememberedTitleBlock()
{
    const std::unique_ptr<QSettings> settings = TitleSettings();
    QString texts[kTitleFieldCount];
    for (int i = 0; i < kTitleFieldCount; ++i)
        texts[i] = settings->value(QStringLiteral("title/") + QLatin1String(kTitleFields[i].key)).toString();
    return {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
}

ReportWindow::ReportWindow(ReportOutput &output)
    : QWidget(nullptr, Qt::Window), m_output(output), m_document(std::make_unique<QTextDocument>()),
      m_view(std::make_unique<QTextDocument>())
{
    setObjectName(QStringLiteral("FormReport"));
    setWindowTitle(ReportTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(RegularFont());
    resize(760, 640);

    Text = new ReportBrowser(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setAccessibleName(ReportTitle());
    Text->setOpenLinks(false);
    Text->setDocument(m_view.get());
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(BoldFont());
        b->setAutoDefault(true);
        return b;
    };
    cmdPdf = button(QStringLiteral("cmdPdf"), QStringLiteral("导出PDF"));
    cmdOdt = button(QStringLiteral("cmdOdt"), QStringLiteral("导出ODT"));
    cmdPreview = button(QStringLiteral("cmdPreview"), QStringLiteral("打印预览"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("打印"));
    cmdCopy = button(QStringLiteral("cmdCopy"), QStringLiteral("复制"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("关闭"));
    cmdDrawing = button(QStringLiteral("cmdDrawing"), QStringLiteral("带轮零件图…"));
    mnuDrawing = new QMenu(this);
    mnuDrawing->setObjectName(QStringLiteral("mnuDrawing"));
    for (const int pulley : {1, 2}) {
        QAction *action = mnuDrawing->addAction(QString());
        action->setObjectName(QStringLiteral("actDrawing%1").arg(pulley));
        connect(action, &QAction::triggered, this, [this, pulley] { mnuDrawing_triggered(pulley); });
    }

    auto *fields = new QGridLayout;
    const std::unique_ptr<QSettings> settings = TitleSettings();
    QLineEdit **titleBoxes[] = {&txtDesigner, &txtClass, &txtNumber, &txtTeacher, &txtDate, &txtPrimeMover, &txtHours};
    for (int i = 0; i < kTitleFieldCount; ++i) {
        auto *box = new QLineEdit(settings->value(QStringLiteral("title/") + QLatin1String(kTitleFields[i].key)).toString(),
                                  this);
        box->setObjectName(QStringLiteral("txt") + QLatin1String(kTitleFields[i].key));
        box->setAccessibleName(QString::fromUtf16(kTitleFields[i].caption));
        box->setMaxLength(kTitleFieldMaxLength);
        // A paste with a tab or a line break is refused whole: the report and the design file take one line.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(kTitleFieldPattern), box));
        *titleBoxes[i] = box;
        auto *label = new QLabel(QString::fromUtf16(kTitleFields[i].caption) + QStringLiteral("："), this);
        label->setBuddy(box);
        fields->addWidget(label, i / 3, (i % 3) * 2);
        fields->addWidget(box, i / 3, (i % 3) * 2 + 1);
    }
    const auto diameterBox = [this, fields](const QString &name, const QString &caption, int column) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setAccessibleName(caption);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(kShaftDiameterPattern), box));
        auto *label = new QLabel(caption + QStringLiteral("："), this);
        label->setBuddy(box);
        fields->addWidget(label, 3, column * 2);
        fields->addWidget(box, 3, column * 2 + 1);
        return box;
    };
    txtDs1 = diameterBox(QStringLiteral("txtDs1"), QStringLiteral("带轮1轴径ds(mm)"), 0);
    txtDs2 = diameterBox(QStringLiteral("txtDs2"), QStringLiteral("带轮2轴径ds(mm)"), 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdPdf, cmdOdt, cmdPreview, cmdPrint, cmdCopy, cmdDrawing})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Text);
    layout->addLayout(buttons);

    connect(cmdPdf, &QPushButton::clicked, this, [this] { cmdPdf_clicked(); });
    connect(cmdOdt, &QPushButton::clicked, this, [this] { cmdOdt_clicked(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_clicked(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_clicked(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_clicked(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdDrawing, &QPushButton::clicked, this, [this] { cmdDrawing_clicked(); });
    for (int i = 0; i < kTitleFieldCount; ++i)
        connect(*titleBoxes[i], &QLineEdit::textEdited, this, [this, i] { titleField_textEdited(i); });
    for (QLineEdit *box : {txtDs1, txtDs2})
        connect(box, &QLineEdit::textChanged, this, [this] { txtDs_textChanged(); });
    // Enter presses the focused button, Escape closes the window, F1 opens the guide at the report.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    SetGuideSection(this, ReportGuideHeading());
    InstallHelpKey();
    // The title block is typed first, the report read after: the focus starts in the first title
    // box and Tab goes through the boxes before the text, whose focus is framed.
    SetTabChain({txtDesigner, txtClass, txtNumber, txtTeacher, txtDate, txtDs1, txtDs2, Text});
    ShowFocusAlways(Text);
    txtDesigner->setFocus();
}

// The browser goes first: it shows the window's view of the report, which it does not own.
ReportWindow::~ReportWindow() { delete Text; }

void ReportWindow::setDesign(const DesignRecord &record, const QString &list, const QDate &date)
{
    // The shaft diameters belong to the design they were typed for; those put in before the
    // first design belong to it.
    const bool sameDesign = !m_hasDesign || (m_list == list && m_date == date);
    m_hasDesign = true;
    m_record = record;
    m_list = list;
    m_date = date;
    if (!sameDesign) {
        const QSignalBlocker one(txtDs1), two(txtDs2);
        txtDs1->clear();
        txtDs2->clear();
    }
    compose();
}

void ReportWindow::compose()
{
    ReportInputs inputs;
    inputs.title = titleBlock();
    inputs.ds1 = Diameter(txtDs1);
    inputs.ds2 = Diameter(txtDs2);
    m_report = ComposeReport(m_record, m_list, m_date, inputs);
    ++m_compositions;
    // A speed-up drive's pulley 1 is the large one.
    for (const int pulley : {1, 2})
        mnuDrawing->actions()
            .at(pulley - 1)
            ->setText(QStringLiteral("带轮%1（%2）零件图…").arg(pulley).arg(PulleyDrawingName(m_record, pulley)));
    // The exports take a document made afresh, which no view has touched. The browser keeps its
    // own, changed in place: after an edit only the paragraphs whose text changed are rewritten
    // and laid out again. The place read stays where it was. A browser with nothing to show yet
    // is filled directly, the exported document only when it is asked for.
    m_documentStale = true;
    if (m_view->isEmpty() || !PatchShownDocument(*m_view, exported())) {
        const int at = Text->verticalScrollBar()->value();
        FillReportDocument(*m_view, m_report);
        // The browser's cursor went along with the text filled in: back to the start, as a
        // document new to it would have it.
        Text->setTextCursor(QTextCursor(m_view.get()));
        Text->verticalScrollBar()->setValue(at);
    }
}

TitleBlock ReportWindow::titleBlock() const
{
    return {txtDesigner->text(), txtClass->text(),      txtNumber->text(), txtTeacher->text(),
            txtDate->text(),     txtPrimeMover->text(), txtHours->text()};
}

void ReportWindow::showDesignTexts(const TitleBlock &title, const QString &ds1, const QString &ds2)
{
    {
        const QSignalBlocker one(txtDs1), two(txtDs2);
        txtDs1->setText(ds1);
        txtDs2->setText(ds2);
        if (!title.isEmpty()) {
            txtDesigner->setText(title.designer);
            txtClass->setText(title.className);
            txtNumber->setText(title.number);
            txtTeacher->setText(title.teacher);
            txtDate->setText(title.date);
            txtPrimeMover->setText(title.primeMover);
            txtHours->setText(title.hoursPerDay);
        }
    }
    // Before the first design they wait for it, which composes the report once.
    if (m_hasDesign)
        compose();
}

// Only the field typed is remembered: the others may be a design file's, not the designer's.
void ReportWindow::titleField_textEdited(int field)
{
    const QLineEdit *boxes[] = {txtDesigner, txtClass, txtNumber, txtTeacher, txtDate, txtPrimeMover, txtHours};
    TitleSettings()->setValue(QStringLiteral("title/") + QLatin1String(kTitleFields[field].key), boxes[field]->text());
    compose();
    emit inputsEdited();
}

void ReportWindow::txtDs_textChanged()
{
    compose();
    // Emitted after composing, so that a listener asking for the report gets the new one.
    emit inputsEdited();
}

QTextDocument &ReportWindow::exported() const
{
    if (m_documentStale) {
        FillReportDocument(*m_document, m_report);
        m_documentStale = false;
    }
    return *m_document;
}

void ReportWindow::cmdPdf_clicked() { m_output.exportPdf(this, exported()); }
void ReportWindow::cmdOdt_clicked() { m_output.exportOdt(this, exported()); }
void ReportWindow::cmdPreview_clicked() { ReportOutput::preview(this, exported()); }
void ReportWindow::cmdPrint_clicked() { m_output.print(this, exported()); }
void ReportWindow::cmdCopy_clicked()
{
    QTextCursor all(&exported());
    all.select(QTextCursor::Document);
    ReportOutput::copy(ReportHtml(m_report), SelectionPlainText(all));
}

void ReportWindow::cmdDrawing_clicked() { mnuDrawing->popup(cmdDrawing->mapToGlobal(QPoint(0, cmdDrawing->height()))); }

void ReportWindow::mnuDrawing_triggered(int pulley)
{
    PulleyDrawingInputs inputs;
    inputs.title = titleBlock();
    inputs.date = m_report.date;
    inputs.ds = Diameter(pulley == 1 ? txtDs1 : txtDs2);
    m_output.exportDrawing(this, m_record, pulley, inputs);
}
