#pragma once
// The Ed25519 public key the launcher was built with (CMake setting KROM_UPDATE_PUBLIC_KEY), as
// 64 hexadecimal digits; empty when the build takes updates unsigned.
extern const char* const builtInUpdatePublicKey;
