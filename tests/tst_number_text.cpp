/*
 * Table-driven checks of the functions that turn numbers into text and text back into numbers.
 * Each _data slot fills a table, and the slot of the same name runs once per row, fetches the
 * columns by name and compares the result of one call. typableIsWhatTypingReaches works without a
 * table: it plays through typing in a small box and so ties IsTypableNumber to
 * NumericKeyMakesReadOnly. independentOfTheLocale changes process-wide state and puts it back
 * before it compares anything.
 */
#include <QSet>
#include <QTest>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>

#include "core/number_text.h"

// Number texts and reading numbers: every value the program shows goes through these.
class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void leadingValue_data();
    void leadingValue();
    void realText_data();
    void realText();
    void doubleText_data();
    void doubleText();
    void pattern_data();
    void pattern();
    void readBack_data();
    void readBack();
    void keyFilterDecision_data();
    void keyFilterDecision();
    void typableNumber_data();
    void typableNumber();
    void typableIsWhatTypingReaches();
    void fitsReal();
    void independentOfTheLocale();
};

// The rows describe a reader that takes digits and at most one point from the start of the text
// and stops at the first character that fits neither. So "1.2.3" gives 1.2 and "13e5" gives 13, as
// no exponent is read. "-3" and " 3" give 0, because reading stops before the first digit.
void TestNumberText::leadingValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("digits") << "1450" << 1450.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("stops at second point") << "1.2.3" << 1.2;
    QTest::newRow("stops at letter") << "13e5" << 13.0;
    QTest::newRow("no sign") << "-3" << 0.0;
    QTest::newRow("leading blank") << " 3" << 0.0;
    QTest::newRow("comma is not a point") << "1,5" << 1.0;
    QTest::newRow("zeros") << "00" << 0.0;
    QTest::newRow("zero point") << "0." << 0.0;
    QTest::newRow("long") << "99999999" << 99999999.0;
}

void TestNumberText::leadingValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE accepts a relative difference of about one part in 10^12 between doubles, so this
    // is not a bit-by-bit check. An expected 0 still has to be met exactly.
    QCOMPARE(LeadingValue(text), value);
}

void TestNumberText::realText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    // Both factors are widened before multiplying, so the product is rounded to a single once. It
    // comes out slightly above 3.3, and seven digits hide the excess.
    QTest::newRow("product 2.2 x 1.5") << float(double(2.2f) * double(1.5f)) << "3.3";
    QTest::newRow("a third") << float(1.0 / 3.0) << "0.3333333";
    QTest::newRow("whole") << 1450.0f << "1450";
    QTest::newRow("zero") << 0.0f << "0";
    // Negative zero compares equal to zero but carries a sign bit, which must not reach the text
    // as "-0".
    QTest::newRow("negative zero") << -0.0f << "0";
    QTest::newRow("negative") << -256.0f << "-256";
    QTest::newRow("small below one") << 0.01f << "0.01";
    QTest::newRow("mass") << 0.17f << "0.17";
    QTest::newRow("upper a0 bound") << float(2.0 * (double(22.4f) + 63.0)) << "170.8";
    QTest::newRow("7.54") << 7.54f << "7.54";
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    QTest::newRow("rounds to 7 digits") << 9999999.0f << "9999999";
    QTest::newRow("exponent large") << 12345678.0f << "1.234568E+07";
    QTest::newRow("exponent ten million") << 10000000.0f << "1E+07";
    QTest::newRow("exponent small") << 0.0001f << "1E-04";
    QTest::newRow("smallest plain") << 0.001f << "0.001";
    QTest::newRow("negative exponent") << -0.00025f << "-2.5E-04";
    QTest::newRow("largest real") << FLT_MAX << "3.402823E+38";
}

void TestNumberText::realText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(RealText(value), text);
}

// A double is written with up to fifteen significant digits, which lets the error of a widened
// single show: 22.4f is really about 22.3999996, so 0.7 * (22.4f + 63) reads 59.7799997329712 and
// not 59.78.
void TestNumberText::doubleText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a0 lower bound") << 0.7 * (double(22.4f) + double(63.0f)) << "59.7799997329712";
    QTest::newRow("whole") << 493.0 << "493";
    QTest::newRow("exact lower bound") << 0.7 * (100.0 + 280.0) << "266";
    QTest::newRow("negative whole") << -256.0 << "-256";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("exponent") << 1.5e20 << "1.5E+20";
}

void TestNumberText::doubleText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DoubleText(value), text);
}

// FormatDecimals rounds to the given number of decimals, drops trailing zeros and keeps the point
// even with nothing behind it: 5 gives "5." and 5.5 gives "5.5".
void TestNumberText::pattern_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole keeps the point") << 5.0 << 2 << "5.";
    QTest::newRow("one decimal") << 5.5 << 2 << "5.5";
    QTest::newRow("zero") << 0.0 << 2 << "0.";
    // The sign has to be decided after rounding: -0.001 has no digits left at two decimals and
    // must read "0.", not "-0.".
    QTest::newRow("rounds to zero, no sign") << -0.001 << 2 << "0.";
    // The double nearest to 2.675 lies just below it, so rounding the binary value would give
    // 2.67. The expected 2.68 needs rounding on the decimal digits, half away from zero, as the
    // negative row confirms.
    QTest::newRow("half up") << 2.675 << 2 << "2.68";
    QTest::newRow("half away from zero negative") << -2.675 << 2 << "-2.68";
    QTest::newRow("below half") << 1613.0999 << 2 << "1613.1";
    QTest::newRow("carry into whole") << 1946.9999 << 2 << "1947.";
    QTest::newRow("carry across nines") << 999.999 << 2 << "1000.";
    QTest::newRow("small rounds up") << 0.005 << 2 << "0.01";
    QTest::newRow("small rounds down") << 0.0049 << 2 << "0.";
    QTest::newRow("single stored 284.2") << double(284.2f) << 2 << "284.2";
    QTest::newRow("three decimals") << 1.035 << 3 << "1.035";
    QTest::newRow("three decimals half") << 1.0345 << 3 << "1.035";
    QTest::newRow("three decimals whole") << 2.0 << 3 << "2.";
    QTest::newRow("large") << 123456789.126 << 2 << "123456789.13";
    QTest::newRow("huge") << 1.5e20 << 2 << "150000000000000000000.";
}

void TestNumberText::pattern()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FormatDecimals(value, decimals), text);
}

// ReadBack takes what the formatters write, so it accepts a sign, a trailing point and an
// exponent, unlike LeadingValue. Text behind the number is ignored, and an E without digits counts
// as such text: "25E" gives 25.
void TestNumberText::readBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("whole with point") << "1947." << 1947.0f;
    QTest::newRow("decimals") << "196.11" << 196.11f;
    QTest::newRow("negative") << "-50.5" << -50.5f;
    QTest::newRow("zero") << "0." << 0.0f;
    QTest::newRow("exponent, negative") << "-4.0499499E+07" << -40499499.0f;
    QTest::newRow("exponent, small") << "1E-04" << 0.0001f;
    QTest::newRow("exponent, seven digits") << "1.234568E+07" << 12345680.0f;
    QTest::newRow("exponent after a point") << "5.E+03" << 5000.0f;
    QTest::newRow("no digits after E") << "25E" << 25.0f;
    QTest::newRow("text after the number") << "7.59m/s" << 7.59f;
    // The largest single is about 3.4E+38, so 1E+39 overflows to infinity; it is neither clamped
    // nor turned into 0.
    QTest::newRow("beyond a real") << "1E+39" << std::numeric_limits<float>::infinity();
}

void TestNumberText::readBack()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    QCOMPARE(ReadBack(text), value);
}

// True means the key is refused, by making the box read-only for it. Digits and backspace pass,
// and a point passes only when the text is not empty and holds no point yet.
void TestNumberText::keyFilterDecision_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("digit into empty") << "" << int('7') << false;
    QTest::newRow("point into empty") << "" << int('.') << true;
    QTest::newRow("point after digit") << "5" << int('.') << false;
    QTest::newRow("second point") << "5." << int('.') << true;
    QTest::newRow("backspace") << "5" << 8 << false;
    QTest::newRow("minus") << "5" << int('-') << true;
    QTest::newRow("plus") << "5" << int('+') << true;
    QTest::newRow("letter e") << "1" << int('e') << true;
    QTest::newRow("space") << "1" << int(' ') << true;
    QTest::newRow("comma") << "1" << int(',') << true;
    QTest::newRow("ctrl v") << "1" << 22 << true;
    QTest::newRow("ctrl c") << "1" << 3 << true;
    QTest::newRow("full-width digit") << "1" << 0xFF11 << true;
}

void TestNumberText::keyFilterDecision()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, readOnly);
    QCOMPARE(NumericKeyMakesReadOnly(text, char16_t(code)), readOnly);
}

// IsTypableNumber judges a whole text against the length limit, for text that did not arrive key
// by key. The limit is inclusive: six characters pass with a limit of 6, seven do not.
void TestNumberText::typableNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("typable");
    QTest::newRow("empty") << "" << 6 << true;
    QTest::newRow("digits") << "1450" << 6 << true;
    QTest::newRow("decimals") << "12.5" << 6 << true;
    QTest::newRow("point first") << ".75" << 6 << true;
    QTest::newRow("trailing point") << "5." << 6 << true;
    // The filter refuses a point in an empty box, yet "." can still come about: type "5." and
    // delete the 5. The same way leads from "5.75" to ".75", so both count as typable.
    QTest::newRow("point alone") << "." << 6 << true;
    QTest::newRow("exactly the limit") << "123456" << 6 << true;
    QTest::newRow("past the limit") << "1234567" << 6 << false;
    QTest::newRow("two points") << "1.2.3" << 6 << false;
    QTest::newRow("points together") << "1..5" << 6 << false;
    QTest::newRow("exponent") << "1e5" << 6 << false;
    QTest::newRow("minus") << "-1450" << 6 << false;
    QTest::newRow("full-width digits") << QString::fromUtf8("４００") << 6 << false;
    QTest::newRow("list text") << QString::fromUtf8("7.55·V") << 6 << false;
    QTest::newRow("comma") << "1,5" << 6 << false;
    QTest::newRow("blank") << "1 5" << 6 << false;
    QTest::newRow("line break") << "15\n" << 6 << false;
    QTest::newRow("backspace character") << "1\b5" << 6 << false;
}

void TestNumberText::typableNumber()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(bool, typable);
    QCOMPARE(IsTypableNumber(text, maxLength), typable);
}

// The texts a person reaches in a box of 4 characters under the key filter, from the empty box:
// each character key goes in at any caret or over any selection when the filter lets it (what
// passes the limit is dropped), and any part can be deleted. Exactly those are typable.
void TestNumberText::typableIsWhatTypingReaches()
{
    constexpr int kMax = 4;
    // Two digits are enough to stand for all ten. The minus and the e are refused by the filter,
    // and the backspace passes it without inserting a character.
    const QString keys = QStringLiteral("12.-e\b");
    QSet<QString> reached{QString()};
    // Texts found but not yet expanded. A text enters only when it is new to reached, and none
    // grows past kMax characters, so the search ends.
    QList<QString> open{QString()};
    while (!open.isEmpty()) {
        const QString t = open.takeLast();
        // The selection runs from i up to but not including j; i == j is a bare caret. kept is the
        // text without the selection and is itself a possible next text, which covers deletion.
        for (int i = 0; i <= t.size(); ++i)
            for (int j = i; j <= t.size(); ++j) {
                const QString kept = t.left(i) + t.mid(j);
                QStringList next{kept};
                // The length limit looks at kept, but the filter is asked about t, with the
                // selection still in it. Typing a point over the selected point of "1.2" is
                // therefore refused.
                for (const QChar c : keys)
                    if (kept.size() < kMax && c != u'\b' && !NumericKeyMakesReadOnly(t, c.unicode()))
                        next << t.left(i) + c + t.mid(j);
                for (const QString &n : next)
                    if (!reached.contains(n)) {
                        reached.insert(n);
                        open.append(n);
                    }
            }
    }
    // Builds every string over the six keys up to five characters, 9331 in all. The extra length
    // proves that texts past the limit are rejected. The inner loop walks a copy because texts
    // grows meanwhile, and the size test extends only the previous generation, which avoids
    // duplicates.
    QList<QString> texts{QString()};
    for (int length = 1; length <= kMax + 1; ++length)
        for (const QString &shorter : QList<QString>(texts))
            if (shorter.size() == length - 1)
                for (const QChar c : keys)
                    texts << shorter + c;
    for (const QString &text : texts)
        QVERIFY2(IsTypableNumber(text, kMax) == reached.contains(text), qPrintable(text));
}

// FLT_MAX itself still fits. Twice that is an ordinary finite double but no single, and infinity
// and NaN must be refused too.
void TestNumberText::fitsReal()
{
    QVERIFY(FitsReal(0));
    QVERIFY(FitsReal(double(FLT_MAX)));
    QVERIFY(!FitsReal(double(FLT_MAX) * 2));
    QVERIFY(!FitsReal(std::numeric_limits<double>::infinity()));
    QVERIFY(!FitsReal(std::nan("")));
}

void TestNumberText::independentOfTheLocale()
{
    // A desktop set to a language that writes a decimal comma must not change any number text.
    const char *comma = nullptr;
    // setlocale returns null and changes nothing when a locale is not installed, so the first name
    // that works stays in force for the calls below.
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    if (!comma)
        QSKIP("no locale with a decimal comma is installed");
    // All results are taken under the comma locale and compared only after "C" is back: a failing
    // QCOMPARE leaves the function at once and would otherwise hand the changed locale to whatever
    // runs next.
    const QString real = RealText(8.8f), dbl = DoubleText(59.7799997329712), two = Format2(2.675);
    const double leading = LeadingValue(QStringLiteral("1.5"));
    std::setlocale(LC_ALL, "C");
    QCOMPARE(real, QStringLiteral("8.8"));
    QCOMPARE(dbl, QStringLiteral("59.7799997329712"));
    QCOMPARE(two, QStringLiteral("2.68"));
    QCOMPARE(leading, 1.5);
}

// No application object is created. On Unix it would set the locale from the environment, whereas
// a plain C program starts in the "C" locale that the test above returns to.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
