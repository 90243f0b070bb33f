#pragma once
// A key pair made by the maker's own code for a test, and a program signed with it.
#include "sign/signing_keys.h"
#include "launcher/update_signature.h"
#include "temp_folder.h"

#include <stdexcept>
#include <string>

struct TestKey {
    std::string keyFile;
    std::string publicKey;

    // A new key pair whose secret key file lies in `folder` under `name`.
    TestKey(const TempFolder& folder, const std::string& name) : keyFile(folder / name)
    {
        std::string error;
        const auto made = MakeKeyFile(keyFile, error);
        if (!made) throw std::runtime_error(error);
        publicKey = *made;
    }

    // Writes the program and its signature file beside it (path + ".sig"), signed together with
    // the version text of the version file, which must exist.
    void SignedProgram(const std::string& path, const std::string& bytes, const std::string& versionFile) const
    {
        WriteBytes(path, bytes);
        std::string error;
        if (!SignUpdateFiles(keyFile, path, versionFile, error)) throw std::runtime_error(error);
    }
};
