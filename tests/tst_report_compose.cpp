#include <QFile>
#include <QTest>

#include "core/design_math.h"
#include "core/design_record.h"
#include "core/design_report.h"
#include "core/number_text.h"
#include "core/reference_data.h"
#include "core/report_tables.h"
#include "testkit_formula.h"
#include "testkit_record.h"

// The design calculation report as the core composes it, with no GUI: the golden reports of the
// window tests' designs (their records in tests/data/reports, written by tst_report), the relations
// of its lines read with none of the program's formulas, and its look-ups in the program's tables.
//
// After a deliberate change of the report, rewrite the golden files with
//   VBELT_UPDATE_GOLDEN=1 ctest --test-dir build -R tst_report
// and review the diff of tests/data/reports before committing it.
namespace {

QString GoldenPath(const QString &name)
{
    return QStringLiteral(VBELT_TEST_DATA "/reports/") + name + QStringLiteral(".txt");
}

const QDate kDate(2026, 3, 9);

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const DesignReport &report)
{
    QStringList lines;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines)
            lines << line.text;
    return lines;
}

// The lines of the section whose heading starts so ("三、").
QList<ReportLine> SectionLines(const DesignReport &report, const QString &number)
{
    for (const ReportSection &section : report.sections)
        if (section.heading.startsWith(number))
            return section.lines;
    return {};
}

}  // namespace

class TestReportCompose : public QObject
{
    Q_OBJECT
private slots:
    void golden_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("notices");  // the flagged table values, in report order

        QTest::newRow("step defaults: P1 far from the table") << "step_defaults" << QStringList{"查表值约为1.313"};
        QTest::newRow("solid and web pulleys") << "web_pulley" << QStringList{"查表值约为1.306"};
        QTest::newRow("solid and spoked pulleys")
            << "spoked_pulley" << QStringList{"按本程序的选型图（近似图）", "查表值约为3.213", "查表值约为0.457"};
        QTest::newRow("the guide's worked example") << "guide_example" << QStringList{};
        QTest::newRow("speed accepted outside the range") << "slow_belt_accepted" << QStringList{};
    }
    void golden()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, notices);

        const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(design));
        QVERIFY(fixture);
        const DesignReport report = ComposeReport(fixture->record, fixture->list, kDate);
        const QString text = ReportPlainText(report);
        const QString path = GoldenPath(design);
        if (qEnvironmentVariableIntValue("VBELT_UPDATE_GOLDEN")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        QCOMPARE(text.toUtf8(), FileBytes(path));

        QStringList seen;
        for (const ReportSection &section : report.sections)
            for (const ReportLine &line : section.lines)
                if (line.kind == ReportLine::Kind::Notice)
                    seen.append(line.text.section(QStringLiteral("，"), 0, 0));
        QCOMPARE(seen, notices);
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        QVERIFY(CheckedRelations(report) >= 30);
    }

    // The reading of the report's relations, with none of the program's formulas, finds the
    // false ones: lines as the report writes them, true and false.
    void relationReader_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("falseRelations");
        QTest::newRow("product") << "P_{c} = K_{A} P = 1.2 × 7.5 = 9 kW" << 0;
        QTest::newRow("wrong product") << "P_{c} = K_{A} P = 1.2 × 7.5 = 9.1 kW" << 1;
        QTest::newRow("Ld' of a0 = 600 beside 600")
            << "L_{d}' = 2a_{0} + π(d_{d1} + d_{d2})/2 + (d_{d2} − d_{d1})^{2}/(4a_{0}) = 2 × 600 + π × (100 + 355)/2 + (355 − 100)^{2}/(4 × 600) = 1941.81 mm"
            << 0;
        QTest::newRow("Ld' of a0 = 600 beside 900")
            << "L_{d}' = 2a_{0} + π(d_{d1} + d_{d2})/2 + (d_{d2} − d_{d1})^{2}/(4a_{0}) = 2 × 900 + π × (100 + 355)/2 + (355 − 100)^{2}/(4 × 900) = 1941.81 mm"
            << 1;
        QTest::newRow("a of a0 = 600") << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 600 + (2000 − 1941.81)/2 ≈ 629 mm" << 0;
        QTest::newRow("a of a0 = 900") << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 900 + (2000 − 1941.81)/2 ≈ 629 mm" << 1;
        QTest::newRow("negative a, nearest whole number")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 100 + (900 − 1611.6)/2 ≈ -256 mm" << 0;
        QTest::newRow("negative a taken towards zero is not the nearest")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 100 + (900 − 1611.6)/2 ≈ -255 mm" << 1;
        QTest::newRow("-270.9 is not about -270")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 600 + (200 − 1941.81)/2 ≈ -270 mm" << 1;
        QTest::newRow("-270.9 is about -271") << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 600 + (200 − 1941.81)/2 ≈ -271 mm" << 0;
        QTest::newRow("angle over a negative a")
            << "α_{1} = 180° − (d_{d2} − d_{d1}) × 57.3°/a = 180° − (280 − 100) × 57.3°/(-256) = 220.29°" << 0;
        QTest::newRow("a far below zero") << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 1632 + (85 − 5871.59)/2 ≈ -1261 mm" << 0;
        QTest::newRow("a rounded the wrong way") << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 500 + (1600 − 1613.1)/2 ≈ 494 mm" << 1;
        QTest::newRow("sine of a large angle of seven digits")
            << "F_{Q} = 2 z F_{0} sin(α_{1}/2) = 2 × 2 × 1.530787E+07 × sin(20535.81°/2) = -8421332 N" << 0;
        QTest::newRow("sine of a large angle, wrong")
            << "F_{Q} = 2 z F_{0} sin(α_{1}/2) = 2 × 2 × 1.530787E+07 × sin(20535.81°/2) = -8431332 N" << 1;
        QTest::newRow("negative a near a half")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 750 + (1600 − 15260.99)/2 ≈ -6080 mm" << 0;
        QTest::newRow("negative a near a half, one unit off")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 750 + (1600 − 15260.99)/2 ≈ -6079 mm" << 1;
        QTest::newRow("negative a two units off")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 750 + (1600 − 15260.99)/2 ≈ -6078 mm" << 1;
        QTest::newRow("operands of seven digits")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 999999 + (99999 − 2222710)/2 ≈ -61356 mm" << 0;
        QTest::newRow("a rounding written as an equation")
            << "a ≈ a_{0} + (L_{d} − L_{d}')/2 = 500 + (1600 − 1613.1)/2 = 493 mm" << 1;
        QTest::newRow("square and quotient")
            << "F_{0} = 500 P_{c} (2.5/K_{α} − 1)/(z v) + q v^{2} = 500 × 9 × (2.5/0.95 − 1)/(4 × 7.59) + 0.1 × 7.59^{2} = 247.6 N"
            << 0;
        QTest::newRow("sine of degrees") << "F_{Q} = 2 z F_{0} sin(α_{1}/2) = 2 × 4 × 247.75 × sin(159.08°/2) = 1949.06 N"
                                         << 0;
        QTest::newRow("two clauses")
            << "0.7(d_{d1} + d_{d2}) ≤ a_{0} ≤ 2(d_{d1} + d_{d2})：0.7 × (100 + 280) = 266 mm，2 × (100 + 280) = 760 mm"
            << 0;
        QTest::newRow("a range that holds") << "校核：266 mm ≤ a_{0} = 500 mm ≤ 760 mm，合格" << 0;
        QTest::newRow("a false inequality") << "校核：266 mm ≤ a_{0} = 900 mm ≤ 760 mm，超出推荐范围" << 1;
        QTest::newRow("exponent forms") << "i = n_{1}/n_{2} = 1.234568E+07/1E-04 = 1.234568E+11" << 0;
        QTest::newRow("a value the program could not compute") << "i = n_{1}/n_{2} = 1450/0 = —" << 0;
        QTest::newRow("negative operand in brackets")
            << "F_{Q} = 2 z F_{0} sin(α_{1}/2) = 2 × 1 × (-125.19) × sin(154.38°/2) = -244.15 N" << 0;
        QTest::newRow("negative operand, wrong result")
            << "F_{Q} = 2 z F_{0} sin(α_{1}/2) = 2 × 1 × (-125.19) × sin(154.38°/2) = 244.15 N" << 1;
        QTest::newRow("negative tension checked")
            << "校核：F_{0} = -125.19 N ≤ 0，不合格：K_{α} = 4 > 2.5，使2.5/K_{α} − 1为负" << 0;
        QTest::newRow("percentage") << "转速误差 Δn_{2} = (n_{2}' − n_{2})/n_{2} × 100% = (478.5 − 500)/500 × 100% = -4.3%"
                                    << 0;
        QTest::newRow("wrong percentage")
            << "转速误差 Δn_{2} = (n_{2}' − n_{2})/n_{2} × 100% = (478.5 − 500)/500 × 100% = -4.5%" << 1;
        QTest::newRow("deviation outside the allowance") << "校核：-5% ≤ Δn_{2} = -6.2% ≤ 5%，合格" << 1;
        QTest::newRow("series neighbours")
            << "校核：A型带的基准长度系列：1600 mm ≤ L_{d}' = 1691.33 mm ≤ 1800 mm；所取L_{d}为与L_{d}'相邻的系列值，合格"
            << 0;
        QTest::newRow("cube root") << "h_{1} = 290(P/(n_{2} z_{a}))^(1/3) = 290 × (7.5/(500 × 4))^(1/3) = 45.05 mm" << 0;
        QTest::newRow("cube root read as a square root")
            << "h_{1} = 290(P/(n_{2} z_{a}))^(1/3) = 290 × (7.5/(500 × 4))^(1/3) = 35.52 mm" << 1;
        QTest::newRow("square root of a difference")
            << "t = (a^{2} − (d_{d2} − d_{d1})^{2}/4)^(1/2) = (750^{2} − (280 − 100)^{2}/4)^(1/2) = 744.58 mm" << 0;
        QTest::newRow("square root without the quarter")
            << "t = (a^{2} − (d_{d2} − d_{d1})^{2}/4)^(1/2) = (750^{2} − (280 − 100)^{2}/4)^(1/2) = 728.08 mm" << 1;
        QTest::newRow("torque in N·m") << "T_{1} = 9550P/n_{1} = 9550 × 8/1440 = 53.06 N·m" << 0;
        QTest::newRow("torque in N·m, wrong") << "T_{1} = 9550P/n_{1} = 9550 × 8/1440 = 53.6 N·m" << 1;
        QTest::newRow("flexes a second, wrong") << "u = 2v/L_{d} = 2 × 7.54/(2108/1000) = 3.58 次/s" << 1;
        QTest::newRow("false series neighbours")
            << "校核：A型带的基准长度系列：1600 mm ≤ L_{d}' = 1813 mm ≤ 1800 mm；所取L_{d}为与L_{d}'相邻的系列值，合格" << 1;
    }
    void relationReader()
    {
        QFETCH(QString, line);
        QFETCH(int, falseRelations);
        const QStringList broken = FalseRelations(line);
        QVERIFY2(broken.size() == falseRelations, qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // The program's table values at the point of a look-up: a cell, the calculators' linear
    // interpolation along one or both of a table's axes, the reciprocal ratio of a speed-up drive,
    // and no value beside a blank or "—" cell, between two ratio rows or outside the table.
    void tableLookUps_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("type");
        QTest::addColumn<float>("x");  // dd1, α1, Ld or Ld'
        QTest::addColumn<float>("n1");
        QTest::addColumn<float>("n2");
        QTest::addColumn<QString>("expected");  // "" for no value

        // clang-format off
        QTest::newRow("P1 cell") << "P1" << "A型" << 100.f << 1460.f << 500.f << "1.32";
        QTest::newRow("P1 between speeds") << "P1" << "A型" << 100.f << 1450.f << 500.f << "1.313";
        QTest::newRow("P1 between diameters") << "P1" << "A型" << 112.f << 1460.f << 500.f << "1.613";
        QTest::newRow("P1 between both") << "P1" << "B型" << 150.f << 1450.f << 500.f << "3.213";
        QTest::newRow("P1 blank cell") << "P1" << "Y型" << 28.f << 1460.f << 500.f << "";
        QTest::newRow("P1 dash cell") << "P1" << "Y型" << 20.f << 400.f << 200.f << "";
        QTest::newRow("P1 below the diameters") << "P1" << "A型" << 60.f << 1460.f << 500.f << "";
        QTest::newRow("P1 above the speeds") << "P1" << "A型" << 100.f << 5000.f << 500.f << "";
        QTest::newRow("dP1 i >= 2") << "dP1" << "A型" << 0.f << 1460.f << 500.f << "0.17";
        QTest::newRow("dP1 i in 1.35-1.51") << "dP1" << "A型" << 0.f << 1460.f << 1000.f << "0.13";
        QTest::newRow("dP1 i between the rows") << "dP1" << "A型" << 0.f << 1460.f << 850.f << "";
        // clang-format on
        // A speed-up drive reads both tables at its small pulley, pulley 2, and that pulley's speed n2.
        // clang-format off
        QTest::newRow("P1 speed-up drive") << "P1" << "A型" << 100.f << 500.f << 1460.f << "1.32";
        QTest::newRow("dP1 speed-up drive") << "dP1" << "A型" << 0.f << 500.f << 1460.f << "0.17";
        QTest::newRow("Kalpha cell") << "Kalpha" << "A型" << 150.f << 1460.f << 500.f << "0.92";
        QTest::newRow("Kalpha between") << "Kalpha" << "A型" << 154.38f << 1460.f << 500.f << "0.933";
        QTest::newRow("Kalpha at 180") << "Kalpha" << "A型" << 180.f << 1460.f << 500.f << "1";
        QTest::newRow("Kalpha below the table") << "Kalpha" << "A型" << 110.f << 1460.f << 500.f << "";
        QTest::newRow("KL cell") << "KL" << "A型" << 1600.f << 1460.f << 500.f << "0.99";
        QTest::newRow("KL in the second block") << "KL" << "A型" << 2000.f << 1460.f << 500.f << "1.03";
        QTest::newRow("KL between two rows: no row") << "KL" << "A型" << 2108.f << 1460.f << 500.f << "";
        QTest::newRow("KL of another edition's length") << "KL" << "A型" << 1430.f << 1460.f << 500.f << "";
        QTest::newRow("KL dash cell") << "KL" << "Z型" << 2000.f << 1460.f << 500.f << "";
        // clang-format on
    }
    void tableLookUps()
    {
        QFETCH(QString, factor);
        QFETCH(QString, type);
        QFETCH(float, x);
        QFETCH(float, n1);
        QFETCH(float, n2);
        QFETCH(QString, expected);

        DesignRecord r;
        r.beltTypeName = type;
        r.n1 = n1;
        r.n2 = n2;
        r.dd1 = r.dd2 = r.alpha1 = r.Ld = r.Ld0 = x;
        const TableLookup t = factor == "P1"       ? LookUpP1(r)
                              : factor == "dP1"    ? LookUpDeltaP1(r)
                              : factor == "Kalpha" ? LookUpKalpha(r)
                                                   : LookUpKL(r);
        QCOMPARE(t.value ? RealText(*t.value) : QString(), expected);
        QVERIFY(!t.upper);
        QCOMPARE(DiffersFromTable(t, t.value.value_or(0)), !t.value);
    }

    // The series checks: a diameter or length beside the program's series is for the designer to
    // check against the standard used, with its neighbours; a length next to Ld' on either side is
    // 合格, a farther series length is 合格 with a notice.
    void seriesChecks_data()
    {
        QTest::addColumn<float>("dd1");
        QTest::addColumn<float>("Ld");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("notice");
        QTest::newRow("dd1 between 112 and 118")
            << 113.f << 1600.f
            << "校核：d_{d1} = 113 mm，不在本程序所列的带轮基准直径系列中（相邻值为112 mm和118 mm），请核对所用标准"
            << false;
        QTest::newRow("dd1 of 1400, beside the listed rows")
            << 1400.f << 1600.f
            << "校核：d_{d1} = 1400 mm，不在本程序所列的带轮基准直径系列中（相邻值为1250 mm和1600 mm），请核对所用标准"
            << false;
        QTest::newRow("dd1 beyond the listed rows")
            << 2800.f << 1600.f
            << "校核：d_{d1} = 2800 mm，不在本程序所列的带轮基准直径系列中（相邻值为2500 mm），请核对所用标准" << false;
        QTest::newRow("dd1 of the series")
            << 112.f << 1600.f << "校核：d_{d1} = 112 mm，为带轮基准直径系列中的数值，合格" << false;
        QTest::newRow("Ld not of the series")
            << 112.f << 1430.f
            << "校核：A型带的基准长度系列：1600 mm ≤ L_{d}' = 1691.33 mm ≤ 1800 mm；L_{d} = 1430 mm不在本程序的基准长度系列（GB/T 13575.1-92）中，请核对所用标准"
            << false;
        QTest::newRow("Ld of another belt type's lengths")
            << 112.f << 500.f
            << "校核：A型带的基准长度系列：1600 mm ≤ L_{d}' = 1691.33 mm ≤ 1800 mm；L_{d} = 500 mm不在本程序的基准长度系列（GB/T 13575.1-92）中（该系列中A型带的基准长度为630～2800 mm），请核对所用标准"
            << false;
        QTest::newRow("Ld the neighbour above")
            << 112.f << 1800.f
            << "校核：A型带的基准长度系列：1600 mm ≤ L_{d}' = 1691.33 mm ≤ 1800 mm；所取L_{d}为与L_{d}'相邻的系列值，合格"
            << false;
        QTest::newRow("Ld a farther series length")
            << 112.f << 2000.f
            << "校核：A型带的基准长度系列：1600 mm ≤ L_{d}' = 1691.33 mm ≤ 1800 mm；L_{d}为A型带的基准长度系列中的数值，合格"
            << true;
    }
    void seriesChecks()
    {
        QFETCH(float, dd1);
        QFETCH(float, Ld);
        QFETCH(QString, expected);
        QFETCH(bool, notice);
        DesignRecord r;
        r.beltTypeName = QStringLiteral("A型");
        r.loadType = QStringLiteral("载荷平稳");
        r.n1 = 1460;
        r.n2 = 500;
        r.dd1 = dd1;
        r.dd2 = 315;
        r.Ld = Ld;
        r.Ld0 = 1691.33f;
        const DesignReport report = ComposeReport(r, QString(), kDate);
        QStringList lines;
        int notices = 0;
        for (const ReportSection &section : report.sections)
            for (const ReportLine &line : section.lines) {
                lines << line.text;
                notices += line.kind == ReportLine::Kind::Notice && line.text.contains(QStringLiteral("相邻的系列值"));
            }
        QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(notices, notice ? 1 : 0);
    }

    // A KL typed for a length the program's table has no row for (1430 mm of GB/T 11544) is not
    // checked against a value between two rows: the report says the table has no such row.
    void klOfAnotherEditionsLength()
    {
        std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(QStringLiteral("guide_example")));
        QVERIFY(fixture);
        fixture->record.Ld = 1430;
        const QStringList lines = Lines(ComposeReport(fixture->record, fixture->list, kDate));
        QVERIFY2(lines.contains(
                     QStringLiteral("查带长修正系数K_{L}表（A型，L_{d} = 1430 mm）：本程序表中无此值：本程序的带长修正系数表"
                                    "（GB/T 13575.1-92）中没有L_{d} = 1430 mm一行，未核对")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QStringLiteral("L_{d} = 1430 mm")) || !line.contains(QStringLiteral("不合格")),
                     qPrintable(line));
    }

    // A factor its table cannot hold is 不合格 with the reason, and so is the belt count computed
    // with it, in its check and in the conclusions; the numbers still recompute.
    void factorsOutsideTheirTables_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("check");
        QTest::newRow("Kα of 4") << "Kalpha" << 4.f << "校核：K_{α} = 4 > 1，不合格：包角修正系数K_{α}不大于1";
        QTest::newRow("Kα just above 1") << "Kalpha" << 1.2f << "校核：K_{α} = 1.2 > 1，不合格：包角修正系数K_{α}不大于1";
        QTest::newRow("KL above the table")
            << "KL" << 1.5f << "校核：K_{L} = 1.5，不在带长修正系数K_{L}表的取值范围0.81～1.23之内，不合格";
        QTest::newRow("KL below the table")
            << "KL" << 0.5f << "校核：K_{L} = 0.5，不在带长修正系数K_{L}表的取值范围0.81～1.23之内，不合格";
        QTest::newRow("P1 of 0") << "P1" << 0.f << "校核：P_{1} = 0 kW ≤ 0，不合格：单根V带的基本额定功率须大于0";
        QTest::newRow("ΔP1 below 0") << "deltaP1" << -0.1f << "校核：ΔP_{1} = -0.1 kW < 0，不合格：额定功率的增量不小于0";
    }
    void factorsOutsideTheirTables()
    {
        QFETCH(QString, factor);
        QFETCH(float, value);
        QFETCH(QString, check);
        std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(QStringLiteral("guide_example")));
        QVERIFY(fixture);
        DesignRecord &r = fixture->record;
        (factor == "Kalpha" ? r.Kalpha : factor == "KL" ? r.KL : factor == "P1" ? r.P1 : r.deltaP1) = value;
        r.z = BeltCount(r.Pc, r.P1, r.deltaP1, r.Kalpha, r.KL).value();
        r.F0 = InitialTension(r.q, r.v, r.Kalpha, r.Pc, r.z).value();
        r.FQ = ShaftLoad(r.z, r.F0, r.alpha1).value();
        const DesignReport report = ComposeReport(r, fixture->list, kDate);
        const QStringList lines = Lines(report);
        QVERIFY2(lines.contains(check), qPrintable(lines.join(QLatin1Char('\n'))));
        const QString z = RealText(r.z);
        QVERIFY(lines.contains(QStringLiteral("校核：z = ") + z + QStringLiteral(" 根，由不合格的系数算得，不合格")));
        for (const QString &line : lines) {
            QVERIFY2(!line.startsWith(QStringLiteral("校核：z =")) || line.endsWith(QStringLiteral("不合格")),
                     qPrintable(line));
            // What Kα enters is no result either.
            if (factor == "Kalpha" && line.startsWith(QStringLiteral("校核：F_{0}")))
                QVERIFY2(line.contains(QStringLiteral("不合格")), qPrintable(line));
        }
        QVERIFY(lines.contains(QStringLiteral("V带：A-1600，") + z + QStringLiteral("根（不合格）")));
        QVERIFY(lines.contains(QStringLiteral("V带根数 z：") + z + QStringLiteral("根（不合格）")));
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // The design whose Ld lies far below Ld' (dd1 = 100, dd2 = 355, a0 = 600, Ld = 200): its centre
    // distance is the whole number nearest to the formula's, and it is 不合格, as is the angle over it.
    void centreDistanceNotAboveZero()
    {
        std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(QStringLiteral("guide_example")));
        QVERIFY(fixture);
        DesignRecord &r = fixture->record;
        r.dd1 = 100;
        r.dd2 = 355;
        r.a0 = 600;
        r.lengthBasis = {600, 100, 355};
        r.Ld0 = 1941.81f;
        r.Ld = 200;
        r.a = float(CentreDistance(r.Ld, r.Ld0, r.a0).value());
        QCOMPARE(r.a, -271.f);
        r.alpha1 = WrapAngle(r.dd1, r.dd2, r.a).value();
        r.v = BeltSpeed(r.dd1, r.n1).value();
        r.F0 = InitialTension(r.q, r.v, r.Kalpha, r.Pc, r.z).value();
        r.FQ = ShaftLoad(r.z, r.F0, r.alpha1).value();
        const DesignReport report = ComposeReport(r, fixture->list, kDate);
        const QStringList lines = Lines(report);
        QVERIFY2(lines.contains(QStringLiteral("a ≈ a_{0} + (L_{d} − L_{d}')/2 = 600 + (200 − 1941.81)/2 ≈ -271 mm")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.contains(
            QStringLiteral("校核：a = -271 mm ≤ 0，不合格：所取L_{d}过小，L_{d}应在L_{d}' = 1941.81 mm附近选取")));
        QVERIFY(lines.contains(QStringLiteral("校核：α_{1} = ") + RealText(r.alpha1)
                               + QStringLiteral("°由不大于0的中心距算得，不合格")));
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QStringLiteral("≥ 120°，合格")), qPrintable(line));
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // A type the designer chose against the chart is said to be the designer's choice, then where
    // the chart puts the point.
    void typeAgainstTheChart()
    {
        const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(QStringLiteral("spoked_pulley")));
        QVERIFY(fixture);
        const DesignReport report = ComposeReport(fixture->record, fixture->list, kDate);
        const QList<ReportLine> lines = SectionLines(report, QStringLiteral("三、"));
        QCOMPARE(lines.first().text, QStringLiteral("设计者选用B型（P_{c} = 9 kW，n_{1} = 1450 r/min）"));
        QCOMPARE(lines.first().result, QStringLiteral("B型"));
        QVERIFY(lines.last().text.contains(QStringLiteral("的点位于A型区域，与所选B型不同")));
        for (const ReportLine &line : lines)
            QVERIFY2(!line.text.contains(QStringLiteral("选型图选定")), qPrintable(line.text));
    }

    // A speed-up drive loads its shafts by the small pulley's wrap angle, pulley 2's.
    void speedUpShaftLoad()
    {
        std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(QStringLiteral("guide_example")));
        QVERIFY(fixture);
        DesignRecord &r = fixture->record;
        std::swap(r.n1, r.n2);
        std::swap(r.dd1, r.dd2);
        r.alpha1 = WrapAngle(r.dd1, r.dd2, r.a).value();
        QVERIFY(r.alpha1 > 180);
        r.FQ = ShaftLoad(r.z, r.F0, r.alpha1).value();
        const float alpha2 = DrivenWrapAngle(r.dd1, r.dd2, r.a).value();
        const QString expected = QStringLiteral("F_{Q} = 2 z F_{0} sin(α_{2}/2) = 2 × 4 × 155.71 × sin(") + RealText(alpha2)
                                 + QStringLiteral("°/2) = ") + RealText(r.FQ) + QStringLiteral(" N");
        const QStringList lines = Lines(ComposeReport(r, fixture->list, kDate));
        QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(FalseRelations(expected).isEmpty());
    }

    // With the shaft's diameter typed, a solid pulley is checked against dd ≤ (2.5～3)ds.
    void solidPulleyAgainstTheShaft_data()
    {
        QTest::addColumn<float>("ds");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("result");
        const QString head = QStringLiteral("校核：实心式结构宜 d_{d1} ≤ (2.5～3)d_{s}：d_{s} = ");
        QTest::newRow("within 2.5 ds") << 50.f << head + "50 mm，d_{d1} = 112 mm ≤ 2.5d_{s} = 125 mm，满足"
                                       << "满足";
        QTest::newRow("between 2.5 and 3 ds")
            << 40.f << head + "40 mm，2.5d_{s} = 100 mm < d_{d1} = 112 mm ≤ 3d_{s} = 120 mm，满足"
            << "满足";
        QTest::newRow("above 3 ds") << 30.f << head + "30 mm，d_{d1} = 112 mm > 3d_{s} = 90 mm，不满足，宜采用腹板式结构"
                                    << "不满足";
    }
    void solidPulleyAgainstTheShaft()
    {
        QFETCH(float, ds);
        QFETCH(QString, check);
        QFETCH(QString, result);
        const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(QStringLiteral("guide_example")));
        QVERIFY(fixture);
        ReportInputs inputs;
        inputs.ds1 = ds;
        inputs.ds2 = ds;  // pulley 2 is spoked: no such check
        const DesignReport report = ComposeReport(fixture->record, fixture->list, kDate, inputs);
        int checks = 0;
        for (const ReportLine &line : SectionLines(report, QStringLiteral("八、")))
            if (line.text.contains(QStringLiteral("(2.5～3)d_{s}"))) {
                ++checks;
                QCOMPARE(line.text, check);
                QCOMPARE(line.result, result);
            }
        QCOMPARE(checks, 1);
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        // Without a shaft diameter there is nothing to check against.
        const DesignReport plain = ComposeReport(fixture->record, fixture->list, kDate);
        for (const ReportLine &line : SectionLines(plain, QStringLiteral("八、")))
            QVERIFY(!line.text.contains(QStringLiteral("(2.5～3)d_{s}")));
    }

    // The program's selection chart puts every region's own letter mark in that region, and the
    // worked examples where their textbooks read them.
    void chartRegions()
    {
        for (const refdata::ChartMark &mark : refdata::Data().regions)
            QCOMPARE(ChartTypeAt(float(mark.at.x()), float(mark.at.y())).value_or(QString()), mark.text);
        QCOMPARE(ChartTypeAt(8.25f, 1440).value_or(QString()), QStringLiteral("A"));
        QCOMPARE(ChartTypeAt(8.8f, 1440).value_or(QString()), QStringLiteral("A"));
        QVERIFY(!ChartTypeAt(0.5f, 1440));
        QVERIFY(!ChartTypeAt(10, 8000));
    }

    // KA is read from a row that spans the starts and the hours a day: a value in the row's range,
    // or within 5 % of it, is not flagged.
    void kaRange_data()
    {
        QTest::addColumn<float>("KA");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("low end") << 1.f << false;
        QTest::newRow("inside") << 1.15f << false;
        QTest::newRow("5 % above") << 1.36f << false;
        QTest::newRow("far above") << 1.4f << true;
        QTest::newRow("6 % below") << 0.94f << true;
    }
    void kaRange()
    {
        QFETCH(float, KA);
        QFETCH(bool, flagged);
        DesignRecord r;
        r.loadType = QStringLiteral("载荷平稳");
        const TableLookup t = LookUpKa(r);
        QCOMPARE(t.value.value_or(0), 1.f);
        QCOMPARE(t.upper.value_or(0), 1.3f);
        QCOMPARE(DiffersFromTable(t, KA), flagged);
    }
};

QTEST_GUILESS_MAIN(TestReportCompose)
#include "tst_report_compose.moc"
