#pragma once

#include <QtCore/QByteArray>

#include <openssl/evp.h>

#include <cstddef>

namespace testing_support {

// An Ed25519 key pair made when the test runs: no private key is kept anywhere. Signs like the
// release tooling does (base64 of the 64-byte signature) and hands out the public key as the
// application reads it (base64 of its 32 raw bytes).
class TestSigningKey {
public:
    TestSigningKey()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        if (context && EVP_PKEY_keygen_init(context) == 1)
            EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
    }
    ~TestSigningKey() { EVP_PKEY_free(m_key); }
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    [[nodiscard]] QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        std::size_t size = std::size_t(raw.size());
        if (!m_key || EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1)
            return {};
        return raw.left(qsizetype(size)).toBase64();
    }

    [[nodiscard]] QByteArray sign(const QByteArray& data) const
    {
        QByteArray signature(64, '\0');
        std::size_t size = std::size_t(signature.size());
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        const bool ok = context && m_key && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key) == 1
            && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                              reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()))
                == 1;
        EVP_MD_CTX_free(context);
        return ok ? signature.left(qsizetype(size)).toBase64() : QByteArray();
    }

private:
    EVP_PKEY* m_key = nullptr;
};

} // namespace testing_support
