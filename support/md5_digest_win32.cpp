#include "support/md5_digest.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>

namespace scalink {

namespace {

// One algorithm provider for the process: opening one is slow, and a provider may be shared by threads.
BCRYPT_ALG_HANDLE Md5Provider()
{
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, BCRYPT_MD5_ALGORITHM, nullptr, 0)))
            handle = nullptr;
        return handle;
    }();
    if (provider == nullptr) throw std::runtime_error("MD5 is not available");
    return provider;
}

BCRYPT_HASH_HANDLE NewHash()
{
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!BCRYPT_SUCCESS(BCryptCreateHash(Md5Provider(), &hash, nullptr, 0, nullptr, 0, 0)))
        throw std::runtime_error("MD5 is not available");
    return hash;
}

}  // namespace

struct TMd5Digest::TState {
    BCRYPT_HASH_HANDLE Hash = NewHash();
    ~TState() { BCryptDestroyHash(Hash); }
};

TMd5Digest::TMd5Digest() : FState(std::make_unique<TState>()) {}

TMd5Digest::~TMd5Digest() = default;

void TMd5Digest::Update(const uint8_t* Data, size_t Length)
{
    while (Length > 0) {
        const ULONG chunk = Length > 0x40000000 ? 0x40000000 : static_cast<ULONG>(Length);
        if (!BCRYPT_SUCCESS(BCryptHashData(FState->Hash, const_cast<PUCHAR>(Data), chunk, 0)))
            throw std::runtime_error("MD5 update failed");
        Data += chunk;
        Length -= chunk;
    }
}

void TMd5Digest::Finish(uint8_t (&Digest)[16])
{
    // A finished hash object cannot take more data: the next digest gets a new one.
    const NTSTATUS status = BCryptFinishHash(FState->Hash, Digest, sizeof Digest, 0);
    BCryptDestroyHash(FState->Hash);
    FState->Hash = nullptr;
    FState->Hash = NewHash();
    if (!BCRYPT_SUCCESS(status)) throw std::runtime_error("MD5 final failed");
}

}  // namespace scalink
