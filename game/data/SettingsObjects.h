/*
 * Gives each kind of settings record an asset class of its own through one template, which
 * supplies the storage and overrides the accessors of DTO::JsonDTO.
 */
#pragma once

#include <utility>

#include "game/data/JsonDTO.h"
#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/data/ProgressionSettings.h"

namespace pz {

// A settings asset holding one record; the game itself reads the collection files.
template <typename T> class SettingsObject : public DTO::JsonDTO<T> {
public:
    T Data;

    // Refers to the stored record itself, so a later SetSerializedData changes what the caller
    // sees.
    const T& GetSerializedData() const override { return Data; }
    void SetSerializedData(T value) override { Data = std::move(value); }
};

class LevelSettingsObject final : public SettingsObject<LevelSettings> {};
class LevelPackSettingsObject final : public SettingsObject<LevelPackSettings> {};
class LocationSettingsObject final : public SettingsObject<LocationSettings> {};
class ProgressionSettingsObject final : public SettingsObject<ProgressionSettings> {};

} // namespace pz
