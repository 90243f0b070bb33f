// krom-sign: the maker's tool for signed updates. Makes a key pair, signs a game program and
// checks a signature the way the launcher will.
#include "launcher/signing_keys.h"
#include "launcher/update_signature.h"

#include <cstdio>
#include <string>

namespace {

int Usage()
{
    std::fputs("usage:\n"
               "  krom-sign keygen <secret-key-file>            make a key pair, print the public key\n"
               "  krom-sign public <secret-key-file>            print the public key again\n"
               "  krom-sign sign <secret-key-file> <program>    write <program>.sig\n"
               "  krom-sign verify <public-key> <program>       check <program>.sig as the launcher does\n",
               stderr);
    // Exit code 2 marks a wrong command line, apart from 1 for a failed operation.
    return 2;
}

int Fail(const std::string& error)
{
    std::fprintf(stderr, "krom-sign: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    std::string error;
    // keygen and public take exactly one argument; any other count falls through to Usage.
    if ((command == "keygen" || command == "public") && argc == 3) {
        const auto key = command == "keygen" ? MakeKeyFile(argv[2], error) : PublicKeyOfKeyFile(argv[2], error);
        if (!key) return Fail(error);
        std::printf("%s\n", key->c_str());
        return 0;
    }
    if (command == "sign" && argc == 4) {
        if (!SignProgramFile(argv[2], argv[3], error)) return Fail(error);
        // On success prints the name of the signature file written, the program path with
        // signatureSuffix appended.
        std::printf("%s%s\n", argv[3], signatureSuffix);
        return 0;
    }
    if (command == "verify" && argc == 4) {
        const std::string program = argv[3];
        // The signature is looked for beside the program, at its path plus signatureSuffix; the
        // second argument is passed on as the public key.
        const SignatureCheck check = CheckSignatureFiles(argv[2], program, program + signatureSuffix);
        // Any result other than valid exits with 1 and its text on stderr; only a valid signature
        // prints to stdout.
        if (check != SignatureCheck::valid) return Fail(SignatureCheckText(check));
        std::printf("%s: %s\n", program.c_str(), SignatureCheckText(check));
        return 0;
    }
    // Unknown commands and wrong argument counts end here with exit code 2.
    return Usage();
}
