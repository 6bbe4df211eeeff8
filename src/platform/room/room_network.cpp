#include "platform/room/room_network.h"

#include "platform/room/network_impl.h"

namespace platform::room {

RoomNetwork::RoomNetwork(int threads) : impl_(std::make_unique<Impl>()) {
    if (threads < 1) threads = 1;
    for (int i = 0; i < threads; ++i) impl_->threads.emplace_back([this] { impl_->ioc.run(); });
}

RoomNetwork::~RoomNetwork() {
    impl_->work.reset();
    impl_->ioc.stop();  // open sockets are cut; their owners have said goodbye or do not care
    for (auto& t : impl_->threads) t.join();
}

}  // namespace platform::room
