/*
 * Runs one io_context on a fixed set of threads, which the destructor stops and joins, and repeats
 * a tick by setting the same timer again after each call that returns true.
 */
#include "platform/room/room_network.h"

#include <boost/asio/steady_timer.hpp>

#include "platform/room/network_impl.h"

namespace platform::room {

RoomNetwork::RoomNetwork(int threads) : impl_(std::make_unique<Impl>()) {
    if (threads < 1) threads = 1;
    for (int i = 0; i < threads; ++i) impl_->threads.emplace_back([this] { impl_->ioc.run(); });
}

namespace {

void Again(std::shared_ptr<boost::asio::steady_timer> timer, std::chrono::milliseconds period,
           std::function<bool()> tick) {
    // The period starts when the last tick has ended, so a slow tick delays the next one and never
    // overlaps it.
    timer->expires_after(period);
    timer->async_wait([timer, period, tick = std::move(tick)](boost::system::error_code ec) {
        if (!ec && tick()) Again(timer, period, tick);
    });
}

}  // namespace

void RoomNetwork::Every(std::chrono::milliseconds period, std::function<bool()> tick) {
    Again(std::make_shared<boost::asio::steady_timer>(impl_->ioc), period, std::move(tick));
}

RoomNetwork::~RoomNetwork() {
    impl_->work.reset();
    impl_->ioc.stop();  // open sockets are cut; their owners have said goodbye or do not care
    for (auto& t : impl_->threads) t.join();
}

}  // namespace platform::room
