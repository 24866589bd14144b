#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Bytes read as UTF-8 only when they are valid UTF-8 (no stray, overlong or surrogate sequence),
// where QString::fromUtf8 would quietly put replacement characters in.
//
// It lives with the text tools on purpose: it is their decoder, held to their speed (simdjson's
// check, LargeBuffer's room for a large text), and moving it out would take LargeBuffer along or
// make the lower folders depend on tools/. The Claude Code status-line reader and the quick note
// read their files through it too.
namespace StrictUtf8 {

[[nodiscard]] std::optional<QString> decode(QByteArrayView bytes);

} // namespace StrictUtf8

} // namespace pellandrine
