#pragma once
// The maker's side of signed updates: a key pair and the signature of a program file.
//
// Secret key file: libsodium's 64-byte Ed25519 secret key, raw (the 32-byte seed, then the
// 32-byte public key), created readable and writable by its owner only (mode 0600).
// Paths are in this platform's form (command-line arguments). On failure `error` says why.
#include <optional>
#include <string>

// Makes a new key pair and writes the secret key to a new file; never replaces an existing
// file. The public key text (see update_signature.h) on success.
std::optional<std::string> MakeKeyFile(const std::string& keyPath, std::string& error);

// The public key text that belongs to a secret key file.
std::optional<std::string> PublicKeyOfKeyFile(const std::string& keyPath, std::string& error);

// The version text of a version file ("Version.txt"), as the launcher reads it; nothing when
// the file can't be read or its first line holds nothing.
std::optional<std::string> ReadVersionText(const std::string& versionPath, std::string& error);

// Signs the version text of the version file together with every byte of the program, and
// writes the 64-byte signature to programPath + ".sig", replacing an older one. True on success.
bool SignUpdateFiles(const std::string& keyPath, const std::string& programPath, const std::string& versionPath,
                     std::string& error);
