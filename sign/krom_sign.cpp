// krom-sign: the maker's tool for signed updates. Makes a key pair, signs a game program with
// the version it is published as, and checks a signature the way the launcher will.
#include "sign/signing_keys.h"
#include "launcher/record_panel.h"
#include "launcher/update_signature.h"

#include <cstdio>
#include <string>

namespace {

// Returns `code` so callers can return it directly: stdout with 0 for help, stderr with 2 for a
// wrong command line.
int Usage(std::FILE* out, int code)
{
    std::fputs("usage:\n"
               "  krom-sign keygen <secret-key-file>                    make a key pair, print the public key\n"
               "  krom-sign public <secret-key-file>                    print the public key again\n"
               "  krom-sign sign <secret-key-file> <program> <version-file>\n"
               "                                                        write <program>.sig over the version\n"
               "                                                        file's first line and the program\n"
               "  krom-sign verify <public-key> <program> <version-file>\n"
               "                                                        check <program>.sig as the launcher does\n"
               "  krom-sign --version                                  print the tool's version\n"
               "  krom-sign --help                                     print this help\n",
               out);
    return code;
}

// Each failure prints one prefixed line on stderr and exits with 1, so status 2 stays reserved for
// usage errors.
int Fail(const std::string& error)
{
    std::fprintf(stderr, "krom-sign: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // With no argument the command is empty, so every later test fails and the run ends in the
    // usage with status 2.
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && (command == "--help" || command == "-h")) return Usage(stdout, 0);
    if (argc == 2 && command == "--version") {
        std::printf("krom-sign %s\n", launcherVersion);
        return 0;
    }
    if (argc < 3) return Usage(stderr, 2);
    std::string error;
    if ((command == "keygen" || command == "public") && argc == 3) {
        // Both print the public key as text: keygen from a newly made pair whose secret half it
        // stores, public from an existing secret key file. On failure `error` holds the reason.
        const auto key = command == "keygen" ? MakeKeyFile(argv[2], error) : PublicKeyOfKeyFile(argv[2], error);
        if (!key) return Fail(error);
        std::printf("%s\n", key->c_str());
        return 0;
    }
    if (command == "sign" && argc == 5) {
        if (!SignUpdateFiles(argv[2], argv[3], argv[4], error)) return Fail(error);
        // Prints the path of the written signature file.
        std::printf("%s%s\n", argv[3], signatureSuffix);
        return 0;
    }
    if (command == "verify" && argc == 5) {
        const std::string program = argv[3];
        // Both verify and sign read the version file through ReadVersionText, so unchanged files
        // check out against their own signature.
        const auto versionText = ReadVersionText(argv[4], error);
        if (!versionText) return Fail(error);
        const SignatureCheck check =
            CheckSignatureFiles(argv[2], *versionText, program, program + signatureSuffix);
        // Any result but valid exits with 1 and the check's own text; only a valid signature
        // prints the program, its version and the verdict.
        if (check != SignatureCheck::valid) return Fail(SignatureCheckText(check));
        std::printf("%s version %s: %s\n", program.c_str(), versionText->c_str(), SignatureCheckText(check));
        return 0;
    }
    // A known command with the wrong argument count, or an unknown command, ends here.
    return Usage(stderr, 2);
}
