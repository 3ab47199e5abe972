/*
 * Computes MD5 through OpenSSL's EVP interface. TState owns one digest context: the constructor
 * makes it and sets it to MD5, Update feeds it, and Finish reads it out and initialises it again,
 * so one object can give digest after digest. Every failure comes out as std::runtime_error.
 */
#include "support/md5_digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace scalink {

struct TMd5Digest::TState {
    EVP_MD_CTX* Context = EVP_MD_CTX_new();
    ~TState() { EVP_MD_CTX_free(Context); }
};

TMd5Digest::TMd5Digest() : FState(std::make_unique<TState>())
{
    if (FState->Context == nullptr || EVP_DigestInit_ex(FState->Context, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
}

TMd5Digest::~TMd5Digest() = default;

void TMd5Digest::Update(const uint8_t* Data, size_t Length)
{
    if (Length > 0 && EVP_DigestUpdate(FState->Context, Data, Length) != 1)
        throw std::runtime_error("MD5 update failed");
}

void TMd5Digest::Finish(uint8_t (&Digest)[16])
{
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(FState->Context, Digest, &length) != 1 || length != 16 ||
        EVP_DigestInit_ex(FState->Context, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 final failed");
    }
}

}  // namespace scalink
