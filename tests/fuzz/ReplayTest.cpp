// Replays a fuzz target's committed corpus (its seeds and every input that once found a
// fault) as an ordinary test, so that each finding stays fixed in every build, with or
// without the fuzzer. A broken invariant aborts the run and so fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// OPTIK_FUZZ_SUITE names the target, so that the replays of the targets tell apart.
TEST(OPTIK_FUZZ_SUITE, EveryCommittedInputRunsClean)
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(OPTIK_FUZZ_CORPUS))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << OPTIK_FUZZ_CORPUS;
    for (const auto& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        std::cout << "replaying " << path.filename().string() << std::endl;
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}
