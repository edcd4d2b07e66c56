// SPDX-License-Identifier: MIT
// The bytes of a settings file, read and then written with a key: through the in-memory document, and
// through TIniFile on a file of those bytes.
#include "tk/IniFile.h"

#include "FuzzSupport.h"
#include "tk/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first section of the text and the first key line after it, so that the rewrite meets the spellings,
// duplicates and oddities of the input itself.
struct Names {
    std::string Section = "GENERAL";
    std::string Key = "BINARY_FORMAT";
};

Names NamesIn(std::string_view text) {
    Names names;
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!inSection) {
            const std::size_t close = line.find(']');
            if (line.starts_with('[') && close != std::string_view::npos) {
                names.Section = std::string(Trim(line.substr(1, close - 1)));
                inSection = true;
            }
            continue;
        }
        if (const std::size_t eq = line.find('='); eq != std::string_view::npos && !line.starts_with(';')) {
            names.Key = std::string(Trim(line.substr(0, eq)));
            break;
        }
    }
    return names;
}

// One file per process, in memory where the system has a place for it, so that the atomic replace costs no
// disk flush.
const std::string& FilePath() {
    static std::string dir;
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp != nullptr ? tmp : "/tmp";
        dir += "/kelvor-fuzz-ini-XXXXXX";
        if (mkdtemp(dir.data()) == nullptr)
            std::abort();
        std::atexit([] {
            std::remove((dir + "/options.ini").c_str());
            rmdir(dir.c_str());
        });
        return dir + "/options.ini";
    }();
    return path;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kValue = "on=1; off=0";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const std::string_view text = kelvor::fuzz::AsText(data, size);
    const Names names = NamesIn(text);

    tk::IniDocument doc = tk::IniDocument::Parse(text);
    const std::string kept = doc.Text();
    // Reading again what the document keeps changes nothing.
    FUZZ_EXPECT(tk::IniDocument::Parse(kept).Text() == kept);
    const auto before = doc.Read(names.Section, names.Key);
    (void)doc.ReadInteger(names.Section, names.Key, 7);
    (void)doc.ReadBool(names.Section, names.Key, true);

    bool written = false;
    try {
        doc.Write(names.Section, names.Key, kValue);
        written = true;
    } catch (const std::invalid_argument&) {
        // Names the file cannot hold as one line; the document stays as it was.
        FUZZ_EXPECT(doc.Text() == kept);
    }
    if (written) {
        // A written key reads back as written, also after the text is read afresh.
        FUZZ_EXPECT(doc.Read(names.Section, names.Key) == kValue);
        FUZZ_EXPECT(tk::IniDocument::Parse(doc.Text()).Read(names.Section, names.Key) == kValue);
    }
    doc.Write("GENERAL", "ALWAYS_ON_TOP", "1");
    FUZZ_EXPECT(doc.ReadBool("GENERAL", "ALWAYS_ON_TOP", false));

    // The file layer reads and writes as the document does.
    const std::string& path = FilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    tk::TIniFile ini(path);
    FUZZ_EXPECT(ini.ReadString(names.Section, names.Key, "\x01") == before.value_or("\x01"));
    try {
        ini.WriteString("GENERAL", "ALWAYS_ON_TOP", "1");
    } catch (const tk::EIniFileException& e) {
        kelvor::fuzz::Fail(e.what(), __FILE__, __LINE__);
    }
    tk::IniDocument expected = tk::IniDocument::Parse(text);
    expected.Write("GENERAL", "ALWAYS_ON_TOP", "1");
    FUZZ_EXPECT(FileText(path) == expected.Text());
    FUZZ_EXPECT(ini.ReadBool("GENERAL", "ALWAYS_ON_TOP", false));
    return 0;
}
