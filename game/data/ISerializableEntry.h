#pragma once

#include <string>

namespace pz {

// A content record with an identifier for keyed lookup.
class ISerializableEntry {
public:
    virtual ~ISerializableEntry() = default;
    // The record's identifier (LevelID, LevelPackID, ...).
    virtual std::string GetKey() const = 0;

protected:
    ISerializableEntry() = default;
    ISerializableEntry(const ISerializableEntry&) = default;
    ISerializableEntry(ISerializableEntry&&) = default;
    ISerializableEntry& operator=(const ISerializableEntry&) = default;
    ISerializableEntry& operator=(ISerializableEntry&&) = default;
};

// One record of type T held by a settings asset.
template <typename T> class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual const T& GetSerializedData() const = 0;
    virtual void SetSerializedData(T value) = 0;
};

} // namespace pz
