#include "items/md5_text.h"

#include "support/stream.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace scalink {
namespace {

// One digest in progress; the context is freed on every way out.
class TMd5 {
public:
    TMd5() : FContext(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
    {
        if (!FContext || EVP_DigestInit_ex(FContext.get(), EVP_md5(), nullptr) != 1) {
            throw std::runtime_error("MD5 is not available");
        }
    }

    void Update(const uint8_t* Data, size_t Size)
    {
        if (Size > 0 && EVP_DigestUpdate(FContext.get(), Data, Size) != 1)
            throw std::runtime_error("MD5 failed");
    }

    std::string Text()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(FContext.get(), digest, &length) != 1) throw std::runtime_error("MD5 failed");
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        text.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            text.push_back(kDigits[digest[i] >> 4]);
            text.push_back(kDigits[digest[i] & 0x0F]);
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> FContext;
};

}  // namespace

std::string Md5Text(const uint8_t* Data, size_t Size)
{
    TMd5 md5;
    md5.Update(Data, Size);
    return md5.Text();
}

std::string Md5Text(const TMyBytes& Data)
{
    return Md5Text(Data.data(), Data.size());
}

std::string Md5Text(TStream& Stream)
{
    TMd5 md5;
    Stream.SetPosition(0);
    TMyBytes block(65536);
    for (;;) {
        const int64_t got = Stream.Read(block.data(), static_cast<int64_t>(block.size()));
        if (got <= 0) break;
        md5.Update(block.data(), static_cast<size_t>(got));
    }
    return md5.Text();
}

std::string Md5TextOfFile(const std::filesystem::path& FileName)
{
    TFileStream file(FileName, TFileStream::fmOpenRead);
    return Md5Text(file);
}

}  // namespace scalink
