#include "game/meta/ObjectiveDatabase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/GameSettings.h"
#include "game/data/JsonDTO.h"
#include "game/meta/Objective.h"
#include "game/meta/ObjectivePicker.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
// A Ref, so a database freed with its engine reads as gone instead of dangling.
Ref<ObjectiveDatabase> s_Instance;

const ObjectiveData* FindDefinition(const std::string& id) {
    const ObjectiveDatabase* database = ObjectiveDatabase::Instance();
    return database ? database->Get(id) : nullptr;
}
} // namespace

ObjectiveDatabase* ObjectiveDatabase::Instance() {
    return s_Instance.Get();
}

void ObjectiveDatabase::SetDefinitions(std::vector<ObjectiveData> definitions) {
    m_ObjectivesDTO = std::move(definitions);
    m_Loaded = true;
    IndexDefinitions();
}

void ObjectiveDatabase::IndexDefinitions() {
    m_Index.clear();
    // Lookups take the first record of an id, as the loader's duplicate rule says.
    for (size_t i = 0; i < m_ObjectivesDTO.size(); ++i)
        m_Index.emplace(m_ObjectivesDTO[i].id, i);
}

void ObjectiveDatabase::Init() {
    s_Instance = Ref<ObjectiveDatabase>(this);
    PlayerObjective::SetDefinitionFinder(&FindDefinition);
    if (!m_Loaded)
        SetDefinitions(JsonDTO<ObjectiveData>::LoadFromJSON());
    if (!PlayerData::Instance()) {
        Log::Warning("ObjectiveDatabase.Init: no player record; the panel is filled later.");
        return;
    }
    ReconcileSave();
    PopulateSave();
    if (ObjectivePicker* picker = Picker())
        picker->FillObjectives();
    else
        Log::Error("ObjectiveDatabase: no objective picker; the panel's slots stay empty.");
}

const ObjectiveData* ObjectiveDatabase::Get(const std::string& id) const {
    const auto it = m_Index.find(id);
    return it == m_Index.end() ? nullptr : &m_ObjectivesDTO[it->second];
}

std::string ObjectiveDatabase::GetSprite(const std::string& id) const {
    for (const Ref<Objective>& objective : Objectives)
        if (objective && objective->Data.id == id)
            return objective->ObjectiveIcon;
    return {};
}

void ObjectiveDatabase::PopulateSave() {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return;
    for (const ObjectiveData& data : m_ObjectivesDTO) {
        if (player->Objectives.Contains(data.id))
            continue;
        PlayerObjective objective;
        objective.ObjectiveID = data.id;
        objective.Values.assign(data.values.size(), 0.0f);
        player->Objectives.Add(data.id, std::move(objective));
    }
}

// What a save holds may predate the content: objectives since removed, counters since added or
// dropped, cooldowns against a clock that has since moved.
void ObjectiveDatabase::ReconcileSave() {
    PlayerData* player = PlayerData::Instance();
    std::vector<std::string> vanished;
    for (auto& [id, objective] : player->Objectives) {
        const ObjectiveData* data = Get(id);
        if (!data) {
            // Kept in the record with its completions, so it resumes should the content bring it
            // back; only its slot is given to an objective that exists.
            vanished.push_back(id);
            objective.Deactivate();
            objective.CooldownExpiry = 0;
            continue;
        }
        if (objective.Values.size() != data->values.size())
            objective.Values.resize(data->values.size(), 0.0f);
        // An ended cooldown is settled now, so a clock later set back cannot restart it.
        if (objective.CooldownExpiry != 0 && RemainingCooldown(objective) == 0)
            objective.CooldownExpiry = 0;
    }
    if (!vanished.empty()) {
        std::string list;
        for (const std::string& id : vanished)
            list += (list.empty() ? "" : ", ") + id;
        Log::Warning("Objectives: the save holds " + std::to_string(vanished.size()) +
                     " objective(s) the content no longer defines (" + list +
                     "); they leave the panel and keep their completions.");
    }
}

void ObjectiveDatabase::ReplaceObjective(int slot) {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return;
    if (PlayerObjective* current = player->GetObjectiveBySlot(slot))
        current->Deactivate();
    if (ObjectivePicker* picker = Picker())
        picker->ActivateNextObjective(slot);
}

int64_t ObjectiveDatabase::CooldownTicks() {
    const GameSettings* settings = GameSettings::Instance();
    // A remote value of any size stays a span a tick count can hold: at most a year.
    const double c =
        std::clamp(static_cast<double>(settings ? settings->ObjectiveCooldown : 24.0f), 0.0, 8760.0);
    const double h = std::trunc(c);
    const double m = std::trunc((c - h) * 60.0);
    const double s = std::trunc(((c - h) * 60.0 - m) * 60.0 + 0.99);
    return (static_cast<int64_t>(h) * 3600 + static_cast<int64_t>(m) * 60 + static_cast<int64_t>(s)) *
           WallClock::TicksPerSecond;
}

void ObjectiveDatabase::StartCooldown(PlayerObjective& objective) {
    objective.CooldownExpiry = WallClock::NowTicks() + CooldownTicks();
}

int64_t ObjectiveDatabase::RemainingCooldown(PlayerObjective& objective) {
    if (objective.CooldownExpiry == 0)
        return 0;
    const int64_t now = WallClock::NowTicks();
    const int64_t full = CooldownTicks();
    if (objective.CooldownExpiry - now > full)
        objective.CooldownExpiry = now + full;
    return std::max<int64_t>(0, objective.CooldownExpiry - now);
}

} // namespace pz
