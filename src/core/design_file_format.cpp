#include "core/design_file_format.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

#include "core/design_math.h"
#include "core/number_text.h"
#include "core/reference_data.h"

QString ProposedDesignFileName() { return QStringLiteral("普通V带传动设计.vbelt"); }

namespace {

const QString kFormat = QStringLiteral("vbelt-design");

QJsonObject Step1(const DesignFile &d)
{
    QJsonObject o{{"P", d.P}, {"n1", d.n1}, {"epsilon", d.epsilon}, {"n2", d.n2}, {"KA", d.KA}};
    if (!d.loadType.isEmpty())
        o.insert(QStringLiteral("loadType"), d.loadType);
    return o;
}

QJsonObject Step2(const DesignFile &d)
{
    QJsonObject o{{"dd1", d.dd1}, {"speedAcceptedOutsideRange", d.speedAcceptedOutsideRange}};
    if (!d.beltType.isEmpty())
        o.insert(QStringLiteral("beltType"), d.beltType);
    if (!d.dd2.isEmpty())
        o.insert(QStringLiteral("dd2"), d.dd2);
    return o;
}

QJsonObject Step3(const DesignFile &d)
{
    QJsonObject o{{"a0", d.a0}, {"Ld", d.Ld}, {"angleAcceptedOutsideRange", d.angleAcceptedOutsideRange}};
    if (!d.lengthA0.isEmpty())
        o.insert(QStringLiteral("lengthBasis"), QJsonObject{{"a0", d.lengthA0}, {"dd1", d.lengthDd1}, {"dd2", d.lengthDd2}});
    if (!d.shownDd1.isEmpty())
        o.insert(QStringLiteral("shownLengthBasis"), QJsonObject{{"dd1", d.shownDd1}, {"dd2", d.shownDd2}});
    return o;
}

QJsonObject Step4(const DesignFile &d)
{
    QJsonObject o{{"P1", d.P1},
                  {"deltaP1", d.deltaP1},
                  {"Kalpha", d.Kalpha},
                  {"KL", d.KL},
                  {"beltCountAccepted", d.beltCountAccepted}};
    if (d.P1Emptied)
        o.insert(QStringLiteral("P1Emptied"), true);
    if (d.deltaP1Emptied)
        o.insert(QStringLiteral("deltaP1Emptied"), true);
    return o;
}

// Written only where it tells more than `complete`: a step 5 left between its buttons.
bool HasStep5(const DesignFile &d) { return d.step == 5 && !d.complete && d.F0Shown; }

QJsonObject Step5(const DesignFile &d)
{
    QJsonObject o{{"F0", d.F0Shown}};
    if (d.FQShown)
        o.insert(QStringLiteral("FQ"), true);
    return o;
}

// The title block's members, as report.ini names them too.
QJsonObject Report(const DesignFile &d)
{
    QJsonObject o;
    const std::pair<const char *, const QString *> members[] = {{"designer", &d.title.designer},
                                                                {"class", &d.title.className},
                                                                {"number", &d.title.number},
                                                                {"teacher", &d.title.teacher},
                                                                {"date", &d.title.date},
                                                                {"primeMover", &d.title.primeMover},
                                                                {"hours", &d.title.hoursPerDay},
                                                                {"ds1", &d.ds1},
                                                                {"ds2", &d.ds2}};
    for (const auto &[key, text] : members)
        if (!text->isEmpty())
            o.insert(QLatin1String(key), *text);
    return o;
}

// A reading that stops at the first member the design cannot hold, naming it.
class Reader
{
public:
    explicit Reader(QString *reason) : m_reason(reason) {}
    bool failed() const { return m_failed; }

    QJsonObject object(const QJsonObject &parent, const char *key, bool present)
    {
        const QJsonValue v = parent.value(QLatin1String(key));
        if (v.isUndefined() && !present)
            return {};
        if (!v.isObject())
            fail(key);
        return v.toObject();
    }

    // A text a number box could hold, as typing or a paste could give it, in the longest box.
    QString number(const QJsonObject &o, const char *key)
    {
        const QString text = string(o, key, 8);
        if (!IsTypableNumber(text, 8))
            fail(key);
        return text;
    }

    // The answer typed in the entry dialog: its own reading decides, this keeps out what no number is.
    QString entered(const QJsonObject &o, const char *key)
    {
        static const QRegularExpression plausible(QStringLiteral("^[0-9+\\-.eE ]*$"));
        const QString text = string(o, key, 24);
        if (!plausible.match(text).hasMatch())
            fail(key);
        return text;
    }

    // A field of the title block: any text a line of the report can show, as long as its box takes;
    // a surrogate left unpaired by a \u escape is no text.
    QString line(const QJsonObject &o, const char *key)
    {
        static const QRegularExpression typable(QRegularExpression::anchoredPattern(kTitleFieldPattern));
        const QString text = string(o, key, kTitleFieldMaxLength);
        if (QString::fromUtf8(text.toUtf8()) != text || !typable.match(text).hasMatch())
            fail(key);
        return text;
    }

    // A shaft diameter as its box takes it.
    QString diameter(const QJsonObject &o, const char *key)
    {
        static const QRegularExpression typable(QRegularExpression::anchoredPattern(kShaftDiameterPattern));
        const QString text = string(o, key, 7);
        if (!typable.match(text).hasMatch())
            fail(key);
        return text;
    }

    // A path as the system gives one: no control character, no longer than any system takes.
    QString path(const QJsonObject &o, const char *key)
    {
        const QString text = string(o, key, 32767);
        for (const QChar c : text)
            if (c.category() == QChar::Other_Control)
                fail(key);
        return text;
    }

    QString choice(const QJsonObject &o, const char *key, const QStringList &allowed)
    {
        const QString text = string(o, key, 16);
        if (!text.isEmpty() && !allowed.contains(text))
            fail(key);
        return text;
    }

    bool flag(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            fail(key);
        return v.toBool();
    }

    int integer(const QJsonObject &o, const char *key, int low, int high)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !(d >= low && d <= high) || d != std::floor(d)) {
            fail(key);
            return low;
        }
        return int(d);
    }

    void fail(const char *key)
    {
        if (m_failed)
            return;
        m_failed = true;
        *m_reason = QStringLiteral("文件中的“%1”不是本程序能读的值。").arg(QLatin1String(key));
    }

private:
    QString string(const QJsonObject &o, const char *key, int longest)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isString() || v.toString().size() > longest) {
            fail(key);
            return {};
        }
        return v.toString();
    }

    QString *m_reason;
    bool m_failed = false;
};

bool Fail(QString *reason, const QString &why)
{
    *reason = why;
    return false;
}

}  // namespace

QByteArray WriteDesignFile(const DesignFile &d)
{
    // A file without the step-5 member stays version 1, so that a copy before it opens the file.
    const int version = HasStep5(d) ? 2 : 1;
    QJsonObject root{{"format", kFormat}, {"version", version}, {"step", d.step}, {"complete", d.complete}};
    root.insert(QStringLiteral("step1"), Step1(d));
    if (d.step >= 2)
        root.insert(QStringLiteral("step2"), Step2(d));
    if (d.step >= 3)
        root.insert(QStringLiteral("step3"), Step3(d));
    if (d.step >= 4)
        root.insert(QStringLiteral("step4"), Step4(d));
    if (HasStep5(d))
        root.insert(QStringLiteral("step5"), Step5(d));
    if (const QJsonObject report = Report(d); !report.isEmpty())
        root.insert(QStringLiteral("report"), report);
    if (!d.designFile.isEmpty())
        root.insert(QStringLiteral("designFile"), d.designFile);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<DesignFile> ReadDesignFile(const QByteArray &bytes, QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    if (bytes.size() > kDesignFileMaxBytes) {
        Fail(reason, QStringLiteral("文件太大，不是本程序保存的设计文件。"));
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError() || text.contains(QChar(0))) {
        Fail(reason, QStringLiteral("文件不是UTF-8编码的文本。"));
        return std::nullopt;
    }
    QJsonParseError error;
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // A parse that ran to the end of the bytes met a file cut short.
        const bool cut = error.offset >= body.trimmed().size() || error.error == QJsonParseError::UnterminatedObject
                         || error.error == QJsonParseError::UnterminatedArray
                         || error.error == QJsonParseError::UnterminatedString;
        Fail(reason, cut && !body.trimmed().isEmpty() ? QStringLiteral("文件不完整，可能在保存时被截断。")
                                                      : QStringLiteral("文件不是JSON格式的设计文件。"));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != kFormat) {
        Fail(reason, QStringLiteral("文件不是V带传动设计文件。"));
        return std::nullopt;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1) {
        Fail(reason, QStringLiteral("文件的版本号无效。"));
        return std::nullopt;
    }
    if (version.toDouble() > DesignFile::kVersion) {
        Fail(reason, QStringLiteral("文件由较新版本的程序保存（版本%1），本程序只能打开版本%2及以前的设计文件。")
                         .arg(version.toDouble(), 0, 'f', 0)
                         .arg(DesignFile::kVersion));
        return std::nullopt;
    }

    const QStringList loadTypes = refdata::LoadCharacters();
    QStringList beltTypes;
    for (int i = 0; i < BeltTypeCount(); ++i)
        beltTypes << BeltTypeAt(i).name;

    Reader r(reason);
    DesignFile d;
    d.step = r.integer(root, "step", 1, 5);
    d.complete = r.flag(root, "complete");
    const QJsonObject s1 = r.object(root, "step1", true);
    d.P = r.number(s1, "P");
    d.n1 = r.number(s1, "n1");
    d.epsilon = r.number(s1, "epsilon");
    d.n2 = r.number(s1, "n2");
    d.loadType = r.choice(s1, "loadType", loadTypes);
    d.KA = r.number(s1, "KA");
    if (d.step >= 2) {
        const QJsonObject s2 = r.object(root, "step2", true);
        d.beltType = r.choice(s2, "beltType", beltTypes);
        d.dd1 = r.number(s2, "dd1");
        d.dd2 = r.entered(s2, "dd2");
        d.speedAcceptedOutsideRange = r.flag(s2, "speedAcceptedOutsideRange");
    }
    if (d.step >= 3) {
        const QJsonObject s3 = r.object(root, "step3", true);
        d.a0 = r.number(s3, "a0");
        d.Ld = r.number(s3, "Ld");
        d.angleAcceptedOutsideRange = r.flag(s3, "angleAcceptedOutsideRange");
        // Both are optional: a file without them replays the final texts only. One held whole.
        const QJsonObject length = r.object(s3, "lengthBasis", false);
        d.lengthA0 = r.number(length, "a0");
        d.lengthDd1 = r.number(length, "dd1");
        d.lengthDd2 = r.entered(length, "dd2");
        if (!length.isEmpty() && (d.lengthA0.isEmpty() || d.lengthDd1.isEmpty() || d.lengthDd2.isEmpty()))
            r.fail("lengthBasis");
        const QJsonObject shown = r.object(s3, "shownLengthBasis", false);
        d.shownDd1 = r.number(shown, "dd1");
        d.shownDd2 = r.entered(shown, "dd2");
        if (!shown.isEmpty() && (d.shownDd1.isEmpty() || d.shownDd2.isEmpty()))
            r.fail("shownLengthBasis");
    }
    if (d.step >= 4) {
        const QJsonObject s4 = r.object(root, "step4", true);
        d.P1 = r.number(s4, "P1");
        d.deltaP1 = r.number(s4, "deltaP1");
        d.Kalpha = r.number(s4, "Kalpha");
        d.KL = r.number(s4, "KL");
        d.beltCountAccepted = r.flag(s4, "beltCountAccepted");
        d.P1Emptied = r.flag(s4, "P1Emptied");
        d.deltaP1Emptied = r.flag(s4, "deltaP1Emptied");
    }
    // Optional, in a step 5 not yet complete: FQ follows F0.
    if (d.step == 5 && !d.complete) {
        const QJsonObject s5 = r.object(root, "step5", false);
        d.F0Shown = r.flag(s5, "F0");
        d.FQShown = r.flag(s5, "FQ");
        if (d.FQShown && !d.F0Shown)
            r.fail("FQ");
    }
    // Optional: a file without it leaves the report window's remembered title block.
    const QJsonObject report = r.object(root, "report", false);
    d.title.designer = r.line(report, "designer");
    d.title.className = r.line(report, "class");
    d.title.number = r.line(report, "number");
    d.title.teacher = r.line(report, "teacher");
    d.title.date = r.line(report, "date");
    d.title.primeMover = r.line(report, "primeMover");
    d.title.hoursPerDay = r.line(report, "hours");
    d.ds1 = r.diameter(report, "ds1");
    d.ds2 = r.diameter(report, "ds2");
    d.designFile = r.path(root, "designFile");
    if (r.failed())
        return std::nullopt;
    return d;
}
