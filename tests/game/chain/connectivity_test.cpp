// The connectivity request at the start of a run: the watch-ad offer appears once it has
// completed, whether it succeeded or not, and the frames go on meanwhile.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

// A one-shot HTTP server on a free local port: it answers 204 once released.
class SlowServer {
public:
    SlowServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            (void)::recv(c, buf, sizeof buf, 0);
            requests_++;
            while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const char reply[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)::send(c, reply, sizeof reply - 1, 0);
            ::close(c);
        });
    }
    ~SlowServer() {
        release_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/generate_204"; }
    void release() { release_ = true; }
    int requests() const { return requests_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> release_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

using Connectivity = ChainRun;

TEST_F(Connectivity, OfferAppearsOnlyAfterTheRequestSucceeds) {
    SlowServer server;
    start(played(1), 1, false);
    gen()->connectivity_url = server.url();
    // Frames keep coming while the request waits for its answer (the request's worker may
    // need a while to reach the server on a loaded machine: up to 5 s of real time).
    for (int i = 0; i < 30 || (server.requests() == 0 && i < 5000); ++i) {
        h().step();
        if (i >= 30) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requests(), 1);
    EXPECT_FALSE(gen()->watchadd->active_self());
    server.release();
    EXPECT_TRUE(step_until_offer());
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(Connectivity, OfferAppearsAfterAFailedRequestToo) {
    start(played(1), 1, false);
    gen()->connectivity_url = "http://127.0.0.1:1/";  // nothing listens there
    h().step();
    EXPECT_TRUE(step_until_offer());
}

}  // namespace
}  // namespace chain_test
