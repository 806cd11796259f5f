#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/widgets/ColumnLayout.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// A card 100 wide with four rows: 40 high, 60 high (pivot at its top), 20 high (reserved) and 30
// high, each 10 below the one above, 5 from the top edge and 15 above the bottom edge.
class ColumnLayoutTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Card = GameObject::CreateWith<RectTransform>("Card");
        RectTransform::Of(&m_Card->GetTransform())->SetSizeDelta({100.0f, 500.0f});
        const float heights[] = {40.0f, 60.0f, 20.0f, 30.0f};
        for (int i = 0; i < 4; ++i) {
            GameObject* row =
                GameObject::CreateWith<RectTransform>("Row" + std::to_string(i), &m_Card->GetTransform());
            RectTransform* rect = RectTransform::Of(&row->GetTransform());
            rect->SetSizeDelta({80.0f, heights[i]});
            rect->SetAnchoredPosition({static_cast<float>(i), 0.0f});
            if (i == 1)
                rect->SetPivot({0.5f, 1.0f});
            m_Rows.push_back(row);
        }
        m_Layout = m_Card->AddComponent<ColumnLayout>();
        m_Layout->m_Top = 5.0f;
        m_Layout->m_Bottom = 15.0f;
        for (int i = 0; i < 4; ++i)
            m_Layout->AddRow({m_Rows[static_cast<size_t>(i)]}, 10.0f, i == 2);
        m_Layout->Arrange();
    }
    float CardHeight() const { return RectTransform::Of(&m_Card->GetTransform())->Size().y; }
    // How far the row's top edge lies below the card's top edge.
    float TopOf(int i) const {
        const RectTransform* rect = RectTransform::Of(&m_Rows[static_cast<size_t>(i)]->GetTransform());
        return -(rect->AnchoredPosition().y + rect->Size().y * (1.0f - rect->Pivot().y));
    }
    GameObject* m_Card = nullptr;
    std::vector<GameObject*> m_Rows;
    ColumnLayout* m_Layout = nullptr;
};

} // namespace

// A hidden row left a hole in its card (the star row of a won level without a rating, the pause
// card's development row): the rows below move up into its place and the card shrinks by it.
TEST_F(ColumnLayoutTest, AHiddenRowGivesItsPlaceBackAndAReservedOneKeepsIt) {
    struct Case {
        const char* what;
        std::vector<bool> shown;
        bool reserveThird;
        std::vector<float> tops; // of the rows that show
        float height;
    };
    for (const Case& c : {
             Case{"all shown", {true, true, true, true}, true, {15, 65, 135, 165}, 210},
             Case{"the second hidden", {true, false, true, true}, true, {15, 0, 65, 95}, 140},
             Case{"the reserved one hidden", {true, true, false, true}, true, {15, 65, 0, 165}, 210},
             Case{"the reserved one let go", {true, true, false, true}, false, {15, 65, 0, 135}, 180},
             Case{"the first and last hidden", {false, true, true, false}, true, {0, 15, 85, 0}, 120},
         }) {
        SCOPED_TRACE(c.what);
        m_Layout->SetReserved(m_Rows[2], c.reserveThird);
        for (size_t i = 0; i < 4; ++i)
            m_Rows[i]->SetActive(c.shown[i]);
        Step(); // the layout follows what shows by itself
        EXPECT_FLOAT_EQ(CardHeight(), c.height);
        EXPECT_FLOAT_EQ(m_Layout->Height(), c.height);
        for (int i = 0; i < 4; ++i)
            if (c.shown[static_cast<size_t>(i)]) {
                EXPECT_NEAR(TopOf(i), c.tops[static_cast<size_t>(i)], 0.01f) << "row " << i;
                EXPECT_FLOAT_EQ(
                    RectTransform::Of(&m_Rows[static_cast<size_t>(i)]->GetTransform())->AnchoredPosition().x,
                    static_cast<float>(i))
                    << "row " << i << " keeps its x";
            }
    }
}
