// PictureDownload against the stand-in backend's img/ files and a local
// HTTP server: http and https pictures are fetched and decoded; any other
// address, and any body LoadImage refuses, is a failed download.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine/Routine.h"
#include "profile/services/PictureDownload.h"
#include "tests/engine/content/assets/PngBytes.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/servers/backend/BackendServer.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

// Waits for one picture as an agent does, then notes that it ran through.
engine::Routine Fetch(std::string url, std::shared_ptr<PictureDownload>& out, bool& finished) {
    // Set before the yield, so the caller's pointer is filled while the transfer is still open.
    // The url is a value because the routine outlives the call that made it; out and finished are
    // references into Download, which steps frames until the routine is through.
    out = PictureDownload::Start(std::move(url));
    // Hands the download to the host as the thing to wait for; the line below runs once the host
    // resumes the routine.
    co_yield out;
    finished = true;
}

// Two servers stand behind these tests: the backend serves the landed content, and the delivery
// server serves files a test writes itself and can be told to fail by name.
class PictureDownloadTest : public agents_test::AgentFixture {
protected:
    void SetUp() override {
        // The base goes first because m_Dir, used below for the served folder, belongs to it.
        AgentFixture::SetUp();
        backend = std::make_unique<backendpeer::BackendServer>(
            BD_CONTENT_DIR "/backend", backendpeer::BackendServer::SaltOf(BD_CONTENT_DIR "/config/build.json"));
        ASSERT_TRUE(backend->Start());
        // Served opens files in this folder, and an ofstream does not create missing directories.
        std::filesystem::create_directories(m_Dir / "served");
        server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        // Both servers stop before the base tears down the folder and host they were used with.
        server.reset();
        backend.reset();
        AgentFixture::TearDown();
    }
    // A file of the served folder holding the bytes; its http URL.
    std::string Served(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so it is closed and its bytes are written out by the end of
        // this statement, before a caller can request the URL. Binary mode keeps the picture bytes
        // unchanged on platforms that translate line ends.
        std::ofstream(m_Dir / "served" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return server->BaseUrl() + name;
    }
    // Runs the download in a routine until it is through; the finished download.
    std::shared_ptr<PictureDownload> Download(const std::string& url) {
        std::shared_ptr<PictureDownload> picture;
        bool finished = false;
        m_Host->StartRoutine(Fetch(url, picture, finished));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
        // returns one. After a timeout the test goes on, so callers check the pointer and isDone
        // first.
        EXPECT_TRUE(StepUntil([&] { return finished; })) << url;
        return picture;
    }

    std::unique_ptr<backendpeer::BackendServer> backend;
    std::unique_ptr<httppeer::DeliveryServer> server;
};

TEST_F(PictureDownloadTest, HttpPicturesAreFetchedAndDecoded) {
    // Width and height differ, so a mix-up of the two would show in the size checks.
    const std::vector<uint8_t> png = png_test::Plain(5, 4, {1, 2, 3, 4});
    const std::string url = Served("pic.png", png);
    // The redirect is set on a name with no file behind it, so the picture can come only from the
    // target.
    server->SetFault("hop.png", httppeer::Fault::Redirect(url));
    std::string upper = url;
    // Changes the four letters of the scheme and leaves host and path alone.
    upper.replace(0, 4, "HTTP");
    struct Case {
        std::string url;
        int width, height;
        engine::Color32 corner;
    };
    const Case cases[] = {
        {backend->BaseUrl() + "img/banner.png", 2, 2, {}},  // the landed stand-in picture
        {url, 5, 4, {1, 2, 3, 4}},
        {upper, 5, 4, {1, 2, 3, 4}},  // schemes compare in any case
        {server->BaseUrl() + "hop.png", 5, 4, {1, 2, 3, 4}},  // redirected within http
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::shared_ptr<PictureDownload> picture = Download(c.url);
        ASSERT_TRUE(picture && picture->isDone());
        ASSERT_TRUE(picture->succeeded());
        EXPECT_EQ(picture->texture()->width(), c.width);
        EXPECT_EQ(picture->texture()->height(), c.height);
        // (4, 3) is the last column and row of a 5 by 4 picture. The banner has width 2 and no
        // corner colour in the table, so it is left out.
        if (c.width == 5) EXPECT_EQ(picture->texture()->GetPixel(4, 3), c.corner);
    }
}

TEST_F(PictureDownloadTest, OnlyHttpAndHttpsAddressesAreFetched) {
    const std::vector<uint8_t> png = png_test::Plain(3, 3);
    const std::string here = Served("pic.png", png);
    const std::string file = FileUrl("local.png", std::string(png.begin(), png.end()));
    std::string fileUpper = file;
    fileUpper.replace(0, 4, "FILE");
    // This address starts as http, so it gets past the check on the address and has to be stopped
    // at the redirect.
    server->SetFault("moved.png", httppeer::Fault::Redirect(file));
    const std::string addresses[] = {
        file,
        fileUpper,
        "data:image/png;base64,iVBORw0KGgo=",
        "ftp://127.0.0.1/pic.png",
        here.substr(std::string("http://").size()),  // no scheme: curl would guess one
        "",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(PictureDownload::IsFetchable(address));
        // No frame has been stepped between Start and isDone, so the refusal cannot depend on a
        // transfer.
        EXPECT_TRUE(PictureDownload::Start(address)->isDone()) << "refused at once, nothing read";
        // The same address again through a routine: yielding a download that is already done must
        // still let the routine finish.
        const std::shared_ptr<PictureDownload> picture = Download(address);
        ASSERT_TRUE(picture && picture->isDone());
        EXPECT_FALSE(picture->succeeded());
        EXPECT_FALSE(picture->texture());
    }
    SCOPED_TRACE("an http address redirected to a file: one");
    const std::shared_ptr<PictureDownload> moved = Download(server->BaseUrl() + "moved.png");
    ASSERT_TRUE(moved && moved->isDone());
    EXPECT_FALSE(moved->succeeded());
}

TEST_F(PictureDownloadTest, BodiesThatAreNoWholePictureWithinTheCapsFail) {
    const std::vector<uint8_t> good = png_test::Plain(16, 16);
    // A whole picture followed by zeros up to one byte over the cap, so its size is what sets it
    // apart from a good one.
    std::vector<uint8_t> big = good;
    big.resize(engine::Texture2D::kMaxImageBytes + 1, 0);
    const std::string text = "<html>no picture</html>";
    Served("cut.png", good);
    // Half of the body arrives, while the file on disk is whole.
    server->SetFault("cut.png", httppeer::Fault::Cut(good.size() / 2));
    // The stored file is a good picture, so the failure has to come from the status and not from
    // the body.
    Served("gone.png", good);
    server->SetFault("gone.png", httppeer::Fault::Status(500));
    const std::string urls[] = {
        backend->BaseUrl() + "img/none.png",  // 404
        server->BaseUrl() + "gone.png",       // 500 with a body
        server->BaseUrl() + "cut.png",
        Served("page.png", {text.begin(), text.end()}),
        Served("wide.png", png_test::Plain(4097, 1)),
        Served("big.png", big),
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const std::shared_ptr<PictureDownload> picture = Download(url);
        ASSERT_TRUE(picture && picture->isDone());
        EXPECT_FALSE(picture->succeeded());
        EXPECT_FALSE(picture->texture());
    }
}

// A plain TEST without the fixture, so no engine exists. The address is of a kind that would be
// fetched, yet Start must give back a finished, failed download instead of one that waits for
// frames that never come.
TEST(PictureDownloadWithoutApplication, IsDoneAtOnceAndFailed) {
    const std::shared_ptr<PictureDownload> picture = PictureDownload::Start("http://127.0.0.1:9/a.png");
    EXPECT_TRUE(picture->isDone());
    EXPECT_FALSE(picture->succeeded());
}

}  // namespace
