#include "game/data/LevelSettings.h"

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

using DTO::ReadField;

int LevelSettings::CoinRushSetup::GetCoinValue(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    for (const Vector3Int& bag : staticCoinBags)
        if (bag.x == x && bag.y == y)
            return bag.z;
    return 1;
}

void from_json(const nlohmann::json& j, LevelSettings::StarSetup& r) {
    DTO::RequireObject(j, "a placement");
    ReadField(j, "location", r.location);
    ReadField(j, "movement", r.movement);
    ReadField(j, "cycleDuration", r.cycleDuration);
}

void from_json(const nlohmann::json& j, LevelSettings::BarrierSetup& r) {
    DTO::RequireObject(j, "a barrier");
    ReadField(j, "dimensions", r.dimensions);
    ReadField(j, "location", r.location);
    ReadField(j, "movement", r.movement);
    ReadField(j, "rotation", r.rotation);
    ReadField(j, "cycleDuration", r.cycleDuration);
}

void from_json(const nlohmann::json& j, LevelSettings::CoinBagSetup& r) {
    from_json(j, static_cast<LevelSettings::StarSetup&>(r));
    ReadField(j, "amount", r.amount);
}

void from_json(const nlohmann::json& j, LevelSettings::CoinRushSetup& r) {
    DTO::RequireObject(j, "a coin rush grid");
    ReadField(j, "bottomleft", r.bottomleft);
    ReadField(j, "width", r.width);
    ReadField(j, "height", r.height);
    ReadField(j, "spacing", r.spacing);
    ReadField(j, "staticCoinBags", r.staticCoinBags);
    ReadField(j, "floatingCoinBags", r.floatingCoinBags);
}

void from_json(const nlohmann::json& j, LevelSettings& r) {
    DTO::RequireObject(j, "a level record");
    ReadField(j, "LevelID", r.LevelID);
    ReadField(j, "displayString", r.displayString);
    ReadField(j, "progressionReward", r.progressionReward);
    ReadField(j, "bossID", r.bossID);
    ReadField(j, "bossHP", r.bossHP);
    ReadField(j, "bossSpawnPosition", r.bossSpawnPosition);
    ReadField(j, "enableCoinFeed", r.enableCoinFeed);
    ReadField(j, "prop", r.prop);
    ReadField(j, "props", r.props);
    ReadField(j, "loopProps", r.loopProps);
    ReadField(j, "fractureOnTarget", r.fractureOnTarget);
    ReadField(j, "timer", r.timer);
    ReadField(j, "baseReward", r.baseReward);
    ReadField(j, "starBonus", r.starBonus);
    ReadField(j, "stars", r.stars);
    ReadField(j, "sequentialStars", r.sequentialStars);
    ReadField(j, "starSpawnDelay", r.starSpawnDelay);
    ReadField(j, "keys", r.keys);
    ReadField(j, "casketballHoops", r.casketballHoops);
    ReadField(j, "barriers", r.barriers);
    ReadField(j, "coinRush", r.coinRush);
    ReadField(j, "TableClothTarget", r.TableClothTarget);
    ReadField(j, "CatsketBallTarget", r.CatsketBallTarget);
}

} // namespace pz
