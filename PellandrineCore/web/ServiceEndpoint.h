#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// The address rules of the services the user runs for us (a chat server, a translation service):
// what the user types reaches them only by https, or by plain http to this machine. The chat and
// translation clients share them, so both send text off this machine the same way or not at all.
namespace ServiceEndpoint {

// The address at `setting` when it may be used: https to any host, or plain http to this machine
// only (127.0.0.1, ::1 or localhost), without user name, password, query or fragment.
[[nodiscard]] std::optional<QUrl> usable(const QString& setting);
// "host:port" of an address, as the panels name the service that does not answer.
[[nodiscard]] QString hostAndPort(const QUrl& address);
// `name` below the address's path ("http://127.0.0.1:8080/v1" and "models" give ".../v1/models").
[[nodiscard]] QUrl below(const QUrl& address, const QString& name);

} // namespace ServiceEndpoint

} // namespace pellandrine
