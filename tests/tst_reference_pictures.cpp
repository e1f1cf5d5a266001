#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>

#include "app/wizard.h"
#include "core/reference_data.h"
#include "reference/draw_kit.h"
#include "reference/pictures.h"
#include "reference/renderers.h"
#include "shell/fonts.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_drive.h"

Q_DECLARE_METATYPE(Picture)

// The reference pictures the designer reads table values from: their sizes, caching, picture
// boxes, the fixed bands of the tall tables picture and the cells a design marks.
class TestReferencePictures : public WindowTest
{
    Q_OBJECT
private slots:
    void designCellsTinted_data();
    void designCellsTinted();
    void sizes_data();
    void sizes();
    void renderedAtRatio_data();
    void renderedAtRatio();
    void renderedOncePerRatio_data();
    void renderedOncePerRatio();
    void boxShowsImageUnscaled_data();
    void boxShowsImageUnscaled();
    void inked_data();
    void inked();
    void kaNoteWordsInRed();
    void songFaceHasEveryCharacter();
    void tablesCrispAtRatioOne_data();
    void tablesCrispAtRatioOne();
    void titlesDoNotRunTogether_data();
    void titlesDoNotRunTogether();
    void widgetFontsAtRatioOne_data();
    void widgetFontsAtRatioOne();
    void chartLabelsClearOfLines_data();
    void chartLabelsClearOfLines();
    void chartMarksInTheirRegions_data();
    void chartMarksInTheirRegions();

    void factorBands_data();
    void factorBands();
    void heavyRules_data();
    void heavyRules();
    void ruleLayout();
    void blankCellNote_data();
    void blankCellNote();
    void klTableFitsTheViewer_data();
    void klTableFitsTheViewer();
    void viewerAtItsEnds();
};

namespace {

const Picture kAll[] = {Picture::KaTable,     Picture::BeltTypeChart, Picture::DatumLength, Picture::FactorTables,
                        Picture::SolidPulley, Picture::WebPulley,     Picture::SpokedPulley};

const char *Name(Picture picture)
{
    switch (picture) {
    case Picture::KaTable: return "KA table";
    case Picture::BeltTypeChart: return "belt-type chart";
    case Picture::DatumLength: return "datum lengths";
    case Picture::FactorTables: return "factor tables";
    case Picture::SolidPulley: return "solid pulley";
    case Picture::WebPulley: return "web pulley";
    case Picture::SpokedPulley: return "spoked pulley";
    }
    return "?";
}

void AddPictureRows()
{
    QTest::addColumn<Picture>("picture");
    for (Picture p : kAll)
        QTest::newRow(Name(p)) << p;
}

bool Dark(QRgb pixel) { return qGray(pixel) < 96; }

// Pixels of strokes in a rendering at ratio 1.
bool Ink(QRgb pixel) { return qGray(pixel) < 128; }

// How much of the ink in a rectangle lies in solid 2 × 2 blocks: the strokes of regular
// Chinese bitmap text are one pixel wide, and emboldening them fills the gaps between them.
double SolidShare(const QImage &image, const QRect &rect)
{
    int ink = 0, solid = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!Ink(image.pixel(x, y)))
                continue;
            ++ink;
            if (x < rect.right() && y < rect.bottom() && Ink(image.pixel(x + 1, y)) && Ink(image.pixel(x, y + 1))
                && Ink(image.pixel(x + 1, y + 1)))
                ++solid;
        }
    }
    return ink ? double(solid) / ink : 1.0;
}

// Which of the regions Z (0) to E (5) a point of the chart lies in: the number of boundary
// lines it lies right of (below, as the lines rise to the right).
int ChartRegion(const refdraw::SelectionChartLayout &chart, QPointF point)
{
    int region = 0;
    for (const QPolygonF &line : chart.boundaries) {
        bool right = point.x() > line.last().x();
        for (int i = 1; i < line.size(); ++i) {
            const QPointF a = line[i - 1], b = line[i];
            if (point.x() >= a.x() && point.x() <= b.x()) {
                const qreal y = a.y() + (b.y() - a.y()) * (point.x() - a.x()) / (b.x() - a.x());
                right = point.y() > y;
                break;
            }
        }
        region += right;
    }
    return region;
}

// Whether a boundary line passes within the rectangle grown by margin.
bool LineMeets(const refdraw::SelectionChartLayout &chart, const QRectF &rect, qreal margin)
{
    const QRectF grown = rect.adjusted(-margin, -margin, margin, margin);
    for (const QPolygonF &line : chart.boundaries)
        for (int i = 1; i < line.size(); ++i)
            for (qreal t = 0; t <= 1; t += 1.0 / 2048)
                if (grown.contains(line[i - 1] + t * (line[i] - line[i - 1])))
                    return true;
    return false;
}

// The ratio-1 layout, however the test found the text mode.
struct BitmapTextFor
{
    explicit BitmapTextFor(bool on) { refdraw::SetBitmapText(on); }
    ~BitmapTextFor() { refdraw::SetBitmapText(false); }
};

bool RowAllDark(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (!Dark(image.pixel(x, y)))
            return false;
    return true;
}

bool RowsHaveInk(const QImage &image, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (Dark(image.pixel(x, y)))
                return true;
    return false;
}

}  // namespace

void TestReferencePictures::sizes_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("box");
    QTest::newRow("KA table") << Picture::KaTable << QSize(400, 210) << QSize(404, 214);
    QTest::newRow("belt-type chart") << Picture::BeltTypeChart << QSize(472, 401) << QSize(476, 405);
    QTest::newRow("datum lengths") << Picture::DatumLength << QSize(460, 280) << QSize(464, 284);
    QTest::newRow("factor tables") << Picture::FactorTables << QSize(530, 1870) << QSize(534, 1874);
    QTest::newRow("solid pulley") << Picture::SolidPulley << QSize(231, 171) << QSize(235, 175);
    QTest::newRow("web pulley") << Picture::WebPulley << QSize(440, 171) << QSize(444, 175);
    QTest::newRow("spoked pulley") << Picture::SpokedPulley << QSize(231, 171) << QSize(235, 175);
}

void TestReferencePictures::sizes()
{
    QFETCH(Picture, picture);
    QFETCH(QSize, image);
    QFETCH(QSize, box);
    QCOMPARE(PictureSize(picture), image);
    PictureBox pictureBox(picture);
    QCOMPARE(pictureBox.size(), box);
    QCOMPARE(pictureBox.minimumSize(), box);
    QCOMPARE(pictureBox.maximumSize(), box);
    QCOMPARE(pictureBox.frameWidth(), 2);
    QCOMPARE(pictureBox.frameShadow(), QFrame::Sunken);
}

void TestReferencePictures::renderedAtRatio_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<qreal>("ratio");
    for (Picture p : kAll) {
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%s at %g", Name(p), ratio) << p << ratio;
    }
}

void TestReferencePictures::renderedAtRatio()
{
    QFETCH(Picture, picture);
    QFETCH(qreal, ratio);
    const QPixmap &pixmap = ReferencePixmap(picture, ratio);
    QCOMPARE(pixmap.size(), PictureSize(picture) * ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(PictureSize(picture)));
}

void TestReferencePictures::renderedOncePerRatio_data() { AddPictureRows(); }

void TestReferencePictures::renderedOncePerRatio()
{
    QFETCH(Picture, picture);
    const qint64 first = ReferencePixmap(picture, 1.0).cacheKey();
    const int count = RenderCount(picture);
    QVERIFY(count >= 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ReferencePixmap(picture, 1.0).cacheKey(), first);
    QCOMPARE(RenderCount(picture), count);

    // A ratio of its own is rendered once more, and then reused as well.
    const qint64 other = ReferencePixmap(picture, 1.5).cacheKey();
    QCOMPARE(RenderCount(picture), count + 1);
    QVERIFY(other != first);
    QCOMPARE(ReferencePixmap(picture, 1.5).cacheKey(), other);
    QCOMPARE(RenderCount(picture), count + 1);
}

void TestReferencePictures::boxShowsImageUnscaled_data() { AddPictureRows(); }

void TestReferencePictures::boxShowsImageUnscaled()
{
    QFETCH(Picture, picture);
    PictureBox box(picture);
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = ReferencePixmap(picture, box.devicePixelRatioF()).toImage().convertToFormat(QImage::Format_RGB32);
    const QSize size = PictureSize(picture);
    QCOMPARE(shown.copy(QRect(QPoint(2, 2), size)), image);
}

void TestReferencePictures::inked_data() { AddPictureRows(); }

void TestReferencePictures::inked()
{
    QFETCH(Picture, picture);
    const QImage image = refdraw::RenderPicture(picture, 1.0).toImage();
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += Dark(image.pixel(x, y));
    const double share = double(dark) / (image.width() * image.height());
    QVERIFY2(share > 0.02 && share < 0.5, qPrintable(QString::number(share)));
    // Black on white: the corners are ground, not ink.
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
}

void TestReferencePictures::kaNoteWordsInRed()
{
    const QImage image = refdraw::RenderPicture(Picture::KaTable, 1.0).toImage();
    int red = 0;
    int highest = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) {
                ++red;
                highest = qMin(highest, y);
            }
        }
    }
    QVERIFY(red > 20);
    // Only the note under the table is coloured, not the table's own head.
    QVERIFY2(highest > image.height() / 2, qPrintable(QString::number(highest)));
}

void TestReferencePictures::songFaceHasEveryCharacter()
{
    QStringList texts;
    refdraw::SetTextSink(&texts);
    for (Picture p : kAll)
        refdraw::RenderPicture(p, 1.0);
    refdraw::SetTextSink(nullptr);
    QVERIFY(texts.size() > 500);
    const QRawFont face = QRawFont::fromFont(SongFont(10.5, false));
    QVERIFY(face.isValid());
    QString missing;
    for (const QString &text : texts)
        for (QChar c : text)
            if (!c.isSpace() && !face.supportsCharacter(c) && !missing.contains(c))
                missing += c;
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

// At ratio 1 text is set in the Song face's bitmaps: the tables picture nothing but white,
// black and the red of the KA note, with no smoothed, grey pixels (which at this size make
// scripts and thin strokes into smudges).
void TestReferencePictures::tablesCrispAtRatioOne_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::newRow("KA table") << Picture::KaTable;
    QTest::newRow("factor tables") << Picture::FactorTables;
}

void TestReferencePictures::tablesCrispAtRatioOne()
{
    QFETCH(Picture, picture);
    const QImage image = refdraw::RenderPicture(picture, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb allowed[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0xd0, 0, 0)};
    int smoothed = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::find(std::begin(allowed), std::end(allowed), pixel) == std::end(allowed)) {
                if (!smoothed++)
                    first = QPoint(x, y);
            }
        }
    }
    QVERIFY2(
        smoothed == 0,
        qPrintable(QStringLiteral("%1 smoothed pixels, the first at %2,%3").arg(smoothed).arg(first.x()).arg(first.y())));
    // At ratio 2 the smoothed outlines are kept: they are finer there than any bitmap.
    const QImage fine = refdraw::RenderPicture(picture, 2.0).toImage().convertToFormat(QImage::Format_RGB32);
    int grey = 0;
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x)
            grey += qGray(fine.pixel(x, y)) > 60 && qGray(fine.pixel(x, y)) < 200 && qRed(fine.pixel(x, y)) < 150;
    QVERIFY(grey > 1000);
}

void TestReferencePictures::titlesDoNotRunTogether_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QRect>("title");
    // The rows of the pictures' titles; the tables picture names its own.
    QTest::newRow("KA table") << Picture::KaTable << QRect(0, 3, 400, 18);
    QTest::newRow("datum lengths") << Picture::DatumLength << QRect(0, 4, 460, 18);
    const BitmapTextFor bitmap(true);
    const refdraw::FactorTablesLayout &layout = refdraw::FactorLayout();
    for (const refdraw::TableBand &band : layout.bands)
        QTest::addRow("%s title", qPrintable(band.name)) << Picture::FactorTables << band.titleRect;
}

void TestReferencePictures::titlesDoNotRunTogether()
{
    QFETCH(Picture, picture);
    QFETCH(QRect, title);
    const QImage image = refdraw::RenderPicture(picture, 1.0).toImage();
    const double share = SolidShare(image, title);
    // Emboldened bitmaps put a quarter to a third of the ink in solid blocks.
    QVERIFY2(share < 0.05, qPrintable(QString::number(share)));
}

void TestReferencePictures::widgetFontsAtRatioOne_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("solidAtLeast");
    QTest::addColumn<double>("solidAtMost");
    QTest::newRow("regular 10.5 pt") << RegularFont() << false << 0.0 << 0.05;
    // The 10.5 pt bold reads well emboldened, and is; the 9 pt one would run together.
    QTest::newRow("bold 10.5 pt") << BoldFont() << true << 0.15 << 1.0;
    QTest::newRow("bold 9 pt") << SmallBoldFont() << true << 0.0 << 0.05;
}

// On this ratio-1 screen the windows' text is set in the Song face's bitmaps too: black on
// white and nothing between, the fonts keep the weights the windows ask for, and a bold
// 9 pt caption does not run together.
void TestReferencePictures::widgetFontsAtRatioOne()
{
    QFETCH(QFont, font);
    QFETCH(bool, bold);
    QFETCH(double, solidAtLeast);
    QFETCH(double, solidAtMost);
    QCOMPARE(font.family(), SongFamily());
    QCOMPARE(font.bold(), bold);
    if (!SongHasBitmaps())
        QSKIP("the Song face found here has no bitmaps");
    QImage image(240, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("请输入已知参数V带的"));
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ink += pixel == qRgb(0, 0, 0);
        }
    }
    QVERIFY(ink > 100);
    const double share = SolidShare(image, image.rect());
    QVERIFY2(share >= solidAtLeast && share <= solidAtMost, qPrintable(QString::number(share)));
}

void TestReferencePictures::chartLabelsClearOfLines_data()
{
    QTest::addColumn<bool>("bitmapText");
    QTest::newRow("ratio 1") << true;
    QTest::newRow("ratio 2") << false;
}

// No boundary line runs through a diameter label or a region letter, and no label covers a
// letter or another label.
void TestReferencePictures::chartLabelsClearOfLines()
{
    QFETCH(bool, bitmapText);
    const BitmapTextFor mode(bitmapText);
    const refdraw::SelectionChartLayout &chart = refdraw::ChartLayout();
    QCOMPARE(chart.boundaries.size(), 5);
    QCOMPARE(chart.letterBoxes.size(), 6);
    QCOMPARE(chart.labelBoxes.size(), refdata::Data().diameterLabels.size());
    for (int i = 0; i < chart.labelBoxes.size(); ++i) {
        const QRectF &label = chart.labelBoxes[i];
        const QString name = refdata::Data().diameterLabels[i].text;
        QVERIFY2(!LineMeets(chart, label, 1), qPrintable(name));
        for (const QRectF &letter : chart.letterBoxes)
            QVERIFY2(!label.intersects(letter), qPrintable(name));
        for (int j = 0; j < i; ++j)
            QVERIFY2(!label.intersects(chart.labelBoxes[j]), qPrintable(name));
    }
    for (int i = 0; i < chart.letterBoxes.size(); ++i)
        QVERIFY2(!LineMeets(chart, chart.letterBoxes[i].adjusted(2, 2, -2, -2), 0),
                 qPrintable(refdata::Data().regions[i].text));
}

void TestReferencePictures::chartMarksInTheirRegions_data()
{
    QTest::addColumn<bool>("bitmapText");
    QTest::newRow("ratio 1") << true;
    QTest::newRow("ratio 2") << false;
}

// Each region letter stands in its own region, and each recommended diameter in the region of
// the belt type it belongs to, wholly: a reader takes a label for the region it stands in.
void TestReferencePictures::chartMarksInTheirRegions()
{
    QFETCH(bool, bitmapText);
    const BitmapTextFor mode(bitmapText);
    const refdraw::SelectionChartLayout &chart = refdraw::ChartLayout();
    const QString letters = QStringLiteral("ZABCDE");
    for (int i = 0; i < chart.letterBoxes.size(); ++i)
        QCOMPARE(ChartRegion(chart, chart.letterBoxes[i].center()), i);
    // Z: 50~71 and the upper 80~100; A: the lower 80~100 and 112~140; B: 125~140, 160~200;
    // then one range each for C, D and E.
    const int regions[] = {0, 0, 1, 1, 2, 2, 3, 4, 5};
    QCOMPARE(chart.labelBoxes.size(), int(std::size(regions)));
    for (int i = 0; i < chart.labelBoxes.size(); ++i) {
        const QRectF &box = chart.labelBoxes[i];
        for (const QPointF &corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            QVERIFY2(ChartRegion(chart, corner) == regions[i],
                     qPrintable(QStringLiteral("%1 reaches into %2")
                                    .arg(refdata::Data().diameterLabels[i].text, letters.at(ChartRegion(chart, corner)))));
    }
}

void TestReferencePictures::factorBands_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("P1") << 0 << "P1" << 0 << 849;
    QTest::newRow("ΔP1") << 1 << "ΔP1" << 852 << 1262;
    QTest::newRow("Kα") << 2 << "Kα" << 1265 << 1334;
    QTest::newRow("KL") << 3 << "KL" << 1347 << 1869;
}

void TestReferencePictures::factorBands()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const refdraw::FactorTablesLayout &layout = refdraw::FactorLayout();
    QCOMPARE(layout.bands.size(), 4);
    const refdraw::TableBand &band = layout.bands[index];
    QCOMPARE(band.name, name);
    QCOMPARE(band.top, top);
    QCOMPARE(band.bottom, bottom);
    const QRect rows(0, top, 530, bottom - top + 1);
    QVERIFY2(rows.contains(band.titleRect),
             qPrintable(QStringLiteral("title %1,%2").arg(band.titleRect.top()).arg(band.titleRect.bottom())));
    QVERIFY2(rows.contains(band.tableRect),
             qPrintable(QStringLiteral("table %1,%2").arg(band.tableRect.top()).arg(band.tableRect.bottom())));
    QVERIFY(band.titleRect.bottom() < band.tableRect.top());
    // The viewer shows 480 pixels before scrolling sideways; titles are readable from the start.
    QVERIFY(band.titleRect.right() < 480);

    // The drawing follows the layout: the title's rows carry ink, the band's edge rows do not.
    const QImage image = ReferencePixmap(Picture::FactorTables, 1.0).toImage();
    QVERIFY(RowsHaveInk(image, band.titleRect));
    QVERIFY(!RowsHaveInk(image, QRect(0, top, 530, 1)));
    QVERIFY(!RowsHaveInk(image, QRect(0, bottom, 530, 1)));
}

void TestReferencePictures::heavyRules_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("rule");
    QTest::newRow("last P1 row") << 849 << false;
    QTest::newRow("rule 850") << 850 << true;
    QTest::newRow("rule 851") << 851 << true;
    QTest::newRow("first ΔP1 row") << 852 << false;
    QTest::newRow("last ΔP1 row") << 1262 << false;
    QTest::newRow("rule 1263") << 1263 << true;
    QTest::newRow("rule 1264") << 1264 << true;
    QTest::newRow("first Kα row") << 1265 << false;
    QTest::newRow("space before the KL rule") << 1335 << false;
    QTest::newRow("first KL row") << 1347 << false;
}

void TestReferencePictures::heavyRules()
{
    QFETCH(int, row);
    QFETCH(bool, rule);
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = ReferencePixmap(Picture::FactorTables, ratio).toImage();
        for (int y = int(row * ratio); y < int((row + 1) * ratio); ++y)
            QVERIFY2(RowAllDark(image, y) == rule, qPrintable(QStringLiteral("device row %1").arg(y)));
    }
}

// Between the Kα and KL bands lies space and then one more rule across the width.
void TestReferencePictures::ruleLayout()
{
    const refdraw::FactorTablesLayout &layout = refdraw::FactorLayout();
    QCOMPARE(layout.heavyRules.size(), 3);
    QCOMPARE(layout.heavyRules[0], QRect(0, 850, 530, 2));
    QCOMPARE(layout.heavyRules[1], QRect(0, 1263, 530, 2));
    QVERIFY(layout.heavyRules[2].top() > 1335 && layout.heavyRules[2].bottom() <= 1346);
    QCOMPARE(layout.heavyRules[2].width(), 530);
    const QImage image = ReferencePixmap(Picture::FactorTables, 1.0).toImage();
    QVERIFY(RowAllDark(image, layout.heavyRules[2].top()));
}

void TestReferencePictures::blankCellNote_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("bitmapText");
    for (bool bitmap : {true, false}) {
        QTest::addRow("P1 at ratio %d", bitmap ? 1 : 2) << 0 << bitmap;
        QTest::addRow("ΔP1 at ratio %d", bitmap ? 1 : 2) << 1 << bitmap;
    }
}

// The P1 and ΔP1 tables have blank cells (values this program's data lacks); a note under each
// says so, in the rows free at the foot of its band and within the viewer's width at the start.
void TestReferencePictures::blankCellNote()
{
    QFETCH(int, index);
    QFETCH(bool, bitmapText);
    const refdata::SpeedTable *halves = index == 0 ? refdata::Data().p1 : refdata::Data().deltaP1;
    bool blank = false;
    for (int half = 0; half < 2; ++half)
        for (const refdata::SpeedTable::Row &row : halves[half].rows)
            blank = blank || row.cells.contains(QString());
    QVERIFY(blank);

    const BitmapTextFor mode(bitmapText);
    const refdraw::TableBand &band = refdraw::FactorLayout().bands[index];
    const QRect note = band.noteRect;
    QVERIFY(!note.isEmpty());
    QVERIFY(note.top() > band.tableRect.bottom());
    QVERIFY(note.bottom() < band.bottom);
    QVERIFY2(note.right() < 478, qPrintable(QString::number(note.right())));
    const QImage image = refdraw::RenderPicture(Picture::FactorTables, bitmapText ? 1.0 : 2.0).toImage();
    const qreal ratio = bitmapText ? 1 : 2;
    const QRect device(QPoint(note.left() * ratio, note.top() * ratio), note.size() * ratio);
    QVERIFY(RowsHaveInk(image, device));
    // Nothing drawn between the table and the note, or between the note and the band's end.
    QVERIFY(!RowsHaveInk(image, QRect(0, (band.tableRect.bottom() + 1) * ratio, image.width(), ratio)));
    QVERIFY(!RowsHaveInk(image, QRect(0, band.bottom * ratio, image.width(), ratio)));
}

void TestReferencePictures::klTableFitsTheViewer_data()
{
    QTest::addColumn<bool>("bitmapText");
    QTest::newRow("ratio 1") << true;
    QTest::newRow("ratio 2") << false;
}

// The viewer shows 478 picture columns at horizontal 0 (480 less the box's border): the whole
// KL table with its E column. Its last rule is the band's last inked row, so the viewer at
// its vertical maximum ends on the table.
void TestReferencePictures::klTableFitsTheViewer()
{
    QFETCH(bool, bitmapText);
    const BitmapTextFor mode(bitmapText);
    const refdraw::TableBand &kl = refdraw::FactorLayout().bands[3];
    QVERIFY2(kl.tableRect.right() < 478, qPrintable(QString::number(kl.tableRect.right())));
    QVERIFY2(kl.titleRect.right() < 478, qPrintable(QString::number(kl.titleRect.right())));
    QCOMPARE(kl.tableRect.bottom(), kl.bottom - 1);
    const QImage image = refdraw::RenderPicture(Picture::FactorTables, bitmapText ? 1.0 : 2.0).toImage();
    const int ratio = bitmapText ? 1 : 2;
    QVERIFY(RowsHaveInk(
        image, QRect(kl.tableRect.left() * ratio, kl.tableRect.bottom() * ratio, kl.tableRect.width() * ratio, ratio)));
}

// The real step-4 viewer at the ends of its bars: at the vertical maximum its last picture
// rows are the KL table's foot, with no empty strip under it; at horizontal 0 the KL table's
// last column (E) and its right rule are in view.
void TestReferencePictures::viewerAtItsEnds()
{
    Wizard wizard;
    auto *form = qobject_cast<FormZ *>(wizard.step(4));
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->vsbMap->setValue(form->vsbMap->maximum());
    form->hsbMap->setValue(0);
    QCoreApplication::processEvents();
    const QImage shown = form->Frame1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = form->devicePixelRatioF();
    const int height = qRound(form->Frame1->height() * ratio);
    const int border = qRound(2 * ratio);
    // The lowest inked row inside the border is the table's last rule, at most a pixel above it.
    int lowest = -1;
    for (int y = height - border - 1; y >= 0 && lowest < 0; --y)
        for (int x = border; x < shown.width() - border && lowest < 0; ++x)
            if (Dark(shown.pixel(x, y)))
                lowest = y;
    QVERIFY2(lowest >= height - border - qRound(2 * ratio), qPrintable(QString::number(lowest)));

    // The right rule of the KL table's right block stands inside the viewport at horizontal 0.
    const bool bitmap = ratio < 1.5;
    const BitmapTextFor mode(bitmap);
    const refdraw::TableBand &kl = refdraw::FactorLayout().bands[3];
    const int ruleX = qRound((2 + kl.tableRect.right()) * ratio);
    QVERIFY(ruleX < shown.width());
    const int middle = qRound((kl.tableRect.center().y() + 2 - 1504) * ratio);
    QVERIFY2(Dark(shown.pixel(ruleX, middle)), qPrintable(QStringLiteral("%1,%2").arg(ruleX).arg(middle)));
}

void TestReferencePictures::designCellsTinted_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("cells");
    // The guide's design: A, dd1 = 112 between the rows 100 and 125, n1 = 1460 a column, i = 2.92 in
    // the row ≥2, α1 = 154.38° between 150° and 160°, Ld = 1600 a row of the KL table.
    QTest::newRow("step 4, the factor tables") << 4 << 2 + 1 + 1 + 1 + 2 + 1;
    QTest::newRow("step 3, the length series") << 3 << 1;
}

// Once the design's values are known, the cells they are read at carry a light tint behind the
// drawing: only pixels inside those cells change, and none of the lines or numbers.
void TestReferencePictures::designCellsTinted()
{
    QFETCH(int, step);
    QFETCH(int, cells);
    Wizard wizard;
    wizard.start();
    ShowAndActivate(wizard.step1());
    StepWindow *window = DriveToStep(wizard, step, NamedDesign(QStringLiteral("guide_example")));
    PictureBox *box = step == 4 ? static_cast<FormZ *>(window)->picMap : static_cast<Forma *>(window)->Picture1;
    const QList<QRect> marked = ReadingCells(box->picture(), DesignReading(wizard.session().record()));
    QCOMPARE(marked.size(), cells);
    if (step == 4) {
        // Each of the four tables has its mark, within the table.
        for (int band = 0; band < 4; ++band) {
            const QRect table = refdraw::FactorLayout().bands[band].tableRect;
            QVERIFY2(std::any_of(marked.begin(), marked.end(), [&](const QRect &r) { return table.contains(r); }),
                     qPrintable(refdraw::FactorLayout().bands[band].name));
        }
    }

    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage plain = ReferencePixmap(box->picture(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    QVector<int> tinted(marked.size());
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb before = plain.pixel(x, y);
            const QRgb after = shown.pixel(x + 2, y + 2);
            if (before == after)
                continue;
            int in = -1;
            for (int i = 0; i < marked.size() && in < 0; ++i)
                if (marked[i].contains(x, y))
                    in = i;
            QVERIFY2(in >= 0, qPrintable(QStringLiteral("changed outside the marks at %1,%2").arg(x).arg(y)));
            // Only the white ground takes the tint; what is drawn keeps its colour.
            QVERIFY2(qGray(before) > 0xE0, qPrintable(QStringLiteral("a drawn pixel changed at %1,%2").arg(x).arg(y)));
            ++tinted[in];
        }
    for (int i = 0; i < marked.size(); ++i)
        QVERIFY(tinted[i] > marked[i].width() * marked[i].height() / 3);

    // A design that does not know its belt type marks nothing.
    QVERIFY(ReadingCells(box->picture(), TableReading{}).isEmpty());
}

QTEST_MAIN(TestReferencePictures)
#include "tst_reference_pictures.moc"
