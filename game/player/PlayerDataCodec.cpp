/*
 * Converts a player record to and from the .NET binary serialization format, as the object graph
 * of a .NET class. Encoder turns the fields into values and referenced objects of one document, in
 * the order of the root layout's members, and passes it to the writer. Decoder walks a document
 * that was read with a list of accepted class names, finds members by name and checks their types
 * while it fills a record. Both sides share the type names defined first, so a change to the
 * record's shape must be made in the layouts, in Encoder and in Decoder together.
 */
#include "game/player/PlayerDataCodec.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/TextEscape.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeName.h"
#include "engine/nrbf/Writer.h"

namespace pz {
namespace {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::ObjectId;
using nrbf::PrimitiveType;
using nrbf::StringObject;
using nrbf::TypeInfo;
using nrbf::Value;

// Values are stored and fetched by their exact C++ type, so int has to be the very type that an
// Int32 member holds.
static_assert(std::is_same_v<int, int32_t>, "the record's ints are saved as Int32");

// The name strings below are built from one another at start-up, in the order they are defined
// here, so each must stand below the ones it uses.
const std::string Corlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string Game = PlayerDataCodec::LibraryName;

// A generic argument names its type together with its assembly: type A from library B becomes "[A,
// B]".
std::string Arg(const std::string& type, const std::string& library) {
    return "[" + type + ", " + library + "]";
}
const std::string StringArg = Arg("System.String", Corlib);
const std::string SingleArg = Arg("System.Single", Corlib);
const std::string ObjectiveArg = Arg("PlayerObjective", Game);
const std::string Generic = "System.Collections.Generic.";

// The number after the backtick is .NET's count of type parameters: two for a dictionary or a
// pair, one for a list.
const std::string FloatDictName = Generic + "Dictionary`2[" + StringArg + "," + SingleArg + "]";
const std::string ObjectiveDictName = Generic + "Dictionary`2[" + StringArg + "," + ObjectiveArg + "]";
const std::string FloatPairName = Generic + "KeyValuePair`2[" + StringArg + "," + SingleArg + "]";
const std::string ObjectivePairName = Generic + "KeyValuePair`2[" + StringArg + "," + ObjectiveArg + "]";
const std::string IntListName = Generic + "List`1[" + Arg("System.Int32", Corlib) + "]";
const std::string ComparerName = Generic + "GenericEqualityComparer`1[" + StringArg + "]";
// The plus sign is how .NET writes a class nested in another.
const std::string ChestName = "PlayerData+ChestRoomProgress";
const std::string ObjectiveName = "PlayerObjective";

// Names compared once assembly qualifications are dropped, so other library versions read.
std::string Simple(std::string_view name) {
    return nrbf::SimplifyTypeName(name).value_or(std::string());
}

// Decode lets the reader accept these classes and no others, so a class added to the layouts must
// be added here as well, or the codec would refuse its own saves. The set is built on first use,
// when the name strings exist.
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
    // Starts at 4 and doubles: 0 items give 0, 3 give 4, 5 give 8 and 9 give 16.
    size_t c = n == 0 ? 0 : 4;
    while (c < n)
        c *= 2;
    return static_cast<int>(c);
}
bool IsPrime(int n) {
    if (n < 2)
        return false;
    // Divisors up to the square root are enough, because a composite number has at least one
    // factor no larger than its root.
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}
int DictionaryBuckets(size_t n) {
    // Each step takes the first prime at or above twice the last: 3, 7, 17, 37. So 3 entries stay
    // at 3, 4 entries give 7 and 8 entries give 17.
    int buckets = 3;
    while (static_cast<size_t>(buckets) < n) {
        int next = buckets * 2;
        while (!IsPrime(next))
            ++next;
        buckets = next;
    }
    return buckets;
}

using Layout = std::shared_ptr<const nrbf::ClassLayout>;

// Names and types are appended in step, so index i means the same member in both lists and in the
// values of an object. Callers pass an empty library for the classes of .NET's own library.
Layout MakeLayout(std::string name, std::string library,
                  std::vector<std::pair<std::string, TypeInfo>> members) {
    auto layout = std::make_shared<nrbf::ClassLayout>();
    layout->Name = std::move(name);
    layout->Library = std::move(library);
    for (auto& [memberName, type] : members) {
        layout->MemberNames.push_back(std::move(memberName));
        layout->MemberTypes.push_back(std::move(type));
    }
    return layout;
}

// The class layouts of the record, built once: every save shares them, so the writer finds a
// class's metadata by pointer and no save spells a type name again.
struct Layouts {
    Layout Root, Chest, Objective, IntList, Comparer, FloatDict, ObjectiveDict, FloatPair, ObjectivePair;

    Layouts() {
        const auto i32 = TypeInfo::Of(PrimitiveType::Int32);
        const auto boolean = TypeInfo::Of(PrimitiveType::Boolean);
        // Encoder::Run pushes its values in exactly this order. A member that is added, moved or
        // retyped here must change there too, and Decoder::Run looks it up by the name spelled
        // here.
        Root = MakeLayout("PlayerData", Game,
                          {{"Values", TypeInfo::System(FloatDictName)},
                           {"Objectives", TypeInfo::System(ObjectiveDictName)},
                           {"UnlockedObjectiveFeature", boolean},
                           {"Version", TypeInfo::String()},
                           {"FrontEndDisplays", i32},
                           {"Currency", i32},
                           {"Keys", i32},
                           {"NextKeyLevel", i32},
                           {"ProgressFill", TypeInfo::Of(PrimitiveType::Single)},
                           {"Level", i32},
                           {"Options", TypeInfo::ArrayOf(PrimitiveType::Boolean)},
                           {"EquippedCustomization", TypeInfo::ArrayOf(PrimitiveType::Int32)},
                           {"UnlockedCustomizationFeature", boolean},
                           {"UnlockedCustomization", TypeInfo::System(IntListName + "[]")},
                           {"OnboardingObjectiveIndex", i32},
                           {"LastObjectiveID", TypeInfo::String()},
                           {"RatedGame", boolean},
                           {"Initialized", boolean},
                           {"ChestProgress", TypeInfo::Class(ChestName, Game)},
                           {"DailyRewardsCollected", i32},
                           {"LastDayStamp", TypeInfo::Of(PrimitiveType::Int64)},
                           {"RewardVideoCount", i32},
                           {"RewardVideoGiftClaimed", i32}});
        Chest = MakeLayout(ChestName, Game, {{"seed", i32}, {"unlocked", TypeInfo::System(IntListName)}});
        Objective = MakeLayout("PlayerObjective", Game,
                               {{"ObjectiveID", TypeInfo::String()},
                                {"CompletionCount", i32},
                                {"Values", TypeInfo::ArrayOf(PrimitiveType::Single)},
                                {"ActiveSlot", i32},
                                {"CooldownExpiry", TypeInfo::Of(PrimitiveType::Int64)}});
        IntList = MakeLayout(
            IntListName, "",
            {{"_items", TypeInfo::ArrayOf(PrimitiveType::Int32)}, {"_size", i32}, {"_version", i32}});
        Comparer = MakeLayout(ComparerName, "", {});
        FloatDict = Dictionary(FloatDictName, FloatPairName, false);
        ObjectiveDict = Dictionary(ObjectiveDictName, ObjectivePairName, false);
        FloatPair = MakeLayout(FloatPairName, "",
                               {{"key", TypeInfo::String()}, {"value", TypeInfo::Of(PrimitiveType::Single)}});
        ObjectivePair =
            MakeLayout(ObjectivePairName, "",
                       {{"key", TypeInfo::String()}, {"value", TypeInfo::Class("PlayerObjective", Game)}});
    }
    // With entries only: the stock record has no pair array while the dictionary never held one.
    Layout Dictionary(const std::string& name, const std::string& pairName, bool withPairs) const {
        std::vector<std::pair<std::string, TypeInfo>> members = {
            {"Version", TypeInfo::Of(PrimitiveType::Int32)},
            {"Comparer", TypeInfo::System(ComparerName)},
            {"HashSize", TypeInfo::Of(PrimitiveType::Int32)}};
        // An empty dictionary leaves the member out instead of setting it to null, which is why
        // each dictionary type needs two layouts.
        if (withPairs)
            members.emplace_back("KeyValuePairs", TypeInfo::System(pairName + "[]"));
        return MakeLayout(name, "", std::move(members));
    }
    // These initialisers run before the constructor body, while the layouts declared above are
    // still null, so Dictionary must work from its arguments alone.
    Layout FloatDictWithPairs = Dictionary(FloatDictName, FloatPairName, true);
    Layout ObjectiveDictWithPairs = Dictionary(ObjectiveDictName, ObjectivePairName, true);

    static const Layouts& Get() {
        // Built on the first call and not at start-up, since the constructor needs the name
        // strings.
        static const Layouts layouts;
        return layouts;
    }
};

// Builds the document of one record. An instance is good for a single Run, because the document
// and the cached comparer stay filled afterwards.
class Encoder {
public:
    std::vector<uint8_t> Run(const PlayerData& p) {
        const Layouts& l = Layouts::Get();
        m_Doc.Reserve(64 + 4 * p.Objectives.Size() + 2 * p.Values.Size());
        std::vector<Value> m;
        m.reserve(l.Root->MemberNames.size());
        // From here on, position is what ties a value to its member name. Swapping two values of
        // the same type would save both under the wrong names without an error.
        m.push_back(FloatDictionary(p.Values));
        m.push_back(ObjectiveDictionary(p.Objectives));
        m.push_back(p.UnlockedObjectiveFeature);
        m.push_back(Str(p.Version));
        m.push_back(p.FrontEndDisplays);
        m.push_back(p.Currency);
        m.push_back(p.Keys);
        m.push_back(p.NextKeyLevel);
        m.push_back(p.ProgressFill);
        m.push_back(p.Level);
        m.push_back(Primitives(PrimitiveType::Boolean, p.Options));
        m.push_back(Primitives(PrimitiveType::Int32, p.EquippedCustomization));
        m.push_back(p.UnlockedCustomizationFeature);
        ArrayObject lists{TypeInfo::System(IntListName), {}};
        lists.Elements.reserve(p.UnlockedCustomization.size());
        // Each customization type gets a list object even when it owns nothing, because the
        // decoder wants exactly one list per type and rejects a null.
        for (const auto& list : p.UnlockedCustomization)
            lists.Elements.push_back(IntList(list));
        m.push_back(m_Doc.Add(std::move(lists)));
        m.push_back(p.OnboardingObjectiveIndex);
        // An absent id is saved as null and not as empty text, so it decodes to no value again.
        m.push_back(p.LastObjectiveID ? Str(*p.LastObjectiveID) : Value(std::monostate{}));
        m.push_back(p.RatedGame);
        m.push_back(p.Initialized);
        Value chest;
        if (p.ChestProgress)
            chest = m_Doc.Add(
                ClassObject(l.Chest, false, {p.ChestProgress->seed, IntList(p.ChestProgress->unlocked)}));
        m.push_back(chest);
        m.push_back(p.DailyRewardsCollected);
        m.push_back(p.LastDayStamp);
        m.push_back(p.RewardVideoCount);
        m.push_back(p.RewardVideoGiftClaimed);
        // The root comes last because it refers to the objects added above and needs their ids.
        m_Doc.Root = m_Doc.Add(ClassObject(l.Root, false, std::move(m)));
        // Every value above matches its declared type, so writing cannot fail.
        return nrbf::Write(m_Doc).Take();
    }

private:
    // Strings are objects of their own in this format, so a field holds a reference to one and not
    // the text itself.
    Value Str(const std::string& s) { return m_Doc.Add(StringObject{s}); }

    // Each element takes its kind from the C++ value, so the element type of the container must
    // match `type`: bool for Boolean, int for Int32, float for Single.
    template <typename C> Value Primitives(PrimitiveType type, const C& values) {
        ArrayObject a{TypeInfo::Of(type), {}};
        a.Elements.reserve(values.size());
        for (const auto& v : values)
            a.Elements.emplace_back(v);
        return m_Doc.Add(std::move(a));
    }

    Value IntList(const std::vector<int>& list) {
        ArrayObject items{TypeInfo::Of(PrimitiveType::Int32), {}};
        items.Elements.reserve(static_cast<size_t>(ListCapacity(list.size())));
        for (int id : list)
            items.Elements.emplace_back(int32_t{id});
        // The spare capacity is filled with zeros: a list of 5 ids is saved as 8 items with _size
        // 5, and _size tells the reader where the real ids end.
        items.Elements.resize(static_cast<size_t>(ListCapacity(list.size())), Value(int32_t{0}));
        // Also saved as _version, a counter that a .NET list raises by one on each add.
        const auto size = static_cast<int32_t>(list.size());
        return m_Doc.Add(
            ClassObject(Layouts::Get().IntList, false, {m_Doc.Add(std::move(items)), size, size}));
    }

    Value Comparer() {
        // Both dictionaries refer to the same comparer object, as .NET shares its default
        // comparer. Whichever dictionary is encoded first creates it.
        if (!m_Comparer)
            m_Comparer = m_Doc.Add(ClassObject(Layouts::Get().Comparer, false, {}));
        return *m_Comparer;
    }

    Value Dictionary(const Layout& empty, const Layout& withPairs, const Layout& pair,
                     const std::string& pairName, std::vector<Value> values) {
        // Keys and values alternate, so 8 values make 4 entries, saved with Version 4 and HashSize
        // 7. With no entries both are 0 and the layout without pairs is used.
        const auto count = static_cast<int32_t>(values.size() / 2);
        const int32_t hashSize = count ? DictionaryBuckets(static_cast<size_t>(count)) : 0;
        if (count == 0)
            return m_Doc.Add(ClassObject(empty, false, {count, Comparer(), hashSize}));
        ArrayObject array{TypeInfo::System(pairName), {}};
        array.Elements.reserve(static_cast<size_t>(count));
        // The pairs are the one class built with the flag set: KeyValuePair is a struct in .NET,
        // while the other classes here are reference types.
        for (size_t i = 0; i < values.size(); i += 2)
            array.Elements.push_back(m_Doc.Add(ClassObject(pair, true, {values[i], values[i + 1]})));
        const Value comparer = Comparer();
        return m_Doc.Add(
            ClassObject(withPairs, false, {count, comparer, hashSize, m_Doc.Add(std::move(array))}));
    }

    // Keys and values alternate in `values`.
    Value FloatDictionary(const OrderedDictionary<float>& dict) {
        const Layouts& l = Layouts::Get();
        std::vector<Value> values;
        values.reserve(2 * dict.Size());
        for (const auto& [key, value] : dict) {
            values.push_back(Str(key));
            values.emplace_back(value);
        }
        return Dictionary(l.FloatDict, l.FloatDictWithPairs, l.FloatPair, FloatPairName, std::move(values));
    }

    Value ObjectiveDictionary(const OrderedDictionary<PlayerObjective>& objectives) {
        const Layouts& l = Layouts::Get();
        std::vector<Value> values;
        values.reserve(2 * objectives.Size());
        // Goes through the objectives in insertion order, and decoding adds the pairs in their
        // saved order, so the order survives a save and a load.
        for (const auto& [key, o] : objectives) {
            const Value id = Str(o.ObjectiveID);
            const Value counters = Primitives(PrimitiveType::Single, o.Values);
            const Value objective = m_Doc.Add(ClassObject(
                l.Objective, false, {id, o.CompletionCount, counters, o.ActiveSlot, o.CooldownExpiry}));
            values.push_back(Str(key));
            values.push_back(objective);
        }
        return Dictionary(l.ObjectiveDict, l.ObjectiveDictWithPairs, l.ObjectivePair, ObjectivePairName,
                          std::move(values));
    }

    nrbf::Document m_Doc;
    std::optional<ObjectId> m_Comparer;
};

// Walks the document along the record's fixed shape; the first mismatch fails the whole decode.
class Decoder {
public:
    // Keeps a reference, so the document must outlive the decoder.
    explicit Decoder(const nrbf::Document& doc) : m_Doc(doc) {}

    bool Run(PlayerData& p) {
        const ClassObject* root = m_Doc.GetAs<ClassObject>(m_Doc.Root);
        if (!root || root->Name() != "PlayerData")
            return Fail("the root object is not a player record");
        // The chain stops at the first check that fails, leaving later fields at their defaults.
        // The record is then only partly filled and must be dropped, as Decode does.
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
        // The first message is kept because it names the actual cause; checks further out that
        // fail as a result cannot overwrite it. Returning false lets callers write the failure as
        // one return statement.
        if (m_Error.empty())
            m_Error = std::move(what);
        return false;
    }
    // The class name as the file spells it, safe to show.
    static std::string Shown(const ClassObject& c) { return EscapeForLog(c.Name(), 120); }

    const Value* Find(const ClassObject& c, const char* name) {
        // A missing member is reported here, so callers only test for null and return false
        // without a message of their own.
        const Value* v = c.Find(name);
        if (!v)
            Fail("member " + Shown(c) + "." + name + " is missing");
        return v;
    }

    template <typename T> bool Get(const ClassObject& c, const char* name, T& out) {
        const Value* v = Find(c, name);
        if (!v)
            return false;
        // Only the exact type matches and nothing is converted: an Int64 value read into an int
        // fails instead of being cut short. On failure `out` keeps its old value.
        const auto* x = std::get_if<T>(v);
        if (!x)
            return Fail("member " + Shown(c) + "." + name + " has the wrong type");
        out = *x;
        return true;
    }
    bool String(const ClassObject& c, const char* name, std::optional<std::string>& out) {
        const Value* v = Find(c, name);
        if (!v)
            return false;
        // Null is a valid state and clears the field; any other value has to refer to a string
        // object.
        if (std::holds_alternative<std::monostate>(*v)) {
            out.reset();
            return true;
        }
        const auto* s = m_Doc.Resolve<StringObject>(*v);
        if (!s)
            return Fail("member " + Shown(c) + "." + name + " is not a string");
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
        // Cleared first, so an accepted null returns true with `out` null. A caller that passes
        // nullable must test for that before using it.
        out = nullptr;
        if (std::holds_alternative<std::monostate>(v))
            return nullable || Fail(std::string(what) + " is null");
        out = m_Doc.Resolve<ClassObject>(v);
        if (!out)
            return Fail(std::string(what) + " is not a " + name);
        // Objects of a class share its layout: each layout is checked against a name once.
        const nrbf::ClassLayout* layout = out->Layout.get();
        // Names are compared by address, which works because the callers pass the name constants
        // defined at the top. A temporary string could reuse an address and match the wrong name.
        for (const auto& [known, knownName] : m_Checked)
            if (known == layout && knownName == &name)
                return true;
        // The exact spelling is tried first. Only when it differs are both names simplified, so a
        // list type that mentions another library version still matches.
        if (out->Name() != name && Simple(out->Name()) != Simple(name))
            return Fail(std::string(what) + " is not a " + name);
        m_Checked.emplace_back(layout, &name);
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
        out.reserve(a->Elements.size());
        // The element type was compared with `type` above. T must be the C++ type that goes with
        // it, since std::get throws on a value of another type.
        for (const Value& e : a->Elements)
            out.push_back(std::get<T>(e));
        return true;
    }
    template <typename T, size_t N>
    bool FixedArray(const ClassObject& c, const char* name, std::array<T, N>& out) {
        const Value* v = Find(c, name);
        std::vector<T> values;
        // Every T other than bool is read as Int32, so an array of floats would need its own case
        // here.
        const PrimitiveType type = std::is_same_v<T, bool> ? PrimitiveType::Boolean : PrimitiveType::Int32;
        if (!v || !PrimitiveArray(*v, type, values, name))
            return false;
        // A null array was read as empty and fails here like any other wrong length, so the copy
        // fills all N elements.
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
        // The saved items include the spare capacity, so all of them are read first and then cut:
        // 8 items with _size 5 leave the first five ids.
        if (!items || !Get(*list, "_size", size) || !PrimitiveArray(*items, PrimitiveType::Int32, out, what))
            return false;
        // A _size above the item count would make resize add zeros, and 0 is a real item id, so
        // such a list is refused along with a negative size.
        if (size < 0 || static_cast<size_t>(size) > out.size())
            return Fail(std::string(what) + " has a bad size");
        out.resize(static_cast<size_t>(size));
        return true;
    }

    // The pair array of a dictionary record, or none when the record holds no entries.
    bool Pairs(const ClassObject& root, const char* name, const std::string& dictName,
               const std::string& pairName, const ArrayObject*& out) {
        // Stays null with a true result when the dictionary is empty, so callers must test it
        // before walking the pairs.
        out = nullptr;
        const Value* v = Find(root, name);
        const ClassObject* dict;
        if (!v || !ClassOf(*v, dictName, false, dict, name))
            return false;
        // Only the comparer's class is checked. Its content is not used, because OrderedDictionary
        // builds its own index from the keys.
        const Value* comparer = Find(*dict, "Comparer");
        const ClassObject* c;
        int hashSize;
        if (!comparer || !ClassOf(*comparer, ComparerName, false, c, "the key comparer") ||
            !Get(*dict, "HashSize", hashSize))
            return false;
        // Asked of the object directly and not through this class's Find, which would report an
        // error: a dictionary without entries is saved without this member and with HashSize 0.
        const Value* pairs = dict->Find("KeyValuePairs");
        if (!pairs)
            return hashSize == 0 || Fail(std::string(name) + " has no key-value pairs");
        out = m_Doc.Resolve<ArrayObject>(*pairs);
        if (!out)
            return Fail(std::string(name) + " pairs are not an array");
        // Every element is checked before any is used, which lets Pair resolve it again without a
        // null test.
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
        // A missing key also leaves s null. Find has already reported it, and Fail keeps that
        // first message over the one below.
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
            // Add refuses a key that is already present, so a duplicate fails the whole decode and
            // neither value is silently preferred.
            if (!out.Add(key, *f))
                return Fail("duplicate key '" + EscapeForLog(key, 120) + "' in " + name);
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
            // Null is not accepted for an objective, so c is set once this check passes.
            if (!Pair(e, key, value) || !ClassOf(*value, ObjectiveName, false, c, "an objective"))
                return false;
            const Value* values = Find(*c, "Values");
            if (!NonNullString(*c, "ObjectiveID", o.ObjectiveID) ||
                !Get(*c, "CompletionCount", o.CompletionCount) || !values ||
                !PrimitiveArray(*values, PrimitiveType::Single, o.Values, "objective values") ||
                !Get(*c, "ActiveSlot", o.ActiveSlot) || !Get(*c, "CooldownExpiry", o.CooldownExpiry))
                return false;
            // The entry is filed under the pair's key, while ObjectiveID is a separate field read
            // from the objective itself.
            if (!out.Add(key, std::move(o)))
                return Fail("duplicate objective '" + EscapeForLog(key, 120) + "'");
        }
        return true;
    }

    bool Unlocked(const ClassObject& root, PlayerData& p) {
        const Value* v = Find(root, "UnlockedCustomization");
        if (!v)
            return false;
        const ArrayObject* a = m_Doc.Resolve<ArrayObject>(*v);
        // The record's fixed array supplies the expected count, 3, and an exact match keeps the
        // index below within both arrays.
        if (!a || a->Elements.size() != p.UnlockedCustomization.size())
            return Fail("UnlockedCustomization must hold one list per customization type");
        // IntList checks the class of each element and refuses a null, so the array's own element
        // type needs no test here.
        for (size_t i = 0; i < a->Elements.size(); ++i)
            if (!IntList(a->Elements[i], p.UnlockedCustomization[i], "an unlocked customization list"))
                return false;
        return true;
    }

    bool Chest(const ClassObject& root, std::optional<PlayerData::ChestRoomProgress>& out) {
        const Value* v = Find(root, "ChestProgress");
        const ClassObject* c;
        // Null is accepted here and means that there is no chest room progress.
        if (!v || !ClassOf(*v, ChestName, true, c, "ChestProgress"))
            return false;
        out.reset();
        if (!c)
            return true;
        // Filled as a local and moved out at the end, so `out` holds a value only when the whole
        // object was read.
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
    // Layouts that have already matched a name. The pointers stay valid because the document
    // outlives the decoder and the names are constants.
    std::vector<std::pair<const nrbf::ClassLayout*, const std::string*>> m_Checked;
};

} // namespace

std::vector<uint8_t> PlayerDataCodec::Encode(const PlayerData& record) {
    return Encoder().Run(record);
}

nrbf::Result<PlayerData> PlayerDataCodec::Decode(std::span<const uint8_t> bytes) {
    nrbf::ReadOptions options;
    // Decides which class names from the data are accepted. A name that cannot be simplified, or
    // whose simple form is not in the set, is refused.
    options.AcceptClass = [](std::string_view name) {
        const auto simple = nrbf::SimplifyTypeName(name);
        return simple && AcceptedClasses().count(*simple) > 0;
    };
    auto doc = nrbf::Read(bytes, options);
    // Bytes that cannot be read as a document fail here with the reader's message; a readable
    // document of the wrong shape fails below with the decoder's.
    if (!doc)
        return nrbf::Result<PlayerData>::Fail(doc.Error());
    // Starts from the field defaults and stays local, so a decode that fails halfway does not
    // reach the caller or touch the current record.
    PlayerData record;
    Decoder decoder(doc.Value());
    if (!decoder.Run(record))
        return nrbf::Result<PlayerData>::Fail(decoder.Error());
    return nrbf::Result<PlayerData>::Ok(std::move(record));
}

} // namespace pz
