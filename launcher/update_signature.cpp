#include "launcher/update_signature.h"

#include "common/read_file.h"

#include <sodium.h>

static_assert(publicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(signatureBytes == crypto_sign_BYTES);

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<PublicKey> DecodePublicKey(std::string_view text)
{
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
    char text[2 * publicKeyBytes + 1];
    sodium_bin2hex(text, sizeof text, key.data(), key.size());
    return text;
}

SignatureCheck CheckSignature(std::string_view publicKeyText, const std::vector<uint8_t>& program,
                              const std::vector<uint8_t>& signature)
{
    const std::optional<PublicKey> key = DecodePublicKey(publicKeyText);
    if (!key) return SignatureCheck::badPublicKey;
    if (program.size() > signedProgramLimit) return SignatureCheck::unreadableProgram;
    if (signature.size() != signatureBytes) return SignatureCheck::wrongSignatureLength;
    const int verified =
        crypto_sign_verify_detached(signature.data(), program.data(), program.size(), key->data());
    return verified == 0 ? SignatureCheck::valid : SignatureCheck::mismatch;
}

SignatureCheck CheckSignatureFiles(std::string_view publicKeyText, const std::string& programPath,
                                   const std::string& signaturePath)
{
    if (!DecodePublicKey(publicKeyText)) return SignatureCheck::badPublicKey;
    const auto signature = ReadWholeFileAtPath(signaturePath, signatureFileLimit);
    if (!signature) return SignatureCheck::unreadableSignature;
    if (signature->size() != signatureBytes) return SignatureCheck::wrongSignatureLength;
    const auto program = ReadWholeFileAtPath(programPath, signedProgramLimit);
    if (!program) return SignatureCheck::unreadableProgram;
    return CheckSignature(publicKeyText, *program, *signature);
}

const char* SignatureCheckText(SignatureCheck check)
{
    switch (check) {
    case SignatureCheck::valid: return "signature valid";
    case SignatureCheck::badPublicKey: return "the public key is not 64 hexadecimal digits of an Ed25519 key";
    case SignatureCheck::unreadableProgram: return "the program cannot be read (missing, unreadable or over 256 MiB)";
    case SignatureCheck::unreadableSignature: return "the signature file cannot be read";
    case SignatureCheck::wrongSignatureLength: return "the signature file is not exactly 64 bytes";
    case SignatureCheck::mismatch: return "the signature does not match the program and key";
    }
    return "unknown result";
}
