#pragma once
// The test's certificate authority trusted by the HTTPS client for as long as this lives, the
// way each system trusts one: through libcurl's own setting on Linux, and on Windows in the
// machine's ROOT certificate store (crypt32), from which WinHTTP takes its trust; taken out of
// the store again at the end.
#include <string>

class TrustedAuthority {
public:
    explicit TrustedAuthority(const std::string& pemFile);  // throws when it can't be trusted
    ~TrustedAuthority();
    TrustedAuthority(const TrustedAuthority&) = delete;
    TrustedAuthority& operator=(const TrustedAuthority&) = delete;

private:
    void* store_ = nullptr;  // Windows: the ROOT store and the certificate added to it
    const void* added_ = nullptr;
};
