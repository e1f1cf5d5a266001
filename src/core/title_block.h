#pragma once
#include <QString>

// The title block of the calculation report, as the designer typed it (empty by default).
struct TitleBlock
{
    QString designer;   // 设计者
    QString className;  // 班级
    QString number;     // 学号
    QString teacher;    // 指导教师
    QString date;       // 日期; the report's own date when empty
    // The working conditions the load factor is read by, optional: 原动机类型 and 每天工作小时.
    QString primeMover;
    QString hoursPerDay;

    bool isEmpty() const
    {
        return designer.isEmpty() && className.isEmpty() && number.isEmpty() && teacher.isEmpty() && date.isEmpty()
               && primeMover.isEmpty() && hoursPerDay.isEmpty();
    }
    bool operator==(const TitleBlock &) const = default;
};

// The longest text a field of the title block takes, and what it takes: one line of the report,
// no control characters or line breaks.
constexpr int kTitleFieldMaxLength = 40;
inline const QString kTitleFieldPattern = QStringLiteral("[^\\p{Cc}\\x{2028}\\x{2029}]*");

// What a box of a shaft diameter ds takes: up to four digits and two decimals (mm).
inline const QString kShaftDiameterPattern = QStringLiteral("\\d{0,4}(\\.\\d{0,2})?");
