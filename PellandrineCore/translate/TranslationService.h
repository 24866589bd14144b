#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>
#include <variant>

namespace pellandrine {

// The requests to and answers of a LibreTranslate-compatible translation service: GET /languages
// and POST /translate. Answers are outside input: parsed strictly, anything unexpected is a failure.
namespace TranslationService {

// The address used when the setting holds none that may be used.
inline constexpr char defaultAddress[] = "http://127.0.0.1:5000";

// The service at `setting` when it may be used: https to any host, or plain http to this machine
// only (127.0.0.1, ::1 or localhost), without user name or password. Anything else gives the
// default address: text typed into the panel never travels unencrypted to another machine.
[[nodiscard]] QUrl address(const QString& setting);
// "host:port" of an address, as the panel names the service it needs.
[[nodiscard]] QString hostAndPort(const QUrl& address);

[[nodiscard]] QUrl languagesURL(const QUrl& address);
[[nodiscard]] QUrl translateURL(const QUrl& address);
// The JSON body of a translation of plain text; no source means "auto".
[[nodiscard]] QByteArray translateBody(const QString& text, const std::optional<QString>& source,
                                       const QString& target);

// The language codes of a /languages answer, in its order; entries without a string code are
// skipped. Nothing when the answer is not a JSON array.
[[nodiscard]] std::optional<QStringList> languages(const QByteArray& body);

struct Failure {
    QString description;
    friend bool operator==(const Failure&, const Failure&) = default;
};
// The translated text of a /translate answer of `status`, or why there is none: the service's own
// "error" text, else what its status says, else that the answer could not be read.
[[nodiscard]] std::variant<QString, Failure> translation(const QByteArray& body, int status = 200);

} // namespace TranslationService

} // namespace pellandrine
