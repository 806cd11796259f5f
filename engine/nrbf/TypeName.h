#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pz::nrbf {

// A type name as the stream records it, without the assembly qualifications of its generic
// arguments: "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=...]][]"
// becomes "System.Collections.Generic.List`1[[System.Int32]][]". No value when the name is
// malformed or nests more than 8 generic levels.
std::optional<std::string> SimplifyTypeName(std::string_view name);

} // namespace pz::nrbf
