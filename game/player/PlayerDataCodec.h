#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/nrbf/Result.h"
#include "game/player/PlayerData.h"

namespace pz {

// Maps a PlayerData to the binary serialization stream of player.dat and back: class records
// PlayerData, PlayerData+ChestRoomProgress and PlayerObjective of library LibraryName, with the
// base class library's generic dictionary and list records for the collections.
class PlayerDataCodec {
public:
    // The library the game's classes are recorded under; the Mono peer uses the same name.
    static constexpr const char* LibraryName =
        "Pawzolla, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<uint8_t> Encode(const PlayerData& record);
    // The record, or why the bytes are not one: any damage, a foreign class, a member missing
    // or of the wrong type, a fixed-size array of another length, a duplicate or null key.
    static nrbf::Result<PlayerData> Decode(std::span<const uint8_t> bytes);
};

} // namespace pz
