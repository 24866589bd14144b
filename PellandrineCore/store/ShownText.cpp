#include "ShownText.h"

namespace pellandrine {

QString ShownText::cut(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= 0)
        return {};
    qsizetype kept = maxLength - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}

bool ShownText::hasUnbrokenRun(QStringView text, qsizetype maxRun)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        // Surrogates count one each: a run of pairs is held to half as many characters, still far
        // more than any word.
        run = c.isSpace() ? 0 : run + 1;
        if (run > maxRun)
            return true;
    }
    return false;
}

} // namespace pellandrine
