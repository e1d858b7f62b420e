// Whole files in and out. Each throws std::runtime_error when it cannot, so
// that a test stops there, and a fuzz target ends as a crash that libFuzzer keeps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

std::string readFile(const std::filesystem::path& path);
// Replaces what `path` held with `bytes`.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void appendFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace test_support
