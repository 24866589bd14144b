#include "HashTool.h"

#include <QtCore/QByteArray>

#include <openssl/evp.h>

namespace pellandrine::HashTool {

namespace {

QString hashToolDigest(const QString& text, const EVP_MD* algorithm)
{
    const QByteArray bytes = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (algorithm == nullptr || EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, algorithm, nullptr) != 1)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

} // namespace

QString sha256(const QString& text)
{
    return hashToolDigest(text, EVP_sha256());
}

QString md5(const QString& text)
{
    return hashToolDigest(text, EVP_md5());
}

} // namespace pellandrine::HashTool
