/*
 * Runs the object pool through its static Get, Return and Reserve calls and compares its active
 * and inactive lists with what each call should leave behind. The fixture gives each test a new
 * pool with three entries: two audio objects, one bare object, and an entry whose template is
 * null. Object names end in the number given at creation, so a name tells a reused object from a
 * newly built one. Refusals and growth are checked through the captured log as well as through the
 * returned pointers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/meta/Pool.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

class PoolTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope; // the pool builds its objects once its table is set
        m_Pool = GameObject::Create("Pools")->AddComponent<Pool>();
        // The last number is how many objects are built up front, so 2 yields AudioSource_000 and
        // AudioSource_001. Entries point at the fixture's own templates, which must stay alive
        // while the pool can still build from them.
        m_Pool->m_Pool = {{"AudioSource", &m_Source, 2}, {"Plain", &m_Plain, 1}, {"Broken", nullptr, 1}};
    }
    // A reference whose object was destroyed is listed as "<gone>" instead of being dereferenced,
    // so a dead entry shows up in the comparison.
    std::vector<std::string> Names(const std::vector<Ref<GameObject>>& list) const {
        std::vector<std::string> out;
        for (const auto& g : list)
            out.push_back(g ? g->Name() : "<gone>");
        return out;
    }
    const Pool::PoolInstance& Sources() const { return *m_Pool->Find("AudioSource"); }

    Template m_Source{"TestPooledSource", [](GameObject& root) { root.AddComponent<AudioSource>(); }};
    // The builder adds nothing, which gives the typed Get an object that lacks the requested
    // component.
    Template m_Plain{"TestPooledPlain", [](GameObject&) {}};
    Pool* m_Pool = nullptr;
};

} // namespace

TEST_F(PoolTest, ObjectsAreBuiltIdleAndAnExhaustedPoolGrowsWithTheNextNumber) {
    EXPECT_EQ(Pool::Instance(), m_Pool);
    EXPECT_EQ(Names(Sources().inactive), (std::vector<std::string>{"AudioSource_000", "AudioSource_001"}));
    for (const auto& g : Sources().inactive) {
        EXPECT_FALSE(g->ActiveSelf());
        EXPECT_EQ(g->GetTransform().Parent(), &m_Pool->GetTransform());
    }

    GameObject* first = Pool::Get("AudioSource");
    Pool::Get("AudioSource");
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 0);
    // Both prebuilt objects are lent by now, so this call has to build one, and the warning
    // appears only here.
    GameObject* third = Pool::Get("AudioSource");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Name(), "AudioSource_002");
    EXPECT_TRUE(third->ActiveSelf());
    EXPECT_EQ(first->Name(), "AudioSource_000");
    EXPECT_TRUE(m_Log->Contains(
        LogLevel::Warning, "Creating pool instance on the fly for AudioSource - please increase pool size."));
    EXPECT_EQ(Names(Sources().active),
              (std::vector<std::string>{"AudioSource_000", "AudioSource_001", "AudioSource_002"}));
    EXPECT_TRUE(Sources().inactive.empty());
}

TEST_F(PoolTest, ReturnedObjectsAreReusedOldestReturnedFirstAndOnlyOnce) {
    GameObject* a = Pool::Get("AudioSource");
    GameObject* b = Pool::Get("AudioSource");
    // Detached first, so the parent check below proves that Return puts the object back under the
    // pool.
    a->GetTransform().SetParent(nullptr);
    Pool::Return("AudioSource", b);
    Pool::Return("AudioSource", a);
    Pool::Return("AudioSource", b); // a stray second return must not lend b twice
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &m_Pool->GetTransform());
    EXPECT_EQ(Names(Sources().inactive), (std::vector<std::string>{"AudioSource_001", "AudioSource_000"}));
    EXPECT_TRUE(Sources().active.empty());

    EXPECT_EQ(Pool::Get("AudioSource"), b);
    EXPECT_EQ(Pool::Get("AudioSource"), a);
    // Had the second return of b listed it twice, this call would lend AudioSource_001 again
    // instead of building number 002.
    EXPECT_EQ(Pool::Get("AudioSource")->Name(), "AudioSource_002");
}

TEST_F(PoolTest, ObjectsDestroyedBehindThePoolAreForgotten) {
    Destroy(Sources().inactive.front());
    Step();
    // The destroyed front object was number 000, so the first Get passes over it. The next one
    // finds nothing idle and one object held, and numbers the new object 001: names can therefore
    // repeat and are not unique ids.
    EXPECT_EQ(Pool::Get("AudioSource")->Name(), "AudioSource_001");
    EXPECT_EQ(Pool::Get("AudioSource")->Name(), "AudioSource_001") << "numbered after the objects still held";
}

TEST_F(PoolTest, BadRequestsAreLoggedAndLendNothing) {
    EXPECT_EQ(Pool::Get("Missing"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no pool named Missing"));
    EXPECT_EQ(Pool::Get("Broken"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Pool Broken has no template"));

    // An object without the component asked for goes straight back.
    EXPECT_EQ(Pool::Get<AudioSource>("Plain"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "lacks the component"));
    EXPECT_EQ(m_Pool->Find("Plain")->inactive.size(), 1u);
    EXPECT_TRUE(m_Pool->Find("Plain")->active.empty());
    ASSERT_NE(Pool::Get<AudioSource>("AudioSource"), nullptr);

    // Once the pool is gone a returned object is only switched off.
    GameObject* lent = Pool::Get("Plain");
    // Taken out of the pool's hierarchy so that it outlives the pool's object and can still be
    // returned below.
    lent->GetTransform().SetParent(nullptr);
    Destroy(&m_Pool->GetGameObject());
    Step();
    EXPECT_EQ(Pool::Instance(), nullptr);
    Pool::Return("Plain", lent);
    EXPECT_FALSE(lent->ActiveSelf());
    EXPECT_EQ(Pool::Get("AudioSource"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "No Pool exists"));
}

TEST_F(PoolTest, AReservationGrowsThePoolUpFrontAndNeverShrinksIt) {
    GameObject* lent = Pool::Get("AudioSource");
    ASSERT_TRUE(Pool::Reserve("AudioSource", 3)); // the editor's 2 and 3 more, one of them lent
    // One lent plus four idle: the reservation of 3 is added to the table's 2, whether or not
    // objects are lent at the time.
    EXPECT_EQ(Sources().active.size() + Sources().inactive.size(), 5u);
    EXPECT_EQ(Names(Sources().inactive), (std::vector<std::string>{"AudioSource_001", "AudioSource_002",
                                                                   "AudioSource_003", "AudioSource_004"}));
    for (int i = 0; i < 4; ++i)
        Pool::Get("AudioSource");
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 0) << "every sound found a source";

    // A smaller level leaves the pool as it is.
    Pool::Return("AudioSource", lent);
    // This asks for 2 + 1 = 3 while five are held, so it succeeds without building or removing
    // anything.
    ASSERT_TRUE(Pool::Reserve("AudioSource", 1));
    EXPECT_EQ(Sources().active.size() + Sources().inactive.size(), 5u);

    EXPECT_FALSE(Pool::Reserve("Nothing", 1));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Pool has no pool named Nothing; nothing was reserved."));
    EXPECT_FALSE(Pool::Reserve("Broken", 2)) << "no template, no objects";
}
