#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pz {

// Read access to the content files, by path relative to the content folder ("JSON/X.json").
class IFileProvider {
public:
    virtual ~IFileProvider() = default;
    // The whole file as text; no value (after one log line saying why) when it cannot be read.
    virtual std::optional<std::string> GetFileContentsString(const std::string& file) = 0;
    // The whole file as bytes; no value (after one log line saying why) when it cannot be read.
    virtual std::optional<std::vector<uint8_t>> GetFileContentsBytes(const std::string& file) = 0;
};

} // namespace pz
