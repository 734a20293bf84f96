/*
 * Sends feedback over two channels, a SOAP request over HTTPS and a mail over SMTP with STARTTLS,
 * to test servers on the local machine and checks what arrives. The fixture prepares the configs,
 * and SendAndWait steps the app's frames until the returned task completes, because the send runs
 * alongside the frame loop. Tests read a server's port at run time and write it into the config
 * before sending. Besides the good path they cover escaping, the encrypted dump attachment, what
 * the log may reveal, and failures, which come back as a false result.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/assets/BuiltinAssets.h"
#include "services/feedback/FeedbackHelpwellConfig.h"
#include "services/feedback/FeedbackSmtpConfig.h"
#include "services/feedback/FeedbackText.h"
#include "services/storage/UserFilesConfig.h"
#include "tests/common/WebTestSupport.h"
#include "tests/services/storage/StorageTestSupport.h"

using namespace Tavo::Users::UserSaves;
using Tavo::Helpwell::FeedbackHelpwellConfig;
using TestSupport::HttpPeer;
using TestSupport::PeerResponse;

namespace {

// A small user record for the round trip through the dump; both fields are compared after
// decoding.
struct Profile {
    std::string name;
    int stars = 0;
    TAVO_RECORD(Profile, name, stars)
};

// Collects six bits per character in acc and emits a byte whenever eight or more are waiting. For
// "RF" the values are 17 and 5: acc is 17 * 64 + 5 = 1093 with 12 bits, and 1093 >> 4 gives 68,
// the letter D, leaving 4 bits for the next byte. The text must hold only characters of the
// alphabet and padding.
std::vector<uint8_t> FromBase64(const std::string& text) {
    // A character's position is its six-bit value, so the order of this string matters.
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // Padding ends the data; the fewer than eight bits still waiting are filler and are
        // dropped.
        if (c == '=') break;
        acc = (acc << 6) | uint32_t(chars.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits of earlier bytes stay above the wanted ones in acc; the cast cuts them off. acc
            // is unsigned, so shifting them out at the top is well defined.
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return out;
}

class FeedbackTest : public StorageTests::StorageTest {
protected:
    FeedbackTest() {
        // The markup in the name shows where escaping happens: the page must escape it, while the
        // subject keeps it as it is.
        config._appName = "Pigmo <b>";
        auto page = std::make_shared<Engine::TextAsset>();
        page->text = "<html><title>$title</title><body>$container</body><pre>$comment</pre></html>";
        config._htmlFormat = page;
        config._serviceNamespaceRoot = "http://support.test/usp_global";
        config._endpointExtension = ".php";
    }
    // Call it before the send. The port differs from peer to peer, so it is read from the running
    // one.
    void Serve(HttpPeer& peer) { config._serviceHost = "https://127.0.0.1:" + std::to_string(peer.port()); }
    // Runs frames until the send ends; answers the result and counts the frames.
    bool SendAndWait(FeedbackConfigBase& channel, FeedbackArgs args, int* frames = nullptr,
                     int maxMs = 20000) {
        auto task = channel.Send(std::move(args));
        int n = TestSupport::FramesUntil(
            app, [&] { return task.IsCompleted(); }, maxMs);
        if (frames) *frames = n;
        EXPECT_TRUE(task.IsCompleted());
        // Result is read only from a completed task. A send that outlasts maxMs fails the
        // expectation above and then counts as false.
        return task.IsCompleted() && task.Result();
    }
    // Sample values that single tests override where they need to. The log test searches for words
    // from the subject, so changing that text can make its check empty.
    FeedbackArgs Args(std::string mail = "parent@example.org", std::string body = "Hello") {
        return FeedbackArgs{
            mail, "It crashed", body, "info: x\n\ros: y", {"2024.03.07.14-05-09.dump", {1, 2, 3}}};
    }

    FeedbackHelpwellConfig config;
    // As a member it covers the whole test body, so the HTTPS peers' certificates are accepted
    // during every send.
    TestSupport::TrustTestCa trust;
};

}  // namespace

TEST(FeedbackText, DropsWhatXmlForbidsAndEscapesMarkup) {
    // Dropped are U+0001, U+FFFE, an overlong sequence and an encoded surrogate; tab, 0x7F and the
    // emoji stay. The literal is cut into pieces because a hex escape takes every hex digit that
    // follows: "\x01b" would be read as one character.
    EXPECT_EQ(DropXmlForbidden("a\x01"
                               "b\tc\x7f\xef\xbf\xbe"
                               "d\xc0\xaf"
                               "e😀\xed\xa0\x80"),
              "ab\tc\x7f"
              "de😀");
    EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    auto g = NewGuid();
    EXPECT_EQ(g.size(), 36u);
    // A GUID's version digit follows 8 + 1 + 4 + 1 = 14 characters; 4 marks a random one.
    EXPECT_EQ(g[14], '4');
    EXPECT_NE(g, NewGuid());
}

TEST_F(FeedbackTest, PageTurnsLineBreaksIntoParagraphsAndEscapesUserText) {
    EXPECT_EQ(config.FormatSubject("help\x01"), "[Pigmo <b>] help");
    // The body's "\n\r" and a lone "\n" each become one paragraph mark. In "\r\n" only the "\n" is
    // replaced, so the "\r" stays in front of the mark. In the comment the breaks appear as the
    // visible characters \n\r instead.
    std::string page =
        config.FormatPage("one\n\rtwo\nthree\r\nfour <script>alert('x')</script>", "os: a\n\rv: 1");
    EXPECT_EQ(page,
              "<html><title>Pigmo &lt;b&gt;</title><body>one<p/>two<p/>three\r<p/>four "
              "&lt;script&gt;alert(&#39;x&#39;)"
              "&lt;/script&gt;</body><pre>os: a\\n\\rv: 1</pre></html>");
    // A placeholder typed by the user is replaced by the later steps, as the template order says.
    EXPECT_EQ(config.FormatPage("$comment", "c"),
              "<html><title>Pigmo &lt;b&gt;</title><body>$comment</body><pre>c</pre></html>");
}

TEST_F(FeedbackTest, ThePeerReceivesTheSoapDocumentWithTheDumpAttached) {
    auto main = std::make_shared<Tavo::Storage::TavoUserModel<Profile>>(Profile{}, "MainData");
    main->userData()->name = "Аня";
    main->userData()->stars = 7;
    // The record is filled and saved before the dump is made; the values decoded at the end must
    // match these.
    main->Save();
    Tavo::Storage::UserFilesConfig registry({main},
                                            {{"MainData", Tavo::Storage::TavoUserModelType::Default}});
    HttpPeer peer;
    peer.Respond([](const TestSupport::RecordedRequest&) {
        return PeerResponse{200, "<addCommentsResponse><result>true</result></addCommentsResponse>",
                            "text/xml"};
    });
    Serve(peer);
    // The address mixes line breaks, markup and a control character, to show which are removed and
    // which are escaped. The body literal is split so that the 2 is not read as part of the hex
    // escape.
    FeedbackArgs args = Args("mum@example.org\r\n<b>\x01",
                             "Line <1>\n\rLine \x01"
                             "2 & more");
    args.attachment = registry.CreateDumpAttachment();
    std::string dumpName = args.attachment.dumpName;
    auto dumpBytes = args.attachment.dumpFile;
    EXPECT_TRUE(SendAndWait(config, args));

    auto got = peer.Requests();
    // Exactly one request: a send that succeeded is not repeated.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/usp_global/ws_mob/HelpwellIntegration_1_0_0_1.php");
    EXPECT_EQ(got[0].Header("Content-Type"), "text/xml; charset=utf-8");
    // The double quotes belong to the header value. Inside them come the service namespace, a #,
    // the service name, a colon and the method.
    EXPECT_EQ(got[0].Header("SOAPAction"),
              "\"http://support.test/usp_global/SupportServiceData/"
              "1.0.0.1#HelpwellIntegration_1_0_0_1:addComments\"");
    const std::string& body = got[0].body;
    EXPECT_TRUE(body.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope"));
    EXPECT_NE(
        body.find(
            "\n    <addComments xmlns=\"http://support.test/usp_global/SupportServiceData/1.0.0.1\">\n"),
        std::string::npos);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(body.c_str()));
    auto envelope = doc.child("soap:Envelope");
    EXPECT_STREQ(envelope.attribute("xmlns:soap").value(), "http://schemas.xmlsoap.org/soap/envelope/");
    EXPECT_STREQ(envelope.attribute("xmlns:xsi").value(), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_STREQ(envelope.attribute("xmlns:xsd").value(), "http://www.w3.org/2001/XMLSchema");
    auto request = envelope.child("soap:Body").child("addComments");
    std::vector<std::string> order;
    // Names are gathered in document order, so moving an element fails the test even if its
    // content is right.
    for (auto n : request.children()) order.push_back(n.name());
    EXPECT_EQ(order, (std::vector<std::string>{"UserID", "IncidentID", "Name", "HTMLText", "CreateIncident",
                                               "Files", "ApplicationCode", "UserEmail"}));
    // The parser has already undone the XML escaping, so the markup reads plainly here.
    EXPECT_STREQ(request.child("Name").text().get(), "[Pigmo <b>] It crashed");
    EXPECT_STREQ(request.child("CreateIncident").text().get(), "true");
    EXPECT_STREQ(request.child("ApplicationCode").text().get(), "0");
    EXPECT_STREQ(request.child("UserEmail").text().get(),
                 "mum@example.org<b>");  // line breaks and U+0001 dropped
    EXPECT_NE(body.find("<UserEmail>mum@example.org&lt;b&gt;</UserEmail>"),
              std::string::npos);  // markup escaped
    // This text was escaped twice, first as HTML and then as XML. Parsing removes only the outer
    // layer, so the HTML entities are still there.
    std::string html = request.child("HTMLText").text().get();
    EXPECT_NE(html.find("Line &lt;1&gt;<p/>Line 2 &amp; more"), std::string::npos);  // U+0001 dropped
    auto file = request.child("Files").child("Files");
    std::vector<std::string> fileOrder;
    for (auto n : file.children()) fileOrder.push_back(n.name());
    EXPECT_EQ(fileOrder, (std::vector<std::string>{"Name", "Id", "Data", "Extension", "Size"}));
    // The two parts are joined without a separator, so the dot before the extension must be part
    // of one of them.
    EXPECT_EQ(std::string(file.child("Name").text().get()) + file.child("Extension").text().get(), dumpName);
    EXPECT_STREQ(file.child("Size").attribute("xsi:type").value(), "xsd:int");
    // The size counts the raw dump bytes, not the longer Base64 text.
    EXPECT_EQ(file.child("Size").text().as_int(), int(dumpBytes.size()));

    // The attachment is the dump, and its entries decrypt to the device's records.
    auto data = FromBase64(file.child("Data").text().get());
    EXPECT_EQ(data, dumpBytes);
    auto dump = Tavo::Storage::DumpModel::FromEncryptedString(std::string(data.begin(), data.end()));
    auto record = main->DecodeFromDump(dump);
    // Ends the test here if decoding failed, since the lines below dereference the optional.
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->name, "Аня");
    EXPECT_EQ(record->stars, 7);

    // The log says how big the request was and how it went, nothing of what it carried.
    std::string fileId = file.child("Id").text().get();
    // The size and the file id are taken from the request the peer got, so the log line must
    // describe that very send.
    EXPECT_TRUE(
        log.Contains("feedback request: " + std::to_string(body.size()) + " bytes, file id " + fileId));
    EXPECT_TRUE(log.Contains("success true"));
    // Looks for pieces of the address, the body, the attachment and the subject in each logged
    // line.
    for (const std::string& secret : {std::string("mum@example.org"), std::string("Line"),
                                      std::string(file.child("Data").text().get()), std::string("crashed")})
        for (auto& line : log.AllLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(FeedbackTest, SuccessNeedsAnAnswerContainingTrue) {
    HttpPeer peer;
    Serve(peer);
    // The word must appear in lower case, and a 200 status is needed as well: a fault that
    // contains true still counts as a failure.
    struct Case {
        int status;
        const char* answer;
        bool success;
    } cases[] = {{200, "<r>true</r>", true},
                 {200, "<r>True</r>", false},
                 {200, "", false},
                 {500, "<fault>true</fault>", false}};
    for (auto& c : cases) {
        peer.Respond([&](const TestSupport::RecordedRequest&) { return PeerResponse{c.status, c.answer}; });
        EXPECT_EQ(SendAndWait(config, Args()), c.success) << c.answer;
    }
    auto got = peer.Requests();
    // Guards the two index accesses below.
    ASSERT_GE(got.size(), 2u);
    pugi::xml_document a, b;
    a.load_string(got[0].body.c_str());
    b.load_string(got[1].body.c_str());
    // Files occurs twice on the path: the outer element is the list, the inner one its entry.
    auto id = [](pugi::xml_document& d) {
        return std::string(d.child("soap:Envelope")
                               .child("soap:Body")
                               .child("addComments")
                               .child("Files")
                               .child("Files")
                               .child("Id")
                               .text()
                               .get());
    };
    EXPECT_NE(id(a), id(b));  // a new file id on every send
}

TEST_F(FeedbackTest, APeerThatNeverAnswersGivesFalseWithinTheTimeOutWhileFramesRun) {
    TestSupport::SilentPeer silent;
    config._serviceHost = "https://127.0.0.1:" + std::to_string(silent.port());
    // One second for the request; the limit of four below leaves room for a slow machine while
    // still proving that the timeout ended the wait.
    config._requestTimeout = 1;
    int frames = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendAndWait(config, Args(), &frames));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_GT(frames, 20);  // the frame loop kept stepping during the wait
    // With nobody listening the connection itself fails, which must also end as a plain false.
    config._serviceHost = "https://127.0.0.1:" + std::to_string(TestSupport::ClosedPort());
    EXPECT_FALSE(SendAndWait(config, Args()));
    HttpPeer rogue(HttpPeer::Kind::RogueHttps);
    config._serviceHost = "https://127.0.0.1:" + std::to_string(rogue.port());
    EXPECT_FALSE(SendAndWait(config, Args()));
    // The send must fail before any request is delivered, so neither the text nor the dump reaches
    // a peer with an unaccepted certificate.
    EXPECT_TRUE(rogue.Requests().empty());
}

namespace {
class SmtpTest : public FeedbackTest {
protected:
    SmtpTest() {
        smtp._fromAddress = "feedback@pigmo.test";
        smtp._toAddress = "support@pigmo.test";
        smtp._smtpServer = "127.0.0.1";
        // The config holds the name of an environment variable; the password itself is read from
        // the environment.
        smtp._passwordVariable = "PIGMO_TEST_SMTP_PASSWORD";
        smtp._timeout = 10;
        // The final 1 overwrites a value that may already be set in the environment.
        setenv("PIGMO_TEST_SMTP_PASSWORD", "peer-password", 1);
    }
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    ~SmtpTest() override { unsetenv("PIGMO_TEST_SMTP_PASSWORD"); }
    FeedbackSmtpConfig smtp;
};
}  // namespace

TEST_F(SmtpTest, TheMessageArrivesWithItsAttachmentOverStartTls) {
    TestSupport::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    smtp._port = peer.port();
    FeedbackArgs args = Args("mum@example.org", "Hello\r\nBcc: evil@example.org");
    // The letters outside ASCII force an encoded subject, and the line break tries to add a header
    // of its own.
    args.subject = "Привет\r\nBcc: evil@example.org";
    args.attachment.dumpFile = {'D', 'U', 'M', 'P'};
    EXPECT_TRUE(SendAndWait(smtp, args));
    auto messages = peer.Messages();
    ASSERT_EQ(messages.size(), 1u) << peer.Transcript();
    const std::string& m = messages[0];
    EXPECT_NE(peer.Transcript().find("message tls=True auth=True"), std::string::npos) << peer.Transcript();
    EXPECT_NE(peer.Transcript().find("to=support@pigmo.test"), std::string::npos);  // no one else
    EXPECT_NE(m.find("Reply-To: <mum@example.org>"), std::string::npos);
    EXPECT_NE(m.find("Subject: =?UTF-8?B?"), std::string::npos);
    // Headers end at the first empty line. The search is limited to them because the body was
    // given the same Bcc text.
    std::string headers = m.substr(0, m.find("\r\n\r\n"));
    EXPECT_EQ(headers.find("Bcc:"), std::string::npos)
        << headers;  // the subject's line break added no header
    EXPECT_NE(m.find("filename=\"2024.03.07.14-05-09.dump\""), std::string::npos);
    // The bytes D, U, M become RFVN, and the single P left over becomes UA with two padding signs.
    EXPECT_NE(m.find("RFVNUA=="), std::string::npos);  // the attachment in Base64
    EXPECT_FALSE(log.Contains("peer-password"));
}

TEST_F(SmtpTest, PlainTextServersBadAddressesAndAMissingPasswordSendNothing) {
    TestSupport::SmtpPeer plain(false);
    ASSERT_TRUE(plain.started());
    smtp._port = plain.port();
    EXPECT_FALSE(SendAndWait(smtp, Args()));
    EXPECT_TRUE(plain.Messages().empty());
    // Without an encrypted connection the client must give up before it logs in.
    EXPECT_EQ(plain.Transcript().find("auth"), std::string::npos);  // the password never went out in clear

    struct Case {
        const char* what;
        std::function<void(FeedbackSmtpConfig&)> change;
    } cases[] = {
        {"recipient with a line break",
         [](FeedbackSmtpConfig& c) { c._toAddress = "support@pigmo.test\r\nRCPT TO:<x@y.z>"; }},
        {"sender not an address", [](FeedbackSmtpConfig& c) { c._fromAddress = "feedback"; }},
        {"no password", [](FeedbackSmtpConfig& c) { c._passwordVariable = "PIGMO_TEST_UNSET_VARIABLE"; }},
    };
    for (auto& c : cases) {
        // Each case changes its own copy, so one broken setting does not carry over to the next
        // case.
        FeedbackSmtpConfig copy;
        copy._fromAddress = smtp._fromAddress;
        copy._toAddress = smtp._toAddress;
        copy._smtpServer = smtp._smtpServer;
        copy._port = smtp._port;
        copy._passwordVariable = smtp._passwordVariable;
        c.change(copy);
        EXPECT_FALSE(SendAndWait(copy, Args())) << c.what;
    }
    EXPECT_TRUE(plain.Messages().empty());
}

TEST(FeedbackSmtp, AddressesAndSubjectsAreSafeHeaderValues) {
    for (const char* good : {"a@b.co", "first.last+tag@sub.example.org"})
        EXPECT_TRUE(FeedbackSmtpConfig::IsValidAddress(good)) << good;
    // The rejected forms include a missing or doubled @, a domain without a dot or with an empty
    // label, blanks, line breaks, angle brackets and a quoted local part.
    for (const char* bad :
         {"", "a", "a@b", "a@@b.c", "a b@c.d", "a@b.c\r\n", "<a@b.c>", "a@b..c", "a@.b.c", "\"a\"@b.c"})
        EXPECT_FALSE(FeedbackSmtpConfig::IsValidAddress(bad)) << bad;
    // Carriage return and line feed each become a space, hence the two blanks. A subject in plain
    // ASCII is not encoded.
    EXPECT_EQ(FeedbackSmtpConfig::EncodeSubject("Hi\r\nBcc: x"), "Hi  Bcc: x");
    // 40 ASCII letters and five two-byte letters make 50 bytes, or 68 characters of Base64. With
    // the 12 characters around them that is 80, above the 75 allowed for one encoded word, so the
    // subject has to be split.
    std::string long_ = FeedbackSmtpConfig::EncodeSubject(std::string(40, 'a') + "ёёёёё");
    EXPECT_TRUE(long_.starts_with("=?UTF-8?B?"));
    EXPECT_EQ(long_.find('\n'), std::string::npos);
    EXPECT_NE(long_.find("?= =?UTF-8?B?"), std::string::npos);  // split into words between characters
    FeedbackMessage message("a@b.c", "s", "m", "1.0.7", "id-1");
    message.operatingSystem = "Linux";
    message.deviceName = "pc";
    message.deviceModel = "box";
    // Every line, the last one included, ends in "\n\r", the pair that the page test turns into
    // one paragraph mark within a body.
    EXPECT_EQ(message.FormatComment(), "os: Linux\n\rdevice: pc, box\n\rv: 1.0.7\n\ranalytics: id-1\n\r");
}
