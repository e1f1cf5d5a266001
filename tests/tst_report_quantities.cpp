#include <QRegularExpression>
#include <QTest>

#include "core/design_record.h"
#include "core/design_report.h"
#include "testkit_formula.h"
#include "testkit_record.h"

// The quantities a teacher and the belt-design tools expect besides the design steps' own: the
// forces in the belt, the span and the installation check, the capacity margin, the flex count,
// the shaft torques, the web and the spokes, the task at the top and the closing verdict. The
// expected numbers are worked by hand from the golden designs' records (tests/data/reports).
namespace {

const QDate kDate(2026, 3, 9);

RecordFixture Fixture(const QString &design)
{
    const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(design));
    return fixture.value_or(RecordFixture{});
}

// Every clause of the report (between "：", "，" and "；"), as written.
QStringList Clauses(const DesignReport &report)
{
    static const QRegularExpression separators(QStringLiteral("[：，；]"));
    QStringList clauses;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines)
            for (const QString &clause : line.text.split(separators))
                clauses << clause.trimmed();
    return clauses;
}

// What the first clause starting with the words says last: the value after its last " = ".
QString ValueOf(const DesignReport &report, const QString &start)
{
    for (const QString &clause : Clauses(report))
        if (clause.startsWith(start))
            return clause.section(QStringLiteral(" = "), -1);
    return QStringLiteral("(no clause starting with %1)").arg(start);
}

QStringList SectionTexts(const DesignReport &report, const QString &heading)
{
    QStringList texts;
    for (const ReportSection &section : report.sections)
        if (section.heading == heading)
            for (const ReportLine &line : section.lines)
                texts << line.text;
    return texts;
}

}  // namespace

class TestReportQuantities : public QObject
{
    Q_OBJECT
private slots:
    void quantities_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<float>("ds2");  // the shaft of pulley 2 typed in the window, 0 for none
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("value");

        // Worked by hand: Fe = 1000 × 8.8/7.54, F1,2 = 196.11 ± 1167.11/10, qv² = 0.1 × 7.54²,
        // t = √(750² − 90²), u = 2 × 7.54/2.108, 5 × 2.09 × 0.95 × 0.99/8.8, 9550 × 8/1440 and /509.14,
        // y = 0.016t, G = 0.064F0, dr = 280 − 2(8.7 + 6), B = 80.
        // clang-format off
        QTest::newRow("web: effective pull") << "web_pulley" << 0.f << "有效拉力 F_{e}" << "1167.11 N";
        QTest::newRow("web: tight side") << "web_pulley" << 0.f << "每根V带的紧边拉力 F_{1}" << "312.82 N";
        QTest::newRow("web: slack side") << "web_pulley" << 0.f << "每根V带的松边拉力 F_{2}" << "79.4 N";
        QTest::newRow("web: centrifugal") << "web_pulley" << 0.f << "离心拉力 F_{c}" << "5.69 N";
        QTest::newRow("web: span") << "web_pulley" << 0.f << "带的跨距" << "744.58 mm";
        QTest::newRow("web: flex count") << "web_pulley" << 0.f << "带的绕转次数" << "7.15 次/s";
        QTest::newRow("web: capacity margin") << "web_pulley" << 0.f << "传动能力裕度 z" << "1.12";
        QTest::newRow("web: driving torque") << "web_pulley" << 0.f << "主动轴转矩 T_{1}" << "53.06 N·m";
        QTest::newRow("web: driven torque") << "web_pulley" << 0.f << "从动轴转矩 T_{2}" << "150.06 N·m";
        QTest::newRow("web: test deflection") << "web_pulley" << 0.f << "检验挠度 y" << "11.91 mm";
        QTest::newRow("web: test force") << "web_pulley" << 0.f << "检验力 G" << "12.55 N";
        QTest::newRow("web: rim") << "web_pulley" << 0.f << "轮缘内径 d_{r2}" << "250.6 mm";
        QTest::newRow("web: web at least") << "web_pulley" << 0.f << "B/7" << "11.43 mm";
        QTest::newRow("web: web at most") << "web_pulley" << 0.f << "B/4" << "20 mm";
        QTest::newRow("web: balancing speed") << "web_pulley" << 0.f << "5 m/s < v" << "7.54 m/s ≤ 25 m/s";
        QTest::newRow("web: balancing") << "web_pulley" << 0.f << "带轮应作" << "带轮应作静平衡";
        // ds2 = 40: d1 = 80, dr − d1 = 170.6 ≥ 100, D0 = 330.6/2, d0 = 0.2 and 0.3 × 170.6.
        QTest::newRow("holes: hub") << "web_pulley" << 40.f << "取轮毂外径 d_{1}" << "80 mm";
        QTest::newRow("holes: room") << "web_pulley" << 40.f << "d_{r2} − d_{1}" << "170.6 mm ≥ 100 mm";
        QTest::newRow("holes: circle") << "web_pulley" << 40.f << "孔的分布圆直径 D_{0}" << "165.3 mm";
        QTest::newRow("holes: least") << "web_pulley" << 40.f << "0.2 × 170.6" << "34.12 mm";
        QTest::newRow("holes: most") << "web_pulley" << 40.f << "0.3 × 170.6" << "51.18 mm";
        // ds2 = 100: d1 = 200, dr − d1 = 50.6 < 100.
        QTest::newRow("no holes") << "web_pulley" << 100.f << "d_{r2} − d_{1}" << "50.6 mm < 100 mm";
        // B-type, z = 4, F0 = 185.97, v = 11.39, a = 765, dd 150/450, P 7.5 at n2 = 500, four spokes.
        QTest::newRow("spoked: effective pull") << "spoked_pulley" << 0.f << "有效拉力 F_{e}" << "790.17 N";
        QTest::newRow("spoked: tight side") << "spoked_pulley" << 0.f << "每根V带的紧边拉力 F_{1}" << "284.74 N";
        QTest::newRow("spoked: slack side") << "spoked_pulley" << 0.f << "每根V带的松边拉力 F_{2}" << "87.2 N";
        QTest::newRow("spoked: centrifugal") << "spoked_pulley" << 0.f << "离心拉力 F_{c}" << "22.05 N";
        QTest::newRow("spoked: span") << "spoked_pulley" << 0.f << "带的跨距" << "750.15 mm";
        QTest::newRow("spoked: flex count") << "spoked_pulley" << 0.f << "带的绕转次数" << "9.11 次/s";
        QTest::newRow("spoked: capacity margin") << "spoked_pulley" << 0.f << "传动能力裕度 z" << "1.2";
        QTest::newRow("spoked: driven torque") << "spoked_pulley" << 0.f << "从动轴转矩 T_{2}" << "149.69 N·m";
        QTest::newRow("spoked: test force") << "spoked_pulley" << 0.f << "检验力 G" << "11.9 N";
        QTest::newRow("spoked: rim") << "spoked_pulley" << 0.f << "轮缘内径 d_{r2}" << "413.4 mm";
        QTest::newRow("spoked: h1") << "spoked_pulley" << 0.f << "轮辐在轮毂处的高度 h_{1}" << "45.05 mm";
        QTest::newRow("spoked: h2") << "spoked_pulley" << 0.f << "h_{2} = 0.8h_{1}" << "36.04 mm";
        QTest::newRow("spoked: a1") << "spoked_pulley" << 0.f << "a_{1} = 0.4h_{1}" << "18.02 mm";
        QTest::newRow("spoked: a2") << "spoked_pulley" << 0.f << "a_{2} = 0.8a_{1}" << "14.42 mm";
        QTest::newRow("spoked: f1") << "spoked_pulley" << 0.f << "f_{1} = 0.2h_{1}" << "9.01 mm";
        QTest::newRow("spoked: f2") << "spoked_pulley" << 0.f << "f_{2} = 0.2h_{2}" << "7.21 mm";
        // The guide's example: P 5.5 kW, n2 = 500, four spokes on dd2 = 315.
        QTest::newRow("guide: h1") << "guide_example" << 0.f << "轮辐在轮毂处的高度 h_{1}" << "40.63 mm";
        QTest::newRow("guide: f1") << "guide_example" << 0.f << "f_{1} = 0.2h_{1}" << "8.13 mm";
        QTest::newRow("guide: tight side") << "guide_example" << 0.f << "每根V带的紧边拉力 F_{1}" << "244.06 N";
        QTest::newRow("guide: slack side") << "guide_example" << 0.f << "每根V带的松边拉力 F_{2}" << "67.36 N";
        QTest::newRow("guide: span") << "guide_example" << 0.f << "带的跨距" << "442.51 mm";
        QTest::newRow("guide: flex count") << "guide_example" << 0.f << "带的绕转次数" << "10.7 次/s";
        QTest::newRow("guide: driving torque") << "guide_example" << 0.f << "主动轴转矩 T_{1}" << "35.98 N·m";
        // A slow Z-type drive: P = 1.1 kW over n2' = 398.75 r/min, F0 = 41.35 N.
        QTest::newRow("slow: driven torque") << "slow_belt_accepted" << 0.f << "从动轴转矩 T_{2}" << "26.34 N·m";
        QTest::newRow("slow: test force") << "slow_belt_accepted" << 0.f << "检验力 G" << "2.65 N";
        // clang-format on
    }
    void quantities()
    {
        QFETCH(QString, design);
        QFETCH(float, ds2);
        QFETCH(QString, start);
        QFETCH(QString, value);
        const RecordFixture fixture = Fixture(design);
        QVERIFY(!fixture.list.isEmpty());
        ReportInputs inputs;
        if (ds2 > 0)
            inputs.ds2 = ds2;
        const DesignReport report = ComposeReport(fixture.record, fixture.list, kDate, inputs);
        QCOMPARE(ValueOf(report, start), value);
        const QStringList broken = FalseRelations(report);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // The task heads the report, and KA is reasoned from the working conditions typed: the table's
    // cell, both starts' cells when the prime mover does not say, or the designer's choice.
    void loadFactorReasoning_data()
    {
        QTest::addColumn<QString>("primeMover");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("line");

        // web_pulley: 载荷平稳, KA = 1.1; its row reads 1, 1.1, 1.2 (soft) and 1.1, 1.2, 1.3 (loaded).
        QTest::newRow("none typed")
            << ""
            << ""
            << "未给出原动机类型和每天工作小时，K_{A} = 1.1由设计者在工况系数表“载荷平稳”一行的取值范围中选取";
        QTest::newRow("soft start, 12 h")
            << "交流电动机（软起动）"
            << "12"
            << "按工况系数表（载荷平稳，每天工作10～16小时，软起动）K_{A}为1.1，取 K_{A} = 1.1";
        QTest::newRow("loaded start, 8 h")
            << "负载启动的电动机"
            << "8小时"
            << "按工况系数表（载荷平稳，每天工作少于10小时，负载起动）K_{A}为1.1，取 K_{A} = 1.1";
        QTest::newRow("loaded start, 20 h")
            << "负载起动"
            << "20"
            << "按工况系数表（载荷平稳，每天工作多于16小时，负载起动）K_{A}为1.3，设计者取 K_{A} = 1.1";
        QTest::newRow("start not said")
            << "柴油机"
            << "16"
            << "按工况系数表（载荷平稳，每天工作10～16小时）K_{A}为1.1～1.2（原动机类型未指明软起动或负载起动），取 K_{A} = 1.1";
        QTest::newRow("hours not a number")
            << "软起动"
            << "两班"
            << "每天工作小时“两班”不是0～24之间的小时数，K_{A} = 1.1由设计者在工况系数表“载荷平稳”一行的取值范围中选取";
        QTest::newRow("hours not said")
            << "软起动"
            << ""
            << "未给出每天工作小时，K_{A} = 1.1由设计者在工况系数表“载荷平稳”一行的取值范围中选取";
    }
    void loadFactorReasoning()
    {
        QFETCH(QString, primeMover);
        QFETCH(QString, hours);
        QFETCH(QString, line);
        const RecordFixture fixture = Fixture(QStringLiteral("web_pulley"));
        ReportInputs inputs;
        inputs.title.primeMover = primeMover;
        inputs.title.hoursPerDay = hours;
        const DesignReport report = ComposeReport(fixture.record, fixture.list, kDate, inputs);
        QVERIFY(!report.sections.isEmpty());
        QCOMPARE(report.sections.first().heading, QStringLiteral("设计任务书"));
        const QStringList brief = SectionTexts(report, QStringLiteral("设计任务书"));
        QVERIFY2(brief.value(0).contains(QStringLiteral("P = 8 kW"))
                     && brief.value(0).contains(QStringLiteral("n_{1} = 1440 r/min"))
                     && brief.value(0).contains(QStringLiteral("n_{2} = 500 r/min")),
                 qPrintable(brief.value(0)));
        QVERIFY(brief.contains(QStringLiteral("工作条件：工作机载荷性质为“载荷平稳”")));
        if (!primeMover.isEmpty())
            QVERIFY(brief.contains(QStringLiteral("原动机类型：") + primeMover));
        if (!hours.isEmpty())
            QVERIFY(brief.contains(QStringLiteral("每天工作小时：") + hours));
        const QStringList power = SectionTexts(report, QStringLiteral("二、计算功率"));
        QVERIFY2(power.contains(line), qPrintable(power.join(QLatin1Char('\n'))));
        // A KA other than the cell's is flagged beside it, as the other table values are.
        const qsizetype at = power.indexOf(line);
        const bool designers = line.contains(QStringLiteral("设计者取"));
        QCOMPARE(power.value(at + 1).startsWith(QStringLiteral("按所给工作条件查表值为")), designers);
        if (designers)
            QCOMPARE(power.value(at + 1), QStringLiteral("按所给工作条件查表值为1.3，请核对所取数值"));
    }

    // The closing verdict lists every check that failed, the added ones among them; a design
    // that passes them all says so.
    void conclusion_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<float>("value");
        QTest::addColumn<QStringList>("verdict");  // the verdict's lines before the notices' pointer

        QTest::newRow("all pass") << "" << 0.f << QStringList{"以上各项校核均合格"};
        // F0 = 50: F2 = 50 − 1167.11/10.
        QTest::newRow("slack side not pulling")
            << "F0" << 50.f
            << QStringList{"以下1项校核不合格，设计须修改：",
                           "张紧力与轴上载荷：F_{2} = -66.71 N ≤ 0，不合格：松边拉力须为正值，否则V带打滑，应加大张紧力"};
        // z = 4: 4 × 2.09 × 0.95 × 0.99/8.8 = 0.893.
        QTest::newRow("belts too few") << "z" << 4.f
                                       << QStringList{"以下1项校核不合格，设计须修改：",
                                                      "V带根数：传动能力裕度 0.89 < 1，不合格：V带根数不足以传递计算功率"};
        // Ld = 350 with v = 7.54: 2 × 7.54/0.35 = 43.09 a second, above the usual 40; a is left as
        // it was. The limit is advice, not a fault.
        QTest::newRow("belt flexed too often")
            << "Ld" << 350.f << QStringList{"以上各项校核均合格", "另有推荐条件未满足，见“五、中心距、基准长度与包角”"};
    }
    void conclusion()
    {
        QFETCH(QString, field);
        QFETCH(float, value);
        QFETCH(QStringList, verdict);
        RecordFixture fixture = Fixture(QStringLiteral("web_pulley"));
        if (field == QLatin1String("F0"))
            fixture.record.F0 = value;
        else if (field == QLatin1String("z"))
            fixture.record.z = value;
        else if (field == QLatin1String("Ld"))
            fixture.record.Ld = value;
        const DesignReport report = ComposeReport(fixture.record, fixture.list, kDate);
        QStringList shown = SectionTexts(report, QStringLiteral("十一、结论"));
        QVERIFY(!shown.isEmpty());
        // The golden design has one table value flagged; the verdict points to it.
        QCOMPARE(shown.takeLast(), QStringLiteral("另有1处所取数值与本程序表中数据不同或需核对，见各节标有“！”的行"));
        QCOMPARE(shown, verdict);
        if (field == QLatin1String("Ld"))
            QVERIFY(SectionTexts(report, QStringLiteral("五、中心距、基准长度与包角"))
                        .contains(
                            QStringLiteral("校核：u = 43.09 次/s > 40 次/s（普通V带通常的限值，本程序未能从公开资料核对），"
                                           "超出推荐范围：带的寿命将缩短，宜加大中心距")));
    }

    // The references name the standards and the books the tables follow.
    void references()
    {
        const RecordFixture fixture = Fixture(QStringLiteral("web_pulley"));
        const DesignReport report = ComposeReport(fixture.record, fixture.list, kDate);
        const QString text = SectionTexts(report, QStringLiteral("参考文献")).join(QLatin1Char('\n'));
        for (const QString &source : {QStringLiteral("GB/T 13575.1-92"), QStringLiteral("GB/T 10412-2002"),
                                      QStringLiteral("GB/T 11357-2008"), QStringLiteral("机械设计手册")})
            QVERIFY2(text.contains(source), qPrintable(source));
        QCOMPARE(report.sections.last().heading, QStringLiteral("参考文献"));
    }
};

QTEST_GUILESS_MAIN(TestReportQuantities)
#include "tst_report_quantities.moc"
