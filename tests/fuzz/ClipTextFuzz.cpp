// Copied text through the kind classifier, the sensitive-text rules and the search fold. Beyond
// not crashing: the classifier yields only text kinds, and any piece of a text, cut at code point
// boundaries, is found in it by the search in every locale.
#include <PellandrineCore/clipboard/ClipKind.h>
#include <PellandrineCore/clipboard/SearchFold.h>
#include <PellandrineCore/clipboard/SensitiveText.h>

#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

using namespace pellandrine;

namespace {

SearchFold& fold(uint8_t which)
{
    static SearchFold folds[] = {SearchFold(QLocale(QStringLiteral("en_US"))),
                                 SearchFold(QLocale(QStringLiteral("tr_TR"))),
                                 SearchFold(QLocale(QStringLiteral("sv_SE"))),
                                 SearchFold(QLocale(QStringLiteral("ja_JP"))), SearchFold(QLocale::c())};
    return folds[which % 5];
}

qsizetype codePointBoundary(const QString& text, qsizetype at)
{
    if (at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        return at - 1;
    return at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t cutA = data[1];
    const uint8_t cutB = data[2];
    data += 3;
    size -= 3;
    // Half the inputs are read as UTF-16 so that unpaired surrogates reach the code.
    const QString text = (mode & 1) ? QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2))
                                    : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const ClipKind kind = ClipKind::classify(text);
    if (kind != ClipKind::text && kind != ClipKind::link && kind != ClipKind::color)
        std::abort();
    const bool card = SensitiveText::isCardNumber(text.trimmed());
    if (card && !SensitiveText::isSensitive(text))
        std::abort();

    SearchFold& search = fold(mode >> 1);
    qsizetype from = codePointBoundary(text, text.isEmpty() ? 0 : cutA % (text.size() + 1));
    qsizetype to = codePointBoundary(text, text.isEmpty() ? 0 : cutB % (text.size() + 1));
    if (from > to)
        std::swap(from, to);
    const QString piece = text.mid(from, to - from);
    if (!piece.isEmpty() && !search.contains(text, piece))
        std::abort();
    return 0;
}
