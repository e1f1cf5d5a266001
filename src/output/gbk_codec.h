#pragma once
#include <QByteArray>
#include <QString>

// Text in GBK (code page 936), without a byte-order mark. ok is false, and the bytes empty, when the
// text holds a character GBK cannot write; nothing is ever replaced by a look-alike.
QByteArray EncodeGbk(const QString &text, bool *ok);
