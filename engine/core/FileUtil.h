#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pz::FileUtil {

// Writes the whole file or nothing: a temporary beside it, flushed to disk, renamed over the
// target. Returns false (and leaves any previous file intact) on failure; `error` says why.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool WriteAtomic(const std::string& path, const std::vector<unsigned char>& bytes,
                 std::string* error = nullptr);
// The whole file, or no value when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);
std::string Join(const std::string& dir, const std::string& name);

} // namespace pz::FileUtil
