#include "output/dxf_writer.h"

#include <QList>
#include <QStringList>
#include <QtMath>
#include <cmath>

#include "output/gbk_codec.h"

namespace {

struct LayerStyle
{
    DrawLayer layer;
    int colour;
    const char *lineType;
    int lineWeight;  // hundredths of a mm
};
// Colours after the usual Chinese CAD practice: thick lines white, thin and hatching green, centre
// lines red, dimensions cyan.
constexpr LayerStyle kLayers[] = {{DrawLayer::Thick, 7, "Continuous", 50},     {DrawLayer::Thin, 3, "Continuous", 25},
                                  {DrawLayer::Centre, 1, "CENTER", 25},        {DrawLayer::Hatch, 3, "Continuous", 25},
                                  {DrawLayer::Dimension, 4, "Continuous", 25}, {DrawLayer::Text, 7, "Continuous", 25}};

// A text in the file's code page: GBK, and \U+XXXX for a character it cannot write.
QByteArray Encoded(const QString &text)
{
    bool ok = false;
    QByteArray bytes = EncodeGbk(text, &ok);
    if (ok)
        return bytes;
    bytes.clear();
    for (int i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString one = text.mid(i, pair ? 2 : 1);
        const QByteArray gbk = EncodeGbk(one, &ok);
        if (ok) {
            bytes += gbk;
        } else {
            for (const uint code : one.toUcs4())
                bytes += "\\U+" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
        }
        if (pair)
            ++i;
    }
    return bytes;
}

class Writer
{
public:
    QByteArray out;

    void tag(int code, const QByteArray &value)
    {
        out += QByteArray::number(code).rightJustified(3, ' ');
        out += "\r\n";
        out += value;
        out += "\r\n";
    }
    void tag(int code, const char *value) { tag(code, QByteArray(value)); }
    void tag(int code, const QString &value) { tag(code, Encoded(value)); }
    void tag(int code, int value) { tag(code, QByteArray::number(value)); }
    void real(int code, double value)
    {
        QByteArray text = QByteArray::number(std::abs(value) < 1e-12 ? 0.0 : value, 'f', 12);
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text += '0';
        tag(code, text);
    }
    void point(int code, QPointF at)
    {
        real(code, at.x());
        real(code + 10, at.y());
        real(code + 20, 0);
    }
    QByteArray handle() { return QByteArray::number(m_next++, 16).toUpper(); }
    int nextHandle() const { return m_next; }

private:
    int m_next = 0x30;
};

// The DXF text of a dimension: its text with "<>" for the measurement and the tolerance stacked.
QString DimensionText(const DrawDimension &dim)
{
    QString text = dim.text;
    if (!dim.upper.isEmpty() || !dim.lower.isEmpty())
        text += QStringLiteral("{\\H0.7x;\\S") + dim.upper + QLatin1Char('^') + QStringLiteral(" ") + dim.lower
                + QStringLiteral(";}");
    return text;
}

}  // namespace

QByteArray DxfBytes(const DrawingSheet &sheet)
{
    const double s = sheet.scale;
    // Fixed handles of the tables and objects; entities count on from 0x30.
    constexpr const char *hVport = "8", *hLtype = "5", *hLayer = "2", *hStyle = "3", *hView = "6", *hUcs = "7",
                         *hAppid = "9", *hDimstyle = "A", *hBlockRecord = "1", *hRoot = "C", *hGroups = "D", *hLayouts = "E",
                         *hMlines = "F", *hPlotStyles = "10", *hNormal = "11", *hModelBr = "12", *hPaperBr = "13",
                         *hModelLayout = "14", *hPaperLayout = "15", *hMlineStd = "16", *hStyleStd = "17", *hStyleHz = "18",
                         *hDimStd = "19", *hDimGb = "1A", *hDimDetail = "1B", *hModelBlock = "1C", *hModelEnd = "1D",
                         *hPaperBlock = "1E", *hPaperEnd = "1F", *hAcadApp = "20", *hActiveVport = "21";
    Writer w;
    const auto layerOf = [](DrawLayer layer) { return LayerName(layer); };

    // ---- Entities, written first so the blocks of the dimensions are known.
    struct Block
    {
        QByteArray record, begin, end;
        QByteArray body;
        QString name;
    };
    QList<Block> blocks;
    Writer entities;
    Writer *target = &entities;
    QByteArray owner = hModelBr;
    const auto common = [&](const char *type, DrawLayer layer, const char *subclass) {
        target->tag(0, type);
        target->tag(5, w.handle());
        target->tag(330, owner);
        target->tag(100, "AcDbEntity");
        target->tag(8, layerOf(layer));
        target->tag(100, subclass);
    };
    const auto text = [&](const DrawText &t) {
        common("TEXT", t.layer, "AcDbText");
        target->point(10, t.at);
        target->real(40, t.height / s);
        target->tag(1, t.text);
        if (t.angle != 0)
            target->real(50, t.angle);
        target->tag(7, "HZ");
        if (t.align != TextAlign::Left) {
            target->tag(72, t.align == TextAlign::Centre ? 1 : 2);
            target->point(11, t.at);
        }
        target->tag(100, "AcDbText");
    };
    const auto line = [&](const DrawLine &l) {
        common("LINE", l.layer, "AcDbLine");
        target->point(10, l.a);
        target->point(11, l.b);
    };
    const auto arc = [&](const DrawArc &a) {
        common("ARC", a.layer, "AcDbCircle");
        target->point(10, a.centre);
        target->real(40, a.radius);
        target->tag(100, "AcDbArc");
        target->real(50, std::fmod(a.start + 720, 360));
        target->real(51, std::fmod(a.end + 720, 360));
    };
    const auto solid = [&](const DrawSolid &t) {
        common("SOLID", t.layer, "AcDbTrace");
        target->point(10, t.a);
        target->point(11, t.b);
        target->point(12, t.c);
        target->point(13, t.c);
    };
    int dimensions = 0;
    for (const DrawEntity &entity : sheet.entities) {
        if (const auto *l = std::get_if<DrawLine>(&entity)) {
            line(*l);
        } else if (const auto *c = std::get_if<DrawCircle>(&entity)) {
            common("CIRCLE", c->layer, "AcDbCircle");
            entities.point(10, c->centre);
            entities.real(40, c->radius);
        } else if (const auto *a = std::get_if<DrawArc>(&entity)) {
            arc(*a);
        } else if (const auto *t = std::get_if<DrawSolid>(&entity)) {
            solid(*t);
        } else if (const auto *t = std::get_if<DrawText>(&entity)) {
            text(*t);
        } else if (const auto *d = std::get_if<DrawDimension>(&entity)) {
            Block block;
            block.name = QStringLiteral("*D%1").arg(++dimensions);
            block.record = w.handle();
            block.begin = w.handle();
            block.end = w.handle();
            const bool detail = d->factor != 1;
            common("DIMENSION", DrawLayer::Dimension, "AcDbDimension");
            entities.tag(2, block.name);
            const bool angular = d->kind == DrawDimension::Kind::Angular;
            // A linear dimension's point is where its line meets the second extension line.
            const QPointF n(-std::sin(qDegreesToRadians(d->angle)), std::cos(qDegreesToRadians(d->angle)));
            const QPointF q2 = d->p2 + n * QPointF::dotProduct(d->line - d->p2, n);
            entities.point(10, angular ? d->line : q2);
            entities.point(11, d->textAt);
            entities.tag(70, (angular ? 5 : 0) + 32 + 128);
            entities.tag(1, DimensionText(*d));
            entities.tag(71, 5);
            entities.tag(3, detail ? "GB_DETAIL" : "GB");
            if (angular) {
                entities.tag(100, "AcDb3PointAngularDimension");
                entities.point(13, d->p1);
                entities.point(14, d->p2);
                entities.point(15, d->vertex);
            } else {
                entities.tag(100, "AcDbAlignedDimension");
                entities.point(13, d->p1);
                entities.point(14, d->p2);
                entities.real(50, d->angle);
                entities.tag(100, "AcDbRotatedDimension");
            }
            Writer body;
            target = &body;
            owner = block.record;
            for (const auto &part : d->picture) {
                if (const auto *l = std::get_if<DrawLine>(&part))
                    line(*l);
                else if (const auto *a = std::get_if<DrawArc>(&part))
                    arc(*a);
                else if (const auto *t = std::get_if<DrawSolid>(&part))
                    solid(*t);
                else if (const auto *t = std::get_if<DrawText>(&part))
                    text(*t);
            }
            target = &entities;
            owner = hModelBr;
            block.body = body.out;
            blocks.append(block);
        }
    }

    // ---- Header.
    const QPointF extMax(sheet.paperWidth / s, sheet.paperHeight / s);
    w.tag(0, "SECTION");
    w.tag(2, "HEADER");
    const auto var = [&](const char *name) { w.tag(9, name); };
    var("$ACADVER");
    w.tag(1, "AC1015");
    var("$ACADMAINTVER");
    w.tag(70, 6);
    var("$DWGCODEPAGE");
    w.tag(3, "ANSI_936");
    var("$INSBASE");
    w.point(10, {});
    var("$EXTMIN");
    w.point(10, {});
    var("$EXTMAX");
    w.point(10, extMax);
    var("$LIMMIN");
    w.real(10, 0);
    w.real(20, 0);
    var("$LIMMAX");
    w.real(10, extMax.x());
    w.real(20, extMax.y());
    var("$LTSCALE");
    w.real(40, 1 / s);
    var("$TEXTSTYLE");
    w.tag(7, "HZ");
    var("$CLAYER");
    w.tag(8, "0");
    var("$DIMSTYLE");
    w.tag(2, "GB");
    var("$DIMSCALE");
    w.real(40, 1 / s);
    var("$LUNITS");
    w.tag(70, 2);
    var("$INSUNITS");
    w.tag(70, 4);
    var("$MEASUREMENT");
    w.tag(70, 1);
    var("$LWDISPLAY");
    w.tag(290, 1);
    const QByteArray handleSeedAt = "@@HANDSEED@@";
    var("$HANDSEED");
    w.tag(5, handleSeedAt);
    w.tag(0, "ENDSEC");

    w.tag(0, "SECTION");
    w.tag(2, "CLASSES");
    for (const auto &[dxfName, cppName] :
         {std::pair{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"}, std::pair{"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
          std::pair{"LAYOUT", "AcDbLayout"}}) {
        w.tag(0, "CLASS");
        w.tag(1, dxfName);
        w.tag(2, cppName);
        w.tag(3, "ObjectDBX Classes");
        w.tag(90, 0);
        w.tag(280, 0);
        w.tag(281, 0);
    }
    w.tag(0, "ENDSEC");

    // ---- Tables.
    w.tag(0, "SECTION");
    w.tag(2, "TABLES");
    const auto table = [&](const char *name, const char *handle, int count) {
        w.tag(0, "TABLE");
        w.tag(2, name);
        w.tag(5, handle);
        w.tag(330, "0");
        w.tag(100, "AcDbSymbolTable");
        w.tag(70, count);
    };
    const auto record = [&](const char *type, const QByteArray &handle, const char *tableHandle, const char *subclass,
                            const QString &name, bool flags = true) {
        w.tag(0, type);
        w.tag(5, handle);
        w.tag(330, tableHandle);
        w.tag(100, "AcDbSymbolTableRecord");
        w.tag(100, subclass);
        w.tag(2, name);
        if (flags)
            w.tag(70, 0);
    };
    table("VPORT", hVport, 1);
    record("VPORT", hActiveVport, hVport, "AcDbViewportTableRecord", QStringLiteral("*Active"));
    w.real(10, 0);
    w.real(20, 0);
    w.real(11, 1);
    w.real(21, 1);
    w.point(12, extMax / 2);
    w.real(40, extMax.y() * 1.05);
    w.real(41, extMax.x() / extMax.y());
    w.tag(0, "ENDTAB");

    table("LTYPE", hLtype, 4);
    int ltHandle = 0x22;
    for (const char *name : {"ByBlock", "ByLayer", "Continuous"}) {
        record("LTYPE", QByteArray::number(ltHandle++, 16).toUpper(), hLtype, "AcDbLinetypeTableRecord",
               QString::fromLatin1(name));
        w.tag(3, "");
        w.tag(72, 65);
        w.tag(73, 0);
        w.real(40, 0);
    }
    // 点画线 after GB/T 4457.4: long dashes of 12 mm, gaps of 3 mm with a 2 mm dash between, on paper
    // ($LTSCALE takes the scale).
    record("LTYPE", QByteArray::number(ltHandle++, 16).toUpper(), hLtype, "AcDbLinetypeTableRecord",
           QStringLiteral("CENTER"));
    w.tag(3, "Center ____ _ ____ _");
    w.tag(72, 65);
    w.tag(73, 4);
    w.real(40, 20);
    for (const double element : {12.0, -3.0, 2.0, -3.0}) {
        w.real(49, element);
        w.tag(74, 0);
    }
    w.tag(0, "ENDTAB");

    table("LAYER", hLayer, 1 + int(std::size(kLayers)));
    QByteArray layerHandles[7];
    for (QByteArray &h : layerHandles)
        h = w.handle();
    record("LAYER", layerHandles[0], hLayer, "AcDbLayerTableRecord", QStringLiteral("0"));
    w.tag(62, 7);
    w.tag(6, "Continuous");
    w.tag(370, -3);
    w.tag(390, hNormal);
    for (int i = 0; i < int(std::size(kLayers)); ++i) {
        record("LAYER", layerHandles[i + 1], hLayer, "AcDbLayerTableRecord", LayerName(kLayers[i].layer));
        w.tag(62, kLayers[i].colour);
        w.tag(6, kLayers[i].lineType);
        w.tag(370, kLayers[i].lineWeight);
        w.tag(390, hNormal);
    }
    w.tag(0, "ENDTAB");

    // Text: the GB drafting faces of Chinese CAD (gbenor.shx with the big font gbcbig.shx).
    table("STYLE", hStyle, 2);
    for (const auto &[handle, name, font, bigFont] :
         {std::tuple{hStyleStd, "Standard", "txt", ""}, std::tuple{hStyleHz, "HZ", "gbenor.shx", "gbcbig.shx"}}) {
        record("STYLE", handle, hStyle, "AcDbTextStyleTableRecord", QString::fromLatin1(name));
        w.real(40, 0);
        w.real(41, 1);
        w.real(50, 0);
        w.tag(71, 0);
        w.real(42, 3.5);
        w.tag(3, font);
        w.tag(4, bigFont);
    }
    w.tag(0, "ENDTAB");
    table("VIEW", hView, 0);
    w.tag(0, "ENDTAB");
    table("UCS", hUcs, 0);
    w.tag(0, "ENDTAB");
    table("APPID", hAppid, 1);
    record("APPID", hAcadApp, hAppid, "AcDbRegAppTableRecord", QStringLiteral("ACAD"));
    w.tag(0, "ENDTAB");

    // Dimensions after GB/T 4458.4: 3.5 mm text above the line, 3 mm filled arrows, extension lines
    // 2 mm past the line and starting at the feature; the enlarged view's style shows its true size.
    table("DIMSTYLE", hDimstyle, 3);
    w.tag(100, "AcDbDimStyleTable");
    for (const auto &[handle, name, factor] : {std::tuple{hDimStd, "Standard", 1.0}, std::tuple{hDimGb, "GB", 1.0},
                                               std::tuple{hDimDetail, "GB_DETAIL", 1 / sheet.detailFactor}}) {
        w.tag(0, "DIMSTYLE");
        w.tag(105, handle);
        w.tag(330, hDimstyle);
        w.tag(100, "AcDbSymbolTableRecord");
        w.tag(100, "AcDbDimStyleTableRecord");
        w.tag(2, name);
        w.tag(70, 0);
        w.real(40, 1 / s);     // DIMSCALE
        w.real(41, 3);         // DIMASZ
        w.real(42, 0);         // DIMEXO
        w.real(44, 2);         // DIMEXE
        w.real(140, 3.5);      // DIMTXT
        w.real(144, factor);   // DIMLFAC
        w.real(147, 0.8);      // DIMGAP
        w.tag(73, 0);          // DIMTIH
        w.tag(74, 0);          // DIMTOH
        w.tag(77, 1);          // DIMTAD
        w.tag(78, 8);          // DIMZIN
        w.tag(271, 2);         // DIMDEC
        w.tag(275, 0);         // DIMAUNIT
        w.tag(278, 46);        // DIMDSEP
        w.tag(340, hStyleHz);  // DIMTXSTY
    }
    w.tag(0, "ENDTAB");

    table("BLOCK_RECORD", hBlockRecord, 2 + int(blocks.size()));
    record("BLOCK_RECORD", hModelBr, hBlockRecord, "AcDbBlockTableRecord", QStringLiteral("*Model_Space"), false);
    w.tag(340, hModelLayout);
    record("BLOCK_RECORD", hPaperBr, hBlockRecord, "AcDbBlockTableRecord", QStringLiteral("*Paper_Space"), false);
    w.tag(340, hPaperLayout);
    for (const Block &block : blocks) {
        record("BLOCK_RECORD", block.record, hBlockRecord, "AcDbBlockTableRecord", block.name, false);
    }
    w.tag(0, "ENDTAB");
    w.tag(0, "ENDSEC");

    // ---- Blocks.
    w.tag(0, "SECTION");
    w.tag(2, "BLOCKS");
    const auto block = [&](const QByteArray &begin, const QByteArray &end, const QByteArray &recordHandle,
                           const QString &name, int flags, const QByteArray &body) {
        w.tag(0, "BLOCK");
        w.tag(5, begin);
        w.tag(330, recordHandle);
        w.tag(100, "AcDbEntity");
        w.tag(8, "0");
        w.tag(100, "AcDbBlockBegin");
        w.tag(2, name);
        w.tag(70, flags);
        w.point(10, {});
        w.tag(3, name);
        w.tag(1, "");
        w.out += body;
        w.tag(0, "ENDBLK");
        w.tag(5, end);
        w.tag(330, recordHandle);
        w.tag(100, "AcDbEntity");
        w.tag(8, "0");
        w.tag(100, "AcDbBlockEnd");
    };
    block(hModelBlock, hModelEnd, hModelBr, QStringLiteral("*Model_Space"), 0, {});
    block(hPaperBlock, hPaperEnd, hPaperBr, QStringLiteral("*Paper_Space"), 0, {});
    for (const Block &b : blocks)
        block(b.begin, b.end, b.record, b.name, 1, b.body);
    w.tag(0, "ENDSEC");

    w.tag(0, "SECTION");
    w.tag(2, "ENTITIES");
    w.out += entities.out;
    w.tag(0, "ENDSEC");

    // ---- Objects: the dictionaries and the two layouts.
    w.tag(0, "SECTION");
    w.tag(2, "OBJECTS");
    const auto dictionary = [&](const char *handle, const char *ownerHandle,
                                const QList<std::pair<const char *, const char *>> &entries) {
        w.tag(0, "DICTIONARY");
        w.tag(5, handle);
        w.tag(330, ownerHandle);
        w.tag(100, "AcDbDictionary");
        w.tag(281, 1);
        for (const auto &[key, value] : entries) {
            w.tag(3, key);
            w.tag(350, value);
        }
    };
    dictionary(hRoot, "0",
               {{"ACAD_GROUP", hGroups},
                {"ACAD_LAYOUT", hLayouts},
                {"ACAD_MLINESTYLE", hMlines},
                {"ACAD_PLOTSTYLENAME", hPlotStyles}});
    dictionary(hGroups, hRoot, {});
    dictionary(hLayouts, hRoot, {{"Model", hModelLayout}, {"Layout1", hPaperLayout}});
    dictionary(hMlines, hRoot, {{"Standard", hMlineStd}});
    w.tag(0, "ACDBDICTIONARYWDFLT");
    w.tag(5, hPlotStyles);
    w.tag(330, hRoot);
    w.tag(100, "AcDbDictionary");
    w.tag(281, 1);
    w.tag(3, "Normal");
    w.tag(350, hNormal);
    w.tag(100, "AcDbDictionaryWithDefault");
    w.tag(340, hNormal);
    w.tag(0, "ACDBPLACEHOLDER");
    w.tag(5, hNormal);
    w.tag(330, hPlotStyles);
    w.tag(0, "MLINESTYLE");
    w.tag(5, hMlineStd);
    w.tag(330, hMlines);
    w.tag(100, "AcDbMlineStyle");
    w.tag(2, "Standard");
    w.tag(70, 0);
    w.tag(3, "");
    w.tag(62, 256);
    w.real(51, 90);
    w.real(52, 90);
    w.tag(71, 2);
    w.real(49, 0.5);
    w.tag(62, 256);
    w.tag(6, "BYLAYER");
    w.real(49, -0.5);
    w.tag(62, 256);
    w.tag(6, "BYLAYER");
    const QString paper = sheet.paperName;
    for (const auto &[handle, name, flags, tab, br] :
         {std::tuple{hModelLayout, "Model", 1024, 0, hModelBr}, std::tuple{hPaperLayout, "Layout1", 0, 1, hPaperBr}}) {
        w.tag(0, "LAYOUT");
        w.tag(5, handle);
        w.tag(330, hLayouts);
        w.tag(100, "AcDbPlotSettings");
        w.tag(1, "");
        w.tag(2, "none_device");
        w.tag(4, paper == QLatin1String("A3") ? "ISO_A3_(420.00_x_297.00_MM)" : "ISO_A4_(297.00_x_210.00_MM)");
        w.tag(6, "");
        for (int code = 40; code <= 43; ++code)
            w.real(code, 0);
        w.real(44, sheet.paperWidth);
        w.real(45, sheet.paperHeight);
        for (int code = 46; code <= 49; ++code)
            w.real(code, 0);
        w.real(140, 0);
        w.real(141, 0);
        w.real(142, 1);
        w.real(143, s < 1 ? 1 / s : 1);
        w.tag(70, flags);
        w.tag(72, 1);
        w.tag(73, 1);
        w.tag(74, 5);
        w.tag(7, "");
        w.tag(75, 16);
        w.tag(76, 0);
        w.tag(77, 2);
        w.tag(78, 300);
        w.real(147, 1);
        w.real(148, 0);
        w.real(149, 0);
        w.tag(100, "AcDbLayout");
        w.tag(1, name);
        w.tag(70, 1);
        w.tag(71, tab);
        w.real(10, 0);
        w.real(20, 0);
        w.real(11, sheet.paperWidth);
        w.real(21, sheet.paperHeight);
        w.point(12, {});
        w.point(14, {});
        w.point(15, extMax);
        w.real(146, 0);
        w.point(13, {});
        w.point(16, {1, 0});
        w.point(17, {0, 1});
        w.tag(76, 1);
        w.tag(330, br);
    }
    w.tag(0, "ENDSEC");
    w.tag(0, "EOF");
    w.out.replace(handleSeedAt, QByteArray::number(w.nextHandle() + 1, 16).toUpper());
    return w.out;
}
