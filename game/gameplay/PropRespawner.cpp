/*
 * Keeps the table stocked with props and sets out the other objects the level lists. Update is the
 * core: the detector's count and two timers decide whether it waits, spawns or fails the level,
 * and a spawn is the base class's SpawnProp followed by a lift of the new prop. The placing
 * functions read the current level and keep Refs to coins, hoops and the boss for later cleanup.
 * Two switches hold respawning back independently: the enabled flag, changed by pausing, the last
 * star and failure, and m_PreventRespawn, which follows the action phase. The static entry points
 * work through s_Instance, which OnCreate sets.
 */
#include "game/gameplay/PropRespawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropLinks.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/gameplay/TableClothController.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
// Moves a spawned object by delta, through its body when it has one so physics sees a teleport.
void Shift(GameObject& object, const Vector3& delta) {
    if (Rigidbody* rb = object.GetComponent<Rigidbody>())
        rb->SetPosition(object.GetTransform().Position() + delta);
    else
        object.GetTransform().SetPosition(object.GetTransform().Position() + delta);
}

void Place(GameObject& object, Transform* parent, const Vector3& position) {
    if (parent)
        object.GetTransform().SetParent(parent, true);
    // The position is set after parenting, so the parent's transform cannot displace it.
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
}
} // namespace

PropRespawner::PropRespawner() {
    Type = SpawnType::Prop;
}

int PropRespawner::PropsLeft() {
    const PropRespawner* self = s_Instance;
    if (!self)
        return 0;
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || level->props.empty())
        return 1;
    // The clamp keeps the result from going negative: five entries with index 3 give 2, and an
    // index past the end gives 0.
    return std::max(0, static_cast<int>(level->props.size()) - self->m_SpawnIndex);
}

const std::vector<const Template*>& PropRespawner::AllPropsInDatabase() {
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<const Template*> none;
    return s_Instance ? s_Instance->Objects : none;
}

void PropRespawner::OnCreate() {
    s_Instance = this;
}

void PropRespawner::OnFirstStart() {
    const PlayerData* player = PlayerData::Instance();
    // The hold for a level 0 player lasts until an action phase starts; without player data there
    // is no hold.
    m_PreventRespawn = player && player->Level == 0;
    m_Subscriptions += PickupStar::OnLastStarPickedUp.Subscribe([this] { EnableRespawn(false); });
    // A second pause must not record the switch the first one turned off.
    m_Subscriptions += Gameflow::OnPauseGame.Subscribe([this] {
        if (m_Paused)
            return;
        m_Paused = true;
        // Remembered so that resuming does not switch respawning back on after the last star or a
        // failure had switched it off.
        m_WasEnabled = Enabled();
        EnableRespawn(false);
    });
    m_Subscriptions += Gameflow::OnResumeGame.Subscribe([this] {
        // A resume without a pause before it would apply the initial false of m_WasEnabled and
        // stop the respawning.
        if (!m_Paused)
            return;
        m_Paused = false;
        EnableRespawn(m_WasEnabled);
    });
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] { m_PreventRespawn = false; });
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] { m_PreventRespawn = true; });
    // Coins go at the end of the phase whatever value the event carries.
    m_Subscriptions += Gameflow::OnActionPhaseEnd.Subscribe([this](bool) { DestroyCoins(); });
}

void PropRespawner::OnDestroy() {
    // The handlers capture this, so they must be gone before the object is.
    m_Subscriptions.Clear();
    // Another spawner may have become the instance since; only our own registration is withdrawn.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void PropRespawner::Update() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    // Table-cloth levels get their props from the offset spawns, so the timed respawn stays out of
    // them.
    if (!level || level->TableClothTarget > 0 || m_PreventRespawn)
        return;
    // Anything on the table restarts the wait, so the emptiness has to be unbroken for
    // m_RespawnTime. It also ends the grace period, since the awaited prop may have landed.
    if (ObjectDetector::Count() != 0) {
        m_RespawnTimer = 0.0f;
        m_ArrivalTimer = -1.0f;
        return;
    }
    // Until the grace runs out, neither the failure check nor the respawn timer below is reached.
    // Otherwise the last prop of the list would fail the level while still falling. With the
    // default times, a prop that never reaches the detector delays the next one by about two
    // seconds: one of grace, then one of empty table.
    if (m_ArrivalTimer >= 0.0f) {
        m_ArrivalTimer += Time::DeltaTime();
        if (m_ArrivalTimer < kArrivalGrace)
            return;
        m_ArrivalTimer = -1.0f;
    }
    // An object still in flight postpones the failure, as it may yet change the outcome.
    if (!ObjectDetector::InFlight() && !CanSpawnProp()) {
        // Out of props: fails the level once.
        Gameflow::SignalFailure(PlaySession::Current().Score.TrickCoins(), -1, -1.0f);
        // Switching the component off is what keeps the failure from being signalled again on the
        // next frame.
        EnableRespawn(false);
        return;
    }
    m_RespawnTimer += Time::DeltaTime();
    if (m_RespawnTimer < m_RespawnTime)
        return;
    // Reset before the attempt, so a failed spawn is retried after a full m_RespawnTime and not on
    // every frame.
    m_RespawnTimer = 0.0f;
    if (SpawnProp()) {
        RaiseProps();
        m_ArrivalTimer = 0.0f;
    }
}

// Extends the base cleanup to the boss and hoops. Coins are left alone here; DestroyCoins removes
// them when the action phase ends.
void PropRespawner::DestroyProps() {
    RandomTemplatePicker::DestroyProps();
    m_ArrivalTimer = -1.0f;
    if (GameObject* boss = m_BossInstance.Get())
        Destroy(boss);
    m_BossInstance.Reset();
    ClearHoops();
}

void PropRespawner::ClearHoops() {
    // A Ref reads empty once its object is destroyed, so hoops that are already gone are skipped.
    for (const Ref<GameObject>& hoop : m_SpawnedHoops)
        if (GameObject* go = hoop.Get())
            Destroy(go);
    m_SpawnedHoops.clear();
}

void PropRespawner::DestroyCoins() {
    for (const Ref<GameObject>& coin : m_SpawnedCoins)
        if (GameObject* go = coin.Get())
            Destroy(go);
    m_SpawnedCoins.clear();
    PlaySession::Current().CoinsLeft = 0;
}

// The lift is relative to where the prop is now, so it belongs once after each spawn: two calls in
// a row at 0.5 would leave it 1.0 higher.
void PropRespawner::RaiseProps() {
    if (GameObject* prop = m_SpawnInstance.Get())
        Shift(*prop, Vector3(0, m_RespawnHeight, 0));
}

bool PropRespawner::SpawnShifted(float offset, bool clothMaterial) {
    if (!SpawnProp())
        return false;
    // Set down on the cloth rather than dropped from the respawn height: landing hard on the
    // cloth's grip, glasses and pots tipped over and rolled off the table before any pull.
    GameObject* prop = m_SpawnInstance.Get();
    Shift(*prop, Vector3(offset, m_ClothRespawnHeight, 0));
    if (clothMaterial)
        TableClothController::ApplyPhysicsMaterial(*prop);
    return true;
}

void PropRespawner::SpawnWithOffset(float offset) {
    if (PropRespawner* self = s_Instance)
        self->SpawnShifted(offset, true);
}

// Any single body can veto the spawn. With a threshold of 2, resting bodies at x 1.5 and 2.3 block
// it until the second reaches 2 or is airborne. Since this runs every frame, the offset must put
// the new prop beyond the threshold, or the next call would spawn again.
void PropRespawner::ConditionalSpawnWithOffset(float offset, float threshold) {
    PropRespawner* self = s_Instance;
    if (!self)
        return;
    GameObject* current = self->m_SpawnInstance.Get();
    // A prop that fell off another edge before the threshold, or left the room and is gone, has
    // passed it too: otherwise the cloth would stay empty for the rest of the attempt.
    if (!current && self->m_SpawnInstances.empty())
        return;
    if (current)
        for (const Rigidbody* rb : current->GetComponentsInChildren<Rigidbody>()) {
            // A body without an accumulator counts as not airborne, so only its position can let
            // it pass.
            const StatsAccumulator* stats = rb->GetComponent<StatsAccumulator>();
            if (rb->GetTransform().Position().x > threshold && !(stats && stats->Airborne()))
                return;
        }
    self->SpawnShifted(offset, false);
}

void PropRespawner::OnOverrideSpawn(const std::string& projectileID) {
    m_PropOverrideID = projectileID;
    // An empty ID only lifts the override; the current prop stays.
    if (m_PropOverrideID.empty())
        return;
    if (GameObject* current = m_SpawnInstance.Get()) {
        // The entry is removed before Destroy because the comparison needs the Ref to still return
        // the object.
        std::erase_if(m_SpawnInstances, [current](const Ref<GameObject>& r) { return r.Get() == current; });
        Destroy(current);
    }
    m_SpawnInstance.Reset();
    m_RespawnTimer = 0.0f;
    if (SpawnProp())
        RaiseProps();
}

bool PropRespawner::SpawnCoins() {
    PlaySession::Current().CoinsLeft = 0;
    PlaySession::Current().CollectedCoins = 0;
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || level->coinRush.empty())
        return true;

    // Grids face the camera; without one they lie in the world's x-y plane.
    Vector3 right(1, 0, 0), up(0, 1, 0);
    if (const Camera* camera = Camera::Main()) {
        right = camera->GetTransform().Right();
        up = camera->GetTransform().Up();
    } else {
        Log::Warning("PropRespawner: no main camera; coin grids are laid out along world x and y");
    }

    for (const LevelSettings::CoinRushSetup& s : level->coinRush) {
        // The loader clamps grid sides; a record built elsewhere must not spawn millions of coins.
        if (s.width > LevelSettings::Limits::MaxGridSide || s.height > LevelSettings::Limits::MaxGridSide) {
            Log::Error("PropRespawner: a coin grid of " + std::to_string(s.width) + " x " +
                       std::to_string(s.height) + " is larger than " +
                       std::to_string(LevelSettings::Limits::MaxGridSide) + " a side; not spawned");
            // This skips the whole setup, its floating bags included.
            continue;
        }
        for (int col = 0; col < s.width; ++col)
            for (int row = 0; row < s.height; ++row) {
                // Only a cell worth exactly 1 becomes a single coin; the amount is passed on to a
                // bag when it is above 1.
                const int amount = s.GetCoinValue(col, row);
                GameObject* coin = AssetSwapper::Spawn(amount == 1 ? "Coin" : "CoinBag");
                if (!coin)
                    continue;
                // Recorded only after the null check, so CoinsLeft counts objects that really
                // exist.
                m_SpawnedCoins.emplace_back(coin);
                if (amount > 1)
                    if (auto* pickup = coin->GetComponent<ICoinPickup>())
                        pickup->SetAmount(amount);
                // With a spacing of 0.5, column 2 and row 1 lie 1.0 along right and 0.5 along up
                // from the corner.
                const Vector3 position = s.bottomleft + right * (static_cast<float>(col) * s.spacing) +
                                         up * (static_cast<float>(row) * s.spacing);
                Place(*coin, nullptr, position);
            }
        for (const LevelSettings::CoinBagSetup& b : s.floatingCoinBags) {
            GameObject* bag = AssetSwapper::Spawn("CoinBag");
            if (!bag)
                continue;
            m_SpawnedCoins.emplace_back(bag);
            // Floating bags are placed from the corner in world units, not in cells.
            Place(*bag, SpawnerTransform.Get(), s.bottomleft + right * b.location.x + up * b.location.y);
            if (auto* pickup = bag->GetComponent<ICoinPickup>())
                pickup->SetAmount(b.amount);
            // Slot 1 must exist in the bag's template, as an index past the slots is ignored. The
            // offset is along world x and y, unlike the bag's position, which follows the camera's
            // axes.
            if (auto* movement = bag->GetComponent<IPathMovement>())
                movement->SetMovement(1, Vector3(b.movement.x, b.movement.y, 0), b.cycleDuration);
        }
    }
    // Taken from the whole list, so coins of an earlier call must have been cleared first. A bag
    // counts as one, whatever its amount.
    PlaySession::Current().CoinsLeft = static_cast<int>(m_SpawnedCoins.size());
    return true;
}

// A level without hoops is a success; false means hoops were wanted but there is no template for
// them.
bool PropRespawner::SpawnHoops() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || level->casketballHoops.empty())
        return true;
    if (!m_HoopModel) {
        Log::Error("PropRespawner: no hoop template; the level's " +
                   std::to_string(level->casketballHoops.size()) + " hoops are not placed");
        return false;
    }
    for (size_t i = 0; i < level->casketballHoops.size(); ++i) {
        const LevelSettings::StarSetup& h = level->casketballHoops[i];
        GameObject* hoop = m_HoopModel->Instantiate(SpawnerTransform.Get());
        hoop->GetTransform().SetPosition(Vector3(h.location.x, h.location.y, 0));
        if (auto* id = hoop->GetComponent<IHoop>())
            id->SetId(static_cast<int>(i));
        m_SpawnedHoops.emplace_back(hoop);
    }
    return true;
}

bool PropRespawner::SpawnBarriers() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level)
        return false;
    bool all = true;
    for (size_t i = 0; i < level->barriers.size(); ++i) {
        const LevelSettings::BarrierSetup& b = level->barriers[i];
        GameObject* barrier = AssetSwapper::Spawn("Barrier");
        if (!barrier) {
            // One missing barrier does not stop the others, but the result reports it.
            all = false;
            continue;
        }
        if (Transform* parent = SpawnerTransform.Get())
            barrier->GetTransform().SetParent(parent, true);
        barrier->GetTransform().SetPosition(b.location);
        barrier->GetTransform().SetLocalScale(b.dimensions);
        // The id is the list index, not a count of placed barriers: if the first of three fails,
        // the others still get 1 and 2.
        if (auto* setup = barrier->GetComponent<IBarrier>())
            setup->Set(static_cast<int>(i));
    }
    return all;
}

bool PropRespawner::SpawnBoss() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level)
        return false;
    const Template* boss = FindTemplate(m_Bosses, level->bossID);
    if (!boss) {
        Log::Warning("PropRespawner: no boss template named '" + level->bossID + "'; the level has no boss");
        return false;
    }
    GameObject* instance = boss->Instantiate(SpawnerTransform.Get());
    instance->GetTransform().SetPosition(level->bossSpawnPosition);
    m_BossInstance = instance;
    // The hit points may sit on a child of the boss, while the path movement is looked for on the
    // root only.
    if (auto* target = instance->GetComponentInChildren<IBossTarget>())
        target->Set(static_cast<float>(level->bossHP));
    // Started after the position is set, because the position passed here becomes the start of the
    // path.
    if (auto* movement = instance->GetComponent<IPathMovement>())
        movement->StartMovement(instance->GetTransform().Position());
    return true;
}

} // namespace pz
