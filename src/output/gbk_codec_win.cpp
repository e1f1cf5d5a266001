#include "output/gbk_codec.h"

#include <climits>

#include <windows.h>

// Qt for Windows has no GBK codec without ICU; the system's code page 936 is GBK. Best-fit
// characters are turned off and the used-default flag is the error, so a character GBK lacks (an
// emoji, a lone surrogate, ¥) refuses the text instead of turning into '?' or a look-alike.
QByteArray EncodeGbk(const QString &text, bool *ok)
{
    constexpr UINT kGbk = 936;
    bool encoded = true;
    QByteArray bytes;
    if (!text.isEmpty()) {
        encoded = false;
        if (text.size() <= INT_MAX / 2) {
            const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
            const int length = int(text.size());
            BOOL usedDefault = FALSE;
            const int needed = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr,
                                                   &usedDefault);
            if (needed > 0 && !usedDefault) {
                bytes.resize(needed);
                usedDefault = FALSE;
                const int written = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), needed,
                                                        nullptr, &usedDefault);
                encoded = written == needed && !usedDefault;
            }
        }
    }
    if (ok)
        *ok = encoded;
    return encoded ? bytes : QByteArray();
}
