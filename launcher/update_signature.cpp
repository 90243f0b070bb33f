/*
 * Signs and checks updates with libsodium's streaming Ed25519ph. Both sides build the same message
 * through StartMessage and AddProgram: the version text, a line feed, then the program read from
 * its start in pieces up to signedProgramLimit. SignUpdate opens the program by path and finishes
 * with the secret key. CheckSignature validates the key text, reads the signature, then streams
 * the program and verifies it, mapping each failure to a SignatureCheck. SodiumReady starts
 * libsodium once and is tested before any key or signing work.
 */
#include "launcher/update_signature.h"

#include "common/open_path.h"
#include "common/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <sodium.h>

// The header's sizes must equal libsodium's, or the build stops here.
static_assert(publicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(signatureBytes == crypto_sign_BYTES);

namespace {

// Starts the signed message: the version text and its line feed. The program follows in pieces.
void StartMessage(crypto_sign_state& state, std::string_view versionText)
{
    // For a version "1.2", the bytes "1.2\n" come ahead of the program. Signer and checker must
    // add the same prefix, or every check ends as a mismatch.
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(versionText.data()), versionText.size());
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>("\n"), 1);
}

// Adds the program to the message; false when it can't be read whole within the limit, or
// when `stop` was raised.
bool AddProgram(crypto_sign_state& state, int programFd, const std::atomic<bool>* stop)
{
    return ReadPiecesFromStart(programFd, signedProgramLimit, [&](const uint8_t* piece, std::size_t size) {
        // The flag is looked at before each piece is hashed, so a raised stop ends the read at the
        // next piece.
        if (stop && stop->load()) return false;
        crypto_sign_update(&state, piece, size);
        return true;
    });
}

// A file opened for reading, closed when it goes.
struct ReadOnlyFile {
    // fd stays negative when the open fails; a negative descriptor reaches CheckSignature and is
    // reported there as unreadable.
    explicit ReadOnlyFile(const std::string& path) : fd(OpenRegularFile(path, O_RDONLY)) {}
    ~ReadOnlyFile()
    {
        if (fd >= 0) ::close(fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int fd;
};

}  // namespace

bool SodiumReady()
{
    // The function-local static runs sodium_init only once, even across threads. sodium_init
    // returns 1 when libsodium is already started, so any value from 0 up counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<PublicKey> DecodePublicKey(std::string_view text)
{
    // The text must be exactly 64 digits with no separators, since the ignore list is null. The
    // parser must also stop at the text's end, so any stray character fails.
    if (!SodiumReady() || text.size() != 2 * publicKeyBytes) return std::nullopt;
    PublicKey key{};
    size_t decoded = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &decoded, &end) != 0 ||
        decoded != key.size() || end != text.data() + text.size())
        return std::nullopt;
    // A text that decodes but names no usable key would only ever fail later; say so here.
    if (crypto_core_ed25519_is_valid_point(key.data()) != 1) return std::nullopt;
    return key;
}

std::string PublicKeyText(const PublicKey& key)
{
    // The buffer holds two digits per byte plus the terminating NUL that sodium_bin2hex writes;
    // the digits come out lowercase.
    char text[2 * publicKeyBytes + 1];
    sodium_bin2hex(text, sizeof text, key.data(), key.size());
    return text;
}

std::optional<UpdateSignature> SignUpdate(const uint8_t* secretKey, std::string_view versionText,
                                          const std::string& programPath)
{
    if (!SodiumReady()) return std::nullopt;
    const ReadOnlyFile program(programPath);
    if (program.fd < 0) return std::nullopt;
    crypto_sign_state state;
    StartMessage(state, versionText);
    // Signing passes no stop flag, so it either reads the whole program or fails.
    if (!AddProgram(state, program.fd, nullptr)) return std::nullopt;
    UpdateSignature signature{};
    crypto_sign_final_create(&state, signature.data(), nullptr, secretKey);
    return signature;
}

SignatureCheck CheckSignature(std::string_view publicKeyText, std::string_view versionText, int programFd,
                              int signatureFd, const std::atomic<bool>* stop)
{
    // The key is checked first, so a bad key returns before either file is read.
    const std::optional<PublicKey> key = DecodePublicKey(publicKeyText);
    if (!key) return SignatureCheck::badPublicKey;
    // A negative descriptor counts as an unreadable signature, the same as a failed read. The
    // signature is read before the program, so a bad signature returns without streaming up to 256
    // MiB.
    const auto signature = signatureFd < 0 ? std::nullopt : ReadFromStart(signatureFd, signatureFileLimit);
    if (!signature) return SignatureCheck::unreadableSignature;
    if (signature->size() != signatureBytes) return SignatureCheck::wrongSignatureLength;
    crypto_sign_state state;
    StartMessage(state, versionText);
    // A failed program read is reported as stopped only while the stop flag is raised; without a
    // flag it is always unreadable.
    if (programFd < 0 || !AddProgram(state, programFd, stop))
        return stop && stop->load() ? SignatureCheck::stopped : SignatureCheck::unreadableProgram;
    // The signature is copied because libsodium's verify takes a writable pointer.
    UpdateSignature bytes{};
    std::copy(signature->begin(), signature->end(), bytes.begin());
    return crypto_sign_final_verify(&state, bytes.data(), key->data()) == 0 ? SignatureCheck::valid
                                                                            : SignatureCheck::mismatch;
}

SignatureCheck CheckSignatureFiles(std::string_view publicKeyText, std::string_view versionText,
                                   const std::string& programPath, const std::string& signaturePath,
                                   const std::atomic<bool>* stop)
{
    const ReadOnlyFile program(programPath);
    const ReadOnlyFile signature(signaturePath);
    // Both descriptors close once the check returns. When both files are missing, the signature is
    // reported, because CheckSignature reads it first.
    return CheckSignature(publicKeyText, versionText, program.fd, signature.fd, stop);
}

const char* SignatureCheckText(SignatureCheck check)
{
    switch (check) {
    case SignatureCheck::valid: return "signature valid";
    case SignatureCheck::badPublicKey: return "the public key is not 64 hexadecimal digits of an Ed25519 key";
    case SignatureCheck::unreadableProgram: return "the program cannot be read (missing, unreadable or over 256 MiB)";
    case SignatureCheck::unreadableSignature: return "the signature file cannot be read";
    case SignatureCheck::wrongSignatureLength: return "the signature file is not exactly 64 bytes";
    case SignatureCheck::mismatch: return "the signature does not match the version, the program and the key";
    case SignatureCheck::stopped: return "the check was stopped";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown result";
}
