#include "output/list_output.h"

QByteArray EncodeListFile(const QString &, bool *ok)
{
    if (ok)
        *ok = false;
    return {};
}

bool WriteListFile(const QString &, const QString &, QString *) { return false; }
bool PrintList(QPrinter &, const QString &, int, QString *) { return false; }
bool ListOutput::save(QWidget *, const QString &) { return false; }
bool ListOutput::print(QWidget *, const QString &) { return false; }
