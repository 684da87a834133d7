// A tiny HTTP/1.1 server on 127.0.0.1 for the tests, one thread per connection.
//
//   /ok             200 "hello"
//   /missing        404
//   /error          500
//   /redirect       302 to /ok
//   /redirect-file  302 to a file: address (must not be followed)
//   /big            200 with a body larger than a request accepts
//   /slow           holds the connection until release_slow() or the server stops
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    int requests() const { return requests_.load(); }
    void release_slow();

    // A port on 127.0.0.1 that nothing listens on.
    static int closed_port();

private:
    void accept_loop();
    void serve(int fd);

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool slow_released_ = false;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};
