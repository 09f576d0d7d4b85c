/*
 * Stands between a client and a backend on the loopback interface, either passing bytes through or
 * answering badly in a chosen way. One thread accepts connections and hands each to a thread of
 * its own, which copies the behaviour and backend at its start and keeps them to the end. The
 * mutex guards those settings, the listener, the list of open sockets and the request log. Waits
 * are short polls, so that closing_ is noticed soon, and the destructor stops the accepting thread
 * before it joins the serving ones.
 */
#include "net/loopback_service.h"
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace gyre::net::testing {

namespace {

// A send may take only part of the bytes, so it loops on the rest. MSG_NOSIGNAL turns a peer that
// has hung up into an error return instead of a SIGPIPE that would end the test process; the
// remaining bytes are then dropped silently.
void send_all(int s, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

int connect_to(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

std::string answer_head(std::size_t length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

loopback_service::loopback_service(int backend) : backend_(backend) {
    open();
}

loopback_service::~loopback_service() {
    // The order matters: once the accepting thread is joined, no new socket or serving thread can
    // appear. Shutting the sockets down then wakes threads blocked on them.
    closing_ = true;
    stop_listening();
    std::vector<std::thread> served;
    {
        std::lock_guard lock(mutex_);
        for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
        served.swap(served_);
    }
    // Joined without the lock, since each serving thread takes it in finish() before it ends.
    for (std::thread& t : served) t.join();
}

// Affects connections whose serving starts afterwards; a negative backend keeps the present one.
void loopback_service::set(behaviour b, int backend) {
    std::lock_guard lock(mutex_);
    behaviour_ = b;
    if (backend >= 0) backend_ = backend;
}

void loopback_service::open() {
    std::lock_guard lock(mutex_);
    if (listener_ >= 0) return;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 64) != 0) {
        ::close(s);
        throw std::runtime_error("the loopback service cannot listen");
    }
    socklen_t size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    // The port really bound is kept, so opening again after close() comes back at the same
    // address.
    port_ = ntohs(a.sin_port);
    listener_ = s;
    acceptor_ = std::thread([this, s] { accept_loop(s); });
}

// Stops new connections only; those already accepted are served on.
void loopback_service::close() {
    stop_listening();
}

void loopback_service::stop_listening() {
    std::thread acceptor;
    {
        std::lock_guard lock(mutex_);
        if (listener_ < 0) return;
        ::shutdown(listener_, SHUT_RDWR);
        listener_ = -1;
        // The thread is moved out under the lock but joined after it is released, because
        // accept_loop takes the same mutex on each round and would otherwise never finish.
        acceptor.swap(acceptor_);
    }
    acceptor.join();
}

void loopback_service::accept_loop(int listener) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // The loop compares with its own descriptor, so it ends as soon as stop_listening()
            // clears listener_, and it closes that descriptor itself once it has stopped polling
            // it.
            if (listener_ != listener || closing_) break;
        }
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        ++connections_;
        std::lock_guard lock(mutex_);
        sockets_.push_back(c);
        served_.emplace_back([this, c] { serve(c); });
    }
    ::close(listener);
}

void loopback_service::note_requests(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find("\r\n", at), bytes.size());
        const std::string line = bytes.substr(at, end - at);
        for (const char* method : {"GET /", "POST /", "DELETE /"})
            if (line.rfind(method, 0) == 0) {
                std::lock_guard lock(mutex_);
                // Logs the method and path without the version: "GET /a HTTP/1.1" is kept as "GET
                // /a".
                requests_.push_back(line.substr(0, line.rfind(" HTTP/")));
            }
        at = end + 2;
    }
}

std::vector<std::string> loopback_service::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void loopback_service::serve(int client) {
    behaviour b;
    int backend;
    {
        std::lock_guard lock(mutex_);
        b = behaviour_;
        backend = backend_;
    }
    // Waits for bytes on `s` for a while; false when the tests are ending.
    const auto readable = [this](int s, int ms) {
        pollfd p{s, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0 && !closing_;
    };
    const auto finish = [&] {
        std::lock_guard lock(mutex_);
        // The descriptor leaves the list and is closed under one lock, so the destructor cannot
        // shut down a number the system has since given to something else.
        std::erase(sockets_, client);
        ::close(client);
    };
    if (b == behaviour::forward) {
        const int up = backend > 0 ? connect_to(backend) : -1;
        // With no backend, or one that refuses, the client just sees its connection closed without
        // an answer.
        if (up < 0) return finish();
        {
            std::lock_guard lock(mutex_);
            sockets_.push_back(up);
        }
        // Both ways, until either side is done.
        bool open = true;
        while (open && !closing_) {
            pollfd p[2] = {{client, POLLIN, 0}, {up, POLLIN, 0}};
            if (::poll(p, 2, 50) <= 0) continue;
            for (int i = 0; i < 2 && open; ++i) {
                // A hang-up or error counts as ready too, so that recv reports it and ends the
                // loop.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[65536];
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    open = false;
                    break;
                }
                const std::string bytes(buf, static_cast<std::size_t>(n));
                // Only the client's side is logged; i == 1 carries the backend's answers.
                if (i == 0) note_requests(bytes);
                send_all(i == 0 ? up : client, bytes);
            }
        }
        {
            std::lock_guard lock(mutex_);
            std::erase(sockets_, up);
            ::close(up);
        }
        return finish();
    }
    // The request's head and body, read before misbehaving.
    std::string request;
    // npos means the head's end has not been seen. After that it is the full size: a head ending
    // at 100 with a Content-Length of 50 gives 100 + 4 + 50 = 154 bytes.
    std::size_t wanted = std::string::npos;
    while (!closing_ && request.size() < (8u << 20)) {
        if (wanted != std::string::npos && request.size() >= wanted) break;
        if (!readable(client, 50)) continue;
        char buf[65536];
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return finish();
        request.append(buf, static_cast<std::size_t>(n));
        const auto head = request.find("\r\n\r\n");
        if (head != std::string::npos && wanted == std::string::npos) {
            std::size_t length = 0;
            const auto at = request.find("Content-Length: ");
            if (at != std::string::npos && at < head) length = std::stoul(request.substr(at + 16));
            wanted = head + 4 + length;
        }
    }
    switch (b) {
    case behaviour::stall:
        // Never answers, but goes on reading and discarding so that the client's hang-up is
        // noticed.
        while (!closing_) {
            char buf[256];
            if (readable(client, 50) && ::recv(client, buf, sizeof buf, 0) <= 0) break;
        }
        break;
    case behaviour::junk: {
        const std::string body = "<html>this is no service</html>";
        send_all(client, answer_head(body.size()) + body);
        break;
    }
    case behaviour::garbage:
        send_all(client, std::string("\x16\x03\x01 not a word of HTTP\r\n\r\n", 27));
        break;
    case behaviour::cut:
        // Promises 200 bytes, sends 15 and closes, leaving the body short in the middle of a word.
        send_all(client, answer_head(200) + "{\"accepted\": tr");
        break;
    case behaviour::trickle: {
        const std::string answer = answer_head(40) + std::string(40, ' ');
        for (char ch : answer) {
            if (closing_) break;
            send_all(client, std::string(1, ch));
            // Half a second a byte, slept in slices so closing_ can interrupt it. Each gap is
            // under the 1000 ms idle value of quick_timing(), but the 130 bytes would take 65 s,
            // far beyond its 2000 ms for the whole.
            for (int i = 0; i < 10 && !closing_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        break;
    }
    case behaviour::forward:
        break;
    }
    finish();
}

} // namespace gyre::net::testing
