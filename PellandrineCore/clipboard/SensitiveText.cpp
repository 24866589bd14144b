#include "SensitiveText.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>

#include <vector>

namespace pellandrine::SensitiveText {

namespace {

// In order of how often they turn up on a clipboard. Prefixes are the vendors' published token
// formats. No option but Unicode properties, so "\d" and "\b" mean what they mean in any script;
// "^" and "$" still anchor the whole (trimmed) text.
const QList<QRegularExpression>& patterns()
{
    static const QList<QRegularExpression> compiled = [] {
        const char* const sources[] = {
            // one-time code
            R"(^\d{6,8}$)",
            // OpenAI secret key
            R"(\bsk-[A-Za-z0-9_-]{20,})",
            // GitHub classic tokens: personal, OAuth, user-to-server, server-to-server, refresh
            R"(\bgh[pousr]_[A-Za-z0-9]{30,})",
            // GitHub fine-grained personal access token
            R"(\bgithub_pat_[A-Za-z0-9_]{30,})",
            // Slack tokens: bot, app, user, refresh, service
            R"(\bxox[baprs]-[A-Za-z0-9-]{10,})",
            // AWS access-key identifier
            R"(\bAKIA[0-9A-Z]{16}\b)",
            // Google API key
            R"(\bAIza[0-9A-Za-z_-]{35}\b)",
            // JSON Web Token: "eyJ" is how the Base64url of '{"' and a letter starts
            R"(\beyJ[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,})",
            // PEM private key of any type (RFC 7468 labels)
            R"(-----BEGIN [A-Z ]*PRIVATE KEY-----)",
        };
        QList<QRegularExpression> list;
        for (const char* source : sources) {
            QRegularExpression pattern(QString::fromLatin1(source), QRegularExpression::UseUnicodePropertiesOption);
            pattern.optimize();
            list.append(pattern);
        }
        return list;
    }();
    return compiled;
}

} // namespace

bool isSensitive(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QRegularExpression& pattern : patterns())
        if (pattern.match(trimmed).hasMatch())
            return true;
    return isCardNumber(trimmed);
}

bool isCardNumber(const QString& text)
{
    std::vector<int> digits;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(char16_t(cp), text[i + 1].unicode());
            ++i;
        }
        if (cp == U' ' || cp == U'-')
            continue;
        if (!QChar::isNumber(cp))
            return false;
        // Numeric characters without a whole-number value (fractions, for one) are skipped.
        const int value = QChar::digitValue(cp);
        if (value >= 0)
            digits.push_back(value);
        // A card number never has more than 19 digits; stop before a long text costs anything.
        if (digits.size() > 19)
            return false;
    }
    if (digits.size() < 13)
        return false;
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it;
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

} // namespace pellandrine::SensitiveText
