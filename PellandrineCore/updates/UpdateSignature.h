#pragma once

#include <QtCore/QByteArray>

#include <optional>

namespace pellandrine {

// Ed25519 signatures of update files, checked with OpenSSL. Keys and signatures travel as base64
// text: the public key's 32 raw bytes, the signature's 64.
class UpdateSignature {
public:
    static constexpr qsizetype keyBytes = 32;
    static constexpr qsizetype signatureBytes = 64;

    // The raw key, or nothing when the text is not strict base64 of exactly 32 bytes.
    [[nodiscard]] static std::optional<QByteArray> publicKey(const QByteArray& base64);
    // True only when `signature` is strict base64 of 64 bytes and a valid Ed25519 signature of
    // `data` under `publicKey`.
    [[nodiscard]] static bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
};

} // namespace pellandrine
