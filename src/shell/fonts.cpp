#include "shell/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cmath>

static void InitLatinFaceResources() { Q_INIT_RESOURCE(latin_face); }

namespace {

const QStringList &SongFamilies()
{
    static const QStringList families = {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("宋体"),
                                         QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")};
    return families;
}

// The first of the house list that is installed; empty when none is.
QString InstalledSongFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString &name : SongFamilies()) {
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return QString();
    }();
    return family;
}

}  // namespace

QString SongFamily()
{
    const QString installed = InstalledSongFamily();
    return installed.isEmpty() ? QStringLiteral("AR PL UMing CN") : installed;
}

QString LatinFamily()
{
    static const QString family = [] {
        InitLatinFaceResources();
        QString name;
        for (const char *file : {":/fonts/DejaVuSerif.ttf", ":/fonts/DejaVuSerif-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (name.isEmpty() && id >= 0)
                name = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return name.isEmpty() ? QStringLiteral("DejaVu Serif") : name;
    }();
    return family;
}

QStringList ReportFamilies() { return {LatinFamily(), SongFamily()}; }

QString MissingSongFaceNotice()
{
    if (!InstalledSongFamily().isEmpty())
        return QString();
    return QStringLiteral(
               "vbelt：没有安装宋体字体（%1），中文文字将显示为方框。"
               "Debian 软件包 fonts-arphic-uming 提供其中的 AR PL UMing CN。\n")
        .arg(SongFamilies().join(QStringLiteral("、")));
}

bool SongHasBitmaps()
{
    // Noto Serif CJK, the last choice, has outlines only: unsmoothed, they would come out ragged.
    return SongFamily().compare(QLatin1String("Noto Serif CJK SC"), Qt::CaseInsensitive) != 0;
}

void ChooseFontEngine()
{
#ifdef Q_OS_WIN
    // GDI clips the tops and feet of the Latin glyphs in the Song face's bitmaps ("1U" for 10 under
    // Wine); FreeType draws those bitmaps whole, pixel for pixel as on Linux.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
}

QFont::HintingPreference SongHinting()
{
    // Vertical hinting keeps the face's own advances, in which its Greek letters are as wide as a
    // Chinese character. Linux's usual slight hinting gives the same; Qt's full default on Windows
    // narrows them, and every auto-sized label with them.
    return QFont::PreferVerticalHinting;
}

namespace {

// The pixel size a point size comes to on the primary screen, when that screen has a ratio of 1
// and the size is one the face has bitmaps for; otherwise 0.
int BitmapPixelSize(double pointSize)
{
    if (!SongHasBitmaps() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->devicePixelRatio() >= 1.5)
        return 0;
    const double pixels = pointSize * screen->logicalDotsPerInchY() / 72.0;
    const int whole = int(std::lround(pixels));
    return std::abs(pixels - whole) < 0.05 && whole >= 11 && whole <= 16 ? whole : 0;
}

}  // namespace

QFont SongFont(double pointSize, bool bold)
{
    QFont font(SongFamily());
    font.setPointSizeF(pointSize);
    font.setHintingPreference(SongHinting());
    const int bitmapSize = BitmapPixelSize(pointSize);
    if (bitmapSize == 0) {
        font.setBold(bold);
        font.setStyleStrategy(QFont::PreferAntialias);
        return font;
    }
    font.setStyleStrategy(QFont::NoAntialias);
    // Qt emboldens a face that lacks a bold only for a weight of Bold and above.
    font.setWeight(!bold ? QFont::Normal : bitmapSize < 14 ? QFont::DemiBold : QFont::Bold);
    return font;
}
