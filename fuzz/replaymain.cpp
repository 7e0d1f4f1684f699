// Runs a fuzz target over files and folders of inputs without libFuzzer, so
// that the ordinary build compiles every target and replays its seeds and
// the inputs that once failed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

std::vector<char> contentsOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path given(argv[i]);
        if (fs::is_directory(given)) {
            for (const auto &entry : fs::recursive_directory_iterator(given)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(given)) {
            inputs.push_back(given);
        } else {
            // A target without findings yet has no regression folder.
            std::fprintf(stderr, "replay: skipping %s, which is not there\n", argv[i]);
        }
    }
    if (inputs.empty()) {
        // An empty corpus would pass without testing anything.
        std::fprintf(stderr, "replay: no inputs\n");
        return 1;
    }
    for (const fs::path &input : inputs) {
        std::fprintf(stderr, "replay: %s\n", input.c_str());
        // Exactly the input's size, so that a read past its end shows.
        const std::vector<char> bytes = contentsOf(input);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
