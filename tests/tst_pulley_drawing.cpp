#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <set>

#include "output/pulley_drawing.h"
#include "testkit_dxf.h"
#include "testkit_pdf.h"
#include "testkit_record.h"

// The pulley working drawings of the suite's designs, one of every structure, read back by
// programs that share nothing with the program: the DXF by ezdxf (tests/dxf_reader.py: its audit,
// the layers, every dimension's measurement as CAD takes it), the PDF by poppler (its text, its
// page, and the scale measured on the rendered page), the SVG by an XML reader. The expected
// numbers are the textbook's, worked out by hand from the groove table and the design.
// VBELT_DRAWING_KEEP=<folder> keeps the files and the renders to look at.
namespace {

struct Case
{
    DesignRecord record;
    PulleyDrawingInputs inputs;
};

Case Load(const QString &design, const QString &ds)
{
    Case c;
    if (const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(design)))
        c.record = fixture->record;
    c.inputs.title.designer = QStringLiteral("李明");
    c.inputs.title.teacher = QStringLiteral("王老师");
    c.inputs.title.className = QStringLiteral("机械2201");
    c.inputs.date = QStringLiteral("2027年1月3日");
    if (!ds.isEmpty())
        c.inputs.ds = ds.toFloat();
    return c;
}

QString KeepFolder() { return qEnvironmentVariable("VBELT_DRAWING_KEEP"); }

QString Kept(const QTemporaryDir &dir, const QString &name)
{
    const QString keep = KeepFolder();
    if (keep.isEmpty())
        return dir.filePath(name);
    QDir().mkpath(keep);
    return QDir(keep).filePath(name);
}

// The rows: a design of the suite's fixtures, its pulley, the shaft diameter typed (none: the hub
// in proportion only), and the dimensions the drawing must carry as "DXF text=value", the
// texts as CAD keeps them (%%c the diameter sign, <> the measurement, \S a stacked tolerance).
void AddRows()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<int>("pulley");
    QTest::addColumn<QString>("ds");
    QTest::addColumn<QString>("structure");
    QTest::addColumn<QStringList>("dimensions");
    const auto groove = [](const char *e, const char *f, const char *bd, const char *ha, const char *hf, const char *delta,
                           const char *phi, const char *eTol, const char *fTol) {
        return QStringList{QStringLiteral("<>%%p") + QLatin1String(eTol) + QLatin1Char('=') + QLatin1String(e),
                           QStringLiteral("<>{\\H0.7x;\\S") + QLatin1String(fTol) + QStringLiteral(";}=") + QLatin1String(f),
                           QStringLiteral("<>=") + QLatin1String(bd),
                           QStringLiteral("<>=") + QLatin1String(ha),
                           QStringLiteral("<>=") + QLatin1String(hf),
                           QStringLiteral("<>=") + QLatin1String(delta),
                           QStringLiteral("<>%%d%%p30'=") + QLatin1String(phi)};
    };
    const QStringList typeA = groove("15", "10", "11", "2.75", "8.7", "6", "34", "0.3", "+2^ -1");
    // A type A solid pulley of 100 mm, 5 grooves: da = 100 + 2 × 2.75, B = 4 × 15 + 2 × 10; ds 25 takes
    // the key 8 × 7, t2 = 3.3.
    QTest::newRow("实心式 A型 dd=100 ds=25")
        << "web_pulley" << 1 << "25"
        << "实心式"
        << (QStringList{"%%c<>=105.5", "%%c<>=100", "<>=80", "%%c<>{\\H0.7x;\\S+0.021^ 0;}=25", "<>JS9=8",
                        "<>{\\H0.7x;\\S+0.2^ 0;}=28.3"}
            + typeA);
    // The web pulley of 280 mm (φ 38° above 118 mm); ds 35: d1 = 2ds = 70, L = 2ds = 70 < B = 80, key 10 × 8.
    QStringList web{"%%c<>=285.5", "%%c<>=280", "<>=80",    "%%c<>{\\H0.7x;\\S+0.025^ 0;}=35",
                    "%%c<>=70",    "<>=70",     "<>JS9=10", "<>{\\H0.7x;\\S+0.2^ 0;}=38.3"};
    web += groove("15", "10", "11", "2.75", "8.7", "6", "38", "0.3", "+2^ -1");
    QTest::newRow("腹板式 A型 dd=280 ds=35") << "web_pulley" << 2 << "35"
                                             << "腹板式" << web;
    // The spoked pulley of 450 mm, type B with 4 grooves: da = 457, B = 3 × 19 + 2 × 12.5 = 82; ds 50:
    // d1 = 100, L = B = 82 (within 1.5ds～2ds), key 14 × 9 with t2 = 3.8.
    QStringList spoked{"%%c<>=457", "%%c<>=450", "<>=82",    "%%c<>{\\H0.7x;\\S+0.025^ 0;}=50",
                       "%%c<>=100", "<>=82",     "<>JS9=14", "<>{\\H0.7x;\\S+0.2^ 0;}=53.8"};
    spoked += groove("19", "12.5", "14", "3.5", "10.8", "7.5", "38", "0.4", "+2^ -1");
    QTest::newRow("轮辐式 B型 dd=450 ds=50") << "spoked_pulley" << 2 << "50"
                                             << "轮辐式" << spoked;
    // Without a shaft diameter the hub's dimensions are named, not measured.
    QStringList named{"%%c<>=320.5", "%%c<>=315", "<>=65", "%%cds", "%%cd1", "L"};
    named += groove("15", "10", "11", "2.75", "8.7", "6", "38", "0.3", "+2^ -1");
    QTest::newRow("轮辐式 A型 dd=315 无ds") << "guide_example" << 2 << ""
                                            << "轮辐式" << named;
    // A small type Z pulley of 50 mm with 7 grooves: da = 54, B = 6 × 12 + 2 × 8 = 88; ds 12, key 4 × 4.
    QStringList small{
        "%%c<>=54", "%%c<>=50", "<>=88", "%%c<>{\\H0.7x;\\S+0.018^ 0;}=12", "<>JS9=4", "<>{\\H0.7x;\\S+0.1^ 0;}=13.8"};
    small += groove("12", "8", "8.5", "2", "7", "5.5", "34", "0.3", "+1^ -1");
    QTest::newRow("实心式 Z型 dd=50 ds=12") << "slow_belt_accepted" << 1 << "12"
                                            << "实心式" << small;
}

}  // namespace

class TestPulleyDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!HaveDxfReader())
            qWarning("python3-ezdxf or python3-matplotlib is missing: the DXF cases skip");
    }

    // ezdxf finds an AutoCAD 2000 file with nothing to repair, the six layers, and every dimension
    // a real DIMENSION with its picture, measuring the design's numbers.
    void dxfReadByCad_data() { AddRows(); }
    void dxfReadByCad()
    {
        QFETCH(QString, design);
        QFETCH(int, pulley);
        QFETCH(QString, ds);
        QFETCH(QStringList, dimensions);
        if (!HaveDxfReader())
            QSKIP("python3-ezdxf is not installed");
        const Case c = Load(design, ds);
        QTemporaryDir dir;
        const QString stem = design + QLatin1Char('_') + QString::number(pulley);
        const QString path = Kept(dir, stem + QStringLiteral(".dxf"));
        QString reason;
        QVERIFY2(WritePulleyDrawing(c.record, pulley, c.inputs, path, &reason), qPrintable(reason));
        const std::optional<QJsonObject> read = ReadDxf(path, Kept(dir, stem + QStringLiteral("_dxf.png")));
        QVERIFY(read);
        QCOMPARE(read->value("version").toString(), QStringLiteral("AC1015"));
        QCOMPARE(read->value("codepage").toString(), QStringLiteral("ANSI_936"));
        QVERIFY2(read->value("errors").toArray().isEmpty(),
                 QJsonDocument(read->value("errors").toArray()).toJson().constData());
        QVERIFY2(read->value("fixes").toArray().isEmpty(),
                 QJsonDocument(read->value("fixes").toArray()).toJson().constData());
        const QJsonObject layers = read->value("layers").toObject();
        for (const char16_t *name : {u"粗实线", u"细实线", u"点画线", u"剖面线", u"尺寸", u"文字"})
            QVERIFY2(layers.contains(QString::fromUtf16(name)), qPrintable(QString::fromUtf16(name)));
        QCOMPARE(layers.value(QStringLiteral("点画线")).toString(), QStringLiteral("CENTER"));
        const QJsonObject entities = read->value("entities").toObject();
        QVERIFY(entities.value(QStringLiteral("剖面线")).toObject().value("LINE").toInt() > 20);
        QVERIFY(entities.value(QStringLiteral("粗实线")).toObject().value("LINE").toInt() > 20);

        // Every expected dimension once, and no other.
        QList<QJsonObject> found;
        for (const QJsonValue &v : read->value("dimensions").toArray())
            found << v.toObject();
        for (const QJsonObject &dim : found)
            QVERIFY(dim.value("block").toBool());
        QStringList missing;
        for (const QString &expected : dimensions) {
            const QString text = expected.section(QLatin1Char('='), 0, -2, QString::SectionSkipEmpty);
            const QString value = expected.contains(QLatin1Char('=')) ? expected.section(QLatin1Char('='), -1) : QString();
            const QString wanted = expected.contains(QLatin1Char('=')) ? text : expected;
            const auto match = std::find_if(found.begin(), found.end(), [&](const QJsonObject &dim) {
                return dim.value("text").toString() == wanted
                       && (value.isEmpty() || std::abs(dim.value("value").toDouble() - value.toDouble()) < 1e-6);
            });
            if (match == found.end())
                missing << expected;
            else
                found.erase(match);
        }
        QStringList extra;
        for (const QJsonObject &dim : found)
            extra << dim.value("text").toString() + QLatin1Char('=') + QString::number(dim.value("value").toDouble());
        QVERIFY2(missing.isEmpty() && extra.isEmpty(),
                 qPrintable(QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))
                            + QStringLiteral("; not expected: ") + extra.join(QStringLiteral(", "))));

        // The title block and the technical requirements are readable text.
        const QString texts = read->value("texts").toVariant().toStringList().join(QLatin1Char('\n'));
        for (const QString &part : {QStringLiteral("V带轮"), QStringLiteral("技术要求"), QStringLiteral("李明"),
                                    QStringLiteral("2027年1月3日"), QStringLiteral("HT200"), QStringLiteral("比例")})
            QVERIFY2(texts.contains(part), qPrintable(part));
        QVERIFY(read->value("ink").toDouble() > 0.002);
    }

    // The PDF: one landscape A4 or A3 page in vectors, the title block, the requirements and the
    // dimensions as text, and on the rendered page the outer diameter's extension lines as far
    // apart as da at the scale the title block prints.
    void pdfTextAndScale_data() { AddRows(); }
    void pdfTextAndScale()
    {
        QFETCH(QString, design);
        QFETCH(int, pulley);
        QFETCH(QString, ds);
        QFETCH(QStringList, dimensions);
        if (Tool("pdftotext").isEmpty() || Tool("pdftoppm").isEmpty() || Tool("pdfinfo").isEmpty())
            QSKIP("poppler-utils is not installed");
        const Case c = Load(design, ds);
        QTemporaryDir dir;
        const QString stem = design + QLatin1Char('_') + QString::number(pulley);
        const QString path = Kept(dir, stem + QStringLiteral(".pdf"));
        QString reason;
        QVERIFY2(WritePulleyDrawing(c.record, pulley, c.inputs, path, &reason), qPrintable(reason));

        bool ok = false;
        const QString info = QString::fromUtf8(RunTool(Tool("pdfinfo"), {path}, &ok));
        QVERIFY(ok);
        static const QRegularExpression pageSize(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\((A4|A3)\\)"));
        const QRegularExpressionMatch page = pageSize.match(info);
        QVERIFY2(page.hasMatch(), qPrintable(info));
        QVERIFY(page.captured(1).toDouble() > page.captured(2).toDouble());
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        const double pageWidthMm = page.captured(1).toDouble() / 72 * 25.4;
        // Vectors: not one picture on the page.
        if (!Tool("pdfimages").isEmpty()) {
            const QStringList images = QString::fromUtf8(RunTool(Tool("pdfimages"), {QStringLiteral("-list"), path}, &ok))
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY(ok);
            QCOMPARE(images.size(), 2);  // the list's two head lines
        }

        QString text = QString::fromUtf8(RunTool(
            Tool("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}, &ok));
        QVERIFY(ok);
        text.remove(QRegularExpression(QStringLiteral("\\s+")));
        const QString name = pulley == 1 ? QStringLiteral("小带轮（带轮1）") : QStringLiteral("大带轮（带轮2）");
        for (const QString &part : {QStringLiteral("V带轮"), name, QStringLiteral("技术要求"), QStringLiteral("李明"),
                                    QStringLiteral("王老师"), QStringLiteral("2027年1月3日"), QStringLiteral("材料HT200"),
                                    QStringLiteral("数量1"), QStringLiteral("Ra3.2"), QStringLiteral("其余")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
        const double da = dimensions.first().section(QLatin1Char('='), -1).toDouble();
        QVERIFY2(text.contains(QStringLiteral("φ") + dimensions.first().section(QLatin1Char('='), -1)), qPrintable(text));
        static const QRegularExpression scaleText(QStringLiteral("比例(\\d+(?:\\.\\d+)?):(\\d+(?:\\.\\d+)?)"));
        const QRegularExpressionMatch scaleMatch = scaleText.match(text);
        QVERIFY2(scaleMatch.hasMatch(), qPrintable(text));
        const double scale = scaleMatch.captured(1).toDouble() / scaleMatch.captured(2).toDouble();
        QVERIFY2(QList<double>({2, 1, 0.5, 0.4, 1.0 / 3, 0.25, 0.2, 0.1}).contains(scale),
                 qPrintable(scaleMatch.captured(0)));

        // The page rendered at 300 dpi: in the column just inside the outer diameter's dimension
        // line, within the main view's height, only that dimension's two extension lines have ink.
        const std::optional<PulleyGeometry> g = PulleyGeometryOf(c.record, pulley, c.inputs.ds, &reason);
        QVERIFY(g);
        const DrawingSheet sheet = PulleyDrawingSheet(c.record, *g, c.inputs);
        QCOMPARE(sheet.scale, scale);
        const DrawDimension *daDimension = nullptr;
        for (const DrawEntity &entity : sheet.entities)
            if (const auto *d = std::get_if<DrawDimension>(&entity); d && !daDimension && d->angle == 90)
                if (std::abs(std::abs(d->p2.y() - d->p1.y()) - da) < 1e-9)
                    daDimension = d;
        QVERIFY(daDimension);
        const QString png = Kept(dir, stem + QStringLiteral("_pdf"));
        RunTool(Tool("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), path, png},
                &ok);
        QVERIFY(ok);
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        const double pixel = pageWidthMm / image.width();  // mm per pixel
        const double columnMm = daDimension->line.x() * scale + 4;
        const double axisMm = (daDimension->p1.y() + daDimension->p2.y()) / 2 * scale;
        const int column = int(columnMm / pixel);
        QList<double> runs;  // the middle of each run of ink, mm from the page's foot
        int start = -1;
        for (int y = 0; y <= image.height(); ++y) {
            const double fromFoot = (image.height() - y - 0.5) * pixel;
            const bool inView = std::abs(fromFoot - axisMm) <= da * scale / 2 + 3;
            const bool ink = y < image.height() && inView && qGray(image.pixel(column, y)) < 128;
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                runs << (image.height() - (start + y) / 2.0) * pixel;
                start = -1;
            }
        }
        QVERIFY2(runs.size() == 2, qPrintable(QStringLiteral("%1 runs of ink").arg(runs.size())));
        QVERIFY2(std::abs(runs[0] - runs[1] - da * scale) < 0.2,
                 qPrintable(QStringLiteral("%1 mm on paper for da = %2 at %3").arg(runs[0] - runs[1]).arg(da).arg(scale)));
    }

    // The SVG: a well-formed document of the sheet's size in millimetres, one group per layer, the
    // dimensions' texts as the PDF prints them.
    void svgDocument_data() { AddRows(); }
    void svgDocument()
    {
        QFETCH(QString, design);
        QFETCH(int, pulley);
        QFETCH(QString, ds);
        QFETCH(QStringList, dimensions);
        const Case c = Load(design, ds);
        QTemporaryDir dir;
        const QString path = Kept(dir, design + QLatin1Char('_') + QString::number(pulley) + QStringLiteral(".svg"));
        QString reason;
        QVERIFY2(WritePulleyDrawing(c.record, pulley, c.inputs, path, &reason), qPrintable(reason));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList groups, texts;
        int lines = 0;
        QString width;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("svg"))
                width = xml.attributes().value("width").toString();
            else if (xml.name() == QLatin1String("g"))
                groups << xml.attributes().value("id").toString();
            else if (xml.name() == QLatin1String("line"))
                ++lines;
            else if (xml.name() == QLatin1String("text"))
                texts << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(width == QLatin1String("297mm") || width == QLatin1String("420mm"));
        QCOMPARE(groups, (QStringList{"粗实线", "细实线", "点画线", "剖面线", "尺寸", "文字"}));
        QVERIFY(lines > 100);
        QVERIFY(texts.contains(QStringLiteral("V带轮")));
        QVERIFY(texts.contains(QStringLiteral("φ") + dimensions.first().section(QLatin1Char('='), -1)));
        QVERIFY(texts.contains(QStringLiteral("φ") + dimensions.at(1).section(QLatin1Char('='), -1)));
    }

    // A designer's name with a character GBK cannot write still reaches the DXF, as CAD's own
    // \\U+ form, and the Chinese around it in GBK; the file stays readable.
    void dxfCharacterOutsideGbk()
    {
        Case c = Load(QStringLiteral("web_pulley"), QStringLiteral("25"));
        c.inputs.title.designer = QStringLiteral("李") + QString::fromUcs4(U"\U0001F600");
        QString reason;
        const QByteArray bytes = PulleyDrawingBytes(c.record, 1, c.inputs, DrawingFormat::Dxf, &reason);
        QVERIFY2(!bytes.isEmpty(), qPrintable(reason));
        QVERIFY(bytes.contains(QByteArray("\xc0\xee") + "\\U+1F600"));  // 李 in GBK
        QVERIFY(!bytes.contains("?"));
        if (!HaveDxfReader())
            QSKIP("python3-ezdxf is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const std::optional<QJsonObject> read = ReadDxf(path);
        QVERIFY(read);
        QVERIFY(read->value("errors").toArray().isEmpty());
        QVERIFY(read->value("texts").toVariant().toStringList().contains(QStringLiteral("李\\U+1F600")));
    }

    // Every line, arc and text of a sheet lies inside its frame, and nothing but the title block
    // and the requirements in the band under the views, for every belt type from its smallest
    // pulley to a large spoked one, with one groove and with many.
    void everythingInsideTheFrame_data()
    {
        QTest::addColumn<int>("type");  // 0 Y … 6 E
        QTest::addColumn<float>("dd");
        QTest::addColumn<float>("z");
        QTest::addColumn<float>("ds");
        const char *names[] = {"Y", "Z", "A", "B", "C", "D", "E"};
        // Each type from a small pulley up to the largest of its diameter series, on a shaft it takes.
        const float smallest[] = {40, 71, 75, 125, 200, 355, 500};
        const float largest[] = {112, 630, 800, 1120, 2000, 2000, 2500};
        const float shafts[] = {10, 20, 25, 35, 55, 80, 100};
        for (int t = 0; t < 7; ++t)
            for (const float dd : std::set<float>{smallest[t], 280.f, 630.f, largest[t]})
                for (const float z : {1.f, 4.f, 10.f})
                    if (dd >= smallest[t] && dd <= largest[t])
                        QTest::addRow("%s dd=%g z=%g", names[t], double(dd), double(z)) << t << dd << z << shafts[t];
    }
    void everythingInsideTheFrame()
    {
        QFETCH(int, type);
        QFETCH(float, dd);
        QFETCH(float, z);
        QFETCH(float, ds);
        Case c = Load(QStringLiteral("spoked_pulley"), {});
        const char *types[] = {"Y型", "Z型", "A型", "B型", "C型", "D型", "E型"};
        c.record.beltTypeName = QString::fromUtf8(types[type]);
        c.record.dd1 = dd;
        c.record.z = z;
        c.record.smallPulleyStructure = dd <= 200   ? PulleyStructure::Solid
                                        : dd <= 300 ? PulleyStructure::Web
                                                    : PulleyStructure::Spoked;
        c.record.Za1 = dd <= 500 ? 4 : 6;
        for (const std::optional<float> shaft : {std::optional<float>(ds), std::optional<float>()}) {
            c.inputs.ds = shaft;
            QString reason;
            const std::optional<PulleyGeometry> g = PulleyGeometryOf(c.record, 1, c.inputs.ds, &reason);
            QVERIFY2(g, qPrintable(reason));
            const DrawingSheet sheet = PulleyDrawingSheet(c.record, *g, c.inputs);
            const QRectF frame(25 - 0.01, 5 - 0.01, sheet.paperWidth - 30 + 0.02, sheet.paperHeight - 10 + 0.02);
            // The band of the title block and the requirements: only their own texts and lines reach into it.
            const double band = 56;
            int outside = 0, inBand = 0;
            QString first;
            const auto check = [&](QPointF model, bool ownBand) {
                const QPointF at = (model - sheet.origin) * sheet.scale;
                if (!frame.contains(at)) {
                    ++outside;
                    if (first.isEmpty())
                        first = QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y());
                } else if (!ownBand && at.y() < band - 3) {
                    ++inBand;
                    if (first.isEmpty())
                        first = QStringLiteral("band (%1, %2)").arg(at.x()).arg(at.y());
                }
            };
            bool frameLines = true;  // the sheet begins with the paper's edge and the frame: skip those
            int index = 0;
            for (const DrawEntity &entity : sheet.entities) {
                frameLines = index++ < 8;
                if (frameLines)
                    continue;
                if (const auto *l = std::get_if<DrawLine>(&entity)) {
                    const bool own = (l->a * sheet.scale).y() < band && (l->b * sheet.scale).y() < band;
                    check(l->a, own);
                    check(l->b, own);
                } else if (const auto *t = std::get_if<DrawText>(&entity)) {
                    check(t->at, (t->at * sheet.scale).y() < band && t->layer == DrawLayer::Text && t->height <= 7);
                } else if (const auto *a = std::get_if<DrawCircle>(&entity)) {
                    check(a->centre + QPointF(a->radius, a->radius), false);
                    check(a->centre - QPointF(a->radius, a->radius), false);
                } else if (const auto *d = std::get_if<DrawDimension>(&entity)) {
                    for (const auto &part : d->picture)
                        if (const auto *l = std::get_if<DrawLine>(&part)) {
                            check(l->a, false);
                            check(l->b, false);
                        }
                }
            }
            QVERIFY2(outside == 0 && inBand == 0,
                     qPrintable(QStringLiteral("%1 outside, %2 in the band, first %3 on %4 at %5")
                                    .arg(outside)
                                    .arg(inBand)
                                    .arg(first, sheet.paperName, sheet.scaleText)));
        }
    }

    // What gives no drawing is refused with its reason and writes nothing: a design whose
    // structure is not decided yet, a name of another format, a pulley that is neither.
    void refusals_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("pulley");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("结构未定") << "" << 1 << "a.dxf"
                                  << "带轮结构尚未确定";
        QTest::newRow("其他格式") << "web_pulley" << 1 << "a.dwg"
                                  << "零件图只能保存为DXF、PDF或SVG文件";
        QTest::newRow("带轮3") << "web_pulley" << 3 << "a.pdf"
                               << "带轮只能是1或2";
    }
    void refusals()
    {
        QFETCH(QString, design);
        QFETCH(int, pulley);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        Case c = Load(design.isEmpty() ? QStringLiteral("web_pulley") : design, {});
        if (design.isEmpty())
            c.record.smallPulleyStructure = PulleyStructure::None;
        QTemporaryDir dir;
        QString why;
        QVERIFY(!WritePulleyDrawing(c.record, pulley, c.inputs, dir.filePath(file), &why));
        QCOMPARE(why, reason);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_MAIN(TestPulleyDrawing)
#include "tst_pulley_drawing.moc"
