/*
 * On POSIX, the test's authority is trusted through the HTTPS client's testing setting.
 */
#include "trusted_authority.h"

#include "transfer/https_testing.h"

TrustedAuthority::TrustedAuthority(const std::string& pemFile)
{
    httpsTrustOnlyForTesting(pemFile);
}

TrustedAuthority::~TrustedAuthority()
{
    httpsTrustOnlyForTesting("");
}
