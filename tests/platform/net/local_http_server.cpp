/*
 * Serves a few fixed paths over plain sockets so that tests can provoke each kind of answer. One
 * thread accepts connections and starts a handler thread for each, which reads a request, counts
 * it, answers by path and closes. Handlers of /slow sleep on a condition variable until
 * release_slow() or the destructor wakes them. The destructor relies on this to join every thread.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

int bound_socket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so parallel test runs do not collide. getsockname
    // then tells which one it was.
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

void send_all(int fd, const std::string& s) {
    size_t sent = 0;
    while (sent < s.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client, as after a cancelled request, into an error instead of a SIGPIPE
        // that would end the test process.
        ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

std::string response(int code, const std::string& reason, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listen_fd_ = bound_socket(port_);
    // Listening starts before the constructor returns, so a client may connect at once and wait in
    // the queue until the thread accepts it.
    if (::listen(listen_fd_, 16) != 0) throw std::runtime_error("listen");
    acceptor_ = std::thread([this] { accept_loop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    release_slow();
    // Only the acceptor adds to handlers_, so it has to end before the list is walked without a
    // lock.
    acceptor_.join();
    for (auto& t : handlers_) t.join();
    ::close(listen_fd_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::release_slow() {
    std::lock_guard lock(m_);
    slow_released_ = true;
    cv_.notify_all();
}

int LocalHttpServer::closed_port() {
    int port = 0;
    int fd = bound_socket(port);
    ::close(fd);
    return port;
}

void LocalHttpServer::accept_loop() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // Waking every 20 ms lets the loop notice stop_ even when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        handlers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    std::string req;
    char buf[1024];
    // Headers may arrive in pieces, so reading goes on to the blank line that ends them, or until
    // 16384 bytes or more have come in.
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
    }
    // Counted before the answer is sent, so a test can see that a /slow request has arrived while
    // it is still held.
    ++requests_;
    // "GET /ok HTTP/1.1" has spaces at 3 and 7, which gives the 3 characters from 4 on, "/ok".
    // Without two spaces the path is empty and gets the 404.
    const size_t sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
    const std::string path =
        sp1 == std::string::npos || sp2 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);

    if (path == "/ok") {
        send_all(fd, response(200, "OK", "hello"));
    } else if (path == "/error") {
        send_all(fd, response(500, "Internal Server Error", "broken"));
    } else if (path == "/redirect") {
        send_all(fd, response(302, "Found", "", "Location: /ok\r\n"));
    } else if (path == "/redirect-file") {
        send_all(fd, response(302, "Found", "", "Location: file:///etc/hostname\r\n"));
    } else if (path == "/big") {
        send_all(fd, response(200, "OK", std::string(3u << 20, 'x')));
    } else if (path == "/slow") {
        std::unique_lock lock(m_);
        // The flag stays set, so a /slow request that comes after the release is answered at once.
        cv_.wait_for(lock, std::chrono::seconds(20), [&] { return slow_released_ || stop_.load(); });
        lock.unlock();
        send_all(fd, response(200, "OK", "finally"));
    } else {
        send_all(fd, response(404, "Not Found", "no such page"));
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}
