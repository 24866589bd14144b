#include "UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace pellandrine {

namespace {

std::optional<QByteArray> updateSignatureDecode(const QByteArray& base64, qsizetype size)
{
    const QByteArray trimmed = base64.trimmed();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(trimmed, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

struct UpdateSignatureKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct UpdateSignatureContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<QByteArray> UpdateSignature::publicKey(const QByteArray& base64)
{
    return updateSignatureDecode(base64, keyBytes);
}

bool UpdateSignature::verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    const std::optional<QByteArray> key = UpdateSignature::publicKey(publicKey);
    const std::optional<QByteArray> raw = updateSignatureDecode(signature, signatureBytes);
    if (!key || !raw)
        return false;
    const std::unique_ptr<EVP_PKEY, UpdateSignatureKeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()), std::size_t(key->size())));
    const std::unique_ptr<EVP_MD_CTX, UpdateSignatureContextFree> context(EVP_MD_CTX_new());
    if (!pkey || !context)
        return false;
    // Ed25519 hashes inside the signature scheme: no digest is named, and the data goes in at once.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(raw->constData()),
                            std::size_t(raw->size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            std::size_t(data.size()))
        == 1;
}

} // namespace pellandrine
