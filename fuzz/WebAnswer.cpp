// The web client's answer handling: the input is the whole raw answer (status line, headers,
// body) that a loopback peer sends to the support service's request; the request must end, with
// success only for an answer the service's rule accepts, however broken the answer is.

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fuzz/FuzzSupport.h"
#include "services/feedback/HelpwellService.h"

namespace {

// Answers every connection with the current answer bytes, after reading the request.
class Peer {
public:
    // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. The
    // socket listens before the thread starts, so a client that connects early waits in the
    // backlog.
    Peer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_fd, 4) != 0)
            std::abort();
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // The detached thread uses this object for good, so a Peer must never be destroyed; the
        // target keeps its one instance on the heap.
        std::thread([this] { Serve(); }).detach();
    }
    int port() const { return _port; }
    void SetAnswer(std::string answer) {
        std::lock_guard lock(_mutex);
        _answer = std::move(answer);
    }

private:
    void Serve() {
        for (;;) {
            int c = ::accept(_fd, nullptr, nullptr);
            if (c < 0) continue;
            ReadRequest(c);
            std::string answer;
            {
                // Copied under the lock, so a slow send neither blocks SetAnswer nor sees the text
                // change midway.
                std::lock_guard lock(_mutex);
                answer = _answer;
            }
            for (size_t sent = 0; sent < answer.size();) {
                // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that hung up into an error return instead of a SIGPIPE that would kill
                // the process.
                ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }
    // Reads the request to its end, because closing a socket with unread bytes can reset the
    // connection and lose the answer. The wanted size stays npos until the blank line shows up:
    // headers ending at offset 120 with a length of 35 give 120 + 4 + 35 = 159. Without a
    // Content-Length the digit loop starts at the end and the body counts as empty.
    static void ReadRequest(int c) {
        std::string got;
        char buf[4096];
        size_t need = std::string::npos;
        while (got.size() < need) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            got.append(buf, size_t(n));
            auto end = got.find("\r\n\r\n");
            if (need == std::string::npos && end != std::string::npos) {
                auto at = got.find("Content-Length: ");
                size_t length = 0;
                for (size_t i = at == std::string::npos ? end : at + 16;
                     i < end && got[i] >= '0' && got[i] <= '9'; ++i)
                    length = length * 10 + size_t(got[i] - '0');
                need = end + 4 + length;
            }
        }
    }
    int _fd = -1;
    int _port = 0;
    std::mutex _mutex;
    std::string _answer;
};

}  // namespace

PIGMO_FUZZ_TARGET {
    Engine::App& app = FuzzSupport::Setup();
    static Peer* peer = new Peer();
    peer->SetAnswer(FuzzSupport::Text(data, size));
    Tavo::Helpwell::Models::HelpwellEndpoint endpoint;
    endpoint.serviceHost = "http://127.0.0.1:" + std::to_string(peer->port());
    endpoint.endpointExtension = ".php";
    endpoint.serviceNamespaceRoot = "http://support.example/usp_global";
    endpoint.requestTimeoutSeconds = 5;
    endpoint.connectTimeoutSeconds = 2;
    auto task = Tavo::Wsdl::HelpwellService::AddCommentsAsync(endpoint, "parent@example.org", "Subject",
                                                              "<p>Hi</p>", {"dump", ".dump", {1, 2, 3}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!task.IsCompleted()) {
        // Eight seconds lies beyond the endpoint's five-second request timeout, so a request that
        // timed out properly is not taken for a hang.
        if (std::chrono::steady_clock::now() > deadline) std::abort();  // the request never ended
        app.RunFrame(1.0f / 60.0f);
        // The short sleep gives the peer's thread time to run between frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!task.IsCompletedSuccessfully()) std::abort();  // the runner reports failure as false, never throws
    return 0;
}
