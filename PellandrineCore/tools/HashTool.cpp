#include "HashTool.h"

#include <PellandrineCore/utilities/LibCrypto.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringEncoder>
#include <QtCore/QStringView>

#include <algorithm>
#include <memory>

namespace pellandrine::HashTool {

namespace {

// The text's UTF-8 is made and digested a slice at a time, so a large text needs no second,
// UTF-8 copy of itself and the bytes are digested while they are still in the cache.
constexpr qsizetype kHashToolSliceCharacters = 16 * 1024;

QString hashToolDigest(const LibCrypto& crypto, const QString& text, const EVP_MD* algorithm)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(crypto.EVP_MD_CTX_free)> context(
        crypto.EVP_MD_CTX_new(), crypto.EVP_MD_CTX_free);
    if (algorithm == nullptr || !context || crypto.EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1)
        return QString();
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray buffer(encoder.requiredSpace(kHashToolSliceCharacters), Qt::Uninitialized);
    const QStringView all(text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype length = std::min(kHashToolSliceCharacters, all.size() - start);
        // A surrogate pair stays whole within one slice.
        if (start + length < all.size() && all[start + length - 1].isHighSurrogate())
            --length;
        char* end = encoder.appendToBuffer(buffer.data(), all.sliced(start, length));
        if (crypto.EVP_DigestUpdate(context.get(), buffer.constData(), size_t(end - buffer.constData())) != 1)
            return QString();
        start += length;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (crypto.EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(digestLength)).toHex());
}

} // namespace

QString sha256(const QString& text)
{
    const LibCrypto* crypto = LibCrypto::get();
    return crypto ? hashToolDigest(*crypto, text, crypto->EVP_sha256()) : QString();
}

QString md5(const QString& text)
{
    const LibCrypto* crypto = LibCrypto::get();
    return crypto ? hashToolDigest(*crypto, text, crypto->EVP_md5()) : QString();
}

} // namespace pellandrine::HashTool
