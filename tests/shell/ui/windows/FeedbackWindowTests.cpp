// The feedback window with typed text and taps: the hints, the locked window while a send runs,
// and a usable window after every outcome (sent, refused, failed, offline, no answer); the
// subject never cut inside a character.

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/reachability/InternetReachability.h"
#include "engine/ui/InputField.h"
#include "tests/common/LoopbackPeers.h"
#include "tests/common/WebTestSupport.h"
#include "tests/shell/ui/windows/GrownUpWindowsFixture.h"

using namespace GrownUpWindows;

namespace {

// A channel the test answers by hand.
class FakeChannel : public Tavo::Users::UserSaves::FeedbackConfigBase {
public:
    // Arguments pile up over the whole test, so tests with several sends compare against the size
    // taken before each one.
    std::vector<Tavo::Users::UserSaves::FeedbackArgs> sent;
    // Send hands out this source's task, so a send stays pending until the test sets a result or
    // an exception. Tests that send repeatedly put in a new source before each send.
    Engine::TaskCompletionSource<bool> answer;
    Engine::Task<bool> Send(Tavo::Users::UserSaves::FeedbackArgs args) override {
        sent.push_back(std::move(args));
        return answer.GetTask();
    }
};

// Puts the test in charge of both stages of a send: the internet probe goes to a loopback peer
// that answers 200, and the message goes to the fake channel, which waits for the test's answer.
class FeedbackWindowTest : public GrownUpWindowsTest {
protected:
    FeedbackWindowTest() {
        peer.Respond(
            [](const TestSupport::RecordedRequest&) { return TestSupport::PeerResponse(200, "ok"); });
        auto probe = std::make_shared<Tavo::Core::CheckInternetConfig>();
        probe->_checkInternetUrl = peer.Url("/probe?ticks={0}");
        probe->_checkInternetTimeout = 2;
        feedback->_checkInternetConfig = probe;
        feedback->_feedbackConfig = channel;
        feedback->Show();
        Frames(20);
    }
    // The override is set through a static call and would carry over into later tests. Clearing it
    // here also covers a test body that returns early on a failed ASSERT.
    ~FeedbackWindowTest() override { Engine::Platform::SetInternetReachabilityForTests(std::nullopt); }

    // Sets the fields directly, without focus or input events; Type is the route that goes through
    // the input queue.
    void Fill(const std::string& email, const std::string& message) {
        feedback->_emailField->set_text(email);
        feedback->_messageField->set_text(message);
    }
    void Send() { Tap(feedback->_sendButton.get()); }
    // Frames while the probe talks to the loopback peer, until the channel is asked.
    void UntilAsked(size_t count) {
        // The second condition ends the wait when the window gives up without asking the channel,
        // as it does offline. Returning from here therefore doesn't prove that a send happened;
        // callers check the count themselves.
        TestSupport::FramesUntil(app,
                                 [&] { return channel->sent.size() >= count || !feedback->isSending(); });
    }
    void Settle() {
        TestSupport::FramesUntil(app, [&] { return !feedback->isSending(); });
        Frames(20);
    }
    // The lock shows in three places, the sending flag, the button and the canvas group, and all
    // must be released before the window counts as usable.
    bool Usable() {
        return !feedback->isSending() && feedback->_sendButton->interactable() &&
               feedback->canvasGroup()->interactable;
    }

    TestSupport::HttpPeer peer{TestSupport::HttpPeer::Kind::Http};
    std::shared_ptr<FakeChannel> channel = std::make_shared<FakeChannel>();
};

}  // namespace

TEST_F(FeedbackWindowTest, HintsShowForABadEmailOrAnEmptyMessageAndNothingIsSent) {
    struct Case {
        const char* email;
        const char* message;
        bool emailHint, messageHint;
    } cases[] = {
        {"", "", true, true},
        {"parent@example", "Hello", true, false},  // no full stop
        {"parent.example", "Hello", true, false},  // no at sign
        {"@.", "", false, true},                   // the at sign and a full stop are enough
    };
    // One window serves all the rows, so hints must also go away again: the first row raises the
    // message hint and the second expects it gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        Fill(c.email, c.message);
        Send();
        EXPECT_EQ(feedback->_emailValidation->activeSelf(), c.emailHint);
        EXPECT_EQ(feedback->_messageValidation->activeSelf(), c.messageHint);
        EXPECT_TRUE(Usable());
        EXPECT_TRUE(feedback->IsShowed());
    }
    EXPECT_TRUE(channel->sent.empty());

    // An address is one line: the field drops line breaks, and the check refuses control characters.
    feedback->_emailField->set_text("a@b.c\r\nBcc: x@y.z");
    EXPECT_EQ(feedback->_emailField->text().find_first_of("\r\n"), std::string::npos);
    // The static check is given the raw string because the field has already dropped the line
    // breaks, so going through the field would never exercise this refusal.
    EXPECT_FALSE(Pigmo::UI::Windows::FeedbackWindow::IsEmailValid("a@b.c\r\nBcc: x@y.z"));
    EXPECT_FALSE(Pigmo::UI::Windows::FeedbackWindow::IsEmailValid("a@b.c\x01"));
    EXPECT_TRUE(Pigmo::UI::Windows::FeedbackWindow::IsEmailValid(
        "<b>a@b.c</b>"));  // markup is the channel's to escape
}

TEST_F(FeedbackWindowTest, TypedTextGoesOutWithTheDumpAndASuccessShowsTheSentWindow) {
    Type(feedback->_emailField.get(), "parent@example.org");
    Type(feedback->_messageField.get(), "The fish picture does not save.");
    // Stops here if the tap and the text event didn't reach the field, since the later checks on
    // the sent arguments would then mean little.
    ASSERT_EQ(feedback->_emailField->text(), "parent@example.org");
    Send();
    EXPECT_FALSE(Usable());  // locked while the probe and the send run
    UntilAsked(1);
    ASSERT_EQ(channel->sent.size(), 1u);
    // The reference points into the channel's vector and stays valid because nothing more is sent
    // in this test.
    const auto& args = channel->sent[0];
    EXPECT_EQ(args.mail, "parent@example.org");
    EXPECT_EQ(args.body, "The fish picture does not save.");
    // The message has 31 characters, well under the 100-unit limit on subjects, so the subject is
    // the entire body.
    EXPECT_EQ(args.subject, args.body);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(args.comment.rfind("info: Feedback from the coloring game\n\ros: ", 0), 0u) << args.comment;
    EXPECT_NE(args.comment.find("\n\rv: 1.0."), std::string::npos);
    EXPECT_EQ(args.attachment.dumpName.substr(args.attachment.dumpName.size() - 5), ".dump");
    EXPECT_FALSE(args.attachment.dumpFile.empty());
    EXPECT_FALSE(peer.Requests().empty());  // the probe reached the peer

    // The send has been pending until now; completing it lets the window unlock, close and clear
    // its fields, which the failed outcomes must not do.
    channel->answer.SetResult(true);
    Settle();
    EXPECT_TRUE(Usable());
    EXPECT_FALSE(feedback->IsShowed());
    EXPECT_TRUE(feedback->_feedbackSentWindow->IsShowed());
    EXPECT_EQ(feedback->_emailField->text(), "");
    EXPECT_EQ(feedback->_messageField->text(), "");
}

TEST_F(FeedbackWindowTest, EveryFailedAttemptLeavesTheWindowUsableAndTheTextsKept) {
    // The outcomes reach the source through this pointer when they are called, so they complete
    // the one put in for the current row, not the one that existed when the table was built.
    auto* fake = channel.get();
    struct Case {
        const char* name;
        std::function<void()> outcome;
        bool noInternetWindow;
    } cases[] = {
        {"refused", [fake] { fake->answer.SetResult(false); }, false},
        {"throws",
         [fake] { fake->answer.SetException(std::make_exception_ptr(std::runtime_error("peer broke"))); },
         false},
        {"offline", [] {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the send, because the channel hands out the task at that moment and the
        // previous row's source has already been completed.
        channel->answer = {};
        bool offline = std::string(c.name) == "offline";
        Engine::Platform::SetInternetReachabilityForTests(
            offline ? std::optional(Engine::NetworkReachability::NotReachable) : std::nullopt);
        if (!feedback->IsShowed()) {
            feedback->Show();
            Frames(20);
        }
        Fill("parent@example.org", "Привет! Hello.");
        // With the rows in this order the count goes from 0 to 1, from 1 to 2, and then stays at 2
        // for the offline row, which never reaches the channel.
        size_t before = channel->sent.size();
        Send();
        UntilAsked(before + 1);
        c.outcome();
        Settle();
        EXPECT_TRUE(Usable());
        EXPECT_FALSE(feedback->IsShowed());
        EXPECT_FALSE(feedback->_feedbackSentWindow->IsShowed());
        EXPECT_EQ(windows->_noInternetWindow->IsShowed(), c.noInternetWindow);
        EXPECT_EQ(channel->sent.size(), before + (offline ? 0 : 1));
        EXPECT_EQ(feedback->_messageField->text(), "Привет! Hello.");
        EXPECT_EQ(feedback->_emailField->text(), "parent@example.org");
        // Closed by hand so that a row added after this one would start without the no-internet
        // window showing.
        if (c.noInternetWindow) {
            windows->_noInternetWindow->Hide();
            Frames(20);
        }
    }
    EXPECT_TRUE(log.Contains("sending failed: peer broke"));
    EXPECT_FALSE(log.Contains("Привет"));  // the grown-up's words stay out of the log
}

TEST_F(FeedbackWindowTest, AProbeThatNeverAnswersEndsInTheNoInternetWindow) {
    TestSupport::SilentPeer silent;
    // Replaces the fixture's answering probe. Reachability isn't overridden here, so the failure
    // has to come from the probe's own timeout, unlike the offline row above.
    auto probe = std::make_shared<Tavo::Core::CheckInternetConfig>();
    probe->_checkInternetUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/?t={0}";
    probe->_checkInternetTimeout = 1;
    feedback->_checkInternetConfig = probe;
    Fill("parent@example.org", "Hello");
    Send();
    TestSupport::FramesUntil(
        app, [&] { return !feedback->isSending(); }, 8000);
    Frames(20);
    EXPECT_TRUE(Usable());
    EXPECT_TRUE(windows->_noInternetWindow->IsShowed());
    EXPECT_TRUE(channel->sent.empty());
}

TEST_F(FeedbackWindowTest, TheSubjectIsCutBeforeACharacterThatWouldNotFitAndTheBodyIsWhole) {
    // The limit is 100 UTF-16 units, while the strings here are UTF-8, where the emoji takes four
    // bytes. After 98 letters its two units land exactly on 100, so it stays and only the tail is
    // dropped.
    struct Case {
        std::string message, subject;
    } cases[] = {
        {std::string(150, 'a'), std::string(100, 'a')},
        // An emoji takes two UTF-16 units: at 99 units it does not fit, so the cut comes before it.
        {std::string(99, 'b') + "\xF0\x9F\x90\x9F tail", std::string(99, 'b')},
        {std::string(98, 'c') + "\xF0\x9F\x90\x9F tail", std::string(98, 'c') + "\xF0\x9F\x90\x9F"},
        {std::string(100 * 1024, 'm'), std::string(100, 'm')},  // a 100 KB message
    };
    for (const auto& c : cases) {
        channel->answer = {};
        if (!feedback->IsShowed()) {
            feedback->Show();
            Frames(20);
        }
        Fill("a@b.c", c.message);
        size_t before = channel->sent.size();
        Send();
        UntilAsked(before + 1);
        // Without this stop, a send that never came would leave the last entry from the previous
        // row to be compared.
        ASSERT_EQ(channel->sent.size(), before + 1);
        EXPECT_EQ(channel->sent.back().subject, c.subject);
        EXPECT_EQ(channel->sent.back().body, c.message);
        // A refusal ends the send but also closes the window, which is why the loop shows it
        // again. Settling first keeps the next row from tapping while this send still runs.
        channel->answer.SetResult(false);
        Settle();
    }
}
