#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace pz {

class FeedbackLabel;

// The trick feed of the HUD: new lines enter at the bottom one at a time, push the older ones
// up by FeedSpacing, stay for FeedDuration and fade out. Lines are a fixed set of widgets; when
// all are in use a new line is dropped; lines of one group (small touches) merge. Real time drives the fades.
// A level starts with an empty feed: the table's reset and the level's start take every line off. Main
// thread.
class Feed final : public Component {
public:
    struct Entry {
        double fadeInExpiry = 0; // real times
        double expiry = 0;
        Ref<FeedbackLabel> widget;
        std::string group; // lines of one non-empty group merge (see Add)
        int coins = 0;     // the coins the line shows
    };

    static Feed* Instance() { return s_Instance; }

    // Queues a line on the first idle widget; dropped when every widget is in use or no feed exists.
    // A line of a non-empty group that follows a line of the same group, while that newest line
    // is not fading out, merges into it instead: the newest label, the coins summed, its time on
    // screen renewed. Small touches thus read as one growing line.
    static void Add(const std::string& label, int coins, const std::string& group = "");

    // Editor values.
    std::vector<Ref<FeedbackLabel>> m_FeedLines;
    Ref<GameObject> m_FeedArea; // shown exactly while lines are visible
    float ScrollSpeed = 100.0f; // units per second
    float FeedDuration = 8.0f;  // seconds fully visible
    float FeedSpacing = 65.0f;
    float FadeInTime = 0.5f;
    float FadeOutTime = 0.75f;

    // Visible lines, oldest first, and lines waiting to enter.
    const std::vector<Entry>& FeedEntries() const { return m_FeedEntries; }
    const std::deque<Entry>& Incoming() const { return m_Incoming; }

protected:
    void OnCreate() override;     // becomes Instance
    void OnFirstStart() override; // clears itself at every reset and level start
    void OnDestroy() override;    // releases Instance when it holds it
    void Update() override;       // fades, scrolls and admits lines

private:
    void AddLine(const std::string& label, int coins, const std::string& group);
    // Merges into the newest line when it belongs to `group`; false when there is none to join.
    bool MergeLine(const std::string& label, int coins, const std::string& group);
    // Takes every line off at once, visible or waiting, and frees its widget.
    void Clear();

    static inline Feed* s_Instance = nullptr;
    std::vector<Entry> m_FeedEntries;
    std::deque<Entry> m_Incoming;
    Subscriptions m_Subscriptions;
};

} // namespace pz
