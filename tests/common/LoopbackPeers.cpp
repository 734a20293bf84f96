/*
 * Runs the servers that network tests talk to, inside the test process or, for SMTP, as a Python
 * child process. Certificates are generated on first use and shared by the HTTPS and SMTP peers
 * through TestCertificates::Get(). A peer's constructor takes a loopback port, starts its thread
 * or process and, for HTTP and SMTP, waits a bounded time for it to come up. Tests then read what
 * was received, from memory under a mutex for HTTP and from files in a temporary folder for SMTP.
 * Destructors stop the thread or process before releasing what it uses.
 */
#include "tests/common/LoopbackPeers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

// The process id separates concurrent test processes and the counter separates calls within one. A
// folder left under the same name, possible when a process id is reused, is emptied first.
std::filesystem::path MakeTempDir(const std::string& stem) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("pigmo_peer_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The command goes through the shell with its output discarded, so the exception carries the
// command text to show which step failed.
void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("test setup failed: " + command);
}

// A CA and a server certificate for localhost and 127.0.0.1 signed by it.
void MakeChain(const std::filesystem::path& dir, const std::string& name, const std::string& caName) {
    auto p = [&](const std::string& f) { return (dir / f).string(); };
    // The CA signs itself. -nodes leaves the key unencrypted, so openssl never stops to ask for a
    // passphrase.
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=" +
        caName +
        "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -keyout " +
        p(caName + ".key") + " -out " + p(caName + ".pem"));
    // This makes the server's key and a signing request; the CA turns the request into a
    // certificate in the last step.
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost -keyout " +
        p(name + ".key") + " -out " + p(name + ".csr"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before openssl reads it.
    std::ofstream(dir / (name + ".ext"))
        << "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
           "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n";
    Run("openssl x509 -req -days 2 -in " + p(name + ".csr") + " -CA " + p(caName + ".pem") + " -CAkey " +
        p(caName + ".key") + " -CAcreateserial -extfile " + p(name + ".ext") + " -out " + p(name + ".pem"));
}

// Tells whether something accepts connections on the loopback port; the connection is closed at
// once without sending anything.
bool CanConnect(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so a plain char has to pass through
    // unsigned char.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const TestCertificates& TestCertificates::Get() {
    // Removed with the process's static objects.
    struct Holder {
        TestCertificates certs;
        ~Holder() {
            std::error_code ec;
            std::filesystem::remove_all(certs.dir, ec);
        }
    };
    // The lambda's result initializes the member in place, so no temporary Holder exists whose
    // destructor would delete the folder early. If a step throws, the static stays uninitialized
    // and the next Get() tries again.
    static Holder holder{[] {
        TestCertificates c;
        c.dir = MakeTempDir("certs");
        MakeChain(c.dir, "server", "ca");
        // The second chain has the same host names but its own CA, so a client trusting only
        // ca.pem has nothing but the issuer to reject.
        MakeChain(c.dir, "rogue", "rogue-ca");
        c.caFile = c.dir / "ca.pem";
        c.certFile = c.dir / "server.pem";
        c.keyFile = c.dir / "server.key";
        c.rogueCaFile = c.dir / "rogue-ca.pem";
        c.rogueCertFile = c.dir / "rogue.pem";
        c.rogueKeyFile = c.dir / "rogue.key";
        return c;
    }()};
    return holder.certs;
}

// Compares names without regard to case and returns the first match. A missing header and an empty
// one both give an empty string.
std::string RecordedRequest::Header(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (Lower(k) == Lower(name)) return v;
    return {};
}

// The server thread and the test share this state; the mutex guards requests and handler.
struct HttpPeer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
    std::function<PeerResponse(const RecordedRequest&)> handler;
    bool https = true;
};

HttpPeer::HttpPeer(Kind kind) : _impl(std::make_unique<Impl>()) {
    auto& certs = TestCertificates::Get();
    _impl->https = kind != Kind::Http;
    if (kind == Kind::Https)
        _impl->server = std::make_unique<httplib::SSLServer>(certs.certFile.c_str(), certs.keyFile.c_str());
    else if (kind == Kind::RogueHttps)
        _impl->server =
            std::make_unique<httplib::SSLServer>(certs.rogueCertFile.c_str(), certs.rogueKeyFile.c_str());
    else
        _impl->server = std::make_unique<httplib::Server>();
    // The callback keeps a raw pointer, which stays valid because the destructor joins the server
    // thread before _impl is released.
    auto* impl = _impl.get();
    auto handle = [impl](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.target;
        r.body = req.body;
        for (auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        std::function<PeerResponse(const RecordedRequest&)> handler;
        {
            // The request is recorded and the handler copied under the lock, but the handler runs
            // after it is released. It may therefore call Requests() or Respond() without
            // deadlock, and a slow one does not block the test.
            std::lock_guard lock(impl->mutex);
            impl->requests.push_back(r);
            handler = impl->handler;
        }
        // Without a handler the answer is status 200 with an empty text/plain body.
        PeerResponse answer = handler ? handler(r) : PeerResponse{};
        // The delay comes after recording, so a test can see the request while its client is still
        // waiting.
        if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        res.status = answer.status;
        for (auto& [k, v] : answer.headers) res.set_header(k, v);
        res.set_content(answer.body, answer.contentType.c_str());
    };
    _impl->server->Get(".*", handle);
    _impl->server->Post(".*", handle);
    // Each connection serves one request, so no idle keep-alive connection lingers when the server
    // stops.
    _impl->server->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so the port is known by the time the constructor
    // returns.
    _port = _impl->server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("HttpPeer: cannot bind a loopback port");
    _impl->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // Polls for at most about one second (200 times 5 ms) until the server loop is running.
    for (int i = 0; i < 200 && !_impl->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// stop() makes listen_after_bind() return, which lets the join finish.
HttpPeer::~HttpPeer() {
    _impl->server->stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

std::string HttpPeer::Url(const std::string& path) const {
    return std::string(_impl->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

void HttpPeer::Respond(std::function<PeerResponse(const RecordedRequest&)> handler) {
    std::lock_guard lock(_impl->mutex);
    _impl->handler = std::move(handler);
}

// Returns a copy, so the caller can walk it while new requests arrive.
std::vector<RecordedRequest> HttpPeer::Requests() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->requests;
}

// The port field stays zero, which asks the system for a free port; getsockname then reads back
// which one it chose.
SilentPeer::SilentPeer() {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(_listen, 16) != 0)
        throw std::runtime_error("SilentPeer: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&a), &len);
    _port = ntohs(a.sin_port);
    ::fcntl(_listen, F_SETFL, O_NONBLOCK);
    // The listening socket is non-blocking, so the loop gets to check _stop about every 5 ms
    // instead of hanging in accept. Accepted sockets are kept open, so a client sees silence and
    // not a disconnect.
    _thread = std::thread([this] {
        while (!_stop) {
            int c = ::accept(_listen, nullptr, nullptr);
            if (c >= 0)
                _accepted.push_back(c);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

SilentPeer::~SilentPeer() {
    _stop = true;
    // Only the thread touches _accepted until this join; after it the list can be read without a
    // lock.
    _thread.join();
    for (int c : _accepted) ::close(c);
    ::close(_listen);
}

// Binds to port zero to get a free number, reads it and closes the socket. It never listens, so
// the port has no pending connections to leave behind.
int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

namespace {
// The SMTP peer: STARTTLS offered and required, login required after TLS.
constexpr const char* kSmtpScript = R"PY(
import os, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, port, cert, key, user, password, offer_tls = sys.argv[1:8]
count = 0

def log(line):
    with open(os.path.join(folder, 'transcript.txt'), 'a') as f:
        f.write(line + '\n')

class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        log('message tls=%s auth=%s from=%s to=%s' % (session.ssl is not None, session.authenticated,
                                                       envelope.mail_from, ','.join(envelope.rcpt_tos)))
        tmp = os.path.join(folder, 'msg-%03d.tmp' % count)
        with open(tmp, 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        os.rename(tmp, os.path.join(folder, 'msg-%03d.eml' % count))
        return '250 OK'

def authenticate(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user and auth_data.password.decode() == password
    log('auth %s tls=%s ok=%s' % (mechanism, session.ssl is not None, ok))
    return AuthResult(success=ok)

kwargs = dict(hostname='127.0.0.1', port=int(port), authenticator=authenticate, auth_required=True)
if offer_tls == '1':
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    kwargs.update(tls_context=context, require_starttls=True, auth_require_tls=True)
else:
    kwargs.update(auth_require_tls=False)
controller = Controller(Handler(), **kwargs)
controller.start()
open(os.path.join(folder, 'ready'), 'w').close()
while True:
    time.sleep(1)
)PY";
}  // namespace

SmtpPeer::SmtpPeer() : SmtpPeer(true) {}

// Does not throw when the process fails to start or exits early; _pid is then -1 and started()
// returns false.
SmtpPeer::SmtpPeer(bool offerTls, std::string user, std::string password) {
    auto& certs = TestCertificates::Get();
    _dir = MakeTempDir("smtp");
    std::ofstream(_dir / "peer.py") << kSmtpScript;
    _port = ClosedPort();
    // argv below holds pointers into these strings, so they must be named variables that live
    // until the spawn call.
    std::string script = (_dir / "peer.py").string(), dir = _dir.string(), port = std::to_string(_port);
    std::string cert = certs.certFile.string(), key = certs.keyFile.string(), tls = offerTls ? "1" : "0";
    // Debian's interpreter, which has python3-aiosmtpd.
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The order must match the script's sys.argv[1:8]: folder, port, certificate, key, user,
    // password, TLS flag.
    std::vector<char*> argv = {const_cast<char*>(python),       const_cast<char*>(script.c_str()),
                               const_cast<char*>(dir.c_str()),  const_cast<char*>(port.c_str()),
                               const_cast<char*>(cert.c_str()), const_cast<char*>(key.c_str()),
                               const_cast<char*>(user.c_str()), const_cast<char*>(password.c_str()),
                               const_cast<char*>(tls.c_str()),  nullptr};
    pid_t pid = -1;
    // The spawnp form searches PATH, which the bare python3 name needs.
    if (::posix_spawnp(&pid, python, nullptr, nullptr, argv.data(), environ) != 0) return;
    _pid = pid;
    // Waits up to about 10 seconds (1000 times 10 ms). The script creates the ready file after its
    // controller starts, and the connection attempt confirms that the port answers.
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(_dir / "ready") && CanConnect(_port)) return;
        int status = 0;
        // The process ended before it was ready. waitpid has already reaped it, so clearing _pid
        // keeps the destructor from signalling that id.
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The process is reaped before its folder is deleted, so it cannot write there during the removal.
SmtpPeer::~SmtpPeer() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

std::vector<std::string> SmtpPeer::Messages() const {
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(_dir))
        if (e.path().extension() == ".eml") files.push_back(e.path());
    // Directory order is unspecified; the zero-padded numbers make name order match arrival, with
    // msg-002 before msg-010.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        out.push_back(ss.str());
    }
    return out;
}

// Returns an empty string while nothing has been logged, since the file does not exist until the
// first line is written.
std::string SmtpPeer::Transcript() const {
    std::ifstream in(_dir / "transcript.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace TestSupport
