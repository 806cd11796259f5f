#pragma once

#include <cstdint>
#include <vector>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/Result.h"

namespace pz::nrbf {

// Writes a Document as one serialization stream, laid out as the stock formatter does: the root
// first, then every referenced object breadth-first under sequential ids; strings in place at
// their first use (equal texts shared), value types in place under negative ids, libraries just
// before their first use, repeated class metadata by id, null runs compressed. Fails on a
// dangling reference, a value that does not match its declared type, or value types nested
// more than 64 deep.
Result<std::vector<uint8_t>> Write(const Document& document);

} // namespace pz::nrbf
