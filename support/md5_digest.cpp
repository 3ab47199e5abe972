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

std::string TMd5Digest::HexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(FState->Context, digest, &length) != 1 ||
        EVP_DigestInit_ex(FState->Context, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 final failed");
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

std::string Md5Hex(const uint8_t* Data, size_t Length)
{
    TMd5Digest digest;
    digest.Update(Data, Length);
    return digest.HexDigest();
}

std::string Md5Hex(TStream& Stream)
{
    const int64_t position = Stream.Position();
    TMd5Digest digest;
    uint8_t block[64 * 1024];
    Stream.SetPosition(0);
    for (int64_t got; (got = Stream.Read(block, sizeof block)) > 0;)
        digest.Update(block, static_cast<size_t>(got));
    Stream.SetPosition(position);
    return digest.HexDigest();
}

}  // namespace scalink
