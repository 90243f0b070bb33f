#pragma once
// Detached signatures of an update, checked with libsodium. The maker signs the version text
// and the game program together with a secret key; the launcher carries the matching public
// key as text and installs a downloaded program only when its signature file verifies over the
// version it was offered as and every byte of it. So a server can neither alter the program
// nor pair a signed program with another version number.
//
// Signed message: the version text (see version_text.h), one line feed, then the program.
// Signature: Ed25519ph (libsodium's crypto_sign_init/update/final), so the program is worked
// through in pieces and a large one needs no memory of its size.
// Public key text: the 32 key bytes as 64 hexadecimal digits (either case), nothing else.
// Signature file: exactly the 64 raw signature bytes, nothing else (no line end).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t publicKeyBytes = 32;
inline constexpr std::size_t signatureBytes = 64;
// The largest game program an update may bring; a larger one is neither fetched nor signed.
inline constexpr std::size_t signedProgramLimit = std::size_t{256} << 20;
// A signature file is read, and fetched, up to this size: room to tell one of the wrong length.
inline constexpr std::size_t signatureFileLimit = 4096;
// The signature file's name is the program's with this appended ("KROM.sig").
inline constexpr const char* signatureSuffix = ".sig";

using PublicKey = std::array<uint8_t, publicKeyBytes>;
using UpdateSignature = std::array<uint8_t, signatureBytes>;

enum class SignatureCheck {
    valid,
    badPublicKey,          // not 64 hexadecimal digits, or no usable Ed25519 key
    unreadableProgram,     // missing, unreadable, or larger than signedProgramLimit
    unreadableSignature,   // missing, unreadable, or far longer than a signature
    wrongSignatureLength,  // not exactly signatureBytes
    mismatch,              // an altered program or version, or a signature made with another key
    stopped,               // the caller stopped the check before it ended
};

// False when libsodium cannot start; every check then fails. Starts it on the first call.
bool SodiumReady();

std::optional<PublicKey> DecodePublicKey(std::string_view text);
std::string PublicKeyText(const PublicKey& key);

// Signs the version text and the program file (a path in this platform's form) with a
// libsodium Ed25519 secret key. Nothing when the program can't be read or is too large.
std::optional<UpdateSignature> SignUpdate(const uint8_t* secretKey, std::string_view versionText,
                                          const std::string& programPath);

// Checks the signature against the version text and the program, both read from their start
// through open descriptors: the update check hands in the very files it downloaded, so nothing
// put at their names meanwhile is read. A raised `stop` ends the check between two pieces of
// the program.
SignatureCheck CheckSignature(std::string_view publicKeyText, std::string_view versionText, int programFd,
                              int signatureFd, const std::atomic<bool>* stop = nullptr);

// The same for files named by paths in this platform's form, for the maker's tool.
SignatureCheck CheckSignatureFiles(std::string_view publicKeyText, std::string_view versionText,
                                   const std::string& programPath, const std::string& signaturePath,
                                   const std::atomic<bool>* stop = nullptr);

// A short English reason, for the maker's tool.
const char* SignatureCheckText(SignatureCheck check);
