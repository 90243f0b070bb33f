// Reading lines from a text file: the lines read until the end are the file cut at CR LF, CR, LF
// and zero bytes, none holds a line end, and the end is reached after at most one line per byte.
#include "common/text_file.h"
#include "fuzz/fuzz_target.h"

namespace {
constexpr int32_t kFile = 7;

// The file's lines by the rule in text_file.h, worked out here on the whole content.
std::vector<std::string> ExpectedLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n' || c == '\0') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterWorkFolder();
    const std::string_view bytes = AsText(data, size);
    WriteWorkFile("Lines.txt", bytes);

    FUZZ_CHECK(fileOpenRead(kFile, "Lines.txt") == 1);
    std::vector<std::string> lines;
    while (fileEof(kFile) == 0) {
        FUZZ_CHECK(lines.size() <= size);
        lines.push_back(fileReadLine(kFile));
        FUZZ_CHECK(lines.back().find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    }
    FUZZ_CHECK(fileReadLine(kFile).empty());
    FUZZ_CHECK(fileClose(kFile) == 1);
    FUZZ_CHECK(lines == ExpectedLines(bytes));
    return 0;
}
