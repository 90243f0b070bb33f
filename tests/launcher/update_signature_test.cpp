#include "launcher/update_signature.h"

#include "signed_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

class Signature : public ::testing::Test {
public:
    TempFolder folder;
    TestKey key{folder, "maker.key"};
    const std::string program = folder / "KROM";
    const std::string signature = program + signatureSuffix;
    const std::string versionFile = folder / "Version.txt";
    const std::string programBytes = PatternBytes(200000, 7);

    void SetUp() override
    {
        WriteBytes(versionFile, "5\r\n");
        key.SignedProgram(program, programBytes, versionFile);
    }
    SignatureCheck Check(std::string_view version = "5") const
    {
        return CheckSignatureFiles(key.publicKey, version, program, signature);
    }
};

std::string Flipped(std::string bytes, size_t at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

}  // namespace

TEST_F(Signature, TheSignedProgramVerifies)
{
    EXPECT_EQ(ReadBytes(signature).size(), signatureBytes);
    EXPECT_EQ(Check(), SignatureCheck::valid);
    // The key text is read in either case.
    std::string upper = key.publicKey;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(CheckSignatureFiles(upper, "5", program, signature), SignatureCheck::valid);
}

TEST_F(Signature, AnEmptyProgramCanBeSignedToo)
{
    key.SignedProgram(program, "", versionFile);
    EXPECT_EQ(Check(), SignatureCheck::valid);
}

// The version is signed with the program: another version with the same program is refused,
// and so is the version's text written otherwise, though the number rule reads the same.
TEST_F(Signature, CoversTheVersionText)
{
    for (const char* version : {"7", "4", "", "5 ", "05", "\xEF\xBB\xBF"
                                                          "5",
                                "5\n"})
        EXPECT_EQ(Check(version), SignatureCheck::mismatch) << version;
    // A byte-order mark and any line end in the maker's file are no part of the version text.
    for (const char* file : {"\xEF\xBB\xBF"
                             "5\r\n",
                             "5", "5\nrelease notes\n"}) {
        WriteBytes(versionFile, file);
        key.SignedProgram(program, programBytes, versionFile);
        EXPECT_EQ(Check(), SignatureCheck::valid) << file;
    }
}

TEST_F(Signature, ARaisedStopEndsTheCheck)
{
    std::atomic<bool> stop{true};
    EXPECT_EQ(CheckSignatureFiles(key.publicKey, "5", program, signature, &stop), SignatureCheck::stopped);
    stop = false;
    EXPECT_EQ(CheckSignatureFiles(key.publicKey, "5", program, signature, &stop), SignatureCheck::valid);
}

// What reaches the launcher after signing, and what the check must say about it.
struct Tampering {
    const char* name;
    std::function<void(Signature&)> change;
    SignatureCheck expected;
};

void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.name;
}

class SignatureTampering : public Signature, public ::testing::WithParamInterface<Tampering> {};

TEST_P(SignatureTampering, IsRefused)
{
    GetParam().change(*this);
    EXPECT_EQ(Check(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureTampering,
    ::testing::Values(
        Tampering{"firstByteAltered", [](Signature& s) { WriteBytes(s.program, Flipped(s.programBytes, 0)); },
                  SignatureCheck::mismatch},
        Tampering{"middleByteAltered",
                  [](Signature& s) { WriteBytes(s.program, Flipped(s.programBytes, 100000)); },
                  SignatureCheck::mismatch},
        Tampering{"lastByteAltered",
                  [](Signature& s) { WriteBytes(s.program, Flipped(s.programBytes, 199999)); },
                  SignatureCheck::mismatch},
        Tampering{"byteAppended", [](Signature& s) { WriteBytes(s.program, s.programBytes + "x"); },
                  SignatureCheck::mismatch},
        Tampering{"lastByteCut",
                  [](Signature& s) { WriteBytes(s.program, s.programBytes.substr(0, 199999)); },
                  SignatureCheck::mismatch},
        Tampering{"signedByAnotherKey",
                  [](Signature& s) {
                      TestKey other(s.folder, "other.key");
                      other.SignedProgram(s.program, s.programBytes, s.versionFile);
                  },
                  SignatureCheck::mismatch},
        Tampering{"signatureBitFlipped",
                  [](Signature& s) { WriteBytes(s.signature, Flipped(ReadBytes(s.signature), 40)); },
                  SignatureCheck::mismatch},
        Tampering{"signatureOfZeros",
                  [](Signature& s) { WriteBytes(s.signature, std::string(signatureBytes, '\0')); },
                  SignatureCheck::mismatch},
        Tampering{"noSignature", [](Signature& s) { fs::remove(s.signature); },
                  SignatureCheck::unreadableSignature},
        Tampering{"signatureIsAFolder",
                  [](Signature& s) {
                      fs::remove(s.signature);
                      fs::create_directory(s.signature);
                  },
                  SignatureCheck::unreadableSignature},
        Tampering{"emptySignature", [](Signature& s) { WriteBytes(s.signature, ""); },
                  SignatureCheck::wrongSignatureLength},
        Tampering{"signatureOneByteShort",
                  [](Signature& s) { WriteBytes(s.signature, ReadBytes(s.signature).substr(0, 63)); },
                  SignatureCheck::wrongSignatureLength},
        Tampering{"signatureWithLineEnd",
                  [](Signature& s) { WriteBytes(s.signature, ReadBytes(s.signature) + "\n"); },
                  SignatureCheck::wrongSignatureLength},
        Tampering{"signatureAsHexText",
                  [](Signature& s) { WriteBytes(s.signature, std::string(128, 'a')); },
                  SignatureCheck::wrongSignatureLength},
        Tampering{"hugeSignatureFile",
                  [](Signature& s) { fs::resize_file(s.signature, std::uintmax_t{4} << 30); },
                  SignatureCheck::unreadableSignature},
        Tampering{"noProgram", [](Signature& s) { fs::remove(s.program); }, SignatureCheck::unreadableProgram},
        Tampering{"programOverTheLimit",
                  [](Signature& s) { fs::resize_file(s.program, signedProgramLimit + 1); },
                  SignatureCheck::unreadableProgram},
        Tampering{"programOfGigabytes",
                  [](Signature& s) { fs::resize_file(s.program, std::uintmax_t{16} << 30); },
                  SignatureCheck::unreadableProgram}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Signature, AKeyTextThatIsNoKeyFailsEveryCheck)
{
    const std::string good = key.publicKey;
    for (const std::string& text : {
             std::string(),
             good.substr(1),
             good + "0",
             std::string(1, ' ').append(good, 1),
             good.substr(0, 63) + "g",
             good.substr(0, 62) + "\r\n",
             std::string(64, '0'),  // a point of small order, which signs nothing
             std::string(64, 'f'),  // not a point in its shortest form
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DecodePublicKey(text));
        EXPECT_EQ(CheckSignatureFiles(text, "5", program, signature), SignatureCheck::badPublicKey);
    }
}

TEST_F(Signature, AnotherMakersKeyRefusesTheProgram)
{
    TestKey other(folder, "other.key");
    EXPECT_EQ(CheckSignatureFiles(other.publicKey, "5", program, signature), SignatureCheck::mismatch);
}

TEST(PublicKeyText, DecodesToTheSameText)
{
    TempFolder folder;
    TestKey key(folder, "k");
    const auto decoded = DecodePublicKey(key.publicKey);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(PublicKeyText(*decoded), key.publicKey);
    EXPECT_EQ(key.publicKey.size(), 2 * publicKeyBytes);
}
