#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class Button;
class GameObject;
class Image;
class Routine;

// The store review on a desktop: asks the in-app review service (engine/services/InAppReview)
// for a review flow and launches it, and draws the service's rating dialog in the game: five
// stars, "RATE" and "LATER". A rating completes the request (the callback hears true), after
// which the player record never asks again; "LATER" leaves the callback uninvoked, so the record
// asks again at a later level. The game is paused while the dialog is up. It answers the player
// record's store-review requests (StoreReviewRequest). One instance, kept across scene loads;
// main thread.
class InGameStoreReview final : public Component {
public:
    using Callback = std::function<void(bool success)>;

    // Editor values.
    Ref<GameObject> m_Dialog;           // hidden between requests
    std::vector<Ref<Button>> m_Stars;   // one star of the rating each, 1 star first
    std::vector<Ref<Image>> m_StarLook; // lit up to the chosen rating, in the same order
    Ref<Button> m_RateButton;           // sends the chosen rating; usable once a star is chosen
    Ref<Button> m_LaterButton;
    Color m_StarOn{1.0f, 0.80f, 0.24f, 1.0f};
    Color m_StarOff{0.75f, 0.68f, 0.60f, 1.0f};

    // The registered instance, or null.
    static InGameStoreReview* Instance();
    // What pauses and resumes the game while the dialog is up (the flow stands above this layer
    // and binds its own; unbound, the game runs on under the dialog).
    static void BindPause(std::function<void()> pause, std::function<void()> resume);

    // Runs the review: request a flow, launch it (the dialog), and report as described above.
    // A request while one runs is dropped with a warning.
    void RequestStoreReview(Callback callback);
    // The dialog's buttons: choose a rating of 1 to 5 stars, send it, or put the question off.
    void ChooseStars(int stars);
    void Rate();
    void Later();

    bool DialogShown() const;
    int ChosenStars() const { return m_ChosenStars; }

protected:
    void OnCreate() override;  // registers (a second one destroys itself), hides the dialog
    void OnDestroy() override; // releases the slot and the record's handler when it holds them

private:
    static Routine Review(Ref<InGameStoreReview> self, Callback callback);
    void ShowDialog(bool shown);
    void RefreshStars();
    void SetGamePaused(bool paused);

    bool m_Running = false;
    bool m_PausedGame = false; // this dialog has paused the game
    int m_ChosenStars = 0;
};

} // namespace pz
