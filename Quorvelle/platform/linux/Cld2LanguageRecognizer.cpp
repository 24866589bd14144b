#include "Cld2LanguageRecognizer.h"

#include "Cld2Library.h"

#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>

#include <cld2/public/compact_lang_det.h>

#include <optional>

namespace quorvelle {

namespace {

// CLD2 and its tables are opened when the first text is recognised (only translation asks), not
// loaded and relocated at every start.
struct Cld2Functions {
    decltype(&CLD2::DetectLanguageCheckUTF8) detectLanguageCheckUTF8 = nullptr;
    decltype(&CLD2::LanguageCode) languageCode = nullptr;
};

const Cld2Functions* cld2()
{
    static const std::optional<Cld2Functions> opened = [] {
        pellandrine::SystemLibrary library(QUORVELLE_LIBCLD2_SONAME);
        Cld2Functions found;
        // Its functions are C++ ones: found by the names the compiler gives them, part of the
        // library's interface as its own header declares it.
        library.resolve(found.detectLanguageCheckUTF8, "_ZN4CLD223DetectLanguageCheckUTF8EPKcibPbPi");
        library.resolve(found.languageCode, "_ZN4CLD212LanguageCodeENS_8LanguageE");
        if (library.isComplete())
            return std::optional<Cld2Functions>(found);
        library.warn("Recognising the language of a text");
        return std::optional<Cld2Functions>();
    }();
    return opened ? &*opened : nullptr;
}

// The language of a long text shows in its first part; the rest would only cost time on every
// change of a pasted megabyte.
constexpr qsizetype kCld2RecognizerMaxBytes = 64 * 1024;

// CLD2 keeps a few codes that BCP-47 has since replaced.
QString cld2RecognizerBcp47(const QString& code)
{
    if (code == QLatin1String("iw"))
        return QStringLiteral("he");
    if (code == QLatin1String("jw"))
        return QStringLiteral("jv");
    if (code == QLatin1String("in"))
        return QStringLiteral("id");
    return code;
}

} // namespace

std::optional<QString> Cld2LanguageRecognizer::dominantLanguage(const QString& text) const
{
    const Cld2Functions* functions = cld2();
    if (!functions)
        return std::nullopt;
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kCld2RecognizerMaxBytes) {
        qsizetype end = kCld2RecognizerMaxBytes;
        // Cut before a continuation byte, never inside a character.
        while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80)
            --end;
        utf8.truncate(end);
    }
    bool reliable = false;
    int validPrefix = 0;
    const CLD2::Language language = functions->detectLanguageCheckUTF8(
        utf8.constData(), static_cast<int>(utf8.size()), true, &reliable, &validPrefix);
    if (!reliable || language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE)
        return std::nullopt;
    const QString code = cld2RecognizerBcp47(QString::fromLatin1(functions->languageCode(language)));
    // Languages CLD2 knows only by a private code ("xx-Qaai") are not ones a service translates.
    static const QRegularExpression wellFormed(QStringLiteral("^[a-z]{2,3}(-[A-Z][a-z]{3})?(-[A-Z]{2})?$"));
    if (code == QLatin1String("un") || !wellFormed.match(code).hasMatch())
        return std::nullopt;
    return code;
}

} // namespace quorvelle
