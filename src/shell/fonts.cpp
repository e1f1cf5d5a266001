#include "shell/fonts.h"

#include <QFontDatabase>
#include <QStringList>

QString SongFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *wanted : {"SimSun", "NSimSun", "宋体", "AR PL UMing CN", "Noto Serif CJK SC"}) {
            const QString name = QString::fromUtf8(wanted);
            if (families.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return QStringLiteral("AR PL UMing CN");
    }();
    return family;
}

QFont SongFont(double pointSize, bool bold)
{
    QFont font(SongFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
