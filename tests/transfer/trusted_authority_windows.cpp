#include "trusted_authority.h"

#include <windows.h>
#include <wincrypt.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

TrustedAuthority::TrustedAuthority(const std::string& pemFile)
{
    std::ifstream in(std::filesystem::u8path(pemFile), std::ios::binary);
    const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DWORD size = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                             nullptr, &size, nullptr, nullptr))
        throw std::runtime_error("the test's authority could not be read: " + pemFile);
    std::vector<BYTE> der(size);
    CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                         nullptr, nullptr);
    // The machine's store: a user's ROOT store asks the user before it takes an authority.
    const HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    PCCERT_CONTEXT added = nullptr;
    if (store == nullptr || !CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                                              CERT_STORE_ADD_REPLACE_EXISTING, &added)) {
        const DWORD error = GetLastError();
        if (store != nullptr) CertCloseStore(store, 0);
        throw std::runtime_error("the test's authority could not be added to the ROOT store (error " +
                                 std::to_string(error) + ")");
    }
    // Written to the registry now, for the chain checks that open the store anew.
    CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    store_ = store;
    added_ = added;
}

TrustedAuthority::~TrustedAuthority()
{
    // Deleting frees the certificate's context too; the commit takes it out of the registry.
    CertDeleteCertificateFromStore(static_cast<PCCERT_CONTEXT>(added_));
    CertControlStore(static_cast<HCERTSTORE>(store_), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    CertCloseStore(static_cast<HCERTSTORE>(store_), 0);
}
