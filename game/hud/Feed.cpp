/*
 * Runs trick lines through a queue and a visible list, using a fixed pool of widgets. AddLine
 * first tries to merge into the newest line, then claims an inactive widget and queues it in
 * m_Incoming. Update fades and scrolls the visible lines and moves a waiting one into
 * m_FeedEntries when there is room. A widget's active state marks it as taken, so every path that
 * drops a line deactivates it.
 */
#include "game/hud/Feed.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Gameflow.h"
#include "game/hud/FeedbackLabel.h"

namespace pz {

void Feed::OnCreate() {
    s_Instance = this;
}

void Feed::OnFirstStart() {
    // The lines of the last level would otherwise stay for their full duration into the next.
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { Clear(); });
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] { Clear(); });
}

void Feed::OnDestroy() {
    m_Subscriptions.Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void Feed::Clear() {
    // Deactivating is what returns the widget to the pool AddLine searches.
    const auto free = [](Entry& e) {
        if (FeedbackLabel* widget = e.widget.Get()) {
            widget->SetAlpha(0.0f);
            widget->GetGameObject().SetActive(false);
        }
    };
    std::for_each(m_FeedEntries.begin(), m_FeedEntries.end(), free);
    std::for_each(m_Incoming.begin(), m_Incoming.end(), free);
    m_FeedEntries.clear();
    m_Incoming.clear();
    if (m_FeedArea)
        m_FeedArea->SetActive(false);
}

void Feed::Add(const std::string& label, int coins, const std::string& group) {
    if (s_Instance)
        s_Instance->AddLine(label, coins, group);
}

bool Feed::MergeLine(const std::string& label, int coins, const std::string& group) {
    if (group.empty())
        return false;
    const double now = Time::RealTime();
    // Waiting lines are newer than any visible one, so the back of the queue is looked at first.
    Entry* newest = !m_Incoming.empty()      ? &m_Incoming.back()
                    : !m_FeedEntries.empty() ? &m_FeedEntries.back()
                                             : nullptr;
    if (!newest || newest->group != group || !newest->widget)
        return false;
    const bool waiting = !m_Incoming.empty();
    if (!waiting && now >= newest->expiry)
        return false; // already fading out: a new line follows it
    newest->coins += coins;
    newest->widget->Set(label, newest->coins);
    // A waiting line needs no renewal, as its times are set on entry. The max protects a line
    // still fading in: admitted at 10.0 it expires at 18.5 by default, and a merge at 10.2 would
    // otherwise shorten that to 18.2.
    if (!waiting)
        newest->expiry = std::max(newest->expiry, now + FeedDuration);
    return true;
}

void Feed::AddLine(const std::string& label, int coins, const std::string& group) {
    if (MergeLine(label, coins, group))
        return;
    const auto idle = std::find_if(m_FeedLines.begin(), m_FeedLines.end(), [](const Ref<FeedbackLabel>& w) {
        return w && !w->GetGameObject().ActiveSelf();
    });
    if (idle == m_FeedLines.end())
        return;
    FeedbackLabel& widget = **idle;
    Entry entry;
    entry.expiry = Time::RealTime() + FeedDuration;
    entry.widget = &widget;
    entry.group = group;
    entry.coins = coins;
    widget.Set(label, coins);
    // Activating claims the widget at once, while zero alpha keeps it unseen until the line is
    // admitted.
    widget.GetGameObject().SetActive(true);
    widget.SetAlpha(0.0f);
    if (RectTransform* rect = widget.GetRectTransform())
        rect->SetAnchoredPosition({0.0f, 0.0f});
    m_Incoming.push_back(std::move(entry));
}

void Feed::Update() {
    const double now = Time::RealTime();
    // Lines whose widget was destroyed with its scene are simply gone.
    std::erase_if(m_FeedEntries, [](const Entry& e) { return !e.widget; });
    std::erase_if(m_Incoming, [](const Entry& e) { return !e.widget; });

    if (m_FeedArea)
        m_FeedArea->SetActive(!m_FeedEntries.empty());

    // Lines move only when another is waiting and the newest has finished fading in. All of them
    // shift by the same amount, which keeps their spacing.
    const bool scrolling =
        !m_Incoming.empty() && !m_FeedEntries.empty() && now >= m_FeedEntries.back().fadeInExpiry;
    for (size_t i = 0; i < m_FeedEntries.size(); ++i) {
        Entry& e = m_FeedEntries[i];
        float alpha = 1.0f;
        if (now < e.fadeInExpiry) {
            // With 0.1 of a 0.5 second fade-in left, alpha is 1 - 0.2 = 0.8.
            alpha = 1.0f - Math::Clamp01(static_cast<float>((e.fadeInExpiry - now) / FadeInTime));
        } else if (now >= e.expiry) {
            alpha = 1.0f - Math::Clamp01(static_cast<float>((now - e.expiry) / FadeOutTime));
            if (alpha <= 0.0f) {
                e.widget->SetAlpha(0.0f);
                e.widget->GetGameObject().SetActive(false);
                m_FeedEntries.erase(m_FeedEntries.begin() + static_cast<std::ptrdiff_t>(i));
                // The erase shifts the indices, so the pass ends here; the remaining lines and any
                // admission wait for the next Update.
                return;
            }
        }
        e.widget->SetAlpha(alpha);
        if (scrolling)
            if (RectTransform* rect = e.widget->GetRectTransform())
                rect->SetAnchoredPosition(rect->AnchoredPosition() +
                                          Vector2(0.0f, ScrollSpeed * Time::DeltaTime()));
    }

    if (m_Incoming.empty())
        return;
    if (!m_FeedEntries.empty()) {
        const RectTransform* newest = m_FeedEntries.back().widget->GetRectTransform();
        // The newest line must have climbed FeedSpacing from y 0 first: 65 units at 100 per second
        // take about 0.65 seconds. An empty feed admits at once.
        if (newest && newest->AnchoredPosition().y < FeedSpacing)
            return;
    }
    Entry entry = std::move(m_Incoming.front());
    m_Incoming.pop_front();
    entry.fadeInExpiry = now + FadeInTime;
    // Replaces the expiry from AddLine, so time spent waiting does not shorten the time on screen.
    entry.expiry = now + FadeInTime + FeedDuration;
    m_FeedEntries.push_back(std::move(entry));
}

} // namespace pz
