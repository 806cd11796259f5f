#pragma once

#include <cstddef>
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
// The most ReadAll reads: far above any save, content or font file, far below what would
// exhaust the memory.
inline constexpr size_t MaxReadBytes = size_t{64} << 20;
// The whole file, or no value when it cannot be read, is larger than `maxBytes`, or is not a
// regular file (a FIFO or a device is refused at once, never waited on); `error` says why, as
// "'PATH' REASON".
std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr,
                                   size_t maxBytes = MaxReadBytes);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);
std::string Join(const std::string& dir, const std::string& name);

} // namespace pz::FileUtil
