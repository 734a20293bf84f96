#pragma once
// Drives an app's frames while real loopback peers answer: each step waits briefly for network
// activity, then runs one frame (which pumps the web client).

#include <chrono>
#include <functional>
#include <thread>

#include "engine/app/App.h"
#include "engine/web/WebRequest.h"
#include "tests/common/LoopbackPeers.h"

namespace TestSupport {

// Runs frames until `done` or about `maxMs` of waiting; returns the frames run.
inline int FramesUntil(Engine::App& app, const std::function<bool()>& done, int maxMs = 10000) {
    int frames = 0;
    for (int waited = 0; !done() && waited < maxMs; waited += 10) {
        auto client = Engine::Web::WebClient::Of(app);
        if (client->activeCount() > 0)
            client->PumpWait(10);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // work on other threads
        app.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    app.RunFrame(1.0f / 60.0f);  // continuations posted by the last completion
    return frames + 1;
}

// Trusts the test CA for requests that name no CA file while it lives.
struct TrustTestCa {
    TrustTestCa() { Engine::Web::SetDefaultCaFile(TestCertificates::Get().caFile.string()); }
    ~TrustTestCa() { Engine::Web::SetDefaultCaFile({}); }
};

}  // namespace TestSupport
