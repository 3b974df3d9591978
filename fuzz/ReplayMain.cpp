// Runs a fuzz target's entry point without libFuzzer (g++ has none), for the regular test suite: every input
// file as it is, then a bounded number of seeded mutations of them (flipped bits, cut or repeated spans,
// splices, out-of-range numbers), so the sanitizer build also meets broken variants of the real files.
//   replay_<Name> [--mutations N] [--seed S] FILE_OR_FOLDER...
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present only in a sanitizer build: its reports end the process without a signal.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {
namespace fs = std::filesystem;
using Bytes = std::string;

const std::vector<std::uint8_t>* g_current = nullptr;

// Prints the input that failed in hex, with write(2) only, so it works from a signal handler.
void PrintCurrentInput() {
    if (g_current == nullptr) {
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr char kHead[] = "\nreplay: the failing input in hex:\n";
    (void)!::write(2, kHead, sizeof kHead - 1);
    char line[64];
    std::size_t used = 0;
    for (const std::uint8_t b : *g_current) {
        line[used++] = kHex[b >> 4];
        line[used++] = kHex[b & 15];
        if (used == sizeof line) {
            (void)!::write(2, line, used);
            used = 0;
        }
    }
    line[used++] = '\n';
    (void)!::write(2, line, used);
}

void OnFatalSignal(int signal) {
    PrintCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Run(const Bytes& input) {
    // A copy of exactly the input's size, so a read past its end is caught as it would be under libFuzzer.
    const std::vector<std::uint8_t> copy(input.begin(), input.end());
    g_current = &copy;
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
    g_current = nullptr;
}

bool ReadInto(const fs::path& file, std::vector<Bytes>& inputs) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
        return false;
    }
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    Bytes Mutate(const std::vector<Bytes>& inputs) {
        Bytes out = inputs[Below(inputs.size())];
        const std::size_t steps = 1 + Below(4);
        for (std::size_t i = 0; i < steps; ++i) {
            Step(out, inputs);
        }
        return out;
    }

private:
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }

    void Step(Bytes& b, const std::vector<Bytes>& inputs) {
        static constexpr std::string_view kTokens[] = {
            "0",    "-1",   "2147483648", "-2147483649", "99999999999999999999", "1e400",    "-0.0", "null",
            "true", "\"\"", "[]",         "{}",          "\"\\u0000\"",          "\xff\xfe", "\x80", "..",
            "/",    "#",    ",",          ":",
        };
        const std::size_t at = Below(b.size() + 1);
        switch (Below(8)) {
        case 0: // flip a bit
            if (!b.empty()) {
                b[Below(b.size())] ^= static_cast<char>(1u << Below(8));
            }
            break;
        case 1: // a byte at an edge value
            if (!b.empty()) {
                static constexpr char kEdges[] = {0, '\x7f', '\x80', '\xff', '"', '{', '}', '[', ']', '\\'};
                b[Below(b.size())] = kEdges[Below(sizeof kEdges)];
            }
            break;
        case 2: // cut the end
            b.resize(at);
            break;
        case 3: // drop a span
            b.erase(at, Below(b.size() - at + 1));
            break;
        case 4: // repeat a span
            b.insert(at, b.substr(at, Below(64)));
            break;
        case 5: // a token from the formats' own vocabulary
            b.insert(at, kTokens[Below(std::size(kTokens))]);
            break;
        case 6: { // the front of this input, the back of another
            const Bytes& other = inputs[Below(inputs.size())];
            b = b.substr(0, at) + other.substr(Below(other.size() + 1));
            break;
        }
        default: // random bytes
            for (std::size_t n = 1 + Below(8); n > 0; --n) {
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(Below(b.size() + 1)), static_cast<char>(Below(256)));
            }
            break;
        }
    }

    std::mt19937 m_random;
};

} // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, OnFatalSignal);
    }
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(PrintCurrentInput);
    }
    long mutations = 0;
    std::uint32_t seed = 1;
    std::vector<Bytes> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        const fs::path path(arg);
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                if (!ReadInto(f, inputs)) {
                    return 2;
                }
            }
        } else if (!ReadInto(path, inputs)) {
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs (usage: %s [--mutations N] [--seed S] FILE_OR_FOLDER...)\n", argv[0]);
        return 2;
    }
    for (const Bytes& input : inputs) {
        Run(input);
    }
    Mutator mutator(seed);
    for (long i = 0; i < mutations; ++i) {
        Run(mutator.Mutate(inputs));
    }
    std::printf("replayed %zu inputs and %ld mutations of them\n", inputs.size(), mutations);
    return 0;
}
