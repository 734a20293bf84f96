#pragma once
// Loopback peers that tests start themselves: a certificate authority and server certificates
// made at test time with the openssl command line, an HTTPS (or plain HTTP) peer that records
// each request, a peer that accepts connections and never answers, a closed port, and an SMTP
// peer (python3-aiosmtpd) that requires STARTTLS and records each message. Each picks a free
// port on 127.0.0.1 and is torn down by its destructor. Nothing leaves the machine.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Made once per test process: ca.pem signs server.pem (localhost, 127.0.0.1); rogue-ca.pem signs
// rogue.pem, which ca.pem does not trust.
struct TestCertificates {
    std::filesystem::path dir, caFile, certFile, keyFile, rogueCaFile, rogueCertFile, rogueKeyFile;
    static const TestCertificates& Get();
};

struct RecordedRequest {
    std::string method, path, body;
    std::vector<std::pair<std::string, std::string>> headers;  // as received
    std::string Header(const std::string& name) const;
};

struct PeerResponse {
    PeerResponse(int s = 200, std::string b = {}, std::string type = "text/plain",
                 std::vector<std::pair<std::string, std::string>> h = {})
        : status(s), body(std::move(b)), contentType(std::move(type)), headers(std::move(h)) {}
    int status;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
};

class HttpPeer {
public:
    enum class Kind { Https, RogueHttps, Http };
    explicit HttpPeer(Kind kind = Kind::Https);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const { return _port; }
    std::string Url(const std::string& path = "/") const;
    void Respond(std::function<PeerResponse(const RecordedRequest&)> handler);
    std::vector<RecordedRequest> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
};

// Accepts connections and never answers (a peer that hangs).
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    int port() const { return _port; }

private:
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::vector<int> _accepted;
    std::thread _thread;
};

// A port nobody listens on.
int ClosedPort();

class SmtpPeer {
public:
    // Offers and requires STARTTLS, then a login with these credentials; without `offerTls` it
    // speaks plain text only (a client that insists on TLS must refuse it).
    SmtpPeer();
    SmtpPeer(bool offerTls, std::string user = "feedback@pigmo.test", std::string password = "peer-password");
    ~SmtpPeer();
    int port() const { return _port; }
    bool started() const { return _pid > 0; }
    // The messages received, as raw RFC 5322 text, in arrival order.
    std::vector<std::string> Messages() const;
    // The protocol lines the peer logged (to check that no plain-text login was accepted).
    std::string Transcript() const;

private:
    std::filesystem::path _dir;
    int _port = 0;
    int _pid = -1;
};

}  // namespace TestSupport
