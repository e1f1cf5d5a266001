#include "core/parameter_list.h"

#include "core/design_math.h"
#include "core/design_record.h"
#include "core/number_text.h"

QString ListHeaderLine() { return QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡") + kCrLf; }

QString SeparatorLine() { return QString(14, QChar(0x2261)) + kCrLf; }

QString ValueLine(const QString &label, const QString &value, const QString &unit)
{
    return QStringLiteral("·") + label + value + unit + kCrLf;
}

QString Step1List(const DesignRecord &r)
{
    return ListHeaderLine() + ValueLine(QStringLiteral("V带传递功率P="), RealText(r.P), QStringLiteral("(kW)"))
           + ValueLine(QStringLiteral("原动机转速n1="), RealText(r.n1), QStringLiteral("(r/min)"))
           + ValueLine(QStringLiteral("从动轮转速n2="), RealText(r.n2), QStringLiteral("(r/min)"))
           + ValueLine(QStringLiteral("V带传动的滑动率ε="), RealText(r.epsilon))
           + ValueLine(QStringLiteral("工作机载荷性质："), r.loadType)
           + ValueLine(QStringLiteral("工况系数KA="), RealText(r.KA))
           + ValueLine(QStringLiteral("计算功率Pc="), RealText(r.Pc), QStringLiteral("(kW)"));
}

QString Step2Segment(const DesignRecord &r)
{
    return SeparatorLine() + ValueLine(QStringLiteral("V带型号："), r.beltTypeName)
           + ValueLine(QStringLiteral("小带轮基准直径dd1="), RealText(r.dd1), QStringLiteral("mm"))
           + ValueLine(QStringLiteral("大带轮基准直径dd2="), RealText(r.dd2), QStringLiteral("mm"))
           + ValueLine(QStringLiteral("V带传动的带速V="), RealText(r.v), QStringLiteral("m/s"));
}

QString Step3Segment(const DesignRecord &r)
{
    return SeparatorLine() + ValueLine(QStringLiteral("基准长度Ld="), RealText(r.Ld), QStringLiteral("mm"))
           + ValueLine(QStringLiteral("实际中心距a="), RealText(r.a), QStringLiteral("mm"))
           + ValueLine(QStringLiteral("小带轮包角α1="), RealText(r.alpha1), QStringLiteral("°"));
}

QString Step4Segment(const DesignRecord &r)
{
    return SeparatorLine() + ValueLine(QStringLiteral("单根V带的基本额定功率P1="), RealText(r.P1), QStringLiteral("(kW)"))
           + ValueLine(QStringLiteral("i≠1时额定功率的增量ΔP1="), RealText(r.deltaP1), QStringLiteral("(kW)"))
           + ValueLine(QStringLiteral("包角修正系数Kα="), RealText(r.Kalpha))
           + ValueLine(QStringLiteral("带长修正系数KL="), RealText(r.KL))
           + ValueLine(QStringLiteral("V带的根数Z="), RealText(r.z), QStringLiteral("根"));
}

QString SmallPulleyCaption(const DesignRecord &r)
{
    return QStringLiteral("小带轮结构推荐使用") + StructureText(r.smallPulleyStructure);
}

QString LargePulleyCaption(const DesignRecord &r)
{
    return QStringLiteral("大带轮结构推荐使用") + StructureText(r.largePulleyStructure);
}

QString SmallSpokeCaption(const DesignRecord &r)
{
    return r.smallPulleyStructure == PulleyStructure::Spoked ? QStringLiteral("小带轮轮辐的数目Za1=") + IntegerText(r.Za1)
                                                             : QString();
}

QString LargeSpokeCaption(const DesignRecord &r)
{
    return r.largePulleyStructure == PulleyStructure::Spoked ? QStringLiteral("大带轮轮辐的数目Za2=") + IntegerText(r.Za2)
                                                             : QString();
}

QString Step5Segment(const DesignRecord &r)
{
    return SeparatorLine() + ValueLine(QStringLiteral("V带的张紧力F0="), RealText(r.F0), QStringLiteral("N"))
           + ValueLine(QStringLiteral("作用在轴上的载荷FQ="), RealText(r.FQ), QStringLiteral("N"))
           + ValueLine(SmallPulleyCaption(r), QString()) + ValueLine(SmallSpokeCaption(r), QString())
           + ValueLine(LargePulleyCaption(r), QString()) + ValueLine(LargeSpokeCaption(r), QString());
}
