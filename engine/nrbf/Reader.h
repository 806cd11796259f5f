#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/Result.h"

namespace pz::nrbf {

// Limits for reading untrusted streams.
struct ReadOptions {
    int MaxDepth = 32;           // records nested inline inside other records
    size_t MaxValues = 1u << 20; // members plus array elements over the whole stream
    // Asked for every class record's name (as written, with assembly qualifications); false
    // rejects the stream. Unset accepts every class.
    std::function<bool(std::string_view className)> AcceptClass;
};

// Reads one serialization stream into a Document. Accepts the header, libraries, class records
// with member types (full or by metadata id), strings, single-dimension arrays (primitive
// arrays and arrays of references), references, nulls and the end record; anything else, a
// length or count beyond the bytes present, a dangling reference or a limit passed is a
// failure that says what and where. Never throws on bad input.
Result<Document> Read(std::span<const uint8_t> bytes, const ReadOptions& options = {});
Result<Document> Read(std::string_view bytes, const ReadOptions& options = {});

} // namespace pz::nrbf
