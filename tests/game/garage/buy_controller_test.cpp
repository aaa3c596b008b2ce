/*
 * Runs purchases through BuyController from start to end: each case sets the funds, buys a fresh
 * product and compares the result, the ownership, the money left, the warnings and the save
 * counter. The fixture listens to the funds warning, so a refusal must show up as exactly one
 * call.
 */
#include "game/garage/buy_controller.h"

#include <gtest/gtest.h>

#include "game/shared/buyable_product.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

class BuyControllerTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        UserData::Initialize();
        warnings = BuyController::OnFundsWarning.Listen([this](const IBuyableProduct&) { ++warned; });
    }
    int warned = 0;
    Engine::Subscription warnings;
};

TEST_F(BuyControllerTest, PaysOwnsThenRunsTheSuccessAction) {
    struct Case {
        int64_t funds;
        int32_t price;
        bool bought;
    } cases[] = {{2000, 1500, true}, {1500, 1500, true}, {1499, 1500, false}, {0, 0, true}};
    // Funds equal to the price are enough, one coin less is refused, and a free product is bought
    // with no funds at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.funds) + " for " + std::to_string(c.price));
        UserData::SetFunds(c.funds);
        warned = 0;
        BuyableProducts::BuyableProduct product("Test", c.price);
        // Set inside the success action, so it turns true only if the product is already owned
        // when the action runs.
        bool ownedWhenSucceeded = false;
        const int saves = UserData::CurrentSaveState().saveCount;
        EXPECT_EQ(BuyController::Buy(&product, [&] { ownedWhenSucceeded = product.IsOwned(); }), c.bought);
        EXPECT_EQ(product.IsOwned(), c.bought);
        EXPECT_EQ(ownedWhenSucceeded, c.bought);
        EXPECT_EQ(UserData::Funds(), c.bought ? c.funds - c.price : c.funds);
        EXPECT_EQ(warned, c.bought ? 0 : 1);
        EXPECT_EQ(UserData::CurrentSaveState().saveCount > saves, c.bought) << "a purchase is saved, a refusal is not";
    }
    EXPECT_FALSE(BuyController::Buy(nullptr, [] { FAIL(); }));
}

}  // namespace
}  // namespace Korvane
