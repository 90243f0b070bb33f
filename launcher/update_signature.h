#pragma once
// Detached Ed25519 signatures of the game program, checked with libsodium. The maker signs the
// program with a secret key; the launcher carries the matching public key as text and installs
// a downloaded program only when its signature file verifies over every byte of it.
//
// Public key text: the 32 key bytes as 64 hexadecimal digits (either case), nothing else.
// Signature file: exactly the 64 raw signature bytes, nothing else (no line end).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t publicKeyBytes = 32;
inline constexpr std::size_t signatureBytes = 64;
// A program is read whole to be checked; a larger file fails instead of filling the memory.
inline constexpr std::size_t signedProgramLimit = std::size_t{256} << 20;
// A signature file is read, and fetched, up to this size: room to tell one of the wrong length.
inline constexpr std::size_t signatureFileLimit = 4096;
// The signature file's name is the program's with this appended ("KROM.sig").
inline constexpr const char* signatureSuffix = ".sig";

using PublicKey = std::array<uint8_t, publicKeyBytes>;

enum class SignatureCheck {
    valid,
    badPublicKey,          // not 64 hexadecimal digits, or no usable Ed25519 key
    unreadableProgram,     // missing, unreadable, or larger than signedProgramLimit
    unreadableSignature,   // missing, unreadable, or far longer than a signature
    wrongSignatureLength,  // not exactly signatureBytes
    mismatch,              // an altered program, or a signature made with another key
};

// False when libsodium cannot start; every check then fails. Starts it on the first call.
bool SodiumReady();

std::optional<PublicKey> DecodePublicKey(std::string_view text);
std::string PublicKeyText(const PublicKey& key);

SignatureCheck CheckSignature(std::string_view publicKeyText, const std::vector<uint8_t>& program,
                              const std::vector<uint8_t>& signature);
// The same for two files, by paths in this platform's form.
SignatureCheck CheckSignatureFiles(std::string_view publicKeyText, const std::string& programPath,
                                   const std::string& signaturePath);

// A short English reason, for the maker's tool.
const char* SignatureCheckText(SignatureCheck check);
