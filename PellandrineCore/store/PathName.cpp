#include "PathName.h"


namespace pellandrine {

namespace {

constexpr char16_t kPathNameReplacement = 0xFFFD;
constexpr char32_t kPathNameZeroWidthNonJoiner = 0x200C;
constexpr char32_t kPathNameZeroWidthJoiner = 0x200D;

// The picture that stands for a character, or 0 when it is shown as it is.
char16_t pathNamePicture(char32_t c)
{
    if (c < 0x20)
        return char16_t(0x2400 + c);
    if (c == 0x7F)
        return 0x2421;
    if (c == kPathNameZeroWidthNonJoiner || c == kPathNameZeroWidthJoiner)
        return 0;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return kPathNameReplacement;
    default:
        return 0;
    }
}

} // namespace

QString shownName(const QString& name)
{
    // Most names hold nothing to show otherwise: those are handed back as they are, unchanged.
    QString shown;
    bool changed = false;
    for (qsizetype at = 0; at < name.size();) {
        qsizetype length = 1;
        char32_t c = name.at(at).unicode();
        if (QChar::isHighSurrogate(c) && at + 1 < name.size() && name.at(at + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(at), name.at(at + 1));
            length = 2;
        }
        if (c >= 0xDC80 && c <= 0xDCFF) {
            // A byte that is not UTF-8 (PathBytes): shown by its value, so the name does not read
            // as another one whose text holds U+FFFD where this one holds the byte.
            if (!changed) {
                shown = name.left(at);
                changed = true;
            }
            shown += QStringLiteral("\\x") + QString::number(uint(c - 0xDC00), 16).toUpper();
            at += length;
            continue;
        }
        const char16_t picture = pathNamePicture(c);
        if (picture == 0) {
            if (changed)
                shown.append(QStringView(name).mid(at, length));
        } else {
            if (!changed) {
                shown = name.left(at);
                changed = true;
            }
            shown.append(QChar(picture));
        }
        at += length;
    }
    return changed ? shown : name;
}

QStringList shownFileNames(const QStringList& paths)
{
    QStringList names;
    names.reserve(paths.size());
    for (const QString& path : paths)
        names.append(shownFileName(path));
    return names;
}

} // namespace pellandrine
