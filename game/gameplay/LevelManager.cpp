/*
 * Runs each attempt at a level in answer to Gameflow events: a reset clears and rebuilds the
 * table, the first input activates it, and Update then watches for a win or a loss. The
 * component's enabled state doubles as the mark that play is on: Activate sets it, while resets
 * and results clear it. Update reports the result to Gameflow, and the success and failure
 * handlers here stop the owner, the cat and the pickups. Stars, owner and props belong to one
 * attempt and are destroyed by the next reset, so the order of steps in OnActionPhaseReset
 * matters.
 */
#include "game/gameplay/LevelManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/data/PaletteManager.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PickupKey.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/RandomTemplatePicker.h"
#include "game/gameplay/TableClothController.h"
#include "game/gameplay/controls/InputHandler.h"
#include "game/hud/KeyPanel.h"
#include "game/hud/StarPanel.h"
#include "game/meta/Pool.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/runtime/RoutineStarter.h"

namespace pz {

Event<> LevelManager::OnActivateGame;

namespace {
constexpr const char* kAudioPool = "AudioSource"; // where every sound of the table plays

// Missing settings count as keys being off.
bool KeysEnabled() {
    const GameSettings* settings = GameSettings::Instance();
    return settings && settings->Keys.Enabled;
}
} // namespace

void LevelManager::OnFirstStart() {
    s_Instance = this;
    // Off until Activate, so Update does not look for a win or a loss before the first input.
    SetEnabled(false);
    m_Subscriptions += Gameflow::OnFirstTimeUserExperience.Subscribe([this] { OnFirstTimeUserExperience(); });
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] { OnActionPhaseStart(); });
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnActionPhaseReset(); });
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] { OnActionPhaseSuccess(); });
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe([this] { OnActionPhaseFailure(); });
    m_Subscriptions +=
        Gameflow::OnActionPhaseEnd.Subscribe([this](bool success) { OnActionPhaseEnd(success); });
    m_Subscriptions += Gameflow::OnPauseGame.Subscribe([this] { OnPauseGame(); });
    m_Subscriptions += Gameflow::OnResumeGame.Subscribe([this] { OnResumeGame(); });
    m_Subscriptions += PickupStar::OnStarPickedUp.Subscribe([this] { OnStarPickedUp(); });
    m_Subscriptions += PickupStar::OnLastStarPickedUp.Subscribe([this] { OnLastStarPickup(); });
}

const std::vector<Ref<PickupStar>>& LevelManager::Stars() {
    // Gives callers a valid reference to an empty list when there is no manager, so they can loop
    // over the result without a check.
    static const std::vector<Ref<PickupStar>> none;
    return s_Instance ? s_Instance->m_Stars : none;
}

void LevelManager::OnDestroy() {
    m_Subscriptions.Clear();
    // These routines are launched through RoutineStarter and not on this component, so they are
    // stopped by hand here.
    for (RoutineHandle h : m_SpawnStarRoutines)
        RoutineStarter::Stop(h);
    m_SpawnStarRoutines.clear();
    // Cleared only if it still points here, so a manager that has since taken over stays
    // registered.
    if (s_Instance == this)
        s_Instance = nullptr;
}

OwnerAgent* LevelManager::Owner() const {
    return m_Owner.Get();
}
CatAgent* LevelManager::Cat() const {
    return m_Cat.Get();
}

// True while a wait for the next star is still running. Finished handles stay in the list until
// the next reset, so the list's size says nothing; each handle has to be asked.
bool LevelManager::StarSpawnPending() const {
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return false;
    for (RoutineHandle h : m_SpawnStarRoutines)
        if (engine->Routines().IsRunning(h))
            return true;
    return false;
}

// ---- flow events ----

void LevelManager::OnActionPhaseReset() {
    PlaySession::Current().TimeLeft = 100.0f;
    // Keeps Update from judging a half-built table, and lets ActivateGame work again, since it
    // returns early while the manager is enabled.
    SetEnabled(false);
    m_FlightWait = 0.0f;
    DestroyOwner();
    DestroyProps();
    SpawnEnvironment();
    SpawnOwner();
    // A new player's very first attempt starts empty: the first-time cinematics bring the prop.
    const PlayerData* player = PlayerData::Instance();
    // At level 0 the first attempt gets no props, but one with Attempts at 1 does. Without player
    // data the attempt count alone decides.
    if ((player && player->Level > 0) || PlaySession::Current().Attempts > 0)
        SpawnProps();
    // Must come before SpawnStarsAndKey, which empties the star list without destroying the
    // objects in it.
    DisableStars();
    SpawnStarsAndKey();
    EnableCatControls(true, true);
    ChooseCat();
    // The zone stays off until Activate switches it on with the first input.
    if (ObjectDetector* zone = m_DetectionZone.Get())
        zone->Deactivate();

    const LevelSettings* level = GameInstance::CurrentLevel();
    // The override is static, so other levels have to clear it or they would keep the icons of an
    // earlier hoop level.
    if (level && level->CatsketBallTarget > 0)
        StarPanel::Override(m_HoopHUDIcons[1], m_HoopHUDIcons[0]);
    else
        StarPanel::ClearOverride();
    // Comes last because TableVoices counts the stars and coins that were spawned above.
    ReserveSounds();
}

// Adds up the most sounds expected at once, or 0 without a level. With 3 stars, 5 coins, no hoops
// and 2 props it gives 3 + 1 for the key + 5 + 0 + 2 + 1 for the paw = 12.
int LevelManager::TableVoices() const {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level)
        return 0;
    // Every pickup sounds once as it is taken, and one throw can take a whole row of them inside
    // one clip; every prop on the table can break (or be hit) at the same moment, as a pulled
    // cloth shows; each hoop sounds on a net; the paw sounds on each prop it meets.
    int voices = static_cast<int>(m_Stars.size()) + 1; // the stars and the key
    if (const PropRespawner* spawner = m_PropSpawner.Get())
        voices += static_cast<int>(spawner->SpawnedCoins().size());
    voices += static_cast<int>(level->casketballHoops.size());
    // At least one, so a level that lists no props still has a voice for one.
    int props = std::max<int>(1, static_cast<int>(level->props.size()));
    // On a cloth level the cloth's own props count if there are more of them: no listed props and
    // 6 offsets give max(1, 6) = 6.
    if (const TableClothController* cloth = TableClothController::Instance();
        cloth && level->TableClothTarget > 0)
        props = std::max(props, static_cast<int>(cloth->m_PropOffsets.size()));
    voices += props;
    voices += 1; // the paw
    return voices;
}

void LevelManager::ReserveSounds() const {
    Pool::Reserve(kAudioPool, TableVoices());
}

void LevelManager::OnFirstTimeUserExperience() {
    // Through the flow's event: the room, the pickups and the HUD reset with the table, as when
    // the front end opens (this manager's own handler is among the listeners).
    Gameflow::ResetGame();
    Gameflow::StartActionPhase(0);
}

// Opens the controls but leaves the manager disabled and the owner untriggered, so the owner's
// clock does not run until the player's first input calls ActivateGame.
void LevelManager::OnActionPhaseStart() {
    RefreshKeyPanel();
    GA::DesignEvent("FirstInputAvailable:" + GA::FormatLevel(GameInstance::Level()));
    PlaySession::Current().TimeLeft = 100.0f;
    // The cat that ChooseCat picked at the last reset. It is null if none was wired, which
    // ActivateCat ignores.
    ActivateCat(m_Cat.Get());
    // Input was already reset with the table, so here it is just enabled.
    EnableCatControls(true, false);
}

void LevelManager::ActivateGame() {
    LevelManager* self = s_Instance;
    if (!self) {
        Log::Warning("LevelManager.ActivateGame: no level manager in the loaded scenes.");
        return;
    }
    // Already in play: going on would raise OnActivateGame again and trigger the owner a second
    // time.
    if (self->Enabled())
        return;
    self->Activate();
}

void LevelManager::Activate() {
    GA::DesignEvent("FirstInput:" + GA::FormatLevel(GameInstance::Level()));
    Gameflow::LogStartAnalytics();
    // A reset leaves this flag alone, so it has to be cleared before SetEnabled(true). A flag left
    // over from the last win would end the new attempt in its first Update.
    m_AllStarsPickedUp = false;
    m_FlightWait = 0.0f;
    // Listeners run before the manager is enabled and before the owner is triggered.
    OnActivateGame.Raise();
    KeyPanel::OnLevelActivated();
    SetEnabled(true);
    TriggerOwner();
    if (PropRespawner* spawner = m_PropSpawner.Get())
        spawner->EnableRespawn(true);
    EnableStarsAndKeyCollisions(true);
    if (ObjectDetector* zone = m_DetectionZone.Get())
        zone->Activate();
}

// Returns true once no prop is in flight or the wait has reached the limit. It is polled each
// frame and adds to m_FlightWait itself, so call it at most once per frame. With a limit of 0 it
// returns true on the first call, even with props in the air.
bool LevelManager::FlightsOver(float limit, const char* since) {
    if (!ObjectDetector::InFlight())
        return true;
    // A pause does not use up the wait: time is added just while the game is running.
    if (!m_Paused)
        m_FlightWait += Time::DeltaTime();
    if (m_FlightWait < limit)
        return false;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(limit));
    // Logged by the call that gives up waiting. Both callers in Update then end the attempt, so
    // the line does not repeat every frame.
    Log::Warning(std::string("LevelManager: props still in flight ") + seconds + " s after " + since +
                 "; the attempt ends without waiting for them");
    return true;
}

float LevelManager::SuccessFlightWait() const {
    const GameSettings* settings = GameSettings::Instance();
    const float winDelay = settings ? settings->WinDelay : 0.0f;
    // What the win delay leaves of m_MaxCardDelay, within bounds. If that limit were 5 s, a win
    // delay of 3 would leave 2 s and one of 6 would leave 0, so no wait at all. std::clamp needs
    // m_MaxSuccessFlightWait to be zero or more.
    return std::clamp(m_MaxCardDelay - winDelay, 0.0f, m_MaxSuccessFlightWait);
}

void LevelManager::Update() {
    // Tested before the owner's clock, so a last star taken in the frame in which time runs out
    // still wins.
    if (m_AllStarsPickedUp) {
        // The score counts the tricks of props still flying, so wait for them to land, but not
        // for ever.
        if (!FlightsOver(SuccessFlightWait(), "the last star"))
            return;
        Gameflow::SignalSuccess(PlaySession::Current().Score.TrickCoins());
        SetEnabled(false);
        return;
    }
    const OwnerAgent* owner = m_Owner.Get();
    // Without an owner there is no clock, and the attempt can end only by taking the last star.
    if (!owner || owner->TimeLeft() > 0.0f)
        return;

    const LevelSettings* level = GameInstance::CurrentLevel();
    // Decided before the flight wait, so a coin rush ends as soon as time is up, even with props
    // in the air.
    if (level && !level->coinRush.empty()) {
        // A coin rush is always won; its score is the coins picked up.
        SetEnabled(false);
        Gameflow::SignalSuccess(PlaySession::Current().CollectedCoins);
        return;
    }
    // A prop still flying may yet take the last star; the owner waits for it only a moment.
    if (!FlightsOver(m_MaxFailureFlightWait, "the owner's arrival"))
        return;
    Gameflow::SignalFailure(PlaySession::Current().Score.TrickCoins(), 0);
    SetEnabled(false);
}

void LevelManager::OnActionPhaseSuccess() {
    PlaySession::Current().Attempts = 0;
    SetEnabled(false);
    if (PlayerData* player = PlayerData::Instance()) {
        player->NotifyObjectiveProgress("BeatLevels", true, {1.0f});
        // Grows by one with each win; ResetWinsInARow takes it back to zero after a loss.
        player->NotifyObjectiveProgress("WinsInARow", true, {1.0f});
    }
    StopOwner();
    if (OwnerAgent* owner = m_Owner.Get())
        owner->PlayWinAnimation(PlaySession::Current().StarsPickedUp);
    StopForEnd(true);
    m_WinSFX.Play();
}

void LevelManager::OnActionPhaseFailure() {
    ResetWinsInARow();
    SetEnabled(false);
    StopOwner();
    if (OwnerAgent* owner = m_Owner.Get())
        owner->PlayLoseAnimation();
    StopForEnd(false);
    m_LoseSFX.Play();
}

// The part that a win and a loss share. It switches off the respawner, the pickup collisions and
// the detection zone, which Activate had switched on, and passes the result to EndCat to choose
// the animation.
void LevelManager::StopForEnd(bool success) {
    if (PropRespawner* spawner = m_PropSpawner.Get())
        spawner->EnableRespawn(false);
    EnableStarsAndKeyCollisions(false);
    EndCat(success);
    EnableCatControls(false, false);
    if (ObjectDetector* zone = m_DetectionZone.Get())
        zone->Deactivate();
}

// Progress is reported as an amount to add, so the count is cleared by adding its negative: a run
// of 4 wins gets -4 and ends at 0. A missing objective or one without values is left alone.
void LevelManager::ResetWinsInARow() {
    PlayerData* player = PlayerData::Instance();
    if (!player)
        return;
    const PlayerObjective* objective = player->GetObjectiveById("WinsInARow");
    if (!objective || objective->Values.empty())
        return;
    // Through the one progress entry, so an objective off the panel keeps its count.
    player->NotifyObjectiveProgress("WinsInARow", true, {-objective->Values.front()});
}

void LevelManager::OnActionPhaseEnd(bool success) {
    (void)success;
}

void LevelManager::OnPauseGame() {
    // Read by FlightsOver to hold its wait. The delay before the next star does not look at it and
    // runs on.
    m_Paused = true;
    EnableCatControls(false);
    PauseOwner(true);
}

void LevelManager::OnResumeGame() {
    m_Paused = false;
    EnableCatControls(true);
    PauseOwner(false);
}

// ---- stars ----

void LevelManager::OnStarPickedUp() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    // Other levels show all their stars from the reset, so there is no next one to bring in.
    if (!level || !level->sequentialStars)
        return;
    RoutineHandle h = RoutineStarter::Launch(WaitSpawnStar(this));
    // Kept so that a reset or OnDestroy can stop the wait and StarSpawnPending can ask about it.
    if (h)
        m_SpawnStarRoutines.push_back(h);
}

void LevelManager::OnLastStarPickup() {
    // Just raises the flag. Update signals the win later, once the props in flight have landed or
    // the wait is over.
    m_AllStarsPickedUp = true;
    m_FlightWait = 0.0f; // the wait for the win starts now, whatever the owner's clock waited
}

Routine LevelManager::WaitSpawnStar(Ref<LevelManager> self) {
    // With every star already shown there is nothing to wait for, so the last pickups end here at
    // once.
    if (!self || self->m_ActivatedStars >= static_cast<int>(self->m_Stars.size()))
        co_return;
    const LevelSettings* level = GameInstance::CurrentLevel();
    // Real time: pausing or slowing the game does not hold the next target back.
    co_await WaitForSecondsRealtime(level ? level->starSpawnDelay : 0.0f);
    // The manager may have been destroyed during the wait.
    if (!self)
        co_return;
    // Read after the wait and not before: two stars taken in quick succession start two routines,
    // and the first to finish moves the index on for the second.
    const int index = self->m_ActivatedStars;
    if (index >= static_cast<int>(self->m_Stars.size()))
        co_return;
    if (PickupStar* star = self->m_Stars[static_cast<size_t>(index)].Get()) {
        star->Initialize(false);
        star->PlaySpawn();
    }
    // Counts up even if that star no longer exists, so one missing star does not block those after
    // it.
    self->m_ActivatedStars += 1;
}

void LevelManager::SpawnStarsAndKey() {
    // Drops the references only. DisableStars has to have destroyed the previous stars by now.
    m_Stars.clear();
    const LevelSettings* level = GameInstance::CurrentLevel();
    const size_t count = level ? level->stars.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        GameObject* go = AssetSwapper::Spawn("Target");
        if (!go)
            continue;
        PickupStar* star = go->GetComponent<PickupStar>();
        if (!star) {
            Log::Error("LevelManager: the \"Target\" template " + go->Name() + " has no PickupStar.");
            pz::Destroy(go);
            continue;
        }
        // The index of the star's record, not its place in m_Stars. If the second of three fails
        // to spawn, the list holds two stars with Ids 0 and 2, and LevelFraming still finds the
        // right record for each.
        star->Id = static_cast<int>(i);
        m_Stars.emplace_back(star);
    }

    if (level && level->sequentialStars) {
        // Both the number of stars shown and the index of the next one. With 3 stars it is 1 after
        // the reset; the first pickup shows m_Stars[1] and makes it 2.
        m_ActivatedStars = 0;
        for (size_t i = 0; i < m_Stars.size(); ++i) {
            PickupStar* star = m_Stars[i].Get();
            if (i == 0) {
                star->Initialize(true);
                m_ActivatedStars = 1;
            } else {
                // Shown one by one as the previous one is collected.
                star->GetGameObject().SetActive(false);
            }
        }
    } else {
        for (const Ref<PickupStar>& star : m_Stars)
            star->Initialize(true);
    }

    // With keys off the key object is left exactly as it was, neither hidden nor shown.
    if (!KeysEnabled())
        return;
    PickupKey* key = m_Key.Get();
    PlayerData* player = PlayerData::Instance();
    if (!key)
        return;
    // The key is one lasting object that is switched on or off per level, unlike the stars, which
    // are spawned anew. Without player data it is hidden.
    if (player && player->IsKeyLevel(GameInstance::Level())) {
        key->GetGameObject().SetActive(true);
        key->Initialize();
    } else {
        key->GetGameObject().SetActive(false);
    }
}

// Destroys the stars rather than hiding them. Pending waits are stopped first, since one left
// running would wake during the next attempt and show a star of the new list too early.
void LevelManager::DisableStars() {
    for (RoutineHandle h : m_SpawnStarRoutines)
        RoutineStarter::Stop(h);
    m_SpawnStarRoutines.clear();
    for (const Ref<PickupStar>& star : m_Stars)
        if (star)
            pz::Destroy(&star->GetGameObject());
    m_Stars.clear();
}

void LevelManager::EnableStarsAndKeyCollisions(bool enabled) {
    // Stars still hidden are skipped, and so are references whose star is gone.
    for (const Ref<PickupStar>& star : m_Stars)
        if (star && star->GetGameObject().ActiveInHierarchy())
            star->EnableCollision(enabled);
    if (KeysEnabled())
        if (PickupKey* key = m_Key.Get())
            key->EnableCollision(enabled);
}

// ---- table ----

void LevelManager::SpawnEnvironment() {
    // Loads palettes and spawns nothing. Without a current location no new palettes are loaded.
    if (const LocationSettings* location = GameInstance::CurrentLocation())
        PaletteManager::Load(location->palettes);
}

void LevelManager::SpawnOwner() {
    // Cleared first, so a failed spawn leaves null here and not the owner of the last attempt.
    m_Owner.Reset();
    RandomTemplatePicker* spawner = m_OwnerSpawner.Get();
    if (!spawner || !spawner->SpawnProp())
        return;
    if (GameObject* owner = spawner->Prop()) {
        // Passing true also finds an agent on an inactive child. If there is none, m_Owner stays
        // null and time cannot run out in Update.
        m_Owner = owner->GetComponentInChildren<OwnerAgent>(true);
        if (!m_Owner)
            Log::Error("LevelManager: the owner " + owner->Name() + " has no OwnerAgent.");
    }
}

void LevelManager::DestroyOwner() {
    if (RandomTemplatePicker* spawner = m_OwnerSpawner.Get())
        spawner->DestroyProps();
}

void LevelManager::TriggerOwner() {
    OwnerAgent* owner = m_Owner.Get();
    const LevelSettings* level = GameInstance::CurrentLevel();
    // Starts the clock that Update reads through TimeLeft. Without a level the timer is 0.
    if (owner)
        owner->Trigger(level ? level->timer : 0.0f);
}

void LevelManager::StopOwner() {
    if (OwnerAgent* owner = m_Owner.Get())
        owner->Stop();
}

void LevelManager::PauseOwner(bool paused) {
    if (OwnerAgent* owner = m_Owner.Get())
        owner->Pause(paused);
}

void LevelManager::SpawnProps() {
    PropRespawner* spawner = m_PropSpawner.Get();
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!spawner || !level)
        return;
    if (level->TableClothTarget != 0) {
        spawner->EnableRespawn(false); // the cloth brings its own props
    } else {
        spawner->SpawnProp();
        spawner->EnableRespawn(true);
    }
    // Barriers, coins and hoops are spawned on ordinary and cloth levels alike; the branch above
    // concerns the props alone.
    spawner->SpawnBarriers();
    spawner->SpawnCoins();
    spawner->SpawnHoops();
    if (!level->bossID.empty())
        spawner->SpawnBoss();
}

void LevelManager::DestroyProps() {
    if (PropRespawner* spawner = m_PropSpawner.Get()) {
        spawner->DestroyProps();
        // Keeps the cleared table from filling up again until SpawnProps or Activate turns
        // respawning back on.
        spawner->EnableRespawn(false);
    }
}

// ---- cat ----

void LevelManager::ChooseCat() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    const bool cloth = level && level->TableClothTarget > 0;
    // Slot 0 holds the cat for ordinary levels and slot 1 the one for cloth levels; the two lines
    // pick opposite slots.
    CatAgent* hidden = m_Cats[cloth ? 0 : 1].Get();
    CatAgent* shown = m_Cats[cloth ? 1 : 0].Get();
    // Both slots may hold the same cat, which must then not be switched off.
    if (hidden && hidden != shown)
        hidden->GetGameObject().SetActive(false);
    if (shown)
        shown->GetGameObject().SetActive(true);
    // Set even when null, so the other methods do not go on driving a cat that has just been
    // hidden.
    m_Cat = shown;
    ActivateCat(shown);
}

void LevelManager::ActivateCat(CatAgent* cat) {
    if (cat)
        cat->Activate();
}

void LevelManager::EndCat(bool success) {
    CatAgent* cat = m_Cat.Get();
    if (!cat)
        return;
    // Deactivated first, then the animation for the result is played.
    cat->Deactivate();
    if (success)
        cat->PlayWinAnimation();
    else
        cat->PlayLoseAnimation();
}

// The two flags are independent: a reset passes true and true, the start of a phase true and
// false, the end of an attempt false and false. Without an input handler nothing happens.
void LevelManager::EnableCatControls(bool enabled, bool resetInput) {
    InputHandler* input = InputHandler::Instance();
    if (!input)
        return;
    if (enabled)
        input->EnableGameInput();
    else
        input->DisableGameInput();
    if (resetInput)
        input->ResetGameInput();
}

// Shows the player's keys at the start of an attempt.
void LevelManager::RefreshKeyPanel() {
    KeyPanel::Refresh();
}

} // namespace pz
