#pragma once

namespace pz::content {

// Registers the "ObjectivePicker" (onboarding sequence, category rotation, three slots) and the
// "ObjectiveDatabase" with its card icons. The definitions themselves are JSON/ObjectiveData.json.
void RegisterObjectiveContent();

} // namespace pz::content
