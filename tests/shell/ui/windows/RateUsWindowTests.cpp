// The rate-us window: offered on every `_showRate`-th request until rated, its answers reported
// saved, the store page opened for the platform, the feedback window on a negative answer.

#include <gtest/gtest.h>

#include "tests/shell/ui/windows/GrownUpWindowsFixture.h"

using namespace GrownUpWindows;

namespace {

class RateUsWindowTest : public GrownUpWindowsTest {
protected:
    // Which of `count` requests showed the window (1-based), closing it after each.
    std::string Offers(int count) {
        std::string shown;
        for (int i = 1; i <= count; ++i) {
            // Showing and hiding set the window's state at once; the animations need no frames here.
            rateUs->TryToShow();
            if (rateUs->IsShowed()) {
                if (!shown.empty()) shown += ',';
                shown += std::to_string(i);
                rateUs->Close();
            }
        }
        return shown;
    }
    Engine::UI::Button* Button(const std::string& name) {
        for (auto* b : rateUs->gameObject()->GetComponentsInChildren<Engine::UI::Button>(true))
            if (b->name() == name) return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(RateUsWindowTest, OfferedOnEveryShowRateThRequestAndZeroNeverShows) {
    struct Case {
        int rate;
        const char* shown;
    } cases[] = {{2, "2,4,6"}, {3, "3,6"}, {1, "1,2,3,4,5,6"}, {0, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        saves->GetMainData()->rateUsWindowShowings = 0;
        rateUs->_showRate = c.rate;
        EXPECT_EQ(Offers(6), c.shown);
        EXPECT_EQ(saves->GetMainData()->rateUsWindowShowings, 6);
    }
}

TEST_F(RateUsWindowTest, APositiveAnswerOpensTheStoreAndEndsTheOffersForGood) {
    rateUs->TryToShow();
    rateUs->TryToShow();
    Frames(20);
    ASSERT_TRUE(rateUs->IsShowed());
    EXPECT_EQ(windows->currentWindow(), rateUs);
    Tap(Button("Positive"));
    Frames(20);
    EXPECT_FALSE(rateUs->IsShowed());
    EXPECT_EQ(opened, std::vector<std::string>{rateUs->_androidUrl});  // the desktop opens the Android page
    // Saved with the answer: a fresh load keeps it.
    saves->GetMainData()->rateUsComplete = false;
    saves->LoadAll();
    EXPECT_TRUE(saves->GetMainData()->rateUsComplete);
    EXPECT_EQ(Offers(6), "");

    Engine::Platform::SetCurrentPlatform(Engine::RuntimePlatform::IPhonePlayer);
    rateUs->PositiveButtonClick();
    EXPECT_EQ(opened.back(), rateUs->_iOSUrl);
    Engine::Platform::SetCurrentPlatform(Engine::RuntimePlatform::LinuxPlayer);
}

TEST_F(RateUsWindowTest, ANegativeAnswerOpensFeedbackAndTheOffersGoOn) {
    rateUs->TryToShow();
    rateUs->TryToShow();
    Frames(20);
    Tap(Button("Negative"));
    Frames(20);
    EXPECT_FALSE(rateUs->IsShowed());
    EXPECT_TRUE(feedback->IsShowed());
    EXPECT_TRUE(opened.empty());
    feedback->CloseWindow();  // leads nowhere: the rate-us window stays closed
    feedback->Hide();
    Frames(20);
    EXPECT_FALSE(rateUs->IsShowed());
    EXPECT_FALSE(saves->GetMainData()->rateUsComplete);
    EXPECT_EQ(Offers(2), "2");
}
