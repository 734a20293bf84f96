/*
 * Runs web requests against small local peers and checks how each outcome is reported: an answer,
 * an error status, or no usable answer at all. A request is created, configured, sent, and then
 * driven to its end by running frames, since sending alone completes nothing. Only after that are
 * its status, text and error read. The peers record what they receive, so the tests can also check
 * what went over the wire, or that nothing did.
 */
#include <gtest/gtest.h>

#include "engine/web/WebRequest.h"
#include "tests/common/TestApp.h"
#include "tests/common/WebTestSupport.h"

using Engine::Web::WebRequest;
using TestSupport::HttpPeer;
using TestSupport::PeerResponse;

namespace {
class WebRequestTest : public TestSupport::AppTest {
protected:
    // Runs frames until the request is done or maxMs has passed. It does not fail on a timeout
    // itself, so callers check isDone() or a result that only a finished request has.
    void Wait(const std::shared_ptr<WebRequest>& r, int maxMs = 10000) {
        TestSupport::FramesUntil(
            app, [&] { return r->isDone(); }, maxMs);
    }
    // A member, so it is in place before a test body creates its first peer and lasts until the
    // body has ended.
    TestSupport::TrustTestCa trust;
};
}  // namespace

TEST_F(WebRequestTest, PostsBodyAndHeadersOverVerifiedTlsAndReadsTheAnswer) {
    HttpPeer peer;
    peer.Respond([](const TestSupport::RecordedRequest&) {
        return PeerResponse{201, "<ok>true</ok>", "text/xml", {{"X-First", "1"}, {"X-Second", "2"}}};
    });
    auto r = WebRequest::Post(peer.Url("/service"), std::string(70000, 'x'), "text/xml; charset=utf-8");
    r->SetRequestHeader("SOAPAction", "\"urn:a#b\"");
    r->Send();
    EXPECT_FALSE(r->isDone());  // nothing happens before the frame loop pumps it
    Wait(r);
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->isNetworkError()) << r->error();
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 201);
    EXPECT_EQ(r->text(), "<ok>true</ok>");
    std::vector<std::string> names;
    for (auto& [k, v] : r->responseHeaders()) names.push_back(k);
    auto first = std::find(names.begin(), names.end(), "X-First");
    // Fatal, because the next check dereferences the iterator.
    ASSERT_NE(first, names.end());
    EXPECT_EQ(*(first + 1), "X-Second");  // arrival order
    auto got = peer.Requests();
    // Exactly one recorded request also shows that the body was not sent twice.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/service");
    EXPECT_EQ(got[0].body.size(), 70000u);
    EXPECT_EQ(got[0].Header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"urn:a#b\"");
    // No Expect header may be sent, even with a body of 70000 bytes; "Expect: 100-continue" would
    // have the client wait for an interim answer before sending the body.
    EXPECT_EQ(got[0].Header("Expect"), "");
}

// A 404 is a complete answer, so the code is available and only the HTTP error flag is set.
TEST_F(WebRequestTest, ErrorStatusIsAnHttpErrorNotANetworkError) {
    HttpPeer peer;
    peer.Respond([](const TestSupport::RecordedRequest&) { return PeerResponse{404, "missing"}; });
    auto r = WebRequest::Get(peer.Url("/nope"));
    r->Send();
    Wait(r);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_EQ(r->responseCode(), 404);
}

TEST_F(WebRequestTest, NoResponseIsANetworkError) {
    struct Case {
        const char* what;
        std::function<std::string()> url;
        // Short for the silent peer, where only the timeout can end the request. All the values
        // stay below Wait's 10000 ms, so the request gives up before the test does.
        int timeoutMs;
    };
    HttpPeer rogue(HttpPeer::Kind::RogueHttps);
    TestSupport::SilentPeer silent;
    int closed = TestSupport::ClosedPort();
    Case cases[] = {
        {"closed port", [&] { return "https://127.0.0.1:" + std::to_string(closed) + "/"; }, 5000},
        {"silent peer", [&] { return "https://127.0.0.1:" + std::to_string(silent.port()) + "/"; }, 400},
        {"untrusted certificate", [&] { return rogue.Url("/"); }, 5000},
        {"scheme other than http(s)", [] { return std::string("file:///etc/hostname"); }, 5000},
    };
    for (auto& c : cases) {
        auto r = WebRequest::Head(c.url());
        r->set_timeoutMilliseconds(c.timeoutMs);
        r->Send();
        Wait(r);
        EXPECT_TRUE(r->isDone()) << c.what;
        EXPECT_TRUE(r->isNetworkError()) << c.what;
        EXPECT_FALSE(r->error().empty()) << c.what;
    }
    // The certificate is rejected during the handshake, before any request is sent, so the peer
    // has recorded nothing.
    EXPECT_TRUE(rogue.Requests().empty());
}

TEST_F(WebRequestTest, RedirectsOnlyToHttpAndHttps) {
    HttpPeer peer;
    // "/hop" answers with a relative Location, which must be resolved against the peer's own
    // address and lead to "/end". "/away" points to a file URL, which must end as a network error
    // instead of being followed.
    peer.Respond([&](const TestSupport::RecordedRequest& r) {
        if (r.path == "/away")
            return PeerResponse{302, "", "text/plain", {{"Location", "file:///etc/passwd"}}};
        if (r.path == "/hop") return PeerResponse{302, "", "text/plain", {{"Location", "/end"}}};
        return PeerResponse{200, "end"};
    });
    auto hop = WebRequest::Get(peer.Url("/hop"));
    hop->Send();
    auto away = WebRequest::Get(peer.Url("/away"));
    away->Send();
    // Both requests are already under way, so the frames run for the first one can advance the
    // second too.
    Wait(hop);
    Wait(away);
    EXPECT_EQ(hop->text(), "end");
    EXPECT_TRUE(away->isNetworkError());
}

// A line break in a name or value would end the header and begin another; an empty name or one
// with a colon is no valid header name. Each is refused as soon as it is set, so nothing is sent
// here.
TEST_F(WebRequestTest, HeaderLineBreaksAreRefused) {
    auto r = WebRequest::Get("https://127.0.0.1/");
    for (auto [name, value] : {std::pair{"X-A", "v\r\nInjected: 1"}, std::pair{"X-B\n", "v"},
                               std::pair{"", "v"}, std::pair{"A:B", "v"}})
        EXPECT_THROW(r->SetRequestHeader(name, value), std::invalid_argument) << name;
}
