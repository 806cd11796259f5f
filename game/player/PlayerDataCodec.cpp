#include "game/player/PlayerDataCodec.h"

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeName.h"
#include "engine/nrbf/Writer.h"

namespace pz {
namespace {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::Member;
using nrbf::ObjectId;
using nrbf::PrimitiveType;
using nrbf::StringObject;
using nrbf::TypeInfo;
using nrbf::Value;

static_assert(std::is_same_v<int, int32_t>, "the record's ints are saved as Int32");

const std::string Corlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string Game = PlayerDataCodec::LibraryName;

std::string Arg(const std::string& type, const std::string& library) {
    return "[" + type + ", " + library + "]";
}
const std::string StringArg = Arg("System.String", Corlib);
const std::string SingleArg = Arg("System.Single", Corlib);
const std::string ObjectiveArg = Arg("PlayerObjective", Game);
const std::string Generic = "System.Collections.Generic.";

const std::string FloatDictName = Generic + "Dictionary`2[" + StringArg + "," + SingleArg + "]";
const std::string ObjectiveDictName = Generic + "Dictionary`2[" + StringArg + "," + ObjectiveArg + "]";
const std::string FloatPairName = Generic + "KeyValuePair`2[" + StringArg + "," + SingleArg + "]";
const std::string ObjectivePairName = Generic + "KeyValuePair`2[" + StringArg + "," + ObjectiveArg + "]";
const std::string IntListName = Generic + "List`1[" + Arg("System.Int32", Corlib) + "]";
const std::string ComparerName = Generic + "GenericEqualityComparer`1[" + StringArg + "]";
const std::string ChestName = "PlayerData+ChestRoomProgress";

// Names compared once assembly qualifications are dropped, so other library versions read.
std::string Simple(std::string_view name) {
    return nrbf::SimplifyTypeName(name).value_or(std::string());
}

const std::set<std::string>& AcceptedClasses() {
    static const std::set<std::string> names = {
        "PlayerData",
        ChestName,
        "PlayerObjective",
        Simple(FloatDictName),
        Simple(ObjectiveDictName),
        Simple(FloatPairName),
        Simple(ObjectivePairName),
        Simple(IntListName),
        Simple(ComparerName),
    };
    return names;
}

// Collection capacity after n single adds, as the base class library grows it, so the records
// look like those of a record built in play.
int ListCapacity(size_t n) {
    size_t c = n == 0 ? 0 : 4;
    while (c < n)
        c *= 2;
    return static_cast<int>(c);
}
bool IsPrime(int n) {
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}
int DictionaryBuckets(size_t n) {
    int buckets = 3;
    while (static_cast<size_t>(buckets) < n) {
        int next = buckets * 2;
        while (!IsPrime(next))
            ++next;
        buckets = next;
    }
    return buckets;
}

class Encoder {
public:
    std::vector<uint8_t> Run(const PlayerData& p) {
        ClassObject root{"PlayerData", Game, false, {}};
        auto& m = root.Members;
        m.push_back({"Values", TypeInfo::System(FloatDictName), FloatDictionary(p.Values)});
        m.push_back({"Objectives", TypeInfo::System(ObjectiveDictName), ObjectiveDictionary(p.Objectives)});
        m.push_back(
            {"UnlockedObjectiveFeature", TypeInfo::Of(PrimitiveType::Boolean), p.UnlockedObjectiveFeature});
        m.push_back({"Version", TypeInfo::String(), Str(p.Version)});
        m.push_back({"FrontEndDisplays", TypeInfo::Of(PrimitiveType::Int32), p.FrontEndDisplays});
        m.push_back({"Currency", TypeInfo::Of(PrimitiveType::Int32), p.Currency});
        m.push_back({"Keys", TypeInfo::Of(PrimitiveType::Int32), p.Keys});
        m.push_back({"NextKeyLevel", TypeInfo::Of(PrimitiveType::Int32), p.NextKeyLevel});
        m.push_back({"ProgressFill", TypeInfo::Of(PrimitiveType::Single), p.ProgressFill});
        m.push_back({"Level", TypeInfo::Of(PrimitiveType::Int32), p.Level});
        m.push_back({"Options", TypeInfo::ArrayOf(PrimitiveType::Boolean),
                     Primitives(PrimitiveType::Boolean, p.Options)});
        m.push_back({"EquippedCustomization", TypeInfo::ArrayOf(PrimitiveType::Int32),
                     Primitives(PrimitiveType::Int32, p.EquippedCustomization)});
        m.push_back({"UnlockedCustomizationFeature", TypeInfo::Of(PrimitiveType::Boolean),
                     p.UnlockedCustomizationFeature});
        ArrayObject lists{TypeInfo::System(IntListName), {}};
        for (const auto& list : p.UnlockedCustomization)
            lists.Elements.push_back(IntList(list));
        m.push_back(
            {"UnlockedCustomization", TypeInfo::System(IntListName + "[]"), m_Doc.Add(std::move(lists))});
        m.push_back(
            {"OnboardingObjectiveIndex", TypeInfo::Of(PrimitiveType::Int32), p.OnboardingObjectiveIndex});
        m.push_back({"LastObjectiveID", TypeInfo::String(),
                     p.LastObjectiveID ? Str(*p.LastObjectiveID) : Value(std::monostate{})});
        m.push_back({"RatedGame", TypeInfo::Of(PrimitiveType::Boolean), p.RatedGame});
        m.push_back({"Initialized", TypeInfo::Of(PrimitiveType::Boolean), p.Initialized});
        Value chest;
        if (p.ChestProgress) {
            ClassObject c{ChestName, Game, false, {}};
            c.Members.push_back({"seed", TypeInfo::Of(PrimitiveType::Int32), p.ChestProgress->seed});
            c.Members.push_back(
                {"unlocked", TypeInfo::System(IntListName), IntList(p.ChestProgress->unlocked)});
            chest = m_Doc.Add(std::move(c));
        }
        m.push_back({"ChestProgress", TypeInfo::Class(ChestName, Game), chest});
        m.push_back({"DailyRewardsCollected", TypeInfo::Of(PrimitiveType::Int32), p.DailyRewardsCollected});
        m.push_back({"LastDayStamp", TypeInfo::Of(PrimitiveType::Int64), p.LastDayStamp});
        m.push_back({"RewardVideoCount", TypeInfo::Of(PrimitiveType::Int32), p.RewardVideoCount});
        m.push_back({"RewardVideoGiftClaimed", TypeInfo::Of(PrimitiveType::Int32), p.RewardVideoGiftClaimed});
        m_Doc.Root = m_Doc.Add(std::move(root));
        // Every value above matches its declared type, so writing cannot fail.
        return nrbf::Write(m_Doc).Take();
    }

private:
    Value Str(const std::string& s) { return m_Doc.Add(StringObject{s}); }

    template <typename C> Value Primitives(PrimitiveType type, const C& values) {
        ArrayObject a{TypeInfo::Of(type), {}};
        for (const auto& v : values)
            a.Elements.emplace_back(v);
        return m_Doc.Add(std::move(a));
    }

    Value IntList(const std::vector<int>& list) {
        ArrayObject items{TypeInfo::Of(PrimitiveType::Int32), {}};
        items.Elements.assign(static_cast<size_t>(ListCapacity(list.size())), Value(int32_t{0}));
        for (size_t i = 0; i < list.size(); ++i)
            items.Elements[i] = int32_t{list[i]};
        ClassObject c{IntListName, "", false, {}};
        c.Members.push_back({"_items", TypeInfo::ArrayOf(PrimitiveType::Int32), m_Doc.Add(std::move(items))});
        c.Members.push_back({"_size", TypeInfo::Of(PrimitiveType::Int32), static_cast<int32_t>(list.size())});
        c.Members.push_back(
            {"_version", TypeInfo::Of(PrimitiveType::Int32), static_cast<int32_t>(list.size())});
        return m_Doc.Add(std::move(c));
    }

    Value Comparer() {
        if (!m_Comparer)
            m_Comparer = m_Doc.Add(ClassObject{ComparerName, "", false, {}});
        return *m_Comparer;
    }

    // The stock record: no pair array at all while the dictionary has never held an entry.
    Value Dictionary(const std::string& name, const std::string& pairName, const TypeInfo& valueType,
                     std::vector<std::pair<Value, Value>> pairs) {
        ClassObject d{name, "", false, {}};
        const auto count = static_cast<int32_t>(pairs.size());
        d.Members.push_back({"Version", TypeInfo::Of(PrimitiveType::Int32), count});
        d.Members.push_back({"Comparer", TypeInfo::System(ComparerName), Comparer()});
        d.Members.push_back(
            {"HashSize", TypeInfo::Of(PrimitiveType::Int32), count ? DictionaryBuckets(pairs.size()) : 0});
        if (count > 0) {
            ArrayObject array{TypeInfo::System(pairName), {}};
            for (auto& [key, value] : pairs) {
                ClassObject kv{pairName, "", true, {}};
                kv.Members.push_back({"key", TypeInfo::String(), key});
                kv.Members.push_back({"value", valueType, value});
                array.Elements.push_back(m_Doc.Add(std::move(kv)));
            }
            d.Members.push_back(
                {"KeyValuePairs", TypeInfo::System(pairName + "[]"), m_Doc.Add(std::move(array))});
        }
        return m_Doc.Add(std::move(d));
    }

    Value FloatDictionary(const OrderedDictionary<float>& values) {
        std::vector<std::pair<Value, Value>> pairs;
        for (const auto& [key, value] : values)
            pairs.emplace_back(Str(key), value);
        return Dictionary(FloatDictName, FloatPairName, TypeInfo::Of(PrimitiveType::Single),
                          std::move(pairs));
    }

    Value ObjectiveDictionary(const OrderedDictionary<PlayerObjective>& objectives) {
        std::vector<std::pair<Value, Value>> pairs;
        for (const auto& [key, o] : objectives) {
            ClassObject c{"PlayerObjective", Game, false, {}};
            c.Members.push_back({"ObjectiveID", TypeInfo::String(), Str(o.ObjectiveID)});
            c.Members.push_back({"CompletionCount", TypeInfo::Of(PrimitiveType::Int32), o.CompletionCount});
            c.Members.push_back({"Values", TypeInfo::ArrayOf(PrimitiveType::Single),
                                 Primitives(PrimitiveType::Single, o.Values)});
            c.Members.push_back({"ActiveSlot", TypeInfo::Of(PrimitiveType::Int32), o.ActiveSlot});
            c.Members.push_back({"CooldownExpiry", TypeInfo::Of(PrimitiveType::Int64), o.CooldownExpiry});
            pairs.emplace_back(Str(key), m_Doc.Add(std::move(c)));
        }
        return Dictionary(ObjectiveDictName, ObjectivePairName, TypeInfo::Class("PlayerObjective", Game),
                          std::move(pairs));
    }

    nrbf::Document m_Doc;
    std::optional<ObjectId> m_Comparer;
};

// Walks the document along the record's fixed shape; the first mismatch fails the whole decode.
class Decoder {
public:
    explicit Decoder(const nrbf::Document& doc) : m_Doc(doc) {}

    bool Run(PlayerData& p) {
        const ClassObject* root = m_Doc.GetAs<ClassObject>(m_Doc.Root);
        if (!root || root->Name != "PlayerData")
            return Fail("the root object is not a player record");
        return FloatDictionary(*root, "Values", p.Values) && ObjectiveDictionary(*root, p.Objectives) &&
               Get(*root, "UnlockedObjectiveFeature", p.UnlockedObjectiveFeature) &&
               NonNullString(*root, "Version", p.Version) &&
               Get(*root, "FrontEndDisplays", p.FrontEndDisplays) && Get(*root, "Currency", p.Currency) &&
               Get(*root, "Keys", p.Keys) && Get(*root, "NextKeyLevel", p.NextKeyLevel) &&
               Get(*root, "ProgressFill", p.ProgressFill) && Get(*root, "Level", p.Level) &&
               FixedArray(*root, "Options", p.Options) &&
               FixedArray(*root, "EquippedCustomization", p.EquippedCustomization) &&
               Get(*root, "UnlockedCustomizationFeature", p.UnlockedCustomizationFeature) &&
               Unlocked(*root, p) && Get(*root, "OnboardingObjectiveIndex", p.OnboardingObjectiveIndex) &&
               String(*root, "LastObjectiveID", p.LastObjectiveID) && Get(*root, "RatedGame", p.RatedGame) &&
               Get(*root, "Initialized", p.Initialized) && Chest(*root, p.ChestProgress) &&
               Get(*root, "DailyRewardsCollected", p.DailyRewardsCollected) &&
               Get(*root, "LastDayStamp", p.LastDayStamp) &&
               Get(*root, "RewardVideoCount", p.RewardVideoCount) &&
               Get(*root, "RewardVideoGiftClaimed", p.RewardVideoGiftClaimed);
    }
    const std::string& Error() const { return m_Error; }

private:
    bool Fail(std::string what) {
        if (m_Error.empty())
            m_Error = std::move(what);
        return false;
    }
    const Value* Find(const ClassObject& c, const char* name) {
        const Member* m = c.Find(name);
        if (!m)
            Fail("member " + c.Name + "." + name + " is missing");
        return m ? &m->Data : nullptr;
    }

    template <typename T> bool Get(const ClassObject& c, const char* name, T& out) {
        const Value* v = Find(c, name);
        if (!v)
            return false;
        const auto* x = std::get_if<T>(v);
        if (!x)
            return Fail("member " + c.Name + "." + name + " has the wrong type");
        out = *x;
        return true;
    }
    bool String(const ClassObject& c, const char* name, std::optional<std::string>& out) {
        const Value* v = Find(c, name);
        if (!v)
            return false;
        if (std::holds_alternative<std::monostate>(*v)) {
            out.reset();
            return true;
        }
        const auto* s = m_Doc.Resolve<StringObject>(*v);
        if (!s)
            return Fail("member " + c.Name + "." + name + " is not a string");
        out = s->Text;
        return true;
    }
    // A string field the game never leaves null: a null reads as empty.
    bool NonNullString(const ClassObject& c, const char* name, std::string& out) {
        std::optional<std::string> s;
        if (!String(c, name, s))
            return false;
        out = s.value_or(std::string());
        return true;
    }
    // The object a member refers to, checked to be a class of that simplified name; null is
    // allowed only when `nullable`.
    bool ClassOf(const Value& v, const std::string& name, bool nullable, const ClassObject*& out,
                 const char* what) {
        out = nullptr;
        if (std::holds_alternative<std::monostate>(v))
            return nullable || Fail(std::string(what) + " is null");
        out = m_Doc.Resolve<ClassObject>(v);
        if (!out || (out->Name != name && Simple(out->Name) != Simple(name)))
            return Fail(std::string(what) + " is not a " + name);
        return true;
    }
    template <typename T>
    bool PrimitiveArray(const Value& v, PrimitiveType type, std::vector<T>& out, const char* what) {
        out.clear();
        if (std::holds_alternative<std::monostate>(v))
            return true; // read as empty
        const ArrayObject* a = m_Doc.Resolve<ArrayObject>(v);
        if (!a || a->ElementType.Kind != nrbf::BinaryType::Primitive || a->ElementType.Primitive != type)
            return Fail(std::string(what) + " is not an array of the expected type");
        for (const Value& e : a->Elements)
            out.push_back(std::get<T>(e));
        return true;
    }
    template <typename T, size_t N>
    bool FixedArray(const ClassObject& c, const char* name, std::array<T, N>& out) {
        const Value* v = Find(c, name);
        std::vector<T> values;
        const PrimitiveType type = std::is_same_v<T, bool> ? PrimitiveType::Boolean : PrimitiveType::Int32;
        if (!v || !PrimitiveArray(*v, type, values, name))
            return false;
        if (values.size() != N)
            return Fail(std::string(name) + " must hold " + std::to_string(N) + " entries");
        std::copy(values.begin(), values.end(), out.begin());
        return true;
    }

    bool IntList(const Value& v, std::vector<int>& out, const char* what) {
        const ClassObject* list;
        if (!ClassOf(v, IntListName, false, list, what))
            return false;
        int size;
        const Value* items = Find(*list, "_items");
        if (!items || !Get(*list, "_size", size) || !PrimitiveArray(*items, PrimitiveType::Int32, out, what))
            return false;
        if (size < 0 || static_cast<size_t>(size) > out.size())
            return Fail(std::string(what) + " has a bad size");
        out.resize(static_cast<size_t>(size));
        return true;
    }

    // The pair array of a dictionary record, or none when the record holds no entries.
    bool Pairs(const ClassObject& root, const char* name, const std::string& dictName,
               const std::string& pairName, const ArrayObject*& out) {
        out = nullptr;
        const Value* v = Find(root, name);
        const ClassObject* dict;
        if (!v || !ClassOf(*v, dictName, false, dict, name))
            return false;
        const Value* comparer = Find(*dict, "Comparer");
        const ClassObject* c;
        int hashSize;
        if (!comparer || !ClassOf(*comparer, ComparerName, false, c, "the key comparer") ||
            !Get(*dict, "HashSize", hashSize))
            return false;
        const Member* pairs = dict->Find("KeyValuePairs");
        if (!pairs)
            return hashSize == 0 || Fail(std::string(name) + " has no key-value pairs");
        out = m_Doc.Resolve<ArrayObject>(pairs->Data);
        if (!out)
            return Fail(std::string(name) + " pairs are not an array");
        for (const Value& e : out->Elements) {
            const ClassObject* kv;
            if (!ClassOf(e, pairName, false, kv, "a key-value pair"))
                return false;
        }
        return true;
    }
    // Key and value of a pair checked by Pairs; the key must be a string.
    bool Pair(const Value& e, std::string& key, const Value*& value) {
        const ClassObject* kv = m_Doc.Resolve<ClassObject>(e);
        const Value* k = Find(*kv, "key");
        value = Find(*kv, "value");
        const auto* s = k ? m_Doc.Resolve<StringObject>(*k) : nullptr;
        if (!value)
            return false;
        if (!s)
            return Fail("a dictionary key is not a string");
        key = s->Text;
        return true;
    }

    bool FloatDictionary(const ClassObject& root, const char* name, OrderedDictionary<float>& out) {
        const ArrayObject* pairs;
        if (!Pairs(root, name, FloatDictName, FloatPairName, pairs))
            return false;
        if (!pairs)
            return true;
        for (const Value& e : pairs->Elements) {
            std::string key;
            const Value* value;
            if (!Pair(e, key, value))
                return false;
            const auto* f = std::get_if<float>(value);
            if (!f)
                return Fail("a value of " + std::string(name) + " is not a float");
            if (!out.Add(key, *f))
                return Fail("duplicate key '" + key + "' in " + name);
        }
        return true;
    }

    bool ObjectiveDictionary(const ClassObject& root, OrderedDictionary<PlayerObjective>& out) {
        const ArrayObject* pairs;
        if (!Pairs(root, "Objectives", ObjectiveDictName, ObjectivePairName, pairs))
            return false;
        if (!pairs)
            return true;
        for (const Value& e : pairs->Elements) {
            std::string key;
            const Value* value;
            const ClassObject* c;
            PlayerObjective o;
            if (!Pair(e, key, value) || !ClassOf(*value, "PlayerObjective", false, c, "an objective"))
                return false;
            const Value* values = Find(*c, "Values");
            if (!NonNullString(*c, "ObjectiveID", o.ObjectiveID) ||
                !Get(*c, "CompletionCount", o.CompletionCount) || !values ||
                !PrimitiveArray(*values, PrimitiveType::Single, o.Values, "objective values") ||
                !Get(*c, "ActiveSlot", o.ActiveSlot) || !Get(*c, "CooldownExpiry", o.CooldownExpiry))
                return false;
            if (!out.Add(key, std::move(o)))
                return Fail("duplicate objective '" + key + "'");
        }
        return true;
    }

    bool Unlocked(const ClassObject& root, PlayerData& p) {
        const Value* v = Find(root, "UnlockedCustomization");
        if (!v)
            return false;
        const ArrayObject* a = m_Doc.Resolve<ArrayObject>(*v);
        if (!a || a->Elements.size() != p.UnlockedCustomization.size())
            return Fail("UnlockedCustomization must hold one list per customization type");
        for (size_t i = 0; i < a->Elements.size(); ++i)
            if (!IntList(a->Elements[i], p.UnlockedCustomization[i], "an unlocked customization list"))
                return false;
        return true;
    }

    bool Chest(const ClassObject& root, std::optional<PlayerData::ChestRoomProgress>& out) {
        const Value* v = Find(root, "ChestProgress");
        const ClassObject* c;
        if (!v || !ClassOf(*v, ChestName, true, c, "ChestProgress"))
            return false;
        out.reset();
        if (!c)
            return true;
        PlayerData::ChestRoomProgress chest;
        const Value* unlocked = Find(*c, "unlocked");
        if (!Get(*c, "seed", chest.seed) || !unlocked)
            return false;
        // A room saved before any chest was opened may carry no list; it reads as empty.
        if (!std::holds_alternative<std::monostate>(*unlocked) &&
            !IntList(*unlocked, chest.unlocked, "unlocked chests"))
            return false;
        out = std::move(chest);
        return true;
    }

    const nrbf::Document& m_Doc;
    std::string m_Error;
};

} // namespace

std::vector<uint8_t> PlayerDataCodec::Encode(const PlayerData& record) {
    return Encoder().Run(record);
}

nrbf::Result<PlayerData> PlayerDataCodec::Decode(std::span<const uint8_t> bytes) {
    nrbf::ReadOptions options;
    options.AcceptClass = [](std::string_view name) {
        const auto simple = nrbf::SimplifyTypeName(name);
        return simple && AcceptedClasses().count(*simple) > 0;
    };
    auto doc = nrbf::Read(bytes, options);
    if (!doc)
        return nrbf::Result<PlayerData>::Fail(doc.Error());
    PlayerData record;
    Decoder decoder(doc.Value());
    if (!decoder.Run(record))
        return nrbf::Result<PlayerData>::Fail(decoder.Error());
    return nrbf::Result<PlayerData>::Ok(std::move(record));
}

} // namespace pz
