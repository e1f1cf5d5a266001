#include "output/gbk_codec.h"

#include <QStringEncoder>

// Qt's GBK codec comes from ICU, which the Linux build of Qt has. Stateless: a high surrogate at the
// very end is an error, not a character held back for text that never comes.
QByteArray EncodeGbk(const QString &text, bool *ok)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(text);
    const bool encoded = encoder.isValid() && !encoder.hasError();
    if (ok)
        *ok = encoded;
    return encoded ? bytes : QByteArray();
}
