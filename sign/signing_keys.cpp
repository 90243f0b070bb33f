/*
 * Keeps the signing tool's Ed25519 secret key in a 64-byte file and signs updates with it.
 * MakeKeyFile stores a new key in a file that must not exist yet. ReadKeyFile loads the key and
 * checks it, and both PublicKeyOfKeyFile and SignUpdateFiles go through it. SecretKey wipes the
 * key bytes when it is destroyed.
 */
#include "sign/signing_keys.h"

#include "common/read_file.h"
#include "common/write_all.h"
#include "launcher/update_signature.h"
#include "launcher/version_text.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The secret key in memory, wiped when it goes.
struct SecretKey {
    std::array<uint8_t, crypto_sign_SECRETKEYBYTES> bytes{};
    ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

PublicKey PublicHalf(const SecretKey& secret)
{
    PublicKey key{};
    // A libsodium Ed25519 secret key holds its public half in its last 32 bytes; this copies that
    // half out rather than deriving it.
    crypto_sign_ed25519_sk_to_pk(key.data(), secret.bytes.data());
    return key;
}

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Writes bytes into a file opened by `flags`, synced; a file left half-written is removed.
bool WriteFile(const std::string& path, int flags, mode_t mode, const uint8_t* data, size_t size,
               std::string& error)
{
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        error = SystemError("cannot create", path);
        return false;
    }
    // fchmod sets the exact mode even when the umask narrowed the mode given to open, or when
    // O_TRUNC kept an existing file's mode.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, reinterpret_cast<const char*>(data), size) &&
              ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot write", path);
    // A failing close can report a delayed write error. It only counts when everything before it
    // succeeded, so the first message is kept.
    if (::close(fd) != 0 && ok) {
        error = SystemError("cannot write", path);
        ok = false;
    }
    // On any failure the path is removed, so no partial key or signature stays behind.
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool ReadKeyFile(const std::string& keyPath, SecretKey& secret, std::string& error)
{
    if (!SodiumReady()) {
        error = "libsodium cannot start";
        return false;
    }
    auto bytes = ReadWholeFileAtPath(keyPath, 4096);
    if (!bytes) {
        error = "cannot read the secret key file " + keyPath;
        return false;
    }
    // Only a file of exactly 64 bytes is accepted, and the bytes read are wiped whether or not
    // they were used.
    const bool sized = bytes->size() == secret.bytes.size();
    if (sized) std::memcpy(secret.bytes.data(), bytes->data(), secret.bytes.size());
    sodium_memzero(bytes->data(), bytes->size());
    // The stored public half must be the one the seed makes, or the file is damaged.
    if (sized) {
        PublicKey derived{};
        SecretKey again;
        // The first 32 bytes of the secret key are its seed. The pair derived from the seed must
        // have the same public half as the one stored at the end, or the file is rejected. The
        // second key is wiped by its own destructor.
        crypto_sign_seed_keypair(derived.data(), again.bytes.data(), secret.bytes.data());
        if (derived == PublicHalf(secret)) return true;
    }
    error = keyPath + " is not a secret key file made by krom-sign keygen (64 bytes)";
    return false;
}

}  // namespace

std::optional<std::string> MakeKeyFile(const std::string& keyPath, std::string& error)
{
    if (!SodiumReady()) {
        error = "libsodium cannot start";
        return std::nullopt;
    }
    PublicKey key{};
    SecretKey secret;
    crypto_sign_keypair(key.data(), secret.bytes.data());
    // O_EXCL: a key already made is never overwritten, so no signed release loses its key.
    if (!WriteFile(keyPath, O_CREAT | O_EXCL | O_NOFOLLOW, 0600, secret.bytes.data(),
                   secret.bytes.size(), error))
        return std::nullopt;
    return PublicKeyText(key);
}

std::optional<std::string> PublicKeyOfKeyFile(const std::string& keyPath, std::string& error)
{
    SecretKey secret;
    if (!ReadKeyFile(keyPath, secret, error)) return std::nullopt;
    return PublicKeyText(PublicHalf(secret));
}

std::optional<std::string> ReadVersionText(const std::string& versionPath, std::string& error)
{
    const auto bytes = ReadWholeFileAtPath(versionPath, static_cast<size_t>(versionFileLimit));
    if (!bytes) {
        error = "cannot read the version file " + versionPath + " (missing, unreadable or over 64 KiB)";
        return std::nullopt;
    }
    auto text = VersionTextOf(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // An empty first line counts as no version, the same as a file with no first line.
    if (!text || text->empty()) {
        error = versionPath + " has no version on its first line";
        return std::nullopt;
    }
    return text;
}

bool SignUpdateFiles(const std::string& keyPath, const std::string& programPath, const std::string& versionPath,
                     std::string& error)
{
    SecretKey secret;
    if (!ReadKeyFile(keyPath, secret, error)) return false;
    const auto versionText = ReadVersionText(versionPath, error);
    if (!versionText) return false;
    // SignUpdate reads the program itself, so an empty result means the program could not be read.
    const auto signature = SignUpdate(secret.bytes.data(), *versionText, programPath);
    if (!signature) {
        error = "cannot read the program " + programPath + " (missing, unreadable or over 256 MiB)";
        return false;
    }
    // Any older signature is truncated and replaced, and the new file is readable by all at mode
    // 0644.
    return WriteFile(programPath + signatureSuffix, O_CREAT | O_TRUNC, 0644, signature->data(),
                     signature->size(), error);
}
