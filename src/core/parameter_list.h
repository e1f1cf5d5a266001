#pragma once
#include <QString>

struct DesignRecord;

// Lines and segments of the parameter list. Every line ends in CR LF; a later step's segment
// starts with the separator line.
inline const QString kCrLf = QStringLiteral("\r\n");
QString ListHeaderLine();  // "≡≡≡≡≡参数列表≡≡≡≡≡" CR LF
QString SeparatorLine();   // fourteen "≡" CR LF

// "·" label value unit CR LF
QString ValueLine(const QString &label, const QString &value, const QString &unit = QString());

QString Step1List(const DesignRecord &r);  // header and the seven step-1 lines
QString Step2Segment(const DesignRecord &r);
QString Step3Segment(const DesignRecord &r);
QString Step4Segment(const DesignRecord &r);
QString Step5Segment(const DesignRecord &r);  // F0, FQ and the four structure captions below

// The recommended structure of each pulley, and its spoke count where it has spokes (empty
// otherwise), as step 5 shows and lists them.
QString SmallPulleyCaption(const DesignRecord &r);
QString LargePulleyCaption(const DesignRecord &r);
QString SmallSpokeCaption(const DesignRecord &r);
QString LargeSpokeCaption(const DesignRecord &r);
