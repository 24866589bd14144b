#pragma once

#include "SystemLibrary.h"

#include <openssl/evp.h>

// OpenSSL's libcrypto: the text tools' Base64 decoder and digests, and the updates' signatures.
#define PELLANDRINE_LIBCRYPTO_CALLS(call)                                                                              \
    call(EVP_DecodeBlock) call(EVP_MD_CTX_new) call(EVP_MD_CTX_free) call(EVP_DigestInit_ex) call(EVP_DigestUpdate)    \
        call(EVP_DigestFinal_ex) call(EVP_md5) call(EVP_sha256) call(EVP_PKEY_new_raw_public_key) call(EVP_PKEY_free)  \
            call(EVP_DigestVerifyInit) call(EVP_DigestVerify)

namespace pellandrine {

PELLANDRINE_SYSTEM_LIBRARY(LibCrypto, PELLANDRINE_LIBCRYPTO_SONAME, "Base64, digests and update signatures",
                           PELLANDRINE_LIBCRYPTO_CALLS)

} // namespace pellandrine
