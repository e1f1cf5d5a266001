#include <QTest>

#include "core/reference_data.h"
#include "testkit.h"

// The table data the reference pictures are drawn from, value by value as the printed tables
// give them: KA, P1, ΔP1, Kα, KL, the diameter series, the datum lengths and the selection chart.
class TestReferenceData : public WindowTest
{
    Q_OBJECT
private slots:
    void kaFactors_data();
    void kaFactors();
    void speedHeads_data();
    void speedHeads();
    void p1Diameters_data();
    void p1Diameters();
    void p1Rows_data();
    void p1Rows();
    void deltaP1Rows_data();
    void deltaP1Rows();
    void deltaP1RatioRows();
    void kalphaRow();
    void klBlocks();
    void klRows_data();
    void klRows();
    void klFilledRanges_data();
    void klFilledRanges();
    void diameterSeries();
    void datumLengths();
    void datumLengthBars_data();
    void datumLengthBars();
    void selectionChart();
    void everyBeltTypeHasItsTables_data();
    void everyBeltTypeHasItsTables();
};

namespace {

QStringList Split(const char *cells) { return QString::fromUtf8(cells).split(QLatin1Char(' ')); }

// The KL cell of a type at a length, looked up in whichever block has both.
QString KlCell(const QString &type, const QString &length, bool *found)
{
    *found = false;
    for (const refdata::KlBlock &block : refdata::Data().kl) {
        const qsizetype column = block.types.indexOf(type);
        for (const refdata::KlBlock::Row &row : block.rows) {
            if (row.length == length && column >= 0) {
                *found = true;
                return row.cells[column];
            }
        }
    }
    return QString();
}

}  // namespace

void TestReferenceData::everyBeltTypeHasItsTables_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("half");  // of the P1 and ΔP1 tables
    const char *letters[] = {"Y", "Z", "A", "B", "C", "D", "E"};
    QCOMPARE(refdata::BeltTypes().size(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(refdata::BeltTypes()[i].name, QString::fromLatin1(letters[i]) + QStringLiteral("型"));
        QTest::newRow(letters[i]) << QString::fromLatin1(letters[i]) << (i < 4 ? 0 : 1);
    }
}

// The report picks a table's half by the rows it has for the type: each type of the list has rows in
// one half only, and a groove section.
void TestReferenceData::everyBeltTypeHasItsTables()
{
    QFETCH(QString, letter);
    QFETCH(int, half);
    const refdata::ReferenceData &d = refdata::Data();
    const auto hasRows = [&letter](const refdata::SpeedTable &table) {
        return std::any_of(table.rows.begin(), table.rows.end(),
                           [&letter](const refdata::SpeedTable::Row &row) { return row.type == letter; });
    };
    for (const refdata::SpeedTable *halves : {d.p1, d.deltaP1}) {
        QVERIFY(hasRows(halves[half]));
        QVERIFY(!hasRows(halves[1 - half]));
    }
    QVERIFY(refdata::FindGroove(letter));
}

void TestReferenceData::kaFactors_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QStringList>("factors");
    QTest::newRow("steady") << 0 << "载荷平稳" << Split("1 1.1 1.2 1.1 1.2 1.3");
    QTest::newRow("small variation") << 1 << "载荷变化较小" << Split("1.1 1.2 1.3 1.2 1.3 1.4");
    QTest::newRow("larger variation") << 2 << "载荷变化较大" << Split("1.2 1.3 1.4 1.4 1.5 1.6");
    QTest::newRow("large variation") << 3 << "载荷变化很大" << Split("1.3 1.4 1.5 1.5 1.6 1.8");
}

void TestReferenceData::kaFactors()
{
    QFETCH(int, row);
    QFETCH(QString, load);
    QFETCH(QStringList, factors);
    const refdata::KaTable &ka = refdata::Data().ka;
    QCOMPARE(ka.rows.size(), 4);
    QCOMPARE(ka.rows[row].load, load);
    QCOMPARE(ka.rows[row].factors, factors);
}

void TestReferenceData::speedHeads_data()
{
    QTest::addColumn<bool>("delta");
    QTest::addColumn<int>("half");
    QTest::addColumn<QStringList>("speeds");
    QTest::newRow("P1 Y to B") << false << 0 << Split("400 730 800 980 1200 1460 1600 2000 2400 2800 3200 3600 4000");
    QTest::newRow("P1 C to E") << false << 1 << Split("200 300 400 500 600 730 800 980 1200 1460 1600 1800 2000");
    QTest::newRow("ΔP1 Y to B") << true << 0 << Split("400 730 800 980 1200 1460 1600 2000 2400 2800 3200 3600 4000 5000");
    QTest::newRow("ΔP1 C to E") << true << 1 << Split("200 300 400 500 600 730 800 980 1200 1460 1600 1800 2000 2200");
}

void TestReferenceData::speedHeads()
{
    QFETCH(bool, delta);
    QFETCH(int, half);
    QFETCH(QStringList, speeds);
    const refdata::SpeedTable &table = delta ? refdata::Data().deltaP1[half] : refdata::Data().p1[half];
    QCOMPARE(table.speeds, speeds);
    for (const refdata::SpeedTable::Row &row : table.rows)
        QCOMPARE(row.cells.size(), speeds.size());
}

void TestReferenceData::p1Diameters_data()
{
    QTest::addColumn<int>("half");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("diameters");
    QTest::newRow("Y") << 0 << "Y" << Split("20 28 31.5 40 50");
    QTest::newRow("Z") << 0 << "Z" << Split("50 63 71 80 90");
    QTest::newRow("A") << 0 << "A" << Split("75 90 100 125 160");
    QTest::newRow("B") << 0 << "B" << Split("125 160 200 250 280");
    QTest::newRow("C") << 1 << "C" << Split("200 250 315 400 450");
    QTest::newRow("D") << 1 << "D" << Split("355 450 560 710 800");
    QTest::newRow("E") << 1 << "E" << Split("500 630 800 900 1000");
}

void TestReferenceData::p1Diameters()
{
    QFETCH(int, half);
    QFETCH(QString, type);
    QFETCH(QStringList, diameters);
    QStringList found;
    for (const refdata::SpeedTable::Row &row : refdata::Data().p1[half].rows)
        if (row.type == type)
            found.append(row.key);
    QCOMPARE(found, diameters);
}

void TestReferenceData::p1Rows_data()
{
    QTest::addColumn<int>("half");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QStringList>("cells");
    // clang-format off
    QTest::newRow("Y 20") << 0 << "Y" << "20" << Split("— — — 0.01 0.02 0.02 0.03 0.03 0.04 0.04 0.05 0.06 0.06");
    QTest::newRow("A 100") << 0 << "A" << "100"
                           << Split("0.47 0.77 0.83 0.97 1.14 1.32 1.42 1.66 1.87 2.05 2.19 2.28 2.34");
    QTest::newRow("E 1000") << 1 << "E" << "1000"
                            << Split("28.52 39.17 47.52 53.12 55.45 52.26 48.19 — — — — — —");
    // clang-format on
}

void TestReferenceData::p1Rows()
{
    QFETCH(int, half);
    QFETCH(QString, type);
    QFETCH(QString, diameter);
    QFETCH(QStringList, cells);
    const refdata::SpeedTable::Row *row = refdata::FindRow(refdata::Data().p1[half], type, diameter);
    QVERIFY(row);
    QCOMPARE(row->cells, cells);
}

void TestReferenceData::deltaP1Rows_data()
{
    QTest::addColumn<int>("half");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QStringList>("cells");
    // clang-format off
    QTest::newRow("Y 1.35～1.51") << 0 << "Y" << "1.35～1.51"
                                 << Split("0.00 0.00 0.00 0.01 0.01 0.01 0.01 0.01 0.01 0.02 0.02 0.02 0.02 0.02");
    QTest::newRow("A ≥2") << 0 << "A" << "≥2"
                          << Split("0.05 0.09 0.10 0.11 0.15 0.17 0.19 0.24 0.29 0.34 0.39 0.44 0.48 0.60");
    QTest::newRow("E ≥2") << 1 << "E" << "≥2"
                          << Split("1.21 1.86 2.48 3.10 3.72 4.34 4.96 5.89 7.21 8.78 — — — —");
    // clang-format on
}

void TestReferenceData::deltaP1Rows()
{
    QFETCH(int, half);
    QFETCH(QString, type);
    QFETCH(QString, ratio);
    QFETCH(QStringList, cells);
    const refdata::SpeedTable::Row *row = refdata::FindRow(refdata::Data().deltaP1[half], type, ratio);
    QVERIFY(row);
    QCOMPARE(row->cells, cells);
}

void TestReferenceData::deltaP1RatioRows()
{
    const QStringList ratios{QStringLiteral("1.35～1.51"), QStringLiteral("≥2")};
    const QStringList types[2] = {Split("Y Z A B"), Split("C D E")};
    for (int half = 0; half < 2; ++half) {
        const refdata::SpeedTable &table = refdata::Data().deltaP1[half];
        QCOMPARE(table.rows.size(), types[half].size() * 2);
        for (qsizetype i = 0; i < table.rows.size(); ++i) {
            QCOMPARE(table.rows[i].type, types[half][i / 2]);
            QCOMPARE(table.rows[i].key, ratios[i % 2]);
        }
    }
}

void TestReferenceData::kalphaRow()
{
    QStringList angles, factors;
    for (const refdata::KalphaColumn &column : refdata::Data().kalpha) {
        angles.append(column.angle);
        factors.append(column.factor);
    }
    QCOMPARE(angles, Split("180 170 160 150 140 130 120"));
    QCOMPARE(factors, Split("1.00 0.98 0.95 0.92 0.89 0.86 0.82"));
}

void TestReferenceData::klBlocks()
{
    const refdata::KlBlock *kl = refdata::Data().kl;
    QCOMPARE(kl[0].types, Split("Y Z A B C"));
    QCOMPARE(kl[1].types, Split("Z A B C D E"));
    QStringList left, right;
    for (const refdata::KlBlock::Row &row : kl[0].rows)
        left.append(row.length);
    for (const refdata::KlBlock::Row &row : kl[1].rows)
        right.append(row.length);
    QCOMPARE(left, Split("200 224 250 280 315 355 400 450 500 560 630 710 800 900 1000 1120 1250 1400 1600 1800"));
    QCOMPARE(right, Split("2000 2240 2500 2800 3150 3550 4000 4500 5000 5600 6300 7100 8000 9000 10000 11200 "
                          "12500 14000 16000"));
}

void TestReferenceData::klRows_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("factors");
    QTest::newRow("1600") << "1600" << Split("Z A B C") << Split("1.16 0.99 0.92 0.83");
    QTest::newRow("4500") << "4500" << Split("B C D E") << Split("1.15 1.04 0.93 0.90");
}

void TestReferenceData::klRows()
{
    QFETCH(QString, length);
    QFETCH(QStringList, types);
    QFETCH(QStringList, factors);
    for (qsizetype i = 0; i < types.size(); ++i) {
        bool found = false;
        QCOMPARE(KlCell(types[i], length, &found), factors[i]);
        QVERIFY(found);
    }
}

void TestReferenceData::klFilledRanges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("last");
    // clang-format off
    QTest::newRow("Y") << "Y" << "200" << "0.81" << "500" << "1.02";
    QTest::newRow("Z") << "Z" << "400" << "0.87" << "1800" << "1.18";
    QTest::newRow("A") << "A" << "630" << "0.81" << "4000" << "1.19";
    QTest::newRow("B") << "B" << "900" << "0.82" << "5000" << "1.18";
    QTest::newRow("C") << "C" << "1600" << "0.83" << "10000" << "1.23";
    QTest::newRow("D") << "D" << "2800" << "0.83" << "16000" << "1.22";
    QTest::newRow("E") << "E" << "4500" << "0.90" << "16000" << "1.18";
    // clang-format on
}

// A type's factors fill one unbroken run of lengths; outside it the cells are "—" or absent.
void TestReferenceData::klFilledRanges()
{
    QFETCH(QString, type);
    QFETCH(QString, from);
    QFETCH(QString, first);
    QFETCH(QString, to);
    QFETCH(QString, last);
    QStringList filled;
    QStringList values;
    bool inside = false, ended = false;
    for (const refdata::KlBlock &block : refdata::Data().kl) {
        const qsizetype column = block.types.indexOf(type);
        if (column < 0)
            continue;
        for (const refdata::KlBlock::Row &row : block.rows) {
            const QString cell = row.cells[column];
            if (cell == QStringLiteral("—")) {
                ended = inside;
                continue;
            }
            QVERIFY2(!ended, qPrintable(row.length));
            QVERIFY(!cell.isEmpty());
            inside = true;
            filled.append(row.length);
            values.append(cell);
        }
    }
    QVERIFY(!filled.isEmpty());
    QCOMPARE(filled.first(), from);
    QCOMPARE(values.first(), first);
    QCOMPARE(filled.last(), to);
    QCOMPARE(values.last(), last);
}

void TestReferenceData::diameterSeries()
{
    const QList<QStringList> &rows = refdata::Data().diameterSeries;
    QCOMPARE(rows.size(), 4);
    QStringList all;
    for (const QStringList &row : rows)
        all += row;
    QCOMPARE(all.size(), 55);
    QCOMPARE(rows[0].size(), 14);
    QCOMPARE(rows[3].size(), 13);
    QCOMPARE(all.first(), QStringLiteral("20"));
    QCOMPARE(all.last(), QStringLiteral("2500"));
    QCOMPARE(rows[1].first(), QStringLiteral("85"));
    QCOMPARE(rows[2].first(), QStringLiteral("200"));
    QCOMPARE(rows[3].first(), QStringLiteral("500"));
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY2(all[i].toDouble() > all[i - 1].toDouble(), qPrintable(all[i]));
    QVERIFY(all.contains(QStringLiteral("22.4")));
    QVERIFY(all.contains(QStringLiteral("35.5")));
}

void TestReferenceData::datumLengths()
{
    QStringList lengths;
    QList<int> groupSizes;
    int group = -1;
    for (const refdata::DatumLength &length : refdata::Data().datumLengths) {
        lengths.append(length.length);
        if (length.group != group) {
            groupSizes.append(0);
            group = length.group;
        }
        ++groupSizes.last();
    }
    QCOMPARE(lengths, Split("200 224 250 280 315 355 400 450 500 560 630 710 800 900 1000 1120 1250 1400 1600 1800 "
                            "2000 2240 2500 2800 3150 3550 4000 4500 5000 5600 6300 7100 8000 9000 10000 11200 "
                            "12500 14000"));
    QCOMPARE(groupSizes, QList<int>({6, 3, 1, 3, 6, 4, 1, 3, 3, 5, 3}));
}

void TestReferenceData::datumLengthBars_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // clang-format off
    QTest::newRow("Y") << 0 << "Y" << "200" << "500";
    QTest::newRow("Z") << 1 << "Z" << "400" << "1600";
    QTest::newRow("A") << 2 << "A" << "630" << "2800";
    QTest::newRow("B") << 3 << "B" << "900" << "5600";
    QTest::newRow("C") << 4 << "C" << "1800" << "10000";
    QTest::newRow("D") << 5 << "D" << "3150" << "14000";
    QTest::newRow("E") << 6 << "E" << "4500" << "14000";
    // clang-format on
}

void TestReferenceData::datumLengthBars()
{
    QFETCH(int, index);
    QFETCH(QString, type);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QList<refdata::LengthBar> &bars = refdata::Data().lengthBars;
    QCOMPARE(bars.size(), 7);
    QCOMPARE(bars[index].type, type);
    QCOMPARE(bars[index].from, from);
    QCOMPARE(bars[index].to, to);
    // Both ends are lengths of the head row, or the bar could not be drawn.
    QStringList lengths;
    for (const refdata::DatumLength &length : refdata::Data().datumLengths)
        lengths.append(length.length);
    QVERIFY(lengths.contains(from));
    QVERIFY(lengths.contains(to));
}

void TestReferenceData::selectionChart()
{
    const refdata::ReferenceData &data = refdata::Data();
    QCOMPARE(data.powerAxis.labels, Split("0.8 1 1.25 1.6 2 2.5 3.15 4 5 6.3 8 10 12.5 16 20 25 31.5 40 50 63 80 100 "
                                          "125 160 200 250"));
    QCOMPARE(data.speedAxis.labels, Split("100 200 250 315 400 500 630 800 1000 1250 1600 2000 2500 3150 4000 5000"));

    QCOMPARE(data.boundaries.size(), 5);
    for (const refdata::ChartLine &line : data.boundaries) {
        QVERIFY(line.points.size() >= 2);
        for (qsizetype i = 1; i < line.points.size(); ++i) {
            QVERIFY2(line.points[i].x() > line.points[i - 1].x(), qPrintable(line.name));
            QVERIFY2(line.points[i].y() > line.points[i - 1].y(), qPrintable(line.name));
        }
    }

    QStringList letters;
    for (qsizetype i = 0; i < data.regions.size(); ++i) {
        letters.append(data.regions[i].text);
        if (i > 0) {
            QVERIFY(data.regions[i].at.x() > data.regions[i - 1].at.x());
            QVERIFY(data.regions[i].at.y() < data.regions[i - 1].at.y());
        }
    }
    QCOMPARE(letters, Split("Z A B C D E"));

    QStringList labels;
    for (qsizetype i = 0; i < data.diameterLabels.size(); ++i) {
        const refdata::ChartMark &mark = data.diameterLabels[i];
        labels.append(mark.text);
        if (i > 0)
            QVERIFY(mark.at.x() > data.diameterLabels[i - 1].at.x());
        QVERIFY(mark.at.x() >= data.powerAxis.values.first() && mark.at.x() <= data.powerAxis.values.last());
        QVERIFY(mark.at.y() >= data.speedAxis.values.first() && mark.at.y() <= data.speedAxis.values.last());
    }
    QCOMPARE(labels, Split("dd=50~71 dd=80~100 dd=80~100 dd=112~140 dd=125~140 dd=160~200 dd=200~315 dd=355~400 "
                           "dd=450~500"));
}

QTEST_MAIN(TestReferenceData)
#include "tst_reference_data.moc"
