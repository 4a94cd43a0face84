#pragma once

#include <filesystem>

namespace Orvanta::detail {

// Whether the file system knows `path`: its status can be read and is not "not found".
bool fileExists(std::filesystem::path const& path);

}  // namespace Orvanta::detail
