/*
 * Turns a password and salt into keys, then encrypts or decrypts data in place while keeping a
 * running authentication code. The constructor derives the keys, crypt XORs the data with a key
 * stream that refill makes in 4096-byte batches, and authCode closes the calculation. The stream
 * position and the HMAC carry over between calls, so data must pass through one object in order.
 * The nettle functions come from a library loaded on first use and shared by the whole process.
 */
#include "AesCipher.h"

#include "CZipException.h"
#include "LoadedLibrary.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <nettle/aes.h>
#include <nettle/hmac.h>
#include <nettle/memxor.h>
#include <nettle/nettle-meta.h>
#include <nettle/pbkdf2.h>
#include <sys/random.h>

namespace zip {

namespace {
// The WinZip format fixes this count; another value derives other keys, and existing archives
// would no longer open.
constexpr unsigned iterations = 1000;
constexpr size_t blockSize = 16;
// Key stream made ahead in one call of the block cipher, which is faster than block by block.
constexpr size_t streamBlocks = 256;

std::atomic<uint64_t> g_derivations{0};
// Lets randomSalt skip the mutex while no source is set.
std::atomic<bool> g_bSaltSourceSet{false};
std::mutex g_saltSourceMutex;
std::function<void(uint8_t*, size_t)> g_saltSource;

struct NettleLibrary {
    const nettle_cipher* aes128;
    const nettle_cipher* aes192;
    const nettle_cipher* aes256;
    decltype(&nettle_pbkdf2_hmac_sha1) pbkdf2HmacSha1;
    decltype(&nettle_hmac_sha1_set_key) hmacSha1SetKey;
    decltype(&nettle_hmac_sha1_update) hmacSha1Update;
    decltype(&nettle_hmac_sha1_digest) hmacSha1Digest;
    decltype(&nettle_memxor) xorBytes;
};

const NettleLibrary& nettle()
{
    // A local static is initialised once even when several threads arrive together; if loading
    // throws, the next call tries again.
    static const NettleLibrary functions = [] {
        const LoadedLibrary library("libnettle.so.8");
        return NettleLibrary{library.get<const nettle_cipher>("nettle_aes128"),
                             library.get<const nettle_cipher>("nettle_aes192"),
                             library.get<const nettle_cipher>("nettle_aes256"),
                             library.get<decltype(nettle_pbkdf2_hmac_sha1)>("nettle_pbkdf2_hmac_sha1"),
                             library.get<decltype(nettle_hmac_sha1_set_key)>("nettle_hmac_sha1_set_key"),
                             library.get<decltype(nettle_hmac_sha1_update)>("nettle_hmac_sha1_update"),
                             library.get<decltype(nettle_hmac_sha1_digest)>("nettle_hmac_sha1_digest"),
                             library.get<decltype(nettle_memxor)>("nettle_memxor")};
    }();
    return functions;
}

const nettle_cipher* cipherFor(int strength)
{
    switch (strength) {
    case 1:
        return nettle().aes128;
    case 2:
        return nettle().aes192;
    case 3:
        return nettle().aes256;
    default:
        raise(ZipCause::unsupported, "AES key strength " + std::to_string(strength));
    }
}
}  // namespace

// The strength sets the length: 1 gives 8 bytes, 3 gives 16. Any other value gives an empty salt,
// and the constructor's cipherFor then rejects the strength.
std::vector<uint8_t> AesCipher::randomSalt(int strength)
{
    std::vector<uint8_t> salt(saltSize(strength));
    if (g_bSaltSourceSet) {
        std::lock_guard lock(g_saltSourceMutex);
        // Tested again under the lock, since the source may have been removed after the flag was
        // read.
        if (g_saltSource) {
            g_saltSource(salt.data(), salt.size());
            return salt;
        }
    }
    size_t done = 0;
    // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop goes
    // on from what has arrived.
    while (done < salt.size()) {
        const ssize_t n = ::getrandom(salt.data() + done, salt.size() - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            raise(ZipCause::generic, "no random source for the AES salt", errno);
        done += static_cast<size_t>(n);
    }
    return salt;
}

void AesCipher::useSaltSource(std::function<void(uint8_t* salt, size_t size)> source)
{
    std::lock_guard lock(g_saltSourceMutex);
    g_saltSource = std::move(source);
    g_bSaltSourceSet = static_cast<bool>(g_saltSource);
}

uint64_t AesCipher::derivations()
{
    return g_derivations;
}

// The salt must hold saltSize(strength) bytes. One derivation yields everything: for strength 3,
// 66 bytes, with the AES key in 0 to 31, the HMAC key in 32 to 63 and the verifier in 64 and 65.
AesCipher::AesCipher(int strength, const std::string& password, const uint8_t* salt, uint8_t verifier[verifierSize])
    : m_cipher(cipherFor(strength)), m_context(m_cipher->context_size), m_hmac(std::make_unique<hmac_sha1_ctx>()),
      m_keyStream(streamBlocks * blockSize)
{
    const size_t keySize = m_cipher->key_size;
    std::vector<uint8_t> keys(2 * keySize + verifierSize);
    ++g_derivations;
    nettle().pbkdf2HmacSha1(password.size(), reinterpret_cast<const uint8_t*>(password.data()), iterations,
                            saltSize(strength), salt, keys.size(), keys.data());
    // Counter mode runs the block cipher forwards in both directions, so decryption needs no
    // separate key schedule.
    m_cipher->set_encrypt_key(m_context.data(), keys.data());
    nettle().hmacSha1SetKey(m_hmac.get(), keySize, keys.data() + keySize);
    std::memcpy(verifier, keys.data() + 2 * keySize, verifierSize);
    // Marks the key stream as used up, so the first crypt call refills it.
    m_used = m_keyStream.size();
    std::fill(keys.begin(), keys.end(), uint8_t{0});
}

AesCipher::~AesCipher() = default;

// The first call makes blocks 1 to 256, the second 257 to 512. The buffer is cleared first because
// it still holds the old key stream, and the upper 8 bytes of each counter block must be zero.
void AesCipher::refill()
{
    // Counter blocks: the block number, little-endian, in the first 8 of 16 bytes.
    std::fill(m_keyStream.begin(), m_keyStream.end(), uint8_t{0});
    for (size_t b = 0; b < streamBlocks; ++b) {
        const uint64_t counter = ++m_counter;
        for (int i = 0; i < 8; ++i)
            m_keyStream[b * blockSize + static_cast<size_t>(i)] = static_cast<uint8_t>(counter >> (8 * i));
    }
    m_cipher->encrypt(m_context.data(), m_keyStream.size(), m_keyStream.data(), m_keyStream.data());
    m_used = 0;
}

// The same XOR encrypts and decrypts. For 5000 bytes on a new object it uses 4096, refills and
// uses 904; the next call goes on from byte 904, so how the data is cut into calls does not change
// the result.
void AesCipher::crypt(uint8_t* data, size_t size)
{
    while (size > 0) {
        if (m_used == m_keyStream.size())
            refill();
        const size_t n = std::min(size, m_keyStream.size() - m_used);
        nettle().xorBytes(data, m_keyStream.data() + m_used, n);
        m_used += n;
        data += n;
        size -= n;
    }
}

void AesCipher::encrypt(uint8_t* data, size_t size)
{
    crypt(data, size);
    nettle().hmacSha1Update(m_hmac.get(), size, data);
}

void AesCipher::decrypt(uint8_t* data, size_t size)
{
    // The HMAC covers the encrypted bytes, so it must read them before crypt overwrites them;
    // encrypt has the opposite order for the same reason.
    nettle().hmacSha1Update(m_hmac.get(), size, data);
    crypt(data, size);
}

void AesCipher::authCode(uint8_t code[authCodeSize])
{
    uint8_t digest[SHA1_DIGEST_SIZE];
    // Nettle also resets the HMAC here for a new message, so call authCode once, after the last
    // data.
    nettle().hmacSha1Digest(m_hmac.get(), sizeof digest, digest);
    std::memcpy(code, digest, authCodeSize);
}

}  // namespace zip
