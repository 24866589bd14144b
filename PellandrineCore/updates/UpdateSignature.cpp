/*
 * Checks Ed25519 signatures with libcrypto functions reached through a table of pointers. Key and
 * signature pass through the same strict decoder, which also fixes their length, before OpenSSL
 * sees them. Whatever fails on the way ends in false, so a caller cannot tell a wrong signature
 * from a library that did not load.
 */
#include "UpdateSignature.h"

#include <PellandrineCore/utilities/LibCrypto.h>

#include <memory>

namespace pellandrine {

namespace {

// White space around the text is allowed, such as a final newline, but none inside it. Without the
// abort option Qt would skip foreign characters and decode the rest. With padding, 32 bytes are 44
// characters and 64 bytes are 88.
std::optional<QByteArray> updateSignatureDecode(const QByteArray& base64, qsizetype size)
{
    const QByteArray trimmed = base64.trimmed();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(trimmed, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

std::optional<QByteArray> UpdateSignature::publicKey(const QByteArray& base64)
{
    return updateSignatureDecode(base64, keyBytes);
}

bool UpdateSignature::verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    const std::optional<QByteArray> key = UpdateSignature::publicKey(publicKey);
    const std::optional<QByteArray> raw = updateSignatureDecode(signature, signatureBytes);
    const LibCrypto* crypto = LibCrypto::get();
    if (!key || !raw || !crypto)
        return false;
    // The deleters come from the same table. A unique_ptr does not call its deleter on null, so a
    // failed creation needs no cleanup.
    const std::unique_ptr<EVP_PKEY, decltype(crypto->EVP_PKEY_free)> pkey(
        crypto->EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char*>(key->constData()), std::size_t(key->size())),
        crypto->EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(crypto->EVP_MD_CTX_free)> context(
        crypto->EVP_MD_CTX_new(), crypto->EVP_MD_CTX_free);
    if (!pkey || !context)
        return false;
    // Ed25519 hashes inside the signature scheme: no digest is named, and the data goes in at once.
    if (crypto->EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Compared with 1 because OpenSSL also reports errors by other values, and a negative one
    // would count as true.
    return crypto->EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(raw->constData()),
               std::size_t(raw->size()), reinterpret_cast<const unsigned char*>(data.constData()),
               std::size_t(data.size()))
        == 1;
}

} // namespace pellandrine
