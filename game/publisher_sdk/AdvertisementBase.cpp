/*
 * Looks the configuration up again on each call, so no pointer is kept.
 */
#include "game/publisher_sdk/AdvertisementBase.h"

#include "game/publisher_sdk/QuorvaneInternal.h"

namespace pz::Quorvane {

const GameInfos* AdvertisementBase::Configuration() const {
    return QuorvaneInternal::ConfigurationObject();
}

} // namespace pz::Quorvane
