// libFuzzer target: the stream reader and the save decoder on arbitrary bytes. Besides crashes
// and sanitizer reports it checks two round trips, which catch a reader and writer that drift
// apart: whatever reads must write and read again, and whatever decodes as a save must
// re-encode to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/player/PlayerDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);

    auto doc = pz::nrbf::Read(bytes);
    if (doc) {
        auto written = pz::nrbf::Write(doc.Value());
        if (!written || !pz::nrbf::Read(std::span<const uint8_t>(written.Value())))
            std::abort();
    }

    auto record = pz::PlayerDataCodec::Decode(bytes);
    if (record) {
        // Compared as bytes: a NaN float is equal to itself only bit for bit.
        const auto encoded = pz::PlayerDataCodec::Encode(record.Value());
        auto again = pz::PlayerDataCodec::Decode(encoded);
        if (!again || pz::PlayerDataCodec::Encode(again.Value()) != encoded)
            std::abort();
    }
    return 0;
}
