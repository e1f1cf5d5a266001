// The design file's bytes: what the writer gives the reader gets back, and every broken file is
// refused with the reason the designer is shown.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "core/design_file_format.h"

namespace {

DesignFile FullDesign()
{
    DesignFile d;
    d.step = 5;
    d.complete = true;
    d.P = QStringLiteral("7.5");
    d.n1 = QStringLiteral("1440");
    d.epsilon = QStringLiteral(".01");
    d.n2 = QStringLiteral("630");
    d.loadType = QStringLiteral("载荷变化较小");
    d.KA = QStringLiteral("1.2");
    d.beltType = QStringLiteral("A型");
    d.dd1 = QStringLiteral("100");
    d.dd2 = QStringLiteral("2.8e2");
    d.speedAcceptedOutsideRange = true;
    d.a0 = QStringLiteral("500.");
    d.Ld = QStringLiteral("1400");
    d.angleAcceptedOutsideRange = true;
    d.P1 = QStringLiteral("1.32");
    d.deltaP1 = QStringLiteral("0.17");
    d.Kalpha = QStringLiteral("0.97");
    d.KL = QStringLiteral("0.96");
    d.beltCountAccepted = true;
    d.title = {QStringLiteral("张三"),   QStringLiteral("机械（1）班"), QStringLiteral("2026001"),
               QStringLiteral("王老师"), QString(40, QChar(0x65E5)),    QStringLiteral("电动机（软起动）"),
               QStringLiteral("8")};
    d.ds1 = QStringLiteral("28.5");
    d.ds2 = QStringLiteral("40.");
    return d;
}

QByteArray Patched(const char *member, const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(WriteDesignFile(FullDesign())).object();
    const QString key = QString::fromLatin1(member);
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        root.insert(key, value);
    } else {
        QJsonObject step = root.value(key.left(dot)).toObject();
        step.insert(key.mid(dot + 1), value);
        root.insert(key.left(dot), step);
    }
    return QJsonDocument(root).toJson();
}

}  // namespace

class TestDesignFile : public QObject
{
    Q_OBJECT
private slots:
    void writtenDesignReadsBackEqual_data();
    void writtenDesignReadsBackEqual();
    void fileIsVersionedUtf8Json();
    void reportTextsAreOptional();
    void step5ResultsNeedVersion2_data();
    void step5ResultsNeedVersion2();
    void brokenFileIsRefused_data();
    void brokenFileIsRefused();
};

void TestDesignFile::writtenDesignReadsBackEqual_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("complete");
    for (int step = 1; step <= 5; ++step)
        for (bool complete : {false, true})
            QTest::addRow("step %d%s", step, complete ? " complete" : "") << step << complete;
}

// The steps after the one on show are not part of the design the file keeps.
void TestDesignFile::writtenDesignReadsBackEqual()
{
    QFETCH(int, step);
    QFETCH(bool, complete);
    DesignFile d = FullDesign();
    d.step = step;
    d.complete = complete;
    if (step < 4)
        d.P1 = d.deltaP1 = d.Kalpha = d.KL = QString(), d.beltCountAccepted = false;
    if (step < 3)
        d.a0 = d.Ld = QString(), d.angleAcceptedOutsideRange = false;
    if (step < 2)
        d.beltType = d.dd1 = d.dd2 = QString(), d.speedAcceptedOutsideRange = false;
    QString reason;
    const std::optional<DesignFile> read = ReadDesignFile(WriteDesignFile(d), &reason);
    QVERIFY2(read, qPrintable(reason));
    QVERIFY(*read == d);
}

void TestDesignFile::fileIsVersionedUtf8Json()
{
    const QByteArray bytes = WriteDesignFile(FullDesign());
    QVERIFY(bytes.contains("载荷变化较小"));  // UTF-8, never GBK or escapes
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("vbelt-design"));
    QCOMPARE(root.value(QStringLiteral("version")).toInt(), 1);
}

// The title block and the shaft diameters are one optional member, left out when all are empty,
// that an older reader ignores as it ignores every member it does not know.
void TestDesignFile::reportTextsAreOptional()
{
    DesignFile d = FullDesign();
    QJsonObject report = QJsonDocument::fromJson(WriteDesignFile(d)).object().value(QStringLiteral("report")).toObject();
    QCOMPARE(report.value(QStringLiteral("designer")).toString(), QStringLiteral("张三"));
    QCOMPARE(report.value(QStringLiteral("class")).toString(), QStringLiteral("机械（1）班"));
    QCOMPARE(report.value(QStringLiteral("ds2")).toString(), QStringLiteral("40."));
    d.title = {};
    d.ds1 = d.ds2 = QString();
    QVERIFY(!QJsonDocument::fromJson(WriteDesignFile(d)).object().contains(QStringLiteral("report")));
    d.ds2 = QStringLiteral("40");
    report = QJsonDocument::fromJson(WriteDesignFile(d)).object().value(QStringLiteral("report")).toObject();
    QCOMPARE(report.keys(), QStringList{QStringLiteral("ds2")});
    // A file written before: no member "report", and one the reader does not know.
    QJsonObject root = QJsonDocument::fromJson(WriteDesignFile(FullDesign())).object();
    root.remove(QStringLiteral("report"));
    root.insert(QStringLiteral("comment"), QStringLiteral("by hand"));
    const std::optional<DesignFile> read = ReadDesignFile(QJsonDocument(root).toJson(), nullptr);
    QVERIFY(read);
    QVERIFY(read->title.isEmpty());
    QVERIFY(read->ds1.isEmpty() && read->ds2.isEmpty());
    QCOMPARE(read->P, QStringLiteral("7.5"));
}

void TestDesignFile::step5ResultsNeedVersion2_data()
{
    QTest::addColumn<bool>("F0");
    QTest::addColumn<bool>("FQ");
    QTest::addColumn<int>("version");
    QTest::newRow("none pressed") << false << false << 1;
    QTest::newRow("张紧力F0") << true << false << 2;
    QTest::newRow("张紧力F0 and 轴载荷FQ") << true << true << 2;
}

// A step 5 left between its buttons keeps which results it showed, in a member only version 2
// has; a file without it stays version 1 for the copies that read no later one.
void TestDesignFile::step5ResultsNeedVersion2()
{
    QFETCH(bool, F0);
    QFETCH(bool, FQ);
    QFETCH(int, version);
    DesignFile d = FullDesign();
    d.complete = false;
    d.F0Shown = F0;
    d.FQShown = FQ;
    const QByteArray bytes = WriteDesignFile(d);
    QCOMPARE(QJsonDocument::fromJson(bytes).object().value(QStringLiteral("version")).toInt(), version);
    QString reason;
    const std::optional<DesignFile> read = ReadDesignFile(bytes, &reason);
    QVERIFY2(read, qPrintable(reason));
    QVERIFY(*read == d);
    // A version-1 file as the copies before wrote it still opens.
    QJsonObject root = QJsonDocument::fromJson(bytes).object();
    root.insert(QStringLiteral("version"), 1);
    root.remove(QStringLiteral("step5"));
    const std::optional<DesignFile> old = ReadDesignFile(QJsonDocument(root).toJson(), &reason);
    QVERIFY2(old, qPrintable(reason));
    QVERIFY(!old->F0Shown && !old->FQShown);
    // Once step 5 is complete, its buttons say no more than `complete`.
    d.complete = true;
    QCOMPARE(QJsonDocument::fromJson(WriteDesignFile(d)).object().value(QStringLiteral("version")).toInt(), 1);
}

void TestDesignFile::brokenFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray good = WriteDesignFile(FullDesign());
    const QString field = QStringLiteral("文件中的“%1”不是本程序能读的值。");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("文件不是JSON格式的设计文件。");
    QTest::newRow("not JSON") << QByteArray("P=7.5\r\nn1=1440\r\n") << QStringLiteral("文件不是JSON格式的设计文件。");
    QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("文件不完整，可能在保存时被截断。");
    QTest::newRow("non-UTF-8 (GBK)") << QByteArray(good).replace("载荷变化较小", "\xd4\xd8\xba\xc9\xb1\xe4\xbb\xaf")
                                     << QStringLiteral("文件不是UTF-8编码的文本。");
    QTest::newRow("NUL byte") << QByteArray(good).insert(5, '\0') << QStringLiteral("文件不是UTF-8编码的文本。");
    QTest::newRow("huge") << (good + QByteArray(kDesignFileMaxBytes, ' '))
                          << QStringLiteral("文件太大，不是本程序保存的设计文件。");
    QTest::newRow("JSON array") << QByteArray("[1,2]") << QStringLiteral("文件不是V带传动设计文件。");
    QTest::newRow("another format") << Patched("format", QStringLiteral("vbelt-report"))
                                    << QStringLiteral("文件不是V带传动设计文件。");
    QTest::newRow("newer version") << Patched(
        "version", 3) << QStringLiteral("文件由较新版本的程序保存（版本3），本程序只能打开版本2及以前的设计文件。");
    QTest::newRow("version as text") << Patched("version", QStringLiteral("1")) << QStringLiteral("文件的版本号无效。");
    QTest::newRow("version 0") << Patched("version", 0) << QStringLiteral("文件的版本号无效。");
    QTest::newRow("version 1.5") << Patched("version", 1.5) << QStringLiteral("文件的版本号无效。");
    QTest::newRow("step 0") << Patched("step", 0) << field.arg(QStringLiteral("step"));
    QTest::newRow("step 6") << Patched("step", 6) << field.arg(QStringLiteral("step"));
    QTest::newRow("step 2.5") << Patched("step", 2.5) << field.arg(QStringLiteral("step"));
    QTest::newRow("step huge") << Patched("step", 1e308) << field.arg(QStringLiteral("step"));
    QTest::newRow("no step 3") << Patched("step3", QJsonValue()) << field.arg(QStringLiteral("step3"));
    QTest::newRow("P as number") << Patched("step1.P", 7.5) << field.arg(QStringLiteral("P"));
    QTest::newRow("P with exponent") << Patched("step1.P", QStringLiteral("1e999")) << field.arg(QStringLiteral("P"));
    QTest::newRow("P negative") << Patched("step1.P", QStringLiteral("-5")) << field.arg(QStringLiteral("P"));
    QTest::newRow("P two points") << Patched("step1.P", QStringLiteral("1.2.3")) << field.arg(QStringLiteral("P"));
    QTest::newRow("n1 too long") << Patched("step1.n1", QStringLiteral("123456789")) << field.arg(QStringLiteral("n1"));
    QTest::newRow("KA nan") << Patched("step1.KA", QStringLiteral("nan")) << field.arg(QStringLiteral("KA"));
    QTest::newRow("unknown load") << Patched("step1.loadType", QStringLiteral("载荷很大"))
                                  << field.arg(QStringLiteral("loadType"));
    QTest::newRow("unknown belt type") << Patched("step2.beltType", QStringLiteral("F型"))
                                       << field.arg(QStringLiteral("beltType"));
    QTest::newRow("dd2 words") << Patched("step2.dd2", QStringLiteral("two hundred")) << field.arg(QStringLiteral("dd2"));
    QTest::newRow("answer as text") << Patched("step3.angleAcceptedOutsideRange", QStringLiteral("是"))
                                    << field.arg(QStringLiteral("angleAcceptedOutsideRange"));
    QTest::newRow("Ld infinite") << Patched("step3.Ld", QStringLiteral("inf")) << field.arg(QStringLiteral("Ld"));
    {
        DesignFile between = FullDesign();
        between.complete = false;
        between.F0Shown = true;
        QJsonObject root = QJsonDocument::fromJson(WriteDesignFile(between)).object();
        root.insert(QStringLiteral("step5"), QJsonObject{{"FQ", true}});
        QTest::newRow("FQ without F0") << QJsonDocument(root).toJson() << field.arg(QStringLiteral("FQ"));
        root.insert(QStringLiteral("step5"), QJsonObject{{"F0", 1}});
        QTest::newRow("F0 as number") << QJsonDocument(root).toJson() << field.arg(QStringLiteral("F0"));
    }
    QTest::newRow("KL as object") << Patched("step4.KL", QJsonObject{}) << field.arg(QStringLiteral("KL"));
    QTest::newRow("report as text") << Patched("report", QStringLiteral("张三")) << field.arg(QStringLiteral("report"));
    QTest::newRow("designer as number") << Patched("report.designer", 3) << field.arg(QStringLiteral("designer"));
    QTest::newRow("class longer than its box")
        << Patched("report.class", QString(41, QChar(0x73ED))) << field.arg(QStringLiteral("class"));
    QTest::newRow("number with a line break")
        << Patched("report.number", QStringLiteral("2026\r\n001")) << field.arg(QStringLiteral("number"));
    QTest::newRow("teacher with a tab") << Patched("report.teacher", QStringLiteral("王\t老师"))
                                        << field.arg(QStringLiteral("teacher"));
    QTest::newRow("date with a line separator")
        << Patched("report.date", QStringLiteral("6月\u20281日")) << field.arg(QStringLiteral("date"));
    QTest::newRow("designer with a lone surrogate")
        << QByteArray(Patched("report.designer", QStringLiteral("SURROGATE")).replace("SURROGATE", "\\ud800"))
        << field.arg(QStringLiteral("designer"));
    QTest::newRow("ds1 with three decimals")
        << Patched("report.ds1", QStringLiteral("28.125")) << field.arg(QStringLiteral("ds1"));
    QTest::newRow("ds1 ending in a line break")
        << Patched("report.ds1", QStringLiteral("28\n")) << field.arg(QStringLiteral("ds1"));
    QTest::newRow("date ending in a line break")
        << Patched("report.date", QStringLiteral("6月1日\n")) << field.arg(QStringLiteral("date"));
    QTest::newRow("ds2 as number") << Patched("report.ds2", 40) << field.arg(QStringLiteral("ds2"));
    QTest::newRow("ds2 negative") << Patched("report.ds2", QStringLiteral("-40")) << field.arg(QStringLiteral("ds2"));
}

void TestDesignFile::brokenFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString why;
    QVERIFY(!ReadDesignFile(bytes, &why));
    QCOMPARE(why, reason);
}

QTEST_APPLESS_MAIN(TestDesignFile)
#include "tst_design_file_format.moc"
